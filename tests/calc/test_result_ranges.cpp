// Minimum and maximum of a record's results: the single-class case, the range step with its
// pairing of D10, D20 and D60, the clay limit of the range estimates, key 7 and the exchange.
#include "calc/result_ranges.h"

#include "calc/porosity.h"
#include "platform/message_service.h"
#include "platform/numbers.h"
#include "settings/settings.h"
#include "test_record_calculation_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using calc::CalculationSettings;
using calctest::Fractions;
using records::ProbenDatensatz;

class ResultRanges : public ::testing::Test {
protected:
    void SetUp() override { settings::resetEinstellungen(); }
    void TearDown() override { settings::resetEinstellungen(); }

    ProbenDatensatz computed(ProbenDatensatz r)
    {
        calc::computeRecord(r, CalculationSettings::fromSettings());
        return r;
    }

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
};

struct Estimate {
    calc::Kornsummenkurve curve;
    calc::DWerte d;
};

Estimate estimateOf(const ProbenDatensatz& r, int variante)
{
    Estimate e;
    calc::buildEstimateCurve(r, variante, e.curve);
    calc::BestimmeDWerte(e.curve, e.d);
    calc::BestimmeDWerteStatistik(e.curve, e.d);
    return e;
}

const QString kHennigWarning = QStringLiteral("Entwässerbare Porosität (Hennig, 1966): Anwendungsgrenzen verletzt");

constexpr float kSentinel = 7.0f; // a value no step writes

void fillRangeSentinels(ProbenDatensatz& r)
{
    r.kfMin = r.kfMax = r.UMin = r.UMax = kSentinel;
    r.MedianTRASKMax = r.MedianTRASKMin = r.MeanTRASKMax = r.MeanTRASKMin = kSentinel;
    r.SortTRASKMax = r.SortTRASKMin = r.SchiTRASKMax = r.SchiTRASKMin = kSentinel;
    r.KurtTRASKMax = r.KurtTRASKMin = kSentinel;
}

TEST_F(ResultRanges, ExactlyOneHundredPercentInOneClassTakesTheMeanValues)
{
    const Fractions lower{0, 0, 0, 0, 0, 0, 90, 10, 0};
    const Fractions upper{0, 0, 0, 0, 0, 10, 90, 0, 0};
    const Fractions fineSand{0, 0, 0, 0, 0, 0, 100, 0, 0};
    ProbenDatensatz r = calctest::sampleRecord(lower, fineSand, upper);
    ASSERT_TRUE(calc::isSingleClass(r));
    fillRangeSentinels(r);
    r = computed(r);

    EXPECT_GT(r.c, 0.0f);
    EXPECT_GT(r.p, 0.0f);
    EXPECT_GT(r.DG, 0.0f);
    EXPECT_GT(r.KennkornDk, 0.0f);
    const std::pair<std::array<float, 3>, const char*> triples[] = {
        {{r.cMin, r.c, r.cMax}, "c"},
        {{r.pMin, r.p, r.pMax}, "p"},
        {{r.NPMin, r.NP, r.NPMax}, "NP"},
        {{r.DPMin, r.DP, r.DPMax}, "DP"},
        {{r.eMin, r.e, r.eMax}, "e"},
        {{r.DGMin, r.DG, r.DGMax}, "DG"},
        {{r.KennkornDkMin, r.KennkornDk, r.KennkornDkMax}, "dk"},
    };
    for (const auto& [t, name] : triples) {
        EXPECT_EQ(t[0], t[1]) << name;
        EXPECT_EQ(t[2], t[1]) << name;
    }
    // kf, U and the TRASK / Kelley ranges are not written.
    for (float v :
         {r.kfMin, r.kfMax, r.UMin, r.UMax, r.MedianTRASKMax, r.MedianTRASKMin, r.KurtTRASKMax, r.KurtTRASKMin})
        EXPECT_EQ(v, kSentinel);
    EXPECT_EQ(r.e, r.p / (1.0f - r.p));
}

