// The one way a service or a value is put in place: scopes nest and each restores what was in
// force before it; with nothing installed the default answers (the system's clock).
#include "platform/clock.h"
#include "platform/service_slot.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A value of a slot of its own.
struct Limits {
    int bytes = 0;
    bool operator==(const Limits&) const = default;
};

} // namespace

TEST(ServiceSlot, ScopedValuesNestAndRestoreTheValueInForceBefore)
{
    EXPECT_EQ(valueInForce<Limits>(), Limits{}) << "the slot starts value-initialised";
    installValue(Limits{5});
    {
        ScopedValue<Limits> outer(Limits{7});
        EXPECT_EQ(valueInForce<Limits>().bytes, 7);
        {
            ScopedValue<Limits> inner({});
            EXPECT_EQ(valueInForce<Limits>().bytes, 0);
        }
        EXPECT_EQ(valueInForce<Limits>().bytes, 7);
    }
    EXPECT_EQ(valueInForce<Limits>().bytes, 5);
    installValue(Limits{});
}

TEST(ServiceSlot, TheClockInForceIsTheInstalledOneAndOtherwiseTheSystems)
{
    qint64 ms = 1000;
    QDateTime fixed(QDate(2024, 12, 10), QTime(16, 9, 5));
    testsupport::FunctionClock outer([&ms] { return ms += 30; }, [&] { return fixed; });
    testsupport::FunctionClock inner([] { return qint64(7); });
    {
        ScopedClock scopedOuter(outer);
        EXPECT_EQ(platform::clock().steadyMs(), 1030);
        EXPECT_EQ(platform::clock().now(), fixed);
        {
            ScopedClock scopedInner(inner);
            EXPECT_EQ(platform::clock().steadyMs(), 7);
            // The function left out answers as the system's clock does.
            const QDateTime before = QDateTime::currentDateTime();
            const QDateTime now = platform::clock().now();
            EXPECT_LE(before, now);
            EXPECT_LE(now, QDateTime::currentDateTime());
        }
        EXPECT_EQ(platform::clock().steadyMs(), 1060);
    }
    // Nothing installed: the system's steady clock, which never goes back.
    EXPECT_NE(dynamic_cast<SystemClock*>(&platform::clock()), nullptr);
    const qint64 first = platform::clock().steadyMs();
    EXPECT_LE(first, platform::clock().steadyMs());
}
