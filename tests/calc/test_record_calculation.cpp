// One record computed in memory: which estimate each result comes from, the record without
// grain-size data, the clay and stones limit, kf = 0 and the calculation switches.
#include "calc/record_calculation.h"

#include "calc/classes.h"
#include "calc/permeability_class.h"
#include "calc/porosity.h"
#include "calc/soil_group.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "settings/settings.h"
#include "support/c_locale.h"
#include "test_record_calculation_samples.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using calc::CalculationSettings;
using records::ProbenDatensatz;

class RecordCalculation : public ::testing::Test {
protected:
    void SetUp() override { settings::resetEinstellungen(); }
    void TearDown() override { settings::resetEinstellungen(); }

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
};

// The mean curve and its D-values, as the routines give them on their own.
struct Mean {
    calc::Kornsummenkurve curve;
    calc::DWerte d;
};

Mean meanOf(const ProbenDatensatz& r)
{
    Mean m;
    calc::buildEstimateCurve(r, records::VarianteMittel, m.curve);
    calc::BestimmeDWerte(m.curve, m.d);
    calc::BestimmeDWerteStatistik(m.curve, m.d);
    return m;
}

TEST_F(RecordCalculation, SingleValuesComeFromTheMeanEstimate)
{
    ProbenDatensatz r = calctest::sandRecord();
    const CalculationSettings s = CalculationSettings::fromSettings();
    calc::computeRecord(r, s);
    const Mean m = meanOf(r);

    EXPECT_EQ(r.Berechnet, -1);
    // All 18 D-values are the mean estimate's, even though the range step marched other curves.
    const std::vector<std::pair<float, float>> dValues = {
        {r.D2, m.d.D2},   {r.D3, m.d.D3},   {r.D4, m.d.D4},   {r.D5, m.d.D5},   {r.D10, m.d.D10}, {r.D16, m.d.D16},
        {r.D17, m.d.D17}, {r.D20, m.d.D20}, {r.D25, m.d.D25}, {r.D30, m.d.D30}, {r.D50, m.d.D50}, {r.D60, m.d.D60},
        {r.D75, m.d.D75}, {r.D80, m.d.D80}, {r.D84, m.d.D84}, {r.D90, m.d.D90}, {r.D95, m.d.D95}, {r.D99, m.d.D99}};
    for (const auto& [stored, expected] : dValues) {
        EXPECT_GT(stored, 0.0f);
        EXPECT_EQ(stored, expected);
    }

    float dg = 0, dk = 0, dx = 0;
    calc::BestimmeDg(m.curve, dg);
    calc::BestimmeKennkornBieske(m.curve, dk);
    calc::BestimmeSchrankenwert(m.curve, 43.0f, dx);
    EXPECT_EQ(r.DG, dg);
    EXPECT_EQ(r.KennkornDk, dk);
    EXPECT_EQ(r.DX, dx);

    // kf of the mean estimate by the automatic choice (Beyer for D10 0.064 mm and U 6.9).
    EXPECT_EQ(r.U, m.d.D60 / m.d.D10);
    EXPECT_GT(r.kf, 0.0f);
    EXPECT_TRUE(r.Verfahren.clean().contains(QStringLiteral("Beyer")));
    QString t1, t2, t3, verfahren;
    float U = 0;
    calc::KfProbendaten probe;
    probe.fraktionenMittel = calctest::kSandMean;
    probe.siebdurchgang = [&m](double lnD) { return calc::SiebdurchgangBei(m.curve, lnD); };
    probe.kurvenAnfang = static_cast<float>(calc::KurvenAnfang(m.curve));
    const calc::KfDWerte kd{m.d.D2, m.d.D3, m.d.D4, m.d.D10, m.d.D20, m.d.D25, m.d.D50, m.d.D60};
    EXPECT_EQ(r.kf, calc::BerechneKfWert(s.kf, probe, t1, t2, t3, 2, 0.54f, kd, U, verfahren));

    QString remarks;
    const float n = calc::totalPorosity(s.totalPorosityMethod, r.kf, r.U, m.d.D10, 2, 0, remarks);
    EXPECT_GT(r.p, 0.0f);
    EXPECT_EQ(r.p, n);
    EXPECT_EQ(r.NP, calc::drainablePorosity(s.drainablePorosityMethod, r.kf, n, m.d.D50, 2, 0, remarks));
    EXPECT_EQ(r.DP, calc::flowEffectivePorosity(s.flowPorosityMethod, r.kf, r.U, n, 2, 0, remarks));
    EXPECT_GT(r.NP, 0.0f);
    EXPECT_GT(r.DP, 0.0f);

    EXPECT_EQ(r.Wasserdurchlaessigkeit.clean(), calc::GliederungDurchlaessigkeit(r.kf, s.gliederung));
    EXPECT_EQ(r.Bodengruppe.clean(),
              calc::BodengruppeDIN18196(r.U, calc::Kruemmungszahl(m.d.D60, m.d.D30, m.d.D10), calctest::kSandMean));
    EXPECT_EQ(r.Bodengruppe.clean(), QStringLiteral("SU - Sand-Schluff-Gemisch"));
    EXPECT_EQ(r.Frostsicherheit.clean(), QStringLiteral("F3"));
    EXPECT_EQ(r.Kornkennzahl.clean(), QStringLiteral("( 4 / 6 / 80 / 10 )"));
    const auto phi = calc::PhiKlassen(m.curve);
    for (int k = 0; k < calc::kPhiKlassenAnzahl; ++k)
        EXPECT_EQ(r.PhiKlassen[k].clean(), phi[k]) << k;

    EXPECT_EQ(r.MdTRASK, calc::MedianTrask(m.d.D50));
    EXPECT_EQ(r.MTRASK, calc::MittelTrask(m.d.D25, m.d.D75));
    EXPECT_EQ(r.SoTRASK, calc::SortierungTrask(m.d.D25, m.d.D75));
    EXPECT_EQ(r.SkTRASK, calc::SchiefeTrask(m.d.D25, m.d.D50, m.d.D75));
    EXPECT_EQ(r.KTRASK, calc::KurtosisKelley(m.d.D10, m.d.D25, m.d.D75, m.d.D90));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Under a German system locale the C library reads and writes decimal commas. The record of a
// sand comes out the same as under the plain C locale: kf by Beyer (whose coefficient is
// rounded through a number text), the TRASK statistics rounded to three places, the texts.
TEST_F(RecordCalculation, SandRecordIsTheSameUnderTheGermanCLocale)
{
    const CalculationSettings s = CalculationSettings::fromSettings();
    ProbenDatensatz plain = calctest::sandRecord();
    {
        ScopedCLocale c({"C"});
        ASSERT_TRUE(c.active());
        calc::computeRecord(plain, s);
    }
    ASSERT_GT(plain.kf, 0.0f);
    ASSERT_GT(plain.kfMin, 0.0f);
    ASSERT_NE(plain.SoTRASK, 0.0f);

    SILTAVO_GERMAN_C_LOCALE(german);
    ProbenDatensatz underGerman = calctest::sandRecord();
    calc::computeRecord(underGerman, s);
    EXPECT_EQ(underGerman.kf, plain.kf);
    EXPECT_EQ(underGerman.kfMax, plain.kfMax);
    EXPECT_EQ(underGerman.p, plain.p);
    EXPECT_EQ(underGerman.SoTRASK, plain.SoTRASK);
    EXPECT_EQ(underGerman.Kornkennzahl.clean(), QStringLiteral("( 4 / 6 / 80 / 10 )"));
    EXPECT_EQ(underGerman, plain);
}

TEST_F(RecordCalculation, KfIsStoredInTheDisplayUnitAndClassifiedInMetresPerSecond)
{
    ProbenDatensatz inMs = calctest::sandRecord();
    calc::computeRecord(inMs, CalculationSettings::fromSettings());

    settings::einstellungen().KfEinheit = QStringLiteral("m/Tag");
    ProbenDatensatz perDay = calctest::sandRecord();
    calc::computeRecord(perDay, CalculationSettings::fromSettings());

    EXPECT_FLOAT_EQ(perDay.kf, inMs.kf * 86400.0f);
    EXPECT_FLOAT_EQ(perDay.kfMax, inMs.kfMax * 86400.0f);
    // Class and porosities see kf in m/s whatever the unit.
    EXPECT_EQ(perDay.Wasserdurchlaessigkeit, inMs.Wasserdurchlaessigkeit);
    EXPECT_FLOAT_EQ(perDay.p, inMs.p);
    EXPECT_FLOAT_EQ(perDay.NP, inMs.NP);
    EXPECT_FLOAT_EQ(perDay.pMax, inMs.pMax);
}

TEST_F(RecordCalculation, RecordWithoutGrainSizeDataIsOnlyMarkedComputed)
{
    // The mean estimate is empty (its curve is 0 at 63 mm); the range estimates are not.
    ProbenDatensatz r = calctest::sampleRecord(calctest::kSandLower, {}, calctest::kSandUpper);
    r.Programmhinweis.set(QStringLiteral("Hinweis"));
    ProbenDatensatz expected = r;
    expected.Berechnet = -1;

    calc::computeRecord(r, CalculationSettings::fromSettings());
    EXPECT_EQ(r, expected);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(RecordCalculation, ClayOrStonesOfFortyPercentLeaveOutKfAndWhatNeedsIt)
{
    struct Case {
        const char* label;
        calctest::Fractions mean;
    };
    const Case cases[] = {
        {"clay exactly 40 %", {0, 0, 0, 0, 10, 20, 20, 10, 40}},
        {"stones exactly 40 %", {40, 20, 10, 10, 10, 5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbenDatensatz r = calctest::sampleRecord(c.mean, c.mean, c.mean);
        calc::computeRecord(r, CalculationSettings::fromSettings());
        const ProbenDatensatz reset = calctest::sampleRecord(c.mean, c.mean, c.mean);

        EXPECT_EQ(r.kf, 0.0f);
        EXPECT_EQ(r.U, 0.0f);
        EXPECT_EQ(r.p, 0.0f);
        EXPECT_EQ(r.NP, 0.0f);
        EXPECT_EQ(r.DP, 0.0f);
        EXPECT_EQ(r.Wasserdurchlaessigkeit, reset.Wasserdurchlaessigkeit);
        EXPECT_EQ(r.Bodengruppe, reset.Bodengruppe);
        EXPECT_EQ(r.PhiKlassen, reset.PhiKlassen);
        EXPECT_EQ(r.Frostsicherheit, reset.Frostsicherheit);
        EXPECT_EQ(r.Verfahren, reset.Verfahren);

        // Computed all the same.
        EXPECT_GT(r.D10, 0.0f);
        EXPECT_GT(r.D60, 0.0f);
        EXPECT_GT(r.DG, 0.0f);
        EXPECT_GT(r.KennkornDk, 0.0f);
        EXPECT_GT(r.DX, 0.0f);
        EXPECT_GT(r.MdTRASK, 0.0f);
        EXPECT_TRUE(r.Kornkennzahl.clean().startsWith(QStringLiteral("( ")));
        EXPECT_EQ(r.Berechnet, -1);
    }

    // Just below the limit everything is computed.
    const calctest::Fractions below{0, 0, 0, 0, 10, 20, 20, 10.01f, 39.99f};
    ProbenDatensatz r = calctest::sampleRecord(below, below, below);
    calc::computeRecord(r, CalculationSettings::fromSettings());
    EXPECT_FALSE(r.Bodengruppe.clean().isEmpty());
    EXPECT_FALSE(r.PhiKlassen[0].clean().isEmpty());
    EXPECT_GT(r.U, 0.0f);
}

TEST_F(RecordCalculation, KfZeroGivesNoTotalPorosityAndHandsOnZero)
{
    // Hazen gives no kf for U > 5: the total porosity is 0 although its switch is on, and the
    // flow-effective porosity (n times a factor) receives that 0.
    settings::einstellungen().KfVerfahren = QStringLiteral("Hazen (1892)");
    ProbenDatensatz r = calctest::wideRecord();
    calc::computeRecord(r, CalculationSettings::fromSettings());

    ASSERT_GT(r.U, 5.0f);
    EXPECT_EQ(r.kf, 0.0f);
    EXPECT_TRUE(r.Verfahren.clean().startsWith(QStringLiteral("Hazen")));
    EXPECT_EQ(r.p, 0.0f);
    EXPECT_EQ(r.DP, 0.0f);
    EXPECT_EQ(r.NP, 0.0f);
    // The total porosity method itself would have given a value for this U.
    QString remarks;
    EXPECT_GT(calc::totalPorosity(QStringLiteral("Balke et al. (2000)"), 0.0f, r.U, r.D10, 2, 0, remarks), 0.0f);
}

// A calculation switch that is off and the fields it empties.
struct SwitchCase {
    const char* name;
    std::function<void(settings::Einstellungen&)> off;
    std::function<std::vector<float>(const ProbenDatensatz&)> numbers; // all must be 0
    std::function<std::vector<QString>(const ProbenDatensatz&)> texts; // all must be "0"
};

std::vector<float> none(const ProbenDatensatz&)
{
    return {};
}
std::vector<QString> noTexts(const ProbenDatensatz&)
{
    return {};
}

const SwitchCase kSwitchCases[] = {
    {"SysCalcDg", [](auto& e) { e.SysCalcDg = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.DG, r.DGMin, r.DGMax};
     },
     noTexts},
    {"SysCalcDk", [](auto& e) { e.SysCalcDk = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.KennkornDk, r.KennkornDkMin, r.KennkornDkMax};
     },
     noTexts},
    {"SysCalcDx", [](auto& e) { e.SysCalcDx = 0; }, [](const ProbenDatensatz& r) { return std::vector<float>{r.DX}; },
     noTexts},
    {"SysCalcStat", [](auto& e) { e.SysCalcStat = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.MdTRASK,        r.MTRASK,         r.SoTRASK,      r.SkTRASK,      r.KTRASK,
                                   r.MedianTRASKMax, r.MedianTRASKMin, r.MeanTRASKMax, r.MeanTRASKMin, r.SortTRASKMax,
                                   r.SortTRASKMin,   r.SchiTRASKMax,   r.SchiTRASKMin, r.KurtTRASKMax, r.KurtTRASKMin};
     },
     noTexts},
    // The code number hangs on the porosity switch too.
    {"SysCalcP", [](auto& e) { e.SysCalcP = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.p, r.pMin, r.pMax};
     },
     [](const ProbenDatensatz& r) { return std::vector<QString>{r.Kornkennzahl.clean()}; }},
    {"SysCalcNp", [](auto& e) { e.SysCalcNp = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.NP, r.NPMin, r.NPMax};
     },
     noTexts},
    {"SysCalcDp", [](auto& e) { e.SysCalcDp = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.DP, r.DPMin, r.DPMax};
     },
     noTexts},
    {"SysCalc18130", [](auto& e) { e.SysCalc18130 = 0; }, none,
     [](const ProbenDatensatz& r) { return std::vector<QString>{r.Wasserdurchlaessigkeit.clean()}; }},
    {"SysCalcPetro18196", [](auto& e) { e.SysCalcPetro18196 = 0; }, none,
     [](const ProbenDatensatz& r) { return std::vector<QString>{r.Bodengruppe.clean()}; }},
    {"SysCalcFrost", [](auto& e) { e.SysCalcFrost = 0; }, none,
     [](const ProbenDatensatz& r) { return std::vector<QString>{r.Frostsicherheit.clean()}; }},
    {"SysCalcC", [](auto& e) { e.SysCalcC = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.c, r.cMin, r.cMax};
     },
     noTexts},
    {"SysCalcE", [](auto& e) { e.SysCalcE = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.e, r.eMin, r.eMax};
     },
     noTexts},
    // Without a kf range there is no U range and no total porosity range either.
    {"SysCalcKfMaxMin", [](auto& e) { e.SysCalcKfMaxMin = 0; },
     [](const ProbenDatensatz& r) { return std::vector<float>{r.kfMin, r.kfMax, r.UMin, r.UMax, r.pMin, r.pMax}; },
     noTexts},
    {"SysCalcUMaxMin", [](auto& e) { e.SysCalcUMaxMin = 0; },
     [](const ProbenDatensatz& r) {
         return std::vector<float>{r.UMin, r.UMax};
     },
     noTexts},
};