TEST_F(ResultRanges, NinetyNinePointNineNineIsNotSingleClass)
{
    const Fractions lower{0, 0, 0, 0, 0, 0, 90, 10, 0};
    const Fractions upper{0, 0, 0, 0, 0, 10, 90, 0, 0};
    const Fractions almost{0, 0, 0, 0, 0, 0, 99.99f, 0.01f, 0};
    ProbenDatensatz r = calctest::sampleRecord(lower, almost, upper);
    ASSERT_FALSE(calc::isSingleClass(r));
    fillRangeSentinels(r);
    r = computed(r);

    // The range step wrote the ranges; c and e of the mean are not written by it.
    EXPECT_NE(r.kfMin, kSentinel);
    EXPECT_NE(r.kfMax, kSentinel);
    EXPECT_GT(r.kfMax, 0.0f);
    EXPECT_NE(r.MedianTRASKMax, kSentinel);
    EXPECT_NE(r.MedianTRASKMin, r.MedianTRASKMax);
    EXPECT_EQ(r.c, 0.0f);
    EXPECT_EQ(r.e, 0.0f);
    EXPECT_NE(r.cMin, r.cMax);
}

TEST_F(ResultRanges, SingleClassOfClayUsesTheKfTheRecordHolds)
{
    // The mean stage computes no kf for clay of 100 %; the single-class step takes the record's
    // kf as it stands (m/s here). Helmbold's total porosity depends on kf and needs at least
    // 1e-9 m/s: with kf 0 it gives 0 and a warning.
    settings::einstellungen().GesamtporositaetVerfahren = QStringLiteral("Helmbold");
    const Fractions clay{0, 0, 0, 0, 0, 0, 0, 0, 100};
    const CalculationSettings s = CalculationSettings::fromSettings();
    for (float kf : {0.0f, 2e-6f}) {
        SCOPED_TRACE(kf);
        ProbenDatensatz r = calctest::sampleRecord({}, clay, {});
        r.kf = kf;
        r = computed(r);
        const Estimate mean = estimateOf(r, 2);
        // Clay passes 100 % at the first grid point: only D2 is reached, so U is 0.
        ASSERT_EQ(mean.d.D10, 0.0f);
        const float U = 0.0f;

        QString remarks;
        const float n = calc::totalPorosity(s.totalPorosityMethod, kf, U, mean.d.D10, 2, 0, remarks);
        EXPECT_EQ(r.kf, kf);
        EXPECT_EQ(r.p, n);
        EXPECT_EQ(r.pMin, n);
        EXPECT_EQ(r.pMax, n);
        EXPECT_EQ(r.NP, calc::drainablePorosity(s.drainablePorosityMethod, kf, n, mean.d.D50, 2, 0, remarks));
        EXPECT_EQ(r.DP, calc::flowEffectivePorosity(s.flowPorosityMethod, kf, U, n, 2, 0, remarks));
        EXPECT_EQ(r.e, calc::Porenzahl(kf, U, n));
        EXPECT_EQ(r.eMin, r.e);
        EXPECT_EQ(r.eMax, r.e);
        if (kf == 0.0f) {
            EXPECT_EQ(r.p, 0.0f);
            EXPECT_TRUE(r.Programmhinweis.clean().contains(QStringLiteral("Gesamtporosität (Helmbold)")));
        } else {
            EXPECT_GT(r.p, 0.0f);
            EXPECT_GT(r.e, 0.0f);
        }
    }
}

