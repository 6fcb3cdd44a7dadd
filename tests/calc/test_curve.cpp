// The grain-size curve: passings from class fractions, tangents, evaluation and march start.
#include "calc/curve.h"

#include "platform/message_service.h"
#include "records/program_state.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using calc::Kornsummenkurve;

// Class fractions in the record's order.
enum { Steine, gG, mG, fG, gS, mS, fS, U, T };

// Starts from nine zeros, so a class left out of the list counts as 0 %. A class named twice keeps
// its later value, and the class number is used as an index without a check.
std::array<float, 9> fraktionen(std::initializer_list<std::pair<int, float>> anteile)
{
    std::array<float, 9> f{};
    for (const auto& [klasse, prozent] : anteile)
        f[klasse] = prozent;
    return f;
}

// Passings first, then tangents: the tangents are worked out from the passings, and the first step
// leaves them at 0. The status is dropped, so the marker for an empty sample under estimate 2 does
// not show here.
Kornsummenkurve kurveAus(const std::array<float, 9>& f, int variante = 2)
{
    Kornsummenkurve k;
    calc::KornsummenkurveAusFraktionen(f, variante, k);
    calc::KurvenSteigungen(k);
    return k;
}

double lnWidened(float d)
{
    return std::log(static_cast<double>(d));
}

TEST(CurveBoundaries, AreFloatValuesWidenedWithTheirLogarithms)
{
    const std::array<float, 10> dezimal = {0.001f, 0.002f, 0.063f, 0.2f, 0.63f, 2.0f, 6.3f, 20.0f, 63.0f, 100.0f};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(calc::Klassengrenzen()[k], static_cast<double>(dezimal[k])) << k;
        EXPECT_EQ(calc::KlassengrenzenLn()[k], std::log(static_cast<double>(dezimal[k]))) << k;
    }
    // The first boundary is the float nearest 0.001, not 0.001 itself.
    EXPECT_NE(calc::Klassengrenzen()[0], 0.001);
    EXPECT_NEAR(calc::Klassengrenzen()[0], 0.0010000000475, 1e-13);
}

TEST(CurveFromFractions, AddsUpFromClayAndLeavesStonesBetween63And100)
{
    Kornsummenkurve k;
    const auto f =
        fraktionen({{T, 10}, {U, 20}, {fS, 5}, {mS, 4}, {gS, 3}, {fG, 2}, {mG, 1}, {gG, 0.5f}, {Steine, 54.5f}});
    EXPECT_EQ(calc::KornsummenkurveAusFraktionen(f, 2, k), 0);
    // Each passing adds the next coarser class: 10, 10 + 20 = 30, 30 + 5 = 35 and so on up to 45.5
    // at 63 mm. All the values are exact in binary, hence the exact comparison.
    const std::array<double, 10> erwartet = {0, 10, 30, 35, 39, 42, 44, 45, 45.5, 100};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(k.Siebdurchgang[i], erwartet[i]) << i;
    for (double m : k.KurvenSteigung)
        EXPECT_EQ(m, 0.0);
    EXPECT_EQ(k.KlassengrenzenLn, calc::KlassengrenzenLn());
}

TEST(CurveFromFractions, SumsTheWidenedFloatsIn64Bits)
{
    Kornsummenkurve k;
    calc::KornsummenkurveAusFraktionen(fraktionen({{T, 0.1f}, {U, 0.2f}}), 2, k);
    // Summed in 64 bits the result is about 0.3000000045; rounded to single precision it would be
    // about 0.3000000119, which the exact comparison tells apart.
    EXPECT_EQ(k.Siebdurchgang[2], static_cast<double>(0.1f) + static_cast<double>(0.2f));
}

TEST(CurveFromFractions, NoGrainSizeDataMarker)
{
    struct Fall {
        int variante;
        int status;
    };
    // With nothing passing at 63 mm, estimates 2 and 3 report the marker, while estimate 1 accepts
    // the same input with status 0.
    for (const Fall& fall : {Fall{2, -99}, Fall{3, -99}, Fall{1, 0}}) {
        Kornsummenkurve k;
        EXPECT_EQ(calc::KornsummenkurveAusFraktionen(fraktionen({}), fall.variante, k), fall.status) << fall.variante;
    }
    // Only stones: y[8] = 0 as well.
    Kornsummenkurve k;
    EXPECT_EQ(calc::KornsummenkurveAusFraktionen(fraktionen({{Steine, 100}}), 2, k), calc::kKeineKornverteilung);
}