TEST_F(RecordCalculation, SwitchOffGivesZeroOrTextZero)
{
    // With every switch on, the fields below hold values.
    ProbenDatensatz on = calctest::sandRecord();
    calc::computeRecord(on, CalculationSettings::fromSettings());

    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.name);
        // c and e of the mean estimate come only with a single class: for the ranged sand only
        // their ranges hold values.
        const bool meanOnlyWithSingleClass = QByteArray(c.name) == "SysCalcC" || QByteArray(c.name) == "SysCalcE";
        const std::vector<float> values = c.numbers(on);
        for (std::size_t i = meanOnlyWithSingleClass ? 1 : 0; i < values.size(); ++i)
            EXPECT_NE(values[i], 0.0f) << i;
        for (const QString& t : c.texts(on))
            EXPECT_NE(t, QStringLiteral("0"));

        settings::resetEinstellungen();
        c.off(settings::einstellungen());
        ProbenDatensatz off = calctest::sandRecord();
        calc::computeRecord(off, CalculationSettings::fromSettings());
        for (float v : c.numbers(off))
            EXPECT_EQ(v, 0.0f);
        for (const QString& t : c.texts(off))
            EXPECT_EQ(t, QStringLiteral("0"));
        // The switch touches nothing else of the mean estimate.
        EXPECT_EQ(off.D50, on.D50);
        EXPECT_EQ(off.kf, on.kf);
    }
}

