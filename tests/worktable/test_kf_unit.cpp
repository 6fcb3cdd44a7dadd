// A change of the kf unit carried into the records: every record of the work file and the
// record buffer get their kf values converted by the exact factor, and the table shows them.
#include "work_table_test.h"

#include "support/computed_records.h"
#include "worktable/kf_unit.h"
#include "worktable/value_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace worktable;
using namespace worktable::testing_support;

class KfUnit : public WorkTableTest {
public:
    void SetUp() override
    {
        WorkTableTest::SetUp();
        TempDatenbankAnlegen();
    }
};

TEST_F(KfUnit, FactorsBetweenTheFourUnits)
{
    struct Case {
        const char* alt;
        const char* neu;
        float kf;
        float erwartet;
    };
    const Case cases[] = {
        {"m/s", "cm/s", 6.46e-6f, static_cast<float>(6.46e-6f * 100.0)},
        {"cm/s", "m/s", 6.46e-4f, static_cast<float>(double(6.46e-4f) / 100.0)},
        {"m/s", "m/Tag", 1e-5f, static_cast<float>(double(1e-5f) * 86400.0)},
        {"m/Tag", "m/Jahr", 0.5f, static_cast<float>(0.5 * 31536000.0 / 86400.0)},
        {"m/s", "m/s", 1e-5f, 1e-5f},
        {"m/s", "cm/s", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alt) + " -> " + c.neu);
        EXPECT_EQ(kfInEinheit(c.kf, QString::fromUtf8(c.alt), QString::fromUtf8(c.neu)), c.erwartet);
    }
}

TEST_F(KfUnit, EveryRecordAndTheBufferFollowTheNewUnitAndTheTableShowsThem)
{
    // Two sands computed in m/s, one record never computed.
    const records::ProbenDatensatz sand = diagram::testing_support::sandMitSpanne();
    const records::ProbenDatensatz mittelsand = diagram::testing_support::mittelsand();
    records::ProbenDatensatz leer;
    leer.Name1.set(QStringLiteral("leer"));
    writeRecords({sand, mittelsand, leer});
    records::zustand().AktuellerDatensatz = 2;
    records::ProbenPuffer() = stored(2);
    TabelleNeuLaden();

    ASSERT_TRUE(KfEinheitUmrechnen(QStringLiteral("m/s"), QStringLiteral("cm/s")));

    const records::ProbenDatensatz vorher[] = {sand, mittelsand, leer};
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const records::ProbenDatensatz r = stored(n);
        const records::ProbenDatensatz& alt = vorher[n - 1];
        EXPECT_EQ(r.kf, static_cast<float>(double(alt.kf) * 100.0));
        EXPECT_EQ(r.kfMin, static_cast<float>(double(alt.kfMin) * 100.0));
        EXPECT_EQ(r.kfMax, static_cast<float>(double(alt.kfMax) * 100.0));
        // Nothing else changes.
        records::ProbenDatensatz ohneKf = r;
        ohneKf.kf = alt.kf;
        ohneKf.kfMin = alt.kfMin;
        ohneKf.kfMax = alt.kfMax;
        ohneKf.Nr = alt.Nr; // numbered as written
        EXPECT_EQ(ohneKf, alt);
    }
    EXPECT_GT(stored(1).kf, 0.0f);
    EXPECT_EQ(records::ProbenPuffer().kf, stored(2).kf);
    EXPECT_EQ(records::zustand().DatenGeaendert, -1);
    // The table was reloaded: its kf column shows the new values, on the current record.
    EXPECT_EQ(workTable().value(0, columnIndex(QStringLiteral("kf"))).toDouble(), kfColumnValue(stored(1).kf));
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 2 von 3"));
    EXPECT_TRUE(messages.messages.isEmpty());

    // Back to m/s: the values are those computed in m/s again (to the last bit or one unit).
    ASSERT_TRUE(KfEinheitUmrechnen(QStringLiteral("cm/s"), QStringLiteral("m/s")));
    EXPECT_FLOAT_EQ(stored(1).kf, sand.kf);
    EXPECT_FLOAT_EQ(stored(1).kfMax, sand.kfMax);
}

} // namespace