TEST(CurveFromFractions, EmptyLowerEstimateIsZeroUpTo63mmAndRisesTo100)
{
    const Kornsummenkurve k = kurveAus(fraktionen({}), 1);
    EXPECT_EQ(calc::SiebdurchgangBei(k, lnWidened(0.01f)), 0.0);
    EXPECT_EQ(calc::SiebdurchgangBei(k, lnWidened(63.0f)), 0.0);
    const double mitte = calc::SiebdurchgangBei(k, std::log(80.0));
    EXPECT_GT(mitte, 0.0);
    EXPECT_LT(mitte, 100.0);
    EXPECT_EQ(calc::SiebdurchgangBei(k, std::log(100.0)), 100.0);
    EXPECT_EQ(calc::KurvenAnfang(k), static_cast<double>(63.0f));
}

TEST(CurveFromFractions, OtherEstimateNumbersLeaveEverythingZero)
{
    for (int variante : {0, 4, -1}) {
        Kornsummenkurve k;
        // Nonzero start values show that the call itself clears both arrays. Even the last passing
        // becomes 0, not the usual 100.
        k.Siebdurchgang.fill(7.0);
        k.KurvenSteigung.fill(7.0);
        EXPECT_EQ(calc::KornsummenkurveAusFraktionen(fraktionen({{mS, 100}}), variante, k), 0);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(k.Siebdurchgang[i], 0.0);
            EXPECT_EQ(k.KurvenSteigung[i], 0.0);
        }
    }
}

TEST(CurveModel, HundredPercentMediumSandIsSmoothStepBetween02And063)
{
    const Kornsummenkurve k = kurveAus(fraktionen({{mS, 100}}));
    // The whole rise from 0 to 100 lies in one interval. Its neighbours are flat and force the
    // tangents at both of its ends to 0, which leaves a pure smooth step.
    const std::array<double, 10> erwartet = {0, 0, 0, 0, 100, 100, 100, 100, 100, 100};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(k.Siebdurchgang[i], erwartet[i]);
        EXPECT_EQ(k.KurvenSteigung[i], 0.0) << i;
    }
    EXPECT_EQ(calc::KurvenAnfang(k), static_cast<double>(0.2f));
    // t = 0.5 at the geometric mean of the two boundaries: 100 * (3t^2 - 2t^3) = 50.
    const double mitteLn = (calc::KlassengrenzenLn()[3] + calc::KlassengrenzenLn()[4]) / 2.0;
    EXPECT_NEAR(calc::SiebdurchgangBei(k, mitteLn), 50.0, 1e-12);
    // The decimal 0.2 and 0.63 differ slightly from the float boundaries, so the tolerance is
    // wider than for the midpoint of the knots.
    EXPECT_NEAR(calc::SiebdurchgangBei(k, std::log(std::sqrt(0.2 * 0.63))), 50.0, 1e-5);
    // t = 0.25: 100 * (3/16 - 2/64) = 15.625.
    const double viertelLn =
        calc::KlassengrenzenLn()[3] + (calc::KlassengrenzenLn()[4] - calc::KlassengrenzenLn()[3]) / 4.0;
    EXPECT_NEAR(calc::SiebdurchgangBei(k, viertelLn), 15.625, 1e-12);
}

TEST(CurveModel, KnotsGiveTheirPassingAndOutsideIsClippedExtrapolation)
{
    // The passings are 0, 10, then 30 from 0.063 to 63 mm and 100 at the end, so the first and the
    // last interval both rise.
    const Kornsummenkurve k = kurveAus(fraktionen({{T, 10}, {U, 20}, {Steine, 70}}));
    EXPECT_EQ(k.Siebdurchgang[8], 30.0);
    EXPECT_EQ(calc::KurvenAnfang(k), static_cast<double>(0.001f));
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(calc::SiebdurchgangBei(k, k.KlassengrenzenLn[i]), k.Siebdurchgang[i], 1e-12) << i;
    EXPECT_EQ(calc::SiebdurchgangBei(k, std::log(100.0)), 100.0);
    // The rising end cubics run below 0 before 0.001 mm and above 100 after 100 mm.
    EXPECT_GT(k.KurvenSteigung[0], 0.0);
    EXPECT_GT(k.KurvenSteigung[9], 0.0);
    EXPECT_EQ(calc::SiebdurchgangBei(k, std::log(0.0005)), 0.0);
    EXPECT_EQ(calc::SiebdurchgangBei(k, std::log(100.5)), 100.0);
    // Silt interval: strictly between its knots.
    const double silt = calc::SiebdurchgangBei(k, std::log(0.02));
    EXPECT_GT(silt, 10.0);
    EXPECT_LT(silt, 30.0);
}

