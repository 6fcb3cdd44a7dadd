#include "calc/kf_methods.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using calc::KfMethodenErgebnis;

const QString kUngueltig = QStringLiteral(" - ungültig -");

// Class order of a fraction array: stones, gG, mG, fG, gS, mS, fS, silt, clay.
std::array<float, 9> fraktionen(float steine, float gG, float mG, float fG, float gS, float mS, float fS, float schluff,
                                float ton)
{
    return {steine, gG, mG, fG, gS, mS, fS, schluff, ton};
}

// kf as a formula in double rounded to float, for the expected values below.
float kf(double wert)
{
    return static_cast<float>(wert);
}

double d2(float d)
{
    return static_cast<double>(d) * static_cast<double>(d);
}

// ---- Beyer -------------------------------------------------------------------------------

TEST(KfBeyer, InterpolatedCoefficientIsRoundedToFiveDecimals)
{
    struct Fall {
        float U;
        double C;
    };
    const Fall faelle[] = {
        {1.0f, 0.012},    {3.0f, 0.00961},  {12.0f, 0.00722},  {15.0f, 0.00694},
        {20.0f, 0.00648}, {25.0f, 0.00648}, {400.0f, 0.00648},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(calc::beyerCoefficient(f.U, 1), f.C) << "U = " << f.U;
}

TEST(KfBeyer, TabularCoefficientByUniformity)
{
    struct Fall {
        float U;
        double C;
    };
    const Fall faelle[] = {
        {0.99f, 0.0},  {1.0f, 0.011},  {1.99f, 0.011}, {2.0f, 0.010},   {2.99f, 0.010}, {3.0f, 0.009}, {4.99f, 0.009},
        {5.0f, 0.008}, {9.99f, 0.008}, {10.0f, 0.007}, {19.99f, 0.007}, {20.0f, 0.0},   {50.0f, 0.0},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(calc::beyerCoefficient(f.U, 2), f.C) << "U = " << f.U;
}

TEST(KfBeyer, FormulaWithTemperatureFactor)
{
    // 0.2 mm, U = 3, interpolated C = 0.00961; 10 degrees: factor 1, 20 degrees: factor 1.3.
    KfMethodenErgebnis e = calc::KfBeyer(0.2f, 3.0f, 10.0f, 1);
    EXPECT_FLOAT_EQ(e.kf, kf(0.00961 * d2(0.2f)));
    EXPECT_EQ(e.text, QStringLiteral("Beyer"));
    e = calc::KfBeyer(0.2f, 3.0f, 20.0f, 1);
    EXPECT_FLOAT_EQ(e.kf, kf(0.00961 * d2(0.2f) * 1.3));
    // Tabular C for U = 3 is 0.009.
    e = calc::KfBeyer(0.2f, 3.0f, 10.0f, 2);
    EXPECT_FLOAT_EQ(e.kf, kf(0.009 * d2(0.2f)));
}

TEST(KfBeyer, LimitsOfTheText)
{
    struct Fall {
        float D10, U;
        int interpoliert;
        bool gueltig;
        bool kfNull;
    };
    const Fall faelle[] = {
        {0.6f, 5.0f, 1, true, false},  // the text test includes 0.6 mm
        {0.06f, 5.0f, 1, true, false}, // ... and 0.06 mm
        {0.61f, 5.0f, 1, false, false}, {0.059f, 5.0f, 1, false, false}, {0.2f, 1.0f, 1, true, false},
        {0.2f, 19.9f, 1, true, false},  {0.2f, 20.0f, 1, false, false}, // interpolated: C = 0.00648 still computes kf
        {0.2f, 25.0f, 1, false, false}, {0.2f, 20.0f, 2, false, true},  // tabular: C = 0 and kf = 0
    };
    for (const Fall& f : faelle) {
        const KfMethodenErgebnis e = calc::KfBeyer(f.D10, f.U, 10.0f, f.interpoliert);
        EXPECT_EQ(e.text, f.gueltig ? QStringLiteral("Beyer") : QStringLiteral("Beyer") + kUngueltig)
            << f.D10 << " " << f.U;
        EXPECT_EQ(e.kf == 0.0f, f.kfNull) << f.D10 << " " << f.U;
    }
    EXPECT_FLOAT_EQ(calc::KfBeyer(0.2f, 25.0f, 10.0f, 1).kf, kf(0.00648 * d2(0.2f)));
}

// ---- Hazen, Seelheim, Bialas ----------------------------------------------------------------

TEST(KfHazen, CoefficientAndText)
{
    struct Fall {
        float D10, U;
        double C;
        bool gueltig;
    };
    const Fall faelle[] = {
        {0.2f, 1.0f, 0.0139, true},  {0.2f, 2.99f, 0.0139, true}, {0.2f, 3.0f, 0.0116, true},
        {0.2f, 5.0f, 0.0116, true},  {0.2f, 6.0f, 0.0, false}, // no formula above U = 5
        {3.0f, 2.0f, 0.0139, false}, {2.99f, 2.0f, 0.0139, true},
    };
    for (const Fall& f : faelle) {
        const KfMethodenErgebnis e = calc::KfHazen(f.D10, f.U, 10.0f);
        EXPECT_FLOAT_EQ(e.kf, kf(f.C * d2(f.D10))) << f.D10 << " " << f.U;
        EXPECT_EQ(e.text, f.gueltig ? QStringLiteral("Hazen") : QStringLiteral("Hazen") + kUngueltig);
    }
    EXPECT_FLOAT_EQ(calc::KfHazen(0.2f, 2.0f, 0.0f).kf, kf(0.0139 * d2(0.2f) * 0.7));
}

TEST(KfSeelheim, FormulaAlwaysValid)
{
    const KfMethodenErgebnis e = calc::KfSeelheim(0.5f, 20.0f);
    EXPECT_FLOAT_EQ(e.kf, kf(0.00357 * 0.25 * 1.3));
    EXPECT_EQ(e.text, QStringLiteral("Seelheim"));
}

TEST(KfBialas, FormulaAndText)
{
    KfMethodenErgebnis e = calc::KfBialas(0.005f, 0.01f, 10.0f);
    EXPECT_FLOAT_EQ(e.kf, kf(0.0036 * std::pow(static_cast<double>(0.01f), 2.3)));
    EXPECT_EQ(e.text, QStringLiteral("Bialas"));
    EXPECT_EQ(calc::KfBialas(0.02f, 0.01f, 10.0f).text, QStringLiteral("Bialas") + kUngueltig);
    EXPECT_EQ(calc::KfBialas(0.005f, 0.002f, 10.0f).text, QStringLiteral("Bialas") + kUngueltig);
}

// ---- Zieschang -----------------------------------------------------------------------------

TEST(KfZieschang, CoefficientByUniformityD10AndFinesClass)
{
    // D2, D3, D4 below 0.01 mm say that more than 2, 3, 4 % are finer than 0.01 mm.
    struct Fall {
        float D2, D3, D4, D10, U;
        double C;
    };
    const Fall faelle[] = {
        {0.005f, 0.008f, 0.02f, 0.09f, 4.0f, 0.007},   // 3.5 % finer than 0.01 mm: class 3
        {0.02f, 0.03f, 0.04f, 0.2f, 4.0f, 0.0116},     // no fines class
        {0.005f, 0.02f, 0.03f, 0.2f, 4.0f, 0.0093},    // class 2
        {0.005f, 0.02f, 0.03f, 0.09f, 4.0f, 0.0},      // class 2 needs D10 >= 0.1
        {0.002f, 0.004f, 0.006f, 0.08f, 5.0f, 0.0046}, // class 4
        {0.002f, 0.004f, 0.006f, 0.079f, 5.0f, 0.0},
        {0.002f, 0.004f, 0.006f, 0.3f, 3.0f, 0.0139}, // U <= 3: any class
        {0.02f, 0.03f, 0.04f, 0.6f, 3.0f, 0.0139},
        {0.02f, 0.03f, 0.04f, 0.61f, 3.0f, 0.0},
        {0.02f, 0.03f, 0.04f, 0.2f, 5.1f, 0.0},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(calc::zieschangKoeffizient(f.D2, f.D3, f.D4, f.D10, f.U), f.C) << f.D10 << " " << f.U;
}

TEST(KfZieschang, MicaFactorScalesKf)
{
    const auto rechnen = [](const QString& glimmer) {
        return calc::KfZieschang(0.02f, 0.03f, 0.04f, 0.2f, 4.0f, 10.0f, 0.5f, glimmer).kf;
    };
    const float ohne = rechnen(QStringLiteral("kein Glimmergehalt bis Spuren"));
    EXPECT_FLOAT_EQ(ohne, kf(0.0116 * d2(0.2f)));
    EXPECT_FLOAT_EQ(rechnen(QStringLiteral("stark glimmrig")), kf(0.0116 * 0.5 * d2(0.2f)));
    EXPECT_FLOAT_EQ(rechnen(QStringLiteral("stark glimmrig")) * 2.0f, ohne);
    EXPECT_FLOAT_EQ(rechnen(QStringLiteral("schwach glimmrig")), kf(0.0116 * 0.8 * d2(0.2f)));
    EXPECT_EQ(rechnen(QStringLiteral("glimmrig")), 0.0f);
}

TEST(KfZieschang, TextNeedsFewFines)
{
    const QString glimmer = QStringLiteral("kein Glimmergehalt bis Spuren");
    const QString gueltig = QStringLiteral("Zieschang");
    const QString ungueltig = gueltig + kUngueltig;
    EXPECT_EQ(calc::KfZieschang(0.02f, 0.03f, 0.04f, 0.2f, 4.0f, 10.0f, 1.0f, glimmer).text, gueltig);
    EXPECT_EQ(calc::KfZieschang(0.02f, 0.03f, 0.04f, 0.2f, 4.0f, 10.0f, 1.5f, glimmer).text, ungueltig);
    EXPECT_EQ(calc::KfZieschang(0.02f, 0.03f, 0.04f, 0.1f, 4.0f, 10.0f, 0.0f, glimmer).text, ungueltig);
    EXPECT_EQ(calc::KfZieschang(0.02f, 0.03f, 0.04f, 0.2f, 25.0f, 10.0f, 0.0f, glimmer).text, ungueltig);
    // Outside the coefficient table kf is 0 even with a valid text.
    const KfMethodenErgebnis e = calc::KfZieschang(0.02f, 0.03f, 0.04f, 0.2f, 22.0f, 10.0f, 0.0f, glimmer);
    EXPECT_EQ(e.kf, 0.0f);
    EXPECT_EQ(e.text, gueltig);
}

// ---- Kaubisch, Wittmann, Seiler, Slichter ----------------------------------------------------

TEST(KfKaubisch, PassingAtTwentyMicrons)
{
    const KfMethodenErgebnis e = calc::KfKaubisch(10.0f, 10.0f);
    EXPECT_FLOAT_EQ(e.kf, kf(std::pow(10.0, -4.74)));
    EXPECT_NEAR(e.kf, 1.82e-5, 0.01e-5);
    EXPECT_EQ(e.text, QStringLiteral("Kaubisch"));
    EXPECT_FLOAT_EQ(calc::KfKaubisch(0.0f, 10.0f).kf, kf(std::pow(10.0, -3.59)));
    EXPECT_EQ(calc::KfKaubisch(10.0f, 5.0f).text, QStringLiteral("Kaubisch") + kUngueltig);
    EXPECT_EQ(calc::KfKaubisch(10.0f, 399.0f).text, QStringLiteral("Kaubisch"));
    EXPECT_EQ(calc::KfKaubisch(10.0f, 400.0f).text, QStringLiteral("Kaubisch") + kUngueltig);
}

TEST(KfWittmann, MediumSand)
{
    const auto mS = fraktionen(0, 0, 0, 0, 0, 100, 0, 0, 0);
    EXPECT_FLOAT_EQ(calc::wittmannWirksamerDurchmesser(mS), 0.415f);
    const KfMethodenErgebnis e = calc::KfWittmann(mS, 0.54f);
    EXPECT_NEAR(e.kf, 5.33e-3, 0.01e-3);
    EXPECT_EQ(e.text, QStringLiteral("Wittmann"));
}

TEST(KfWittmann, EffectiveDiameterWeighsTheFineClasses)
{
    // Half clay, half fine gravel: de = 100 / (50 / 0.0015 + 50 / 4.15), close to 0.003 mm.
    const float de = calc::wittmannWirksamerDurchmesser(fraktionen(0, 0, 0, 50, 0, 0, 0, 0, 50));
    EXPECT_NEAR(de, 100.0 / (50.0 / 0.0015 + 50.0 / 4.15), 1e-7);
    // Silt stands for the middle of 0.002 ... 0.063 mm.
    EXPECT_FLOAT_EQ(calc::wittmannWirksamerDurchmesser(fraktionen(0, 0, 0, 0, 0, 0, 0, 100, 0)), 0.0325f);
}

TEST(KfWittmann, FailedFormulaLeavesKfZero)
{
    // No fractions: the sum of the effective diameter is 0.
    KfMethodenErgebnis e = calc::KfWittmann(fraktionen(0, 0, 0, 0, 0, 0, 0, 0, 0), 0.54f);
    EXPECT_EQ(e.kf, 0.0f);
    EXPECT_EQ(e.text, QStringLiteral("Wittmann"));
    // n = 1 divides by zero.
    e = calc::KfWittmann(fraktionen(0, 0, 0, 0, 0, 100, 0, 0, 0), 1.0f);
    EXPECT_EQ(e.kf, 0.0f);
}

TEST(KfSeiler, CoefficientAndDiameterByUniformity)
{
    struct Fall {
        float U;
        double Cs;
        bool mitD25;
        bool gueltig;
    };
    const Fall faelle[] = {
        {10.0f, 119.38, false, true},
        {17.0f, 0.8252 * 289 - 31.11 * 17 + 347.96, false, true},
        {20.0f, 8.967, true, true},
        {5.0f, 0.8252 * 25 - 31.11 * 5 + 347.96, false, false},
        {100.0f, 0.0001e6 - 0.0052e4 + 31.32 + 3.983, true, false},
    };
    const float D10 = 0.1f, D25 = 0.3f;
    for (const Fall& f : faelle) {
        const KfMethodenErgebnis e = calc::KfSeiler(D10, D25, f.U);
        EXPECT_NEAR(e.kf, 1e-4 * f.Cs * d2(f.mitD25 ? D25 : D10), 1e-6 * e.kf) << "U = " << f.U;
        EXPECT_EQ(e.text, f.gueltig ? QStringLiteral("Seiler") : QStringLiteral("Seiler") + kUngueltig);
    }
}

TEST(KfSlichter, PorosityPolynomialAndText)
{
    EXPECT_NEAR(calc::slichterPolynom(0.54f), 18.195, 0.001);
    const KfMethodenErgebnis e = calc::KfSlichter(0.1f, 3.0f, 0.54f);
    EXPECT_FLOAT_EQ(e.kf, kf(0.0771 * d2(0.1f) / calc::slichterPolynom(0.54f)));
    EXPECT_NEAR(e.kf, 4.237e-5, 0.001e-5);
    EXPECT_EQ(e.text, QStringLiteral("Slichter"));
    EXPECT_EQ(calc::KfSlichter(0.01f, 5.0f, 0.54f).text, QStringLiteral("Slichter"));
    EXPECT_EQ(calc::KfSlichter(0.009f, 3.0f, 0.54f).text, QStringLiteral("Slichter") + kUngueltig);
    EXPECT_EQ(calc::KfSlichter(0.1f, 5.01f, 0.54f).text, QStringLiteral("Slichter") + kUngueltig);
}

TEST(KfMethods, OverflowingFormulasGiveZeroNotInfinity)
{
    // A diameter or porosity far out of range leaves the float range: kf is 0, never infinite.
    EXPECT_EQ(calc::KfSlichter(1e30f, 3.0f, 0.54f).kf, 0.0f);
    EXPECT_EQ(calc::KfSlichter(0.1f, 3.0f, 1e30f).kf, 0.0f);
    EXPECT_EQ(calc::KfSlichter(0.1f, 3.0f, std::numeric_limits<float>::quiet_NaN()).kf, 0.0f);
    EXPECT_EQ(calc::KfSeiler(0.1f, 1e20f, 1e30f).kf, 0.0f);
    EXPECT_EQ(calc::KfBeyer(1e20f, 3.0f, 1e30f, 1).kf, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(calc::KfSeelheim(nan, 10.0f).kf, 0.0f);
    EXPECT_TRUE(std::isfinite(calc::KfKaubisch(nan, 10.0f).kf));
}

// ---- Casati ---------------------------------------------------------------------------------

// A curve as a function of d in mm, evaluated at ln d by the march.
calc::SiebdurchgangFunktion kurve(double (*p)(double d))
{
    return [p](double lnD) { return p(std::exp(lnD)); };
}

TEST(KfCasati, SandSharesOfALinearCurve)
{
    // 40 % passing per mm up to 2.5 mm: the shares are differences of the passings at the
    // window points (each within one grid step of its nominal diameter).
    calc::CasatiSandanteile s;
    calc::SandanteileCasatiAufKurve(kurve([](double d) { return std::min(100.0, 40.0 * d); }), 0.001f, s);
    EXPECT_NEAR(s.s1, 5.0f, 0.05f);  // at 0.125 mm
    EXPECT_NEAR(s.s2, 5.0f, 0.05f);  // 0.125 ... 0.25 mm
    EXPECT_NEAR(s.s3, 10.0f, 0.05f); // 0.25 ... 0.5 mm
    EXPECT_NEAR(s.s4, 20.0f, 0.05f); // 0.5 ... 1 mm
    EXPECT_NEAR(s.s5, 40.0f, 0.05f); // 1 ... 2 mm
}

TEST(KfCasati, LaterGridPointOfAWindowWins)
{
    // The grid from 0.063 mm in steps of 0.001 mm puts two points into 0.124 < d < 0.126;
    // a step curve that jumps between them shows which one was taken.
    float d = 0.063f;
    std::vector<float> imFenster;
    while (d < 0.2f) {
        d = static_cast<float>(static_cast<double>(d) + 0.001);
        if (d > 0.124f && d < 0.126f)
            imFenster.push_back(d);
    }
    ASSERT_EQ(imFenster.size(), 2u);
    static double sprung;
    sprung = (static_cast<double>(imFenster[0]) + imFenster[1]) / 2.0;
    calc::CasatiSandanteile s;
    calc::SandanteileCasatiAufKurve(kurve([](double x) { return x < sprung ? 5.0 : (x < 1.5 ? 7.0 : 100.0); }), 0.063f,
                                    s);
    EXPECT_EQ(s.s1, 7.0f);
    EXPECT_EQ(s.s2, 0.0f);
}

TEST(KfCasati, MarchEndsAtNinetyNinePercent)
{
    // A fine sand that reaches 99 % at 0.4 mm and stays there: the march ends before the
    // 0.5 mm window, so s3, s4 and s5 stay 0 (had it gone on, s3 would be 99 - P(0.25)).
    calc::CasatiSandanteile s;
    calc::SandanteileCasatiAufKurve(kurve([](double d) { return d < 0.4 ? 99.0 * (d - 0.063) / 0.337 : 99.0; }), 0.063f,
                                    s);
    EXPECT_GT(s.s1, 0.0f);
    EXPECT_GT(s.s2, 0.0f);
    EXPECT_EQ(s.s3, 0.0f);
    EXPECT_EQ(s.s4, 0.0f);
    EXPECT_EQ(s.s5, 0.0f);
}

TEST(KfCasati, CurveStartingAboveAWindowLeavesItsShareAtZero)
{
    // The march starts at 0.2 mm: s1 is not reached and the remembered passing stays 0,
    // so s2 is the whole passing at 0.25 mm.
    calc::CasatiSandanteile s;
    calc::SandanteileCasatiAufKurve(kurve([](double d) { return std::min(100.0, 40.0 * d); }), 0.2f, s);
    EXPECT_EQ(s.s1, 0.0f);
    EXPECT_NEAR(s.s2, 10.0f, 0.05f);
    EXPECT_NEAR(s.s3, 10.0f, 0.05f);
}

TEST(KfCasati, FormulaAndText)
{
    calc::CasatiSandanteile s;
    s.s1 = 1.0f;
    s.s2 = 2.0f;
    s.s3 = 3.0f;
    s.s4 = 4.0f;
    s.s5 = 5.0f;
    KfMethodenErgebnis e = calc::KfCasati(s, 10.0f);
    EXPECT_FLOAT_EQ(e.kf, kf(0.245 / (16.0 + 8.0 + 6.0 + 4.0 + 5.0)));
    EXPECT_EQ(e.text, QStringLiteral("Casati"));
    EXPECT_EQ(calc::KfCasati(s, 1.0f).text, QStringLiteral("Casati") + kUngueltig);
    EXPECT_EQ(calc::KfCasati(s, 35.3f).text, QStringLiteral("Casati") + kUngueltig);
    EXPECT_EQ(calc::KfCasati(s, 35.2f).text, QStringLiteral("Casati"));
    // No sand at all: a zero denominator leaves kf at 0.
    e = calc::KfCasati(calc::CasatiSandanteile{}, 10.0f);
    EXPECT_EQ(e.kf, 0.0f);
    EXPECT_EQ(e.text, QStringLiteral("Casati"));
}

} // namespace