TEST_F(RecordCalculation, SwitchesCountAsOnOnlyAtMinusOne)
{
    settings::Einstellungen& e = settings::einstellungen();
    e.SysCalcDg = 1; // any value but -1 is off
    e.SysCalcDk = 0;
    e.PorositaetKf = 30.0f;
    e.BeschreibungsSchluessel = {0, 0, 0, 0, 0, 1};
    e.AnwendungsgrenzenIgnorieren = -1;
    const CalculationSettings s = CalculationSettings::fromSettings();
    EXPECT_FALSE(s.dg);
    EXPECT_FALSE(s.dk);
    EXPECT_TRUE(s.dx);
    EXPECT_EQ(s.nForKf, static_cast<float>(30.0 * 0.01));
    EXPECT_EQ(s.activeKey, 7);
    EXPECT_EQ(s.force, -1);

    ProbenDatensatz r = calctest::sandRecord();
    calc::computeRecord(r, s);
    EXPECT_EQ(r.DG, 0.0f);
    EXPECT_GT(r.DX, 0.0f);
}

TEST_F(RecordCalculation, SoilGroupOffLeavesTheFrostClassAsItWas)
{
    settings::einstellungen().SysCalcPetro18196 = 0;
    ProbenDatensatz r = calctest::sandRecord();
    r.Frostsicherheit.set(QStringLiteral("F2"));
    calc::computeRecord(r, CalculationSettings::fromSettings());
    EXPECT_EQ(r.Bodengruppe.clean(), QStringLiteral("0"));
    EXPECT_EQ(r.Frostsicherheit.clean(), QStringLiteral("F2"));
}