TEST(CurveModel, FractionsAbove100PercentAreClipped)
{
    const Kornsummenkurve k = kurveAus(fraktionen({{T, 30}, {U, 30}, {fS, 30}, {mS, 20}}));
    // The sum 30 + 30 + 30 + 20 stays unclipped in the table; it is the evaluation that holds the
    // curve at 100.
    EXPECT_EQ(k.Siebdurchgang[8], 110.0);
    EXPECT_EQ(k.Siebdurchgang[9], 100.0);
    for (double d : {0.63, 1.0, 5.0, 63.0, 80.0, 99.0})
        EXPECT_LE(calc::SiebdurchgangBei(k, std::log(d)), 100.0) << d;
    EXPECT_EQ(calc::SiebdurchgangBei(k, std::log(63.0)), 100.0);
}

TEST(CurveModel, NotANumberGivesZero)
{
    // Clay comes first in the sum, so its NaN spreads to the passings from 0.002 to 63 mm. Each
    // diameter below lies in an interval with such a knot, and the evaluation gives 0 instead of
    // NaN.
    const Kornsummenkurve k = kurveAus(fraktionen({{T, std::nanf("")}, {mS, 50}}));
    for (double d : {0.0015, 0.1, 0.5, 10.0, 99.0})
        EXPECT_EQ(calc::SiebdurchgangBei(k, std::log(d)), 0.0) << d;
}

TEST(CurveModel, ADiameterOnAKnotBelongsToTheIntervalAbove)
{
    // Knots 1 and 2 coincide: the interval below lnD = 1 has width 0 (value 0), the interval
    // above it starts at y = 60.
    const std::vector<double> x = {0, 1, 1, 2};
    const std::vector<double> y = {0, 50, 60, 100};
    const std::vector<double> m = {0, 0, 0, 0};
    EXPECT_EQ(calc::SiebdurchgangBei(x, y, m, 4, 1.0), 60.0);
    // Zero tangents make interval 0 a smooth step, so halfway, at t = 0.5, it gives 50 * 0.5 = 25.
    EXPECT_NEAR(calc::SiebdurchgangBei(x, y, m, 4, 0.5), 25.0, 1e-12);
}

TEST(CurveTangents, ThreeKnotExampleScalesTheSecondTangentWithTheCorrectedRadius)
{
    const std::vector<double> x = {0, 1, 2};
    const std::vector<double> y = {0, 1, 10};
    std::vector<double> m(3, 0.0);
    calc::KurvenSteigungen(x, y, m, 3);
    // The secants are 1 and 9, the start tangents 1, (1 + 9) / 2 = 5 and 9. In interval 0, alpha =
    // 1 and beta = 5 give 1 + 25 = 26, above the limit 9, so the first tangent becomes 3 /
    // sqrt(26). The second is scaled with that reduced value in the radius, giving 2.979; the old
    // radius would give 15 / sqrt(26) = 2.942.
    EXPECT_NEAR(m[0], 3.0 / std::sqrt(26.0), 1e-12);
    EXPECT_NEAR(m[0], 0.588348, 1e-6);
    EXPECT_NEAR(m[1], 2.979444, 1e-6);
    EXPECT_NEAR(m[1], 15.0 / std::sqrt(9.0 / 26.0 + 25.0), 1e-12);
    EXPECT_EQ(m[2], 9.0);
}