TEST_F(ResultRanges, ClayOfFortyFivePercentInTheUpperEstimateLeavesKfMaxAlone)
{
    const Fractions lower{0, 0, 0, 0, 10, 20, 20, 20, 30};
    const Fractions mean{0, 0, 0, 5, 15, 25, 20, 15, 20};
    const Fractions upper{0, 0, 0, 0, 5, 15, 20, 15, 45};
    for (float earlier : {0.0f, 5e-5f}) {
        SCOPED_TRACE(earlier);
        ProbenDatensatz r = calctest::sampleRecord(lower, mean, upper);
        r.kfMax = earlier;
        r = computed(r);
        EXPECT_EQ(r.kfMax, earlier);
        EXPECT_EQ(r.UMin, 0.0f);
        EXPECT_GT(r.kfMin, 0.0f);
        EXPECT_GT(r.UMax, 1.0f);
        // The upper combination's n is 0 (no kf, or U = 0), the lower one's is computed; being
        // the larger, the lower combination's n ends in pMax after the exchange.
        EXPECT_EQ(r.pMin, 0.0f);
        EXPECT_GT(r.pMax, 0.0f);
    }
}

TEST_F(ResultRanges, WithoutTheKfRangeTheRangesGetKfUAndNZero)
{
    settings::einstellungen().SysCalcKfMaxMin = 0;
    ProbenDatensatz r = calctest::sandRecord();
    r.Programmhinweis.set(QStringLiteral("kiesig"));
    r = computed(r);
    for (float v :
         {r.kfMin, r.kfMax, r.UMin, r.UMax, r.pMin, r.pMax, r.NPMin, r.NPMax, r.DPMin, r.DPMax, r.eMin, r.eMax})
        EXPECT_EQ(v, 0.0f);
    // The mean kf lies within Hennig's limits; kf = 0 of the upper combination does not and
    // warns; the lower combination never warns.
    EXPECT_EQ(r.Programmhinweis.clean(), kHennigWarning + QStringLiteral(", kiesig"));
    EXPECT_GT(r.kf, 0.0f);
}

TEST_F(ResultRanges, TheCombinationsPairTheLargerD10WithTheSmallerD60)
{
    // The lower estimate is coarser at D10 and at D60 than the upper one: each combination
    // takes one value from each estimate.
    const Fractions lower{0, 0, 10, 20, 30, 30, 10, 0, 0};
    const Fractions mean{0, 0, 5, 10, 20, 35, 25, 3, 2};
    const Fractions upper{0, 0, 0, 0, 10, 40, 40, 6, 4};
    const ProbenDatensatz input = calctest::sampleRecord(lower, mean, upper);
    const ProbenDatensatz r = computed(input);
    const Estimate e1 = estimateOf(r, 1);
    const Estimate e3 = estimateOf(r, 3);
    ASSERT_GT(e1.d.D10, e3.d.D10);
    ASSERT_GT(e1.d.D60, e3.d.D60);

    // Each range then runs from the smallest to the largest of its combinations' values and the
    // mean value (c has no mean value without a single class).
    const auto lo = [](float a, float b, float mittel) { return std::min({a, b, mittel}); };
    const auto hi = [](float a, float b, float mittel) { return std::max({a, b, mittel}); };
    const float d10hi = e1.d.D10, d10lo = e3.d.D10, d60hi = e1.d.D60, d60lo = e3.d.D60;
    EXPECT_EQ(r.UMin, lo(d60lo / d10hi, d60hi / d10lo, r.U));
    EXPECT_EQ(r.UMax, hi(d60lo / d10hi, d60hi / d10lo, r.U));
    ASSERT_EQ(r.c, 0.0f);
    const float cUpper = calc::Kruemmungszahl(d60lo, e3.d.D30, d10lo);
    const float cLower = calc::Kruemmungszahl(d60hi, e3.d.D30, d10hi);
    EXPECT_EQ(r.cMin, std::min(cUpper, cLower));
    EXPECT_EQ(r.cMax, std::max(cUpper, cLower));

    // Both kf calls take D2 ... D50 of the upper estimate and read its curve.
    const CalculationSettings s = CalculationSettings::fromSettings();
    calc::KfProbendaten probe;
    probe.fraktionenMittel = mean;
    probe.siebdurchgang = [&e3](double lnD) { return calc::SiebdurchgangBei(e3.curve, lnD); };
    probe.kurvenAnfang = static_cast<float>(calc::KurvenAnfang(e3.curve));
    QString t1, t2, t3, verfahren;
    float U = 0;
    const calc::KfDWerte upperD{e3.d.D2,  e3.d.D3,  e3.d.D4, d10hi, std::max(e1.d.D20, e3.d.D20),
                                e3.d.D25, e3.d.D50, d60lo};
    const float kfUpper = calc::BerechneKfWert(s.kf, probe, t1, t2, t3, 3, s.nForKf, upperD, U, verfahren);
    const calc::KfDWerte lowerD{e3.d.D2,  e3.d.D3,  e3.d.D4, d10lo, std::min(e1.d.D20, e3.d.D20),
                                e3.d.D25, e3.d.D50, d60hi};
    const float kfLower = calc::BerechneKfWert(s.kf, probe, t1, t2, t3, 1, s.nForKf, lowerD, U, verfahren);
    EXPECT_EQ(r.kfMin, lo(kfUpper, kfLower, r.kf));
    EXPECT_EQ(r.kfMax, hi(kfUpper, kfLower, r.kf));

    // dg, dk and TRASK from the lower and the upper estimate.
    float dg1 = 0, dg3 = 0;
    calc::BestimmeDg(e1.curve, dg1);
    calc::BestimmeDg(e3.curve, dg3);
    EXPECT_EQ(r.DGMax, hi(dg1, dg3, r.DG));
    EXPECT_EQ(r.DGMin, lo(dg1, dg3, r.DG));
    EXPECT_EQ(r.MedianTRASKMax, hi(calc::MedianTrask(e1.d.D50), calc::MedianTrask(e3.d.D50), r.MdTRASK));
    EXPECT_EQ(r.MedianTRASKMin, lo(calc::MedianTrask(e1.d.D50), calc::MedianTrask(e3.d.D50), r.MdTRASK));
}

