// Characteristic diameters: the marches on their grids, dg, dk, DX, curvature and statistics.
#include "calc/diameters.h"

#include "calc/grid.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include <vector>

namespace {

using calc::DWerte;
using calc::Kornsummenkurve;

enum { Steine, gG, mG, fG, gS, mS, fS, U, T };

Kornsummenkurve kurveAus(std::initializer_list<std::pair<int, float>> anteile, int variante = 2)
{
    std::array<float, 9> f{};
    for (const auto& [klasse, prozent] : anteile)
        f[klasse] = prozent;
    Kornsummenkurve k;
    calc::KornsummenkurveAusFraktionen(f, variante, k);
    calc::KurvenSteigungen(k);
    return k;
}

// Every D-value set to a sentinel, to see which ones a march writes.
DWerte vorbelegt(float wert)
{
    DWerte w;
    for (float* feld : {&w.D2, &w.D3, &w.D4, &w.D10, &w.D17, &w.D20, &w.D30, &w.D50, &w.D60, &w.D80, &w.D5, &w.D16,
                        &w.D25, &w.D75, &w.D84, &w.D90, &w.D95, &w.D99})
        *feld = wert;
    return w;
}

// Both the fast search and the plain march, so every case checks both.
struct Marsch {
    const char* name;
    void (*dWerte)(const Kornsummenkurve&, DWerte&);
    void (*dWerteStatistik)(const Kornsummenkurve&, DWerte&);
    void (*dg)(const Kornsummenkurve&, float&);
    void (*dk)(const Kornsummenkurve&, float&);
    void (*dx)(const Kornsummenkurve&, float, float&);
};

const Marsch kMaersche[] = {
    {"fast", calc::BestimmeDWerte, calc::BestimmeDWerteStatistik, calc::BestimmeDg, calc::BestimmeKennkornBieske,
     static_cast<void (*)(const Kornsummenkurve&, float, float&)>(calc::BestimmeSchrankenwert)},
    {"plain", calc::reference::BestimmeDWerte, calc::reference::BestimmeDWerteStatistik, calc::reference::BestimmeDg,
     calc::reference::BestimmeKennkornBieske, calc::reference::BestimmeSchrankenwert},
};

// A march by its name in the test's listing.
void PrintTo(const Marsch& marsch, std::ostream* os)
{
    *os << marsch.name;
}

class Diameters : public ::testing::TestWithParam<Marsch> { };

INSTANTIATE_TEST_SUITE_P(BothMarches, Diameters, ::testing::ValuesIn(kMaersche),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiameterGrid, SumsOf32BitPointsNotMultiplesOfTheStep)
{
    const calc::MarchGrid& g = calc::sharedMarchGrid(0.001f, calc::GridKind::DValues);
    // The 999th and 1000th points of the fine step, then the first coarse step: float sums that
    // drift away from the multiples of 0.001 mm.
    EXPECT_EQ(g[998], 0.9999907f);
    EXPECT_EQ(g[999], 1.0009907f);
    EXPECT_EQ(g[1000], 1.0109907f);
    EXPECT_EQ(g[0], 0.002f);
    // Every point is the previous one plus the 64-bit step, rounded to 32 bits.
    float d = 0.001f;
    for (std::size_t i = 0; i < g.size(); ++i) {
        d = static_cast<float>(static_cast<double>(d) + (d > 1.0f ? 0.01 : 0.001));
        ASSERT_EQ(g[i], d) << i;
    }
    // The grid ends at its first point above 100 mm.
    EXPECT_GT(g[g.size() - 1], 100.0f);
    EXPECT_LE(g[g.size() - 2], 100.0f);
    // Shared: the same object for the same start and kind.
    EXPECT_EQ(&g, &calc::sharedMarchGrid(0.001f, calc::GridKind::DValues));
    EXPECT_NE(&g, &calc::sharedMarchGrid(0.002f, calc::GridKind::DValues));

    const calc::MarchGrid fein(20.0f, calc::GridKind::Fine);
    EXPECT_EQ(fein[0], calc::naechsterGitterpunkt(20.0f, 0.0001));
    const calc::MarchGrid dg(0.001f, calc::GridKind::Dg);
    EXPECT_EQ(dg[0], calc::naechsterGitterpunkt(0.001f, 0.02));
    EXPECT_EQ(calc::MarchGrid(std::nanf(""), calc::GridKind::Fine).size(), 0u);

    // A point of exactly 1 mm still takes the fine step: the coarse one begins above 1 mm.
    const calc::MarchGrid eins(0.999f, calc::GridKind::DValues);
    ASSERT_EQ(eins[0], 1.0f);
    EXPECT_EQ(eins[1], static_cast<float>(1.0 + 0.001));
    EXPECT_EQ(eins[2], static_cast<float>(static_cast<double>(eins[1]) + 0.01));
    EXPECT_EQ(calc::MarchGrid(100.0f, calc::GridKind::DValues).size(), 1u);
}

TEST_P(Diameters, NinetyPercentClaySetsD2AtTheFirstGridPointAndEnds)
{
    // P = 90 at the first grid point: D2 takes it and the march ends there; D3 to D80 keep what
    // the caller passed in.
    const Kornsummenkurve k = kurveAus({{T, 90}, {mS, 10}});
    DWerte w = vorbelegt(-1.0f);
    GetParam().dWerte(k, w);
    EXPECT_EQ(w.D2, 0.002f);
    for (float wert : {w.D3, w.D4, w.D10, w.D17, w.D20, w.D30, w.D50, w.D60, w.D80})
        EXPECT_EQ(wert, -1.0f);
    // The second list is left alone.
    for (float wert : {w.D5, w.D16, w.D25, w.D75, w.D84, w.D90, w.D95, w.D99})
        EXPECT_EQ(wert, -1.0f);
    // Its own march takes one entry per grid point as well: D5 at the first, D16 at the second.
    GetParam().dWerteStatistik(k, w);
    const calc::MarchGrid& g = calc::sharedMarchGrid(0.001f, calc::GridKind::DValues);
    EXPECT_EQ(w.D5, g[0]);
    EXPECT_EQ(w.D16, g[1]);
    EXPECT_EQ(w.D25, g[2]);
}

TEST_P(Diameters, ValuesPassedInOneStepTakeConsecutiveGridPoints)
{
    // 40 % clay: P = 40 at the first grid point already. D2 takes it, then one entry per point.
    const Kornsummenkurve k = kurveAus({{T, 40}, {mS, 60}});
    DWerte w = vorbelegt(0.0f);
    GetParam().dWerte(k, w);
    const calc::MarchGrid& g = calc::sharedMarchGrid(0.001f, calc::GridKind::DValues);
    const std::array<float, 7> werte = {w.D2, w.D3, w.D4, w.D10, w.D17, w.D20, w.D30};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(werte[i], g[i]) << i;
    // D50 and later lie where the curve has risen past them, in the medium sand.
    EXPECT_GT(w.D50, 0.2f);
    EXPECT_LT(w.D50, w.D60);
    EXPECT_LT(w.D60, w.D80);
    EXPECT_LT(w.D80, 0.63f);
}

TEST_P(Diameters, EachEntryTakesTheFirstGridPointAfterThePreviousEntryThatReachesIt)
{
    // A clayey silt passes 2, 3 and 4 % (and 10 ... 60 %) within steps of 0.001 mm. The list is
    // worked through in order, at most one entry per grid point: each entry is the first grid
    // point after the previous entry's at which the passing reaches its percentage, so the
    // values of one list lie on distinct, increasing grid points.
    const Kornsummenkurve k = kurveAus({{T, 5}, {U, 90}, {fS, 5}});
    DWerte w;
    GetParam().dWerte(k, w);
    GetParam().dWerteStatistik(k, w);
    const calc::MarchGrid& g =
        calc::sharedMarchGrid(static_cast<float>(calc::KurvenAnfang(k)), calc::GridKind::DValues);
    using Liste = std::vector<std::pair<float, float>>;
    const Liste erste = {{2, w.D2},   {3, w.D3},   {4, w.D4},   {10, w.D10}, {17, w.D17},
                         {20, w.D20}, {30, w.D30}, {50, w.D50}, {60, w.D60}, {80, w.D80}};
    const Liste zweite = {{5, w.D5}, {16, w.D16}, {25, w.D25}, {75, w.D75}};
    for (const Liste* liste : {&erste, &zweite}) {
        std::size_t j = 0;
        for (const auto& [prozent, d] : *liste) {
            SCOPED_TRACE(prozent);
            while (j < g.size() && !(calc::siebdurchgangAmGitterpunkt(k, g[j]) >= prozent))
                ++j;
            ASSERT_LT(j, g.size());
            EXPECT_EQ(d, g[j]);
            ++j;
        }
    }
    // Percentages passed within one step do not share a grid point.
    EXPECT_LT(w.D2, w.D3);
    EXPECT_LT(w.D3, w.D4);
}

TEST_P(Diameters, DValuesOfMediumSand)
{
    const Kornsummenkurve k = kurveAus({{mS, 100}});
    DWerte w;
    GetParam().dWerte(k, w);
    GetParam().dWerteStatistik(k, w);
    // 50 % at the geometric mean of 0.2 and 0.63 mm: D50 is the first grid point at or above it.
    EXPECT_GE(w.D50, std::sqrt(0.2f * 0.63f));
    EXPECT_LT(w.D50 - 0.001f, std::sqrt(0.2f * 0.63f));
    const std::array<float, 18> folge = {w.D2,  w.D3,  w.D4,  w.D5,  w.D10, w.D16, w.D17, w.D20, w.D25,
                                         w.D30, w.D50, w.D60, w.D75, w.D80, w.D84, w.D90, w.D95, w.D99};
    for (int i = 0; i < 18; ++i) {
        EXPECT_GT(folge[i], 0.2f) << i;
        EXPECT_LE(folge[i], 0.63f) << i;
        if (i > 0) {
            EXPECT_GE(folge[i], folge[i - 1]) << i;
        }
    }
    // Each value is the first grid point whose 32-bit passing reaches its percentage.
    const std::array<std::pair<float, float>, 4> proben = {{{2, w.D2}, {50, w.D50}, {80, w.D80}, {99, w.D99}}};
    for (const auto& [prozent, d] : proben) {
        EXPECT_GE(calc::siebdurchgangAmGitterpunkt(k, d), prozent);
        EXPECT_LT(calc::siebdurchgangAmGitterpunkt(k, static_cast<float>(d - 0.001)), prozent);
    }
}

TEST_P(Diameters, StepGrowsToOneHundredthAbove1mm)
{
    // Coarse sand: the D-values lie above 1 mm on the coarse part of the grid.
    const Kornsummenkurve k = kurveAus({{gS, 100}});
    DWerte w;
    GetParam().dWerte(k, w);
    const calc::MarchGrid& g = calc::sharedMarchGrid(0.63f, calc::GridKind::DValues);
    bool gefunden = false;
    for (std::size_t i = 0; i < g.size(); ++i)
        gefunden = gefunden || g[i] == w.D60;
    EXPECT_TRUE(gefunden);
    EXPECT_GT(w.D60, 1.0f);
}

TEST_P(Diameters, GravelFrom20mmStartsEveryMarchThere)
{
    const Kornsummenkurve k = kurveAus({{gG, 100}});
    ASSERT_EQ(calc::KurvenAnfang(k), 20.0);
    float dk = 0.0f;
    GetParam().dk(k, dk);
    // Bieske's line is negative at 20 mm: the first grid point.
    EXPECT_EQ(dk, calc::naechsterGitterpunkt(20.0f, 0.0001));
    EXPECT_LT(calc::bieskeLinie(20.0001f), 0.0f);
    float dx = 0.0f;
    GetParam().dx(k, 0.0f, dx);
    EXPECT_EQ(dx, dk);
    // The D-values lie on the 0.01 mm grid counted from 20 mm, not on one counted from 0.001 mm.
    DWerte w;
    GetParam().dWerte(k, w);
    GetParam().dWerteStatistik(k, w);
    const calc::MarchGrid& ab20 = calc::sharedMarchGrid(20.0f, calc::GridKind::DValues);
    EXPECT_EQ(ab20[0], calc::naechsterGitterpunkt(20.0f, 0.01));
    for (float wert : {w.D2, w.D50, w.D80, w.D5, w.D99}) {
        EXPECT_GT(wert, 20.0f);
        EXPECT_LT(wert, 63.0f);
        EXPECT_TRUE(std::find(ab20.points().begin(), ab20.points().end(), wert) != ab20.points().end()) << wert;
    }
    float dg = -1.0f;
    GetParam().dg(k, dg);
    const calc::MarchGrid& dgAb20 = calc::sharedMarchGrid(20.0f, calc::GridKind::Dg);
    EXPECT_TRUE(std::find(dgAb20.points().begin(), dgAb20.points().end(), dg) != dgAb20.points().end()) << dg;
}

TEST_P(Diameters, ThresholdDiameterAtZeroAnd150Percent)
{
    const Kornsummenkurve k = kurveAus({{T, 5}, {U, 25}, {fS, 30}, {gS, 20}, {fG, 20}});
    const calc::MarchGrid& g = calc::sharedMarchGrid(0.001f, calc::GridKind::Fine);
    float dx = -1.0f;
    GetParam().dx(k, 0.0f, dx);
    EXPECT_EQ(dx, g[0]);
    GetParam().dx(k, 150.0f, dx);
    EXPECT_EQ(dx, g[g.size() - 1]);
    EXPECT_GT(dx, 100.0f);
    EXPECT_LE(g[g.size() - 2], 100.0f);
    // 43 %: inside the fine sand.
    GetParam().dx(k, 43.0f, dx);
    EXPECT_GT(dx, 0.063f);
    EXPECT_LT(dx, 0.2f);
    EXPECT_GE(calc::siebdurchgangAmGitterpunkt(k, dx), 43.0f);
}

// The window points of the dg march with the slope at each, as (d, slope).
std::vector<std::pair<float, float>> fensterSteigungen(const Kornsummenkurve& k)
{
    std::vector<std::pair<float, float>> fenster;
    float dVorher = 0.0f, pVorher = 0.0f;
    float d = static_cast<float>(calc::KurvenAnfang(k));
    for (;;) {
        d = calc::naechsterGitterpunkt(d, 0.02);
        const float p = calc::siebdurchgangAmGitterpunkt(k, d);
        if (p > 20.0f && p < 80.0f)
            fenster.emplace_back(d, (p - pVorher) / (d - dVorher));
        dVorher = d;
        pVorher = p;
        if (p > 80.0f)
            return fenster;
    }
}

TEST_P(Diameters, DecisiveDiameterAtTheSteepestPointOfASingleRise)
{
    // Fine to medium gravel: one rise, whose steepest point (in % per mm) lies inside the window.
    const Kornsummenkurve k = kurveAus({{fS, 10}, {gS, 10}, {fG, 60}, {mG, 20}});
    const auto fenster = fensterSteigungen(k);
    ASSERT_GT(fenster.size(), 3u);
    std::size_t steilster = 0;
    for (std::size_t i = 1; i < fenster.size(); ++i)
        if (fenster[i].second > fenster[steilster].second)
            steilster = i;
    ASSERT_GT(steilster, 0u);
    float dg = -1.0f;
    GetParam().dg(k, dg);
    EXPECT_EQ(dg, fenster[steilster].first);
}

TEST_P(Diameters, DecisiveDiameterMovesToALaterRise)
{
    // Fine sand rises to 30 %, medium sand is missing (flat), coarse sand rises again.
    const Kornsummenkurve k = kurveAus({{fS, 30}, {gS, 70}});
    float dg = -1.0f;
    GetParam().dg(k, dg);
    EXPECT_GT(dg, 0.63f);
    EXPECT_LT(dg, 2.0f);
    // On the flat part the slope is 0, so the first window point of the later rise qualifies.
    const auto fenster = fensterSteigungen(k);
    EXPECT_LT(fenster.front().first, 0.2f);
}

TEST_P(Diameters, DecisiveDiameterWithoutWindowPointKeepsTheValuePassedIn)
{
    const Kornsummenkurve k = kurveAus({{T, 90}, {U, 10}});
    float dg = -1.0f;
    GetParam().dg(k, dg);
    EXPECT_EQ(dg, -1.0f);
}

TEST_P(Diameters, BieskeGrainIsTheFirstGridPointOnOrAboveTheLine)
{
    for (const Kornsummenkurve& k :
         {kurveAus({{mS, 100}}), kurveAus({{T, 10}, {U, 30}, {fS, 30}, {gS, 30}}), kurveAus({{fG, 50}, {mG, 50}})}) {
        float dk = -1.0f;
        GetParam().dk(k, dk);
        EXPECT_GE(calc::siebdurchgangAmGitterpunkt(k, dk), calc::bieskeLinie(dk));
        const float anfang = static_cast<float>(calc::KurvenAnfang(k));
        const calc::MarchGrid& g = calc::sharedMarchGrid(anfang, calc::GridKind::Fine);
        std::size_t i = 0;
        while (g[i] != dk)
            ++i;
        if (i > 0) {
            EXPECT_LT(calc::siebdurchgangAmGitterpunkt(k, g[i - 1]), calc::bieskeLinie(g[i - 1]));
        }
        // The line is negative beyond about 4.2431 mm: no march goes further.
        EXPECT_LE(dk, std::max(anfang + 0.0002f, 4.2432f));
    }
}

TEST(DiameterBieske, LineFallsBelowZeroAtAbout4Point2431mm)
{
    EXPECT_EQ(calc::bieskeLinie(1.0f), static_cast<float>(90.674 - 2.0589 - 4.5511));
    EXPECT_EQ(calc::bieskeLinie(0.0f), 90.674f);
    EXPECT_GT(calc::bieskeLinie(4.2431f), 0.0f);
    EXPECT_LT(calc::bieskeLinie(4.2432f), 0.0f);
}

TEST_P(Diameters, BieskeGrainOfACurveNearZeroIsWhereTheLineReachesZero)
{
    // A trace of fine gravel: the curve stays close to 0 % from 2 mm up, so the march runs until
    // the line itself comes down to 0 %.
    const Kornsummenkurve k = kurveAus({{fG, 0.0001f}, {mG, 99.9999f}});
    ASSERT_EQ(calc::KurvenAnfang(k), static_cast<double>(2.0f));
    float dk = -1.0f;
    GetParam().dk(k, dk);
    EXPECT_GT(dk, 4.2430f);
    EXPECT_LT(dk, 4.2432f);
}

TEST(DiameterSettings, ThresholdFromTheSettings)
{
    auto& e = settings::einstellungen();
    const float vorher = e.SchrankenwertProzent;
    const Kornsummenkurve k = kurveAus({{T, 5}, {U, 25}, {fS, 30}, {gS, 20}, {fG, 20}});
    e.SchrankenwertProzent = 150.0f;
    float dx = 0.0f;
    calc::BestimmeSchrankenwert(k, dx);
    EXPECT_GT(dx, 100.0f);
    e.SchrankenwertProzent = 43.0f;
    float dx43 = 0.0f;
    calc::BestimmeSchrankenwert(k, dx43);
    float erwartet = 0.0f;
    calc::reference::BestimmeSchrankenwert(k, 43.0f, erwartet);
    EXPECT_EQ(dx43, erwartet);
    e.SchrankenwertProzent = vorher;
}

TEST(DiameterCurves, FastSearchAppliesToEveryCurveFromFractions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float groesste = std::numeric_limits<float>::max();
    const struct {
        const char* name;
        Kornsummenkurve kurve;
    } faelle[] = {
        {"medium sand", kurveAus({{mS, 100}})},
        {"empty lower estimate", kurveAus({}, 1)},
        {"110 %", kurveAus({{T, 30}, {U, 30}, {fS, 30}, {mS, 20}})},
        {"negative silt: the curve falls", kurveAus({{T, 30}, {U, -10}, {mS, 80}})},
        {"not a number", kurveAus({{T, nan}, {mS, 80}})},
        {"infinite clay", kurveAus({{T, inf}, {mS, 80}})},
        {"infinite both ways", kurveAus({{T, inf}, {U, -inf}, {mS, 80}})},
        {"largest floats", kurveAus({{T, groesste}, {U, groesste}, {fS, -groesste}, {gG, groesste}})},
    };
    for (const auto& fall : faelle)
        EXPECT_TRUE(calc::fastSearchApplies(fall.kurve)) << fall.name;

    // Curves no record can hold are marched step by step.
    Kornsummenkurve fremd = kurveAus({{mS, 100}});
    fremd.KlassengrenzenLn[3] += 0.01; // knots other than the class boundaries
    EXPECT_FALSE(calc::fastSearchApplies(fremd));
    Kornsummenkurve riesig = kurveAus({{mS, 100}});
    riesig.Siebdurchgang[5] = 1e300; // far beyond what 32-bit fractions can sum to
    EXPECT_FALSE(calc::fastSearchApplies(riesig));
}

TEST(DiameterCurves, NotANumberCurveEndsEveryMarchAt100mm)
{
    // The passing is 0 everywhere: without the bound at 100 mm these marches would never end.
    const Kornsummenkurve k = kurveAus({{T, std::nanf("")}, {mS, 80}});
    DWerte w = vorbelegt(-1.0f);
    calc::BestimmeDWerte(k, w);
    calc::BestimmeDWerteStatistik(k, w);
    EXPECT_EQ(w.D2, -1.0f);
    EXPECT_EQ(w.D99, -1.0f);
    float dg = -1.0f, dx = 0.0f, dk = 0.0f;
    calc::BestimmeDg(k, dg);
    EXPECT_EQ(dg, -1.0f);
    calc::BestimmeSchrankenwert(k, 43.0f, dx);
    EXPECT_GT(dx, 100.0f);
    calc::BestimmeKennkornBieske(k, dk);
    EXPECT_LT(dk, 4.25f);
    EXPECT_TRUE(std::isfinite(dk));
}

TEST(DiameterStatistics, CurvatureNumber)
{
    EXPECT_EQ(calc::Kruemmungszahl(4.0f, 2.0f, 1.0f), 1.0f);
    EXPECT_EQ(calc::Kruemmungszahl(0.6f, 0.3f, 0.1f), (0.3f * 0.3f) / (0.1f * 0.6f));
    EXPECT_EQ(calc::Kruemmungszahl(0.6f, 0.3f, 0.0f), 0.0f);
    EXPECT_EQ(calc::Kruemmungszahl(0.0f, 0.3f, 0.1f), 0.0f);
    EXPECT_EQ(calc::Kruemmungszahl(1e-30f, 1e30f, 1e-30f), 0.0f); // overflow: not finite
}

TEST(DiameterStatistics, TraskAndKelleyRoundedToThreeDecimals)
{
    EXPECT_EQ(calc::MedianTrask(1.23456f), 1.235f);
    EXPECT_EQ(calc::MedianTrask(0.12341f), 0.123f);
    EXPECT_EQ(calc::MedianTrask(0.0625f), 0.063f); // a half goes away from zero
    EXPECT_EQ(calc::MittelTrask(0.2f, 0.5f), 0.35f);
    EXPECT_EQ(calc::MittelTrask(0.1234f, 0.1234f), 0.123f);
    EXPECT_EQ(calc::SortierungTrask(0.25f, 1.0f), 2.0f);
    EXPECT_EQ(calc::SortierungTrask(0.2f, 0.5f), 1.581f); // sqrt(2.5) = 1.58114
    EXPECT_EQ(calc::SchiefeTrask(0.25f, 0.5f, 1.0f), 1.0f);
    EXPECT_EQ(calc::SchiefeTrask(0.3f, 0.7f, 1.1f), 0.673f); // 0.33 / 0.49 = 0.67347
    EXPECT_EQ(calc::KurtosisKelley(0.125f, 0.25f, 0.75f, 1.125f), 0.25f);
    EXPECT_EQ(calc::KurtosisKelley(0.0f, 0.25f, 0.5f, 2.0f), 0.063f); // 0.0625
}

TEST(DiameterStatistics, ZeroDivisorsGiveZero)
{
    EXPECT_EQ(calc::SortierungTrask(0.0f, 0.5f), 0.0f);
    EXPECT_EQ(calc::SortierungTrask(-0.5f, 0.5f), 0.0f); // no root of a negative quotient
    EXPECT_EQ(calc::SchiefeTrask(0.2f, 0.0f, 0.5f), 0.0f);
    EXPECT_EQ(calc::KurtosisKelley(0.3f, 0.2f, 0.6f, 0.3f), 0.0f);
    EXPECT_EQ(calc::MittelTrask(std::numeric_limits<float>::infinity(), 1.0f), 0.0f);
    EXPECT_EQ(calc::MedianTrask(0.0f), 0.0f);
}

} // namespace