TEST(CurveTangents, LimiterWorksInAscendingOrderOnTheTangentsAlreadyCorrected)
{
    // A fourth knot: interval 1 now needs limiting too, and it starts from the tangent that
    // interval 0 has just pulled back (2.979444, not the start tangent 5).
    const std::vector<double> x = {0, 1, 2, 3};
    const std::vector<double> y = {0, 1, 10, 100};
    std::vector<double> m(4, 0.0);
    calc::KurvenSteigungen(x, y, m, 4);
    // The secants 1, 9 and 90 give start tangents 1, 5, 49.5 and 90. Interval 1 begins with alpha
    // = 2.979444 / 9 = 0.331 and beta = 49.5 / 9 = 5.5, outside the limit, so m[1] is cut a second
    // time and m[2] drops from 49.5 to 26.99.
    EXPECT_NEAR(m[0], 0.5883484054, 1e-9);
    EXPECT_NEAR(m[1], 1.6222153375, 1e-9);
    EXPECT_NEAR(m[2], 26.9855125909, 1e-9);
    EXPECT_EQ(m[3], 90.0); // interval 2 stays (alpha^2 + beta^2 = 1.0899)
}

TEST(CurveTangents, FlatterLimitForTheDiagram)
{
    const std::vector<double> x = {0, 1, 2};
    const std::vector<double> y = {0, 1, 10};
    std::vector<double> m(3, 0.0);
    EXPECT_TRUE(calc::KurvenSteigungenGrafik(x, y, m, 3));
    // These figures match the same scheme with a radius of 0.32 in place of 3: 0.32 / sqrt(26) =
    // 0.0627572. Interval 1, which the other variant leaves alone, is limited here, so the middle
    // tangent is cut twice and the last falls from 9 to 2.88.
    EXPECT_NEAR(m[0], 0.0627572, 1e-7);
    EXPECT_NEAR(m[1], 0.1023273, 1e-7);
    EXPECT_NEAR(m[2], 2.8798139, 1e-7);
}

TEST(CurveTangents, FlatIntervalsGetZeroTangentsAndAreNotLimited)
{
    const std::vector<double> x = {0, 1, 2, 3, 4};
    const std::vector<double> y = {0, 10, 10, 50, 60};
    // The fill of -1 shows that every tangent is written. The secants are 10, 0, 40 and 10; the
    // ratios alpha and beta divide by the secant, so the flat interval has to stay out of the
    // limiter.
    std::vector<double> m(5, -1.0);
    calc::KurvenSteigungen(x, y, m, 5);
    EXPECT_EQ(m[1], 0.0);
    EXPECT_EQ(m[2], 0.0);
    EXPECT_EQ(m[0], 10.0); // alpha = 1, beta = 0: inside the limit
    // Interval 2..3: secant 40, tangents 0 and (40 + 10) / 2 = 25: inside the limit.
    EXPECT_EQ(m[3], 25.0);
    // Interval 3..4 has alpha = 25 / 10 = 2.5 and beta = 1; 6.25 + 1 = 7.25 is still below 9, so
    // nothing is cut.
    EXPECT_EQ(m[4], 10.0);
}

TEST(CurveTangents, CurveStaysWithinItsKnotsBetweenThem)
{
    // A steep step after a long rise: the limiter keeps every interval monotone.
    const Kornsummenkurve k = kurveAus(fraktionen({{T, 1}, {U, 1}, {fS, 1}, {mS, 90}, {gS, 7}}));
    double vorher = 0.0;
    const double von = k.KlassengrenzenLn[0];
    // About 11500 steps of 0.001 in ln d; rounding down keeps the last one from passing 100 mm.
    const auto schritte = static_cast<int>((k.KlassengrenzenLn[9] - von) / 0.001);
    for (int i = 0; i <= schritte; ++i) {
        const double ln = von + i * 0.001;
        const double p = calc::SiebdurchgangBei(k, ln);
        EXPECT_GE(p, vorher - 1e-12) << ln;
        vorher = p;
    }
}