// D-values (mm) of one estimate for the combinations: D10, D20 and D60 as given, the others those
// of a medium sand.
calc::DWerte rangeDValues(float d10, float d20, float d60)
{
    calc::DWerte d;
    d.D2 = 0.004f;
    d.D3 = 0.006f;
    d.D4 = 0.008f;
    d.D10 = d10;
    d.D20 = d20;
    d.D25 = 0.16f;
    d.D30 = 0.2f;
    d.D50 = 0.3f;
    d.D60 = d60;
    return d;
}

TEST_F(ResultRanges, CombinationsOfD10TwentyHundredthsAndEightHundredths)
{
    // D10 0.20 and 0.08 mm, D60 1.1 and 0.4 mm: the upper kf takes D10 0.20 with D60 0.4, the
    // lower kf D10 0.08 with D60 1.1, whichever estimate each value comes from.
    struct Case {
        const char* label;
        calc::DWerte lower, upper;
    };
    const Case cases[] = {
        {"lower estimate coarser", rangeDValues(0.20f, 0.30f, 1.1f), rangeDValues(0.08f, 0.12f, 0.4f)},
        {"upper estimate coarser at D10, finer at D60", rangeDValues(0.08f, 0.12f, 1.1f),
         rangeDValues(0.20f, 0.30f, 0.4f)},
    };
    const CalculationSettings s = CalculationSettings::fromSettings();
    const Estimate e3 = estimateOf(calctest::sandRecord(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbenDatensatz r = calctest::sandRecord();
        calc::RecordWorkingValues work;
        calc::rangeCombinations(r, s, work, c.lower, c.upper, e3.curve);

        EXPECT_EQ(r.UMin, 2.0f);
        EXPECT_FLOAT_EQ(r.UMax, 13.75f);
        EXPECT_EQ(r.cMax, calc::Kruemmungszahl(0.4f, c.upper.D30, 0.08f));
        EXPECT_EQ(r.cMin, calc::Kruemmungszahl(1.1f, c.upper.D30, 0.20f));

        calc::KfProbendaten probe;
        probe.fraktionenMittel = calctest::kSandMean;
        probe.siebdurchgang = [&e3](double lnD) { return calc::SiebdurchgangBei(e3.curve, lnD); };
        probe.kurvenAnfang = static_cast<float>(calc::KurvenAnfang(e3.curve));
        QString t1, t2, t3, verfahren;
        float U = 0;
        const calc::KfDWerte upperKf{0.004f, 0.006f, 0.008f, 0.20f, 0.30f, 0.16f, 0.3f, 0.4f};
        const float kfMax = calc::BerechneKfWert(s.kf, probe, t1, t2, t3, 3, s.nForKf, upperKf, U, verfahren);
        const calc::KfDWerte lowerKf{0.004f, 0.006f, 0.008f, 0.08f, 0.12f, 0.16f, 0.3f, 1.1f};
        const float kfMin = calc::BerechneKfWert(s.kf, probe, t1, t2, t3, 1, s.nForKf, lowerKf, U, verfahren);
        EXPECT_GT(kfMax, kfMin);
        EXPECT_EQ(r.kfMax, kfMax);
        EXPECT_EQ(r.kfMin, kfMin);
        EXPECT_EQ(r.Verfahren.clean(), verfahren.trimmed());
    }
}

TEST_F(ResultRanges, UpperCombinationHandsTheSmallerD10ToTheTotalPorosityOnlyWithCurvature)
{
    // Istomina needs D10 above 0.05 mm. The upper combination's kf and U come from D10 0.2 and
    // D60 0.4 (U = 2); its total porosity gets the smaller D10 (0.04 mm, outside the limits) while
    // the curvature is computed, and the upper estimate's D10 (0.2 mm) when it is not.
    settings::einstellungen().GesamtporositaetVerfahren = QStringLiteral("Istomina (1957)");
    const calc::DWerte lower = rangeDValues(0.04f, 0.06f, 1.1f);
    const calc::DWerte upper = rangeDValues(0.20f, 0.30f, 0.4f);
    const Estimate e3 = estimateOf(calctest::sandRecord(), 3);
    const QString warning = QStringLiteral("Gesamtporosität (Istomina, 1957): Anwendungsgrenzen verletzt");
    for (int16_t curvature : {int16_t{-1}, int16_t{0}}) {
        SCOPED_TRACE(curvature);
        settings::einstellungen().SysCalcC = curvature;
        ProbenDatensatz r = calctest::sandRecord();
        calc::RecordWorkingValues work;
        calc::rangeCombinations(r, CalculationSettings::fromSettings(), work, lower, upper, e3.curve);
        ASSERT_EQ(r.UMin, 2.0f);
        ASSERT_GT(r.kfMax, 0.0f);
        if (curvature == -1) {
            EXPECT_EQ(r.pMax, 0.0f);
            EXPECT_TRUE(r.Programmhinweis.clean().startsWith(warning));
        } else {
            EXPECT_EQ(r.pMax, static_cast<float>(0.255 * (1.0 + std::pow(0.83, 2.0))));
            EXPECT_FALSE(r.Programmhinweis.clean().contains(warning));
        }
    }
}

TEST_F(ResultRanges, EstimatesFarApartGiveAnUpperUBelowOneAndNoKfMax)
{
    const Fractions gravel{0, 0, 30, 40, 30, 0, 0, 0, 0};
    const Fractions mean{0, 0, 15, 20, 15, 5, 40, 3, 2};
    const Fractions fineSand{0, 0, 0, 0, 0, 10, 80, 6, 4};
    const ProbenDatensatz r = computed(calctest::sampleRecord(gravel, mean, fineSand));
    EXPECT_GT(r.UMin, 0.0f);
    EXPECT_LT(r.UMin, 1.0f);
    EXPECT_EQ(r.kfMax, 0.0f);
    EXPECT_GT(r.kfMin, 0.0f);
    // n of the upper combination is 0 and is exchanged with the computed one of the lower.
    EXPECT_EQ(r.pMin, 0.0f);
    EXPECT_GT(r.pMax, 0.0f);
}

TEST_F(ResultRanges, KeySevenTakesItsMaximaFromTheMeanAndHasNoKfRange)
{
    settings::einstellungen().BeschreibungsSchluessel = {0, 0, 0, 0, 0, 1};
    const ProbenDatensatz r = computed(calctest::sampleRecord({}, calctest::kSandMean, {}));

    EXPECT_EQ(r.kfMin, 0.0f);
    EXPECT_EQ(r.kfMax, 0.0f);
    EXPECT_GT(r.kf, 0.0f);
    EXPECT_GT(r.p, 0.0f);
    EXPECT_EQ(r.p, r.pMax);
    EXPECT_EQ(r.NP, r.NPMax);
    EXPECT_EQ(r.DP, r.DPMax);
    EXPECT_GT(r.e, 0.0f);
    EXPECT_EQ(r.e, r.eMax);
    EXPECT_EQ(r.cMin, 0.0f);
    // The ranges of dg, dk, TRASK and cMax come from the curves of the two empty estimates.
    EXPECT_GT(r.cMax, 0.0f);
    EXPECT_GT(r.DGMax, 0.0f);
    EXPECT_GT(r.KennkornDkMin, 0.0f);
    EXPECT_GT(r.MedianTRASKMax, 0.0f);

    // The mean porosity anew from the record's kf and U and the mean D10.
    QString remarks;
    const CalculationSettings s = CalculationSettings::fromSettings();
    EXPECT_EQ(r.p, calc::totalPorosity(s.totalPorosityMethod, r.kf, r.U, r.D10, 2, 0, remarks));
}

TEST_F(ResultRanges, TotalPorosityAndPoreNumberArePutInOrder)
{
    struct Case {
        const char* label;
        int key;
        float pMin, p, pMax, eMin, eMax;
        float wantPMin, wantPMax, wantEMin, wantEMax;
    };
    const Case cases[] = {
        {"n 0.28 below 0.31: pore numbers exchanged", 1, 0.28f, 0.3f, 0.31f, 0.449275f, 0.388889f, 0.28f, 0.31f,
         0.388889f, 0.449275f},
        {"n exchanged, pore numbers stay", 1, 0.31f, 0.3f, 0.28f, 0.388889f, 0.449275f, 0.28f, 0.31f, 0.388889f,
         0.449275f},
        {"key 7: both porosities become p", 7, 0.31f, 0.3f, 0.28f, 0.1f, 0.2f, 0.3f, 0.3f, 0.1f, 0.2f},
        {"equal values stay", 1, 0.3f, 0.3f, 0.3f, 0.2f, 0.2f, 0.3f, 0.3f, 0.2f, 0.2f},
        // An exchanged value keeps seven significant digits, as its text.
        {"seven digits", 1, 0.123456789f, 0.1f, 0.1f, 0.0f, 0.0f, 0.1f, 0.1234568f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CalculationSettings s;
        s.activeKey = c.key;
        ProbenDatensatz r;
        r.pMin = c.pMin;
        r.p = c.p;
        r.pMax = c.pMax;
        r.eMin = c.eMin;
        r.eMax = c.eMax;
        r.NPMin = 0.2f; // never put in order
        r.NPMax = 0.1f;
        calc::orderRanges(r, s);
        EXPECT_EQ(r.pMin, c.wantPMin);
        EXPECT_EQ(r.pMax, c.wantPMax);
        EXPECT_EQ(r.eMin, c.wantEMin);
        EXPECT_EQ(r.eMax, c.wantEMax);
        EXPECT_EQ(r.NPMin, 0.2f);
        EXPECT_EQ(r.NPMax, 0.1f);
    }

    // In a whole calculation of the sand the upper combination has the larger n, so its pore
    // number (eMin) is the larger one and is exchanged.
    const ProbenDatensatz r = computed(calctest::sandRecord());
    ASSERT_LT(r.pMin, r.pMax);
    EXPECT_LT(r.eMin, r.eMax);
    EXPECT_FLOAT_EQ(r.eMin, calc::Porenzahl(0, 0, r.pMin));
    EXPECT_FLOAT_EQ(r.eMax, calc::Porenzahl(0, 0, r.pMax));
}

// Every range of a computed record runs from the smallest to the largest of its three values.
void expectRangesInOrder(const ProbenDatensatz& r)
{
    struct Range {
        const char* name;
        float min, value, max;
    };
    const Range ranges[] = {
        {"kf", r.kfMin, r.kf, r.kfMax},
        {"U", r.UMin, r.U, r.UMax},
        {"Cc", r.cMin, r.c, r.cMax},
        {"n", r.pMin, r.p, r.pMax},
        {"ne", r.NPMin, r.NP, r.NPMax},
        {"nf", r.DPMin, r.DP, r.DPMax},
        {"e", r.eMin, r.e, r.eMax},
        {"dg", r.DGMin, r.DG, r.DGMax},
        {"dk", r.KennkornDkMin, r.KennkornDk, r.KennkornDkMax},
        {"Md", r.MedianTRASKMin, r.MdTRASK, r.MedianTRASKMax},
        {"M", r.MeanTRASKMin, r.MTRASK, r.MeanTRASKMax},
        {"So", r.SortTRASKMin, r.SoTRASK, r.SortTRASKMax},
        {"Sk", r.SchiTRASKMin, r.SkTRASK, r.SchiTRASKMax},
        {"K", r.KurtTRASKMin, r.KTRASK, r.KurtTRASKMax},
    };
    for (const Range& range : ranges) {
        // 0 stands for "no value".
        if (range.min == 0.0f || range.max == 0.0f)
            continue;
        EXPECT_LE(range.min, range.max) << range.name;
        if (range.value == 0.0f)
            continue;
        EXPECT_LE(range.min, range.value) << range.name;
        EXPECT_LE(range.value, range.max) << range.name;
    }
}

TEST_F(ResultRanges, EveryRangeRunsFromTheSmallestToTheLargestOfTheThreeEstimates)
{
    struct Case {
        const char* label;
        Fractions lower, mean, upper;
    };
    const Case cases[] = {
        // The estimates take different kf methods in the automatic choice ("Wittmann / Beyer /
        // Beyer"): the lower combination's kf lies above the mean one.
        {"silty, gravelly sand",
         {0, 0, 2, 6, 12, 40, 25, 10, 5},
         {0, 0, 5, 10, 20, 35, 20, 7, 3},
         {0, 5, 10, 15, 25, 30, 10, 5, 0}},
        {"Bialas / Beyer / Beyer",
         {0, 0, 0, 5, 15, 30, 30, 15, 5},
         {0, 0, 5, 10, 20, 30, 25, 8, 2},
         {0, 10, 20, 20, 20, 20, 10, 0, 0}},
        {"sand", calctest::kSandLower, calctest::kSandMean, calctest::kSandUpper},
        {"widely graded", calctest::kWideLower, calctest::kWideMean, calctest::kWideUpper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProbenDatensatz r = computed(calctest::sampleRecord(c.lower, c.mean, c.upper));
        expectRangesInOrder(r);
    }
    // The first record's estimates really use different methods: the joined method text.
    const ProbenDatensatz r = computed(calctest::sampleRecord(cases[0].lower, cases[0].mean, cases[0].upper));
    EXPECT_TRUE(r.Verfahren.clean().contains(QLatin1Char('/'))) << r.Verfahren.clean().toStdString();
    EXPECT_GT(r.kfMin, 0.0f);
    EXPECT_LT(r.kfMin, r.kfMax);
    // The mean kf is the smallest of the three here: it is the range's lower end.
    EXPECT_EQ(r.kfMin, r.kf);
}

} // namespace
