// The march grids built ahead of the first calculation, and the pacing of progress displays.
#include "calc/curve.h"
#include "calc/grid.h"
#include "calc/progress_service.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace calc;

TEST(GridsAhead, EveryGridIsReadyBeforeTheFirstRecordAndEqualsOneBuiltOnDemand)
{
    startBuildingMarchGrids();
    startBuildingMarchGrids(); // a second call starts nothing more
    waitForMarchGrids();
    for (double grenze : Klassengrenzen()) {
        const auto start = static_cast<float>(grenze);
        for (GridKind kind : {GridKind::DValues, GridKind::Dg, GridKind::Fine}) {
            SCOPED_TRACE(testing::Message() << start << " kind " << static_cast<int>(kind));
            ASSERT_TRUE(marchGridBuilt(start, kind));
            const MarchGrid& shared = sharedMarchGrid(start, kind);
            // The one handed over, not a second copy.
            EXPECT_EQ(&shared, &sharedMarchGrid(start, kind));
            const MarchGrid fresh(start, kind);
            ASSERT_EQ(shared.size(), fresh.size());
            EXPECT_TRUE(std::equal(shared.points().begin(), shared.points().end(), fresh.points().begin()));
            for (int k = 0; k < kKurvenKnoten; ++k)
                EXPECT_EQ(shared.intervalStart(k), fresh.intervalStart(k));
        }
    }
}

// A clock the test moves by hand.
struct FakeClock {
    qint64 now = 1000;
    testsupport::FunctionClock clock{[this] { return now; }};
    platform::ScopedClock scoped{clock};
};

TEST(ProgressPacing, FirstAndLastUpdateAlwaysOthersAtMostEveryThirtyMilliseconds)
{
    FakeClock clock;
    ProgressPacer pacer;
    struct Step {
        qint64 advance;
        bool last;
        bool due;
    };
    const Step steps[] = {
        {0, false, true},                        // the first update
        {0, false, false},                       // at once again: skipped
        {29, false, false},                      // 29 ms after the last shown one
        {1, false, true},                        // 30 ms
        {10, false, false}, {5, true, true},     // the last one is always shown
        {0, false, false},                       // and counts as shown
        {30, false, true},  {1000, false, true}, // after a slow step at once
    };
    int i = 0;
    for (const Step& s : steps) {
        clock.now += s.advance;
        EXPECT_EQ(pacer.due(s.last), s.due) << "step " << i;
        ++i;
    }
    // A new operation starts with its own first update.
    ProgressPacer another;
    EXPECT_TRUE(another.due());
}

} // namespace