TEST(CurveFailures, CoincidentKnotsAndBadKnotCountsAreReported)
{
    platform::RecordingMessageService meldungen;
    // Messages now go to the recorder, which is declared first and so outlives this installation.
    platform::ScopedMessageService installiert(meldungen);

    const std::vector<double> x = {0, 1, 1, 2};
    const std::vector<double> y = {0, 20, 60, 100};
    std::vector<double> m(4, 0.0);
    calc::KurvenSteigungen(x, y, m, 4);
    // Stops the test here if nothing was reported, before messages[0] is read from an empty list.
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].text, QStringLiteral("Division durch Null"));
    EXPECT_EQ(meldungen.messages[0].title, records::ProgrammTitel());
    EXPECT_EQ(meldungen.messages[0].icon, platform::MessageIcon::Exclamation);
    for (double wert : m)
        EXPECT_TRUE(std::isfinite(wert));

    // The diagram's variant reports nothing and leaves the tangents alone.
    std::vector<double> unveraendert(4, 5.0);
    EXPECT_FALSE(calc::KurvenSteigungenGrafik(x, y, unveraendert, 4));
    EXPECT_EQ(unveraendert, std::vector<double>(4, 5.0));
    EXPECT_FALSE(calc::KurvenSteigungenGrafik(x, y, unveraendert, 5));
    ASSERT_EQ(meldungen.messages.size(), 1);

    // More knots than the arrays hold.
    calc::KurvenSteigungen(x, y, m, 5);
    EXPECT_EQ(calc::SiebdurchgangBei(x, y, m, 5, 0.5), 0.0);
    EXPECT_EQ(calc::SiebdurchgangBei(x, y, m, 0, 0.5), 0.0);
    // Each of the three calls with a bad count, 5 twice and 0 once, adds one message: 1 + 3 = 4.
    ASSERT_EQ(meldungen.messages.size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(meldungen.messages[i].text, QStringLiteral("Index außerhalb des gültigen Bereichs"));

    // An interval of width 0 evaluates to 0 without a message.
    const std::vector<double> gleich = {1, 1};
    EXPECT_EQ(calc::SiebdurchgangBei(gleich, y, m, 2, 1.0), 0.0);
    EXPECT_EQ(meldungen.messages.size(), 4);
}

TEST(CurveStart, IsTheBoundaryBelowTheFirstNonzeroPassing)
{
    struct Fall {
        std::array<float, 9> f;
        int variante;
        float anfang;
    };
    const Fall faelle[] = {
        {fraktionen({{mS, 100}}), 2, 0.2f},
        {fraktionen({{T, 10}, {U, 20}, {Steine, 70}}), 2, 0.001f},
        {fraktionen({{U, 50}, {fS, 50}}), 2, 0.002f},
        {fraktionen({{gG, 100}}), 2, 20.0f},
        {fraktionen({{gG, 40}, {Steine, 60}}), 2, 20.0f},
        {fraktionen({}), 1, 63.0f},
    };
    // For silt and fine sand at 50 % each, the passing is 0 at 0.002 mm and 50 at 0.063 mm, so the
    // curve starts at 0.002 mm.
    for (const Fall& fall : faelle)
        EXPECT_EQ(calc::KurvenAnfang(kurveAus(fall.f, fall.variante)), static_cast<double>(fall.anfang)) << fall.anfang;

    // Curves not built from fractions: nonzero at the first boundary, or zero everywhere.
    Kornsummenkurve k;
    k.Siebdurchgang[0] = 5.0;
    EXPECT_EQ(calc::KurvenAnfang(k), calc::Klassengrenzen()[0]);
    k.Siebdurchgang.fill(0.0);
    EXPECT_EQ(calc::KurvenAnfang(k), calc::Klassengrenzen()[9]);
}

TEST(CurveGridPoint, MovesIn64BitsAndRoundsTo32Bits)
{
    // In 64 bits the widened 0.001f plus 0.001 is about 0.0020000000475, which is not 0.002f; the
    // rounding back to float makes the two equal.
    EXPECT_EQ(calc::naechsterGitterpunkt(0.001f, 0.001), 0.002f);
    EXPECT_EQ(calc::naechsterGitterpunkt(20.0f, 0.0001), static_cast<float>(20.0 + 0.0001));
    const Kornsummenkurve k = kurveAus(fraktionen({{mS, 100}}));
    EXPECT_EQ(calc::siebdurchgangAmGitterpunkt(k, 0.63f), 100.0f);
    EXPECT_EQ(calc::siebdurchgangAmGitterpunkt(k, 0.3f),
              static_cast<float>(calc::SiebdurchgangBei(k, std::log(static_cast<double>(0.3f)))));
}

} // namespace