TEST_F(RecordCalculation, ResultsDoNotDependOnTheRecordComputedBefore)
{
    // Each record starts from fresh working values: a sand, then records whose steps are left
    // out (no data, clay at 40 %, a single class of clay), give what they give alone.
    const CalculationSettings s = CalculationSettings::fromSettings();
    const calctest::Fractions clay40{0, 0, 0, 0, 10, 20, 20, 10, 40};
    const calctest::Fractions clay100{0, 0, 0, 0, 0, 0, 0, 0, 100};
    const ProbenDatensatz later[] = {
        calctest::sampleRecord(calctest::kSandLower, {}, calctest::kSandUpper),
        calctest::sampleRecord(clay40, clay40, clay40),
        calctest::sampleRecord({}, clay100, {}),
    };
    for (const ProbenDatensatz& record : later) {
        ProbenDatensatz alone = record;
        calc::computeRecord(alone, s);

        ProbenDatensatz first = calctest::wideRecord();
        calc::computeRecord(first, s);
        ProbenDatensatz afterOther = record;
        calc::computeRecord(afterOther, s);
        EXPECT_EQ(afterOther, alone);
    }
}

TEST_F(RecordCalculation, AFailingStepShowsItsErrorAndTheNextStepRuns)
{
    bool nextRan = false;
    calc::runStep([] { throw std::runtime_error("Division durch Null"); });
    calc::runStep([&nextRan] { nextRan = true; });
    EXPECT_TRUE(nextRan);
    ASSERT_EQ(messages.messages.size(), 1);
    const auto& m = messages.messages[0];
    EXPECT_EQ(m.text, QStringLiteral("Division durch Null"));
    EXPECT_EQ(m.title, records::ProgrammTitel());
    EXPECT_EQ(m.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(m.buttons, platform::MessageButtons::Ok);
}

TEST_F(RecordCalculation, EventsAreLetThroughDuringTheRecord)
{
    int calls = 0;
    ProbenDatensatz r = calctest::sandRecord();
    calc::computeRecord(r, CalculationSettings::fromSettings(), [&calls] { ++calls; });
    // After the tangents, both D-value lists, the phi classes, before the statistics and before
    // the final D-values.
    EXPECT_EQ(calls, 6);
}

} // namespace
