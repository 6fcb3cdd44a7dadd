#include "calc/kf.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include <gtest/gtest.h>

#include "calc/curve.h"
#include "records/sample_record.h"
#include "settings/kf_method_names.h"
#include "settings/settings.h"

namespace {

using calc::KfDWerte;
using calc::KfEinstellungen;
using calc::KfMethode;
using calc::KfProbendaten;

KfDWerte dWerte(float D10, float D60, float D20 = 0.0f)
{
    KfDWerte d;
    d.D2 = 0.02f;
    d.D3 = 0.03f;
    d.D4 = 0.04f;
    d.D10 = D10;
    d.D20 = D20 != 0.0f ? D20 : D10 * 1.5f;
    d.D25 = D10 * 2.0f;
    d.D50 = D60 * 0.8f;
    d.D60 = D60;
    return d;
}

// A sand with few fines: fS 40, mS 50, gS 10 (%).
KfProbendaten sand()
{
    KfProbendaten p;
    p.fraktionenMittel = {0, 0, 0, 0, 10, 50, 40, 0, 0};
    return p;
}

// The three method texts of a record and its Verfahren field, with one call of the kf routine.
struct Lauf {
    QString text1, text2, text3, verfahren;
    float U = -1.0f;

    float rechnen(const KfEinstellungen& e, const KfProbendaten& p, int16_t variante, const KfDWerte& d,
                  float n = 0.54f)
    {
        return calc::BerechneKfWert(e, p, text1, text2, text3, variante, n, d, U, verfahren);
    }
};

TEST(KfEinheit, FactorsOfTheDisplayUnits)
{
    EXPECT_EQ(calc::KfEinheitFaktor(QStringLiteral("cm/s")), 100.0);
    EXPECT_EQ(calc::KfEinheitFaktor(QStringLiteral("m/s")), 1.0);
    EXPECT_EQ(calc::KfEinheitFaktor(QStringLiteral("m/Tag")), 86400.0);
    EXPECT_EQ(calc::KfEinheitFaktor(QStringLiteral("m/Jahr")), 31536000.0);
    EXPECT_EQ(calc::KfEinheitFaktor(QStringLiteral("m/d")), 1.0);
    EXPECT_EQ(calc::KfEinheitFaktor(QString()), 1.0);
    EXPECT_FLOAT_EQ(calc::KfInMeterProSekunde(0.5f, QStringLiteral("cm/s")), 5e-3f);
    EXPECT_FLOAT_EQ(calc::KfInMeterProSekunde(8.64f, QStringLiteral("m/Tag")), 1e-4f);
}

TEST(KfWert, UniformityBelowOneStopsWithoutTouchingTheTexts)
{
    // The bounds of the range mix the D-values of two estimates: D60 may lie below D10.
    Lauf l{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("alt")};
    EXPECT_EQ(l.rechnen(KfEinstellungen{}, sand(), 3, dWerte(0.1f, 0.05f)), 0.0f);
    EXPECT_FLOAT_EQ(l.U, 0.5f);
    EXPECT_EQ(l.text3, QStringLiteral("c"));
    EXPECT_EQ(l.verfahren, QStringLiteral("alt"));
}

TEST(KfWert, NoD10GivesZeroUniformityAndZeroKf)
{
    Lauf l{QString(), QString(), QString(), QStringLiteral("alt")};
    EXPECT_EQ(l.rechnen(KfEinstellungen{}, sand(), 2, dWerte(0.0f, 0.3f)), 0.0f);
    EXPECT_EQ(l.U, 0.0f);
    EXPECT_TRUE(l.text2.isEmpty());
    EXPECT_EQ(l.verfahren, QStringLiteral("alt"));
    // Both zero: no NaN either.
    EXPECT_EQ(l.rechnen(KfEinstellungen{}, sand(), 2, dWerte(0.0f, 0.0f)), 0.0f);
    EXPECT_EQ(l.U, 0.0f);
}

TEST(KfWert, AutomaticChoiceOrder)
{
    struct Fall {
        float D10, D20, U, fein;
        KfMethode methode;
    };
    const Fall faelle[] = {
        {0.2f, 0.3f, 3.0f, 0.0f, KfMethode::Beyer},
        {0.06f, 0.1f, 3.0f, 0.0f, KfMethode::Hazen}, // 0.06 < D10 fails for Beyer
        {0.6f, 0.7f, 3.0f, 0.0f, KfMethode::Hazen},
        {0.2f, 0.3f, 1.0f, 0.0f, KfMethode::Wittmann},   // 1 < U fails everywhere
        {0.2f, 0.3f, 22.0f, 0.5f, KfMethode::Zieschang}, // Beyer and Hazen fail on U
        {0.2f, 0.3f, 22.0f, 1.0f, KfMethode::Zieschang},
        {0.2f, 0.3f, 22.0f, 1.5f, KfMethode::Wittmann}, // too many fines for Zieschang
        {0.005f, 0.01f, 10.0f, 20.0f, KfMethode::Bialas},
        {0.005f, 0.001f, 10.0f, 20.0f, KfMethode::Wittmann},
        {0.015f, 0.03f, 4.0f, 20.0f, KfMethode::Hazen}, // Hazen comes before Bialas
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(calc::KfAutomatischeWahl(f.D10, f.D20, f.U, f.fein), f.methode)
            << f.D10 << " " << f.D20 << " " << f.U << " " << f.fein;
}

TEST(KfWert, AutomaticChoiceWritesTheMethodText)
{
    struct Fall {
        float D10, D60, D20;
        const char16_t* text;
    };
    const Fall faelle[] = {
        {0.2f, 0.6f, 0.3f, u"Beyer"},
        {0.06f, 0.18f, 0.1f, u"Hazen"},
        {0.005f, 0.05f, 0.01f, u"Bialas"},
        {0.005f, 0.05f, 0.001f, u"Wittmann"},
    };
    for (const Fall& f : faelle) {
        Lauf l;
        const float kf = l.rechnen(KfEinstellungen{}, sand(), 2, dWerte(f.D10, f.D60, f.D20));
        EXPECT_EQ(l.text2, QString::fromUtf16(f.text));
        EXPECT_EQ(l.verfahren, QString::fromUtf16(f.text));
        EXPECT_GT(kf, 0.0f);
    }
    // Beyer's value itself: D10 = 0.2 mm, U = 3, C = 0.00961 at 10 degrees.
    Lauf l;
    EXPECT_FLOAT_EQ(l.rechnen(KfEinstellungen{}, sand(), 2, dWerte(0.2f, 0.6f)), 0.00961f * 0.04f);
    EXPECT_FLOAT_EQ(l.U, 3.0f);
}

TEST(KfWert, ChosenMethodIsUsedEvenOutsideItsLimits)
{
    KfEinstellungen e;
    e.kfVerfahren = QStringLiteral("Hazen (1892)");
    Lauf l;
    EXPECT_EQ(l.rechnen(e, sand(), 2, dWerte(0.2f, 1.2f)), 0.0f); // U = 6: no formula
    EXPECT_EQ(l.text2, QStringLiteral("Hazen - ungültig -"));
    EXPECT_EQ(l.verfahren, QStringLiteral("Hazen - ungültig -"));
}

TEST(KfWert, DisplayUnitMultipliesTheValueInMetresPerSecond)
{
    KfEinstellungen e;
    e.kfVerfahren = QStringLiteral("Seelheim (1880)");
    Lauf l;
    const float ms = l.rechnen(e, sand(), 2, dWerte(0.2f, 0.6f));
    ASSERT_GT(ms, 0.0f);
    struct Fall {
        const char* einheit;
        double faktor;
    };
    for (const Fall& f : {Fall{"cm/s", 100.0}, Fall{"m/Tag", 86400.0}, Fall{"m/Jahr", 31536000.0}, Fall{"m/s", 1.0},
                          Fall{"furlong", 1.0}}) {
        e.kfEinheit = QString::fromLatin1(f.einheit);
        EXPECT_EQ(l.rechnen(e, sand(), 2, dWerte(0.2f, 0.6f)), static_cast<float>(ms * f.faktor)) << f.einheit;
    }
}

TEST(KfWert, ViscosityCorrectionOnlyForTheMethodsChosenByName)
{
    KfEinstellungen e;
    e.kfVerfahren = QStringLiteral("Wittmann (1980)");
    e.gwTemperatur = 10.0f;
    Lauf l;
    const float bei10 = l.rechnen(e, sand(), 2, dWerte(0.005f, 0.05f, 0.001f));
    EXPECT_FLOAT_EQ(bei10, calc::KfWittmann(sand().fraktionenMittel, 0.54f).kf);

    // Warmer water flows more easily: at 20 degrees kf grows by 1.762 / 1.359.
    e.gwTemperatur = 20.0f;
    const float bei20 = l.rechnen(e, sand(), 2, dWerte(0.005f, 0.05f, 0.001f));
    EXPECT_FLOAT_EQ(bei20, static_cast<float>(bei10 * 1.762 / 1.359));
    EXPECT_NEAR(bei20 / bei10, 1.2965, 0.0001);
    EXPECT_NEAR(calc::PoiseuilleFaktor(20.0f), 1.2965, 0.0001);
    EXPECT_NEAR(calc::PoiseuilleFaktor(10.0f), 1.0, 1e-12);
    EXPECT_LT(calc::PoiseuilleFaktor(5.0f), 1.0);

    // The automatic choice reaching Wittmann applies no correction.
    e.kfVerfahren = settings::kKfAutomatisch;
    EXPECT_EQ(l.rechnen(e, sand(), 2, dWerte(0.005f, 0.05f, 0.001f)), bei10);
    EXPECT_EQ(l.text2, QStringLiteral("Wittmann"));

    // The other four methods without temperature factor are corrected too ...
    for (const QString& verfahren : {settings::kKfVerfahrenSeiler, settings::kKfVerfahrenSlichter}) {
        e.kfVerfahren = verfahren;
        e.gwTemperatur = 10.0f;
        const float kalt = l.rechnen(e, sand(), 2, dWerte(0.1f, 0.8f));
        e.gwTemperatur = 20.0f;
        EXPECT_FLOAT_EQ(l.rechnen(e, sand(), 2, dWerte(0.1f, 0.8f)), static_cast<float>(kalt * 1.762 / 1.359))
            << verfahren.toStdString();
    }
    // ... while Beyer carries its own temperature factor 0.7 + 0.03 T (1.3 at 20 degrees).
    e.kfVerfahren = settings::kKfVerfahrenBeyer;
    EXPECT_FLOAT_EQ(l.rechnen(e, sand(), 2, dWerte(0.2f, 0.6f)), static_cast<float>(0.00961 * 0.2f * 0.2f * 1.3));
}

// Worked cases of Slichter and Seiler in m/s (Slichter's also in m/day), and Wittmann's
// correction to 20 degrees: the values published for these methods.
TEST(KfWert, SlichterSeilerAndTheCorrectionOnWorkedCases)
{
    struct Fall {
        const char* name;
        const QString* verfahren;
        const char* einheit;
        float temperatur;
        float D10, D60, n;
        double kf;
        double toleranz;
    };
    const Fall faelle[] = {
        {"Slichter, 10 degrees", &settings::kKfVerfahrenSlichter, "m/s", 10.0f, 0.15f, 0.45f, 0.3838f, 7.50e-5,
         0.005e-5},
        {"Slichter, 10 degrees, per day", &settings::kKfVerfahrenSlichter, "m/Tag", 10.0f, 0.15f, 0.45f, 0.3838f, 6.48,
         0.005},
        {"Slichter, 20 degrees", &settings::kKfVerfahrenSlichter, "m/s", 20.0f, 0.15f, 0.45f, 0.3838f, 9.72e-5,
         0.005e-5},
        {"Seiler, U 10", &settings::kKfVerfahrenSeiler, "m/s", 10.0f, 0.2f, 2.0f, 0.54f, 4.78e-4, 0.005e-4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        KfEinstellungen e;
        e.kfVerfahren = *f.verfahren;
        e.kfEinheit = QString::fromLatin1(f.einheit);
        e.gwTemperatur = f.temperatur;
        Lauf l;
        EXPECT_NEAR(l.rechnen(e, sand(), 2, dWerte(f.D10, f.D60), f.n), f.kf, f.toleranz);
    }
    // Slichter's kf grows with the porosity (the polynomial is a resistance).
    EXPECT_GT(calc::KfSlichter(0.15f, 3.0f, 0.45f).kf, calc::KfSlichter(0.15f, 3.0f, 0.35f).kf);
    // A sand by Seiler is no gravel: of Beyer's order for the same D10 and U.
    EXPECT_LT(calc::KfSeiler(0.2f, 0.4f, 10.0f).kf, 2.0f * calc::KfBeyer(0.2f, 10.0f, 10.0f, 1).kf);

    // Wittmann chosen by name at 20 degrees: its value at 10 degrees times 1.2965.
    KfEinstellungen e;
    e.kfVerfahren = settings::kKfVerfahrenWittmann;
    Lauf l;
    const float bei10 = l.rechnen(e, sand(), 2, dWerte(0.2f, 0.6f));
    e.gwTemperatur = 20.0f;
    EXPECT_NEAR(l.rechnen(e, sand(), 2, dWerte(0.2f, 0.6f)), bei10 * 1.2965, bei10 * 1e-4);
}

TEST(KfWert, TemperatureEffectOfEveryMethod)
{
    // From 10 to 20 degrees every method grows: the five with a temperature factor of their own
    // by 0.7 + 0.03 T = 1.3, the other five, chosen by name, by the viscosity ratio 1.762 / 1.359.
    KfProbendaten p = sand();
    p.siebdurchgang = [](double lnD) { return std::min(100.0, 500.0 * std::exp(lnD)); };
    p.kurvenAnfang = 0.001f;
    const double eigenerFaktor = 1.3;
    const double viskositaet = 1.762 / 1.359;
    struct Fall {
        const QString* verfahren;
        double verhaeltnis;
    };
    const Fall faelle[] = {
        {&settings::kKfVerfahrenBeyer, eigenerFaktor},     {&settings::kKfVerfahrenHazen, eigenerFaktor},
        {&settings::kKfVerfahrenSeelheim, eigenerFaktor},  {&settings::kKfVerfahrenBialas, eigenerFaktor},
        {&settings::kKfVerfahrenZieschang, eigenerFaktor}, {&settings::kKfVerfahrenKaubisch, viskositaet},
        {&settings::kKfVerfahrenWittmann, viskositaet},    {&settings::kKfVerfahrenCasati, viskositaet},
        {&settings::kKfVerfahrenSeiler, viskositaet},      {&settings::kKfVerfahrenSlichter, viskositaet},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.verfahren->toStdString());
        KfEinstellungen e;
        e.kfVerfahren = *f.verfahren;
        Lauf l;
        const float bei10 = l.rechnen(e, p, 2, dWerte(0.2f, 0.6f));
        ASSERT_GT(bei10, 0.0f);
        e.gwTemperatur = 20.0f;
        const float bei20 = l.rechnen(e, p, 2, dWerte(0.2f, 0.6f));
        EXPECT_NEAR(bei20 / bei10, f.verhaeltnis, 1e-6);
    }
}

TEST(KfWert, CurveMethodsReadTheCurveBuiltLast)
{
    // A curve with 10 % passing at 0.02 mm for Kaubisch; Casati marches along the same curve.
    KfProbendaten p = sand();
    p.siebdurchgang = [](double lnD) { return std::min(100.0, 500.0 * std::exp(lnD)); };
    p.kurvenAnfang = 0.001f;
    KfEinstellungen e;
    e.kfVerfahren = settings::kKfVerfahrenKaubisch;
    Lauf l;
    const float kaubisch = l.rechnen(e, p, 2, dWerte(0.01f, 0.1f));
    EXPECT_FLOAT_EQ(kaubisch, static_cast<float>(std::pow(10.0, -4.74)));
    EXPECT_EQ(l.text2, QStringLiteral("Kaubisch"));

    e.kfVerfahren = settings::kKfVerfahrenCasati;
    const float casati = l.rechnen(e, p, 2, dWerte(0.01f, 0.1f));
    EXPECT_GT(casati, 0.0f);
    EXPECT_EQ(l.text2, QStringLiteral("Casati"));
    // Without a curve there is nothing to march along: no sand, kf = 0.
    EXPECT_EQ(l.rechnen(e, sand(), 2, dWerte(0.01f, 0.1f)), 0.0f);
}

// Every method text of the settings selects its own method, and only the exact text does: the
// settings file stores these bytes, so a text spelt differently in one place would silently fall
// back to no method.
TEST(KfVerfahren, EveryMethodTextSelectsItsOwnMethod)
{
    using calc::KfMethode;
    const std::pair<const char*, KfMethode> cases[] = {
        {"Beyer (1964)", KfMethode::Beyer},       {"Bialas / USBSC (1936)", KfMethode::Bialas},
        {"Casati (1959)", KfMethode::Casati},     {"Hazen (1892)", KfMethode::Hazen},
        {"Kaubisch (1986)", KfMethode::Kaubisch}, {"Seelheim (1880)", KfMethode::Seelheim},
        {"Seiler (1973)", KfMethode::Seiler},     {"Slichter (1899)", KfMethode::Slichter},
        {"Wittmann (1980)", KfMethode::Wittmann}, {"Zieschang (1964)", KfMethode::Zieschang}};
    ASSERT_EQ(std::size(cases), settings::kKfVerfahren.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [text, methode] = cases[i];
        EXPECT_EQ(settings::kKfVerfahren.at(i), QString::fromUtf8(text));
        EXPECT_EQ(calc::KfMethodeAusText(QString::fromUtf8(text)), methode) << text;
        EXPECT_EQ(calc::KfMethodeAusText(QString::fromUtf8(text) + u' '), KfMethode::Keine) << text;
        EXPECT_EQ(calc::KfMethodeAusText(QString::fromUtf8(text).toUpper()), KfMethode::Keine) << text;
    }
    EXPECT_EQ(calc::KfMethodeAusText(settings::kKfAutomatisch), KfMethode::Keine);
    EXPECT_EQ(settings::kKfAutomatisch, QStringLiteral("automatisch ermitteln"));
}

TEST(KfWert, UnknownMethodTextKeepsTheCurrentVerfahren)
{
    KfEinstellungen e;
    e.kfVerfahren = QStringLiteral("Beyer"); // not a setting text: "Beyer (1964)" is
    Lauf l{QString(), QString(), QString(), QStringLiteral("Hazen")};
    EXPECT_EQ(l.rechnen(e, sand(), 2, dWerte(0.2f, 0.6f)), 0.0f);
    EXPECT_EQ(l.text2, QStringLiteral("Hazen"));
    EXPECT_EQ(l.verfahren, QStringLiteral("Hazen"));
    EXPECT_FLOAT_EQ(l.U, 3.0f);
}

TEST(KfWert, UnknownMethodOnAPaddedFieldLeavesVerfahrenEmpty)
{
    // The record's field holds 255 blanks after the reset; its padding is no method text,
    // so the three estimates agree on the empty text instead of joining blanks and slashes.
    KfEinstellungen e;
    e.kfVerfahren = QStringLiteral("Beyer");
    Lauf l{QString(), QString(), QString(), QString(255, QLatin1Char(' '))};
    for (int16_t variante : {int16_t{2}, int16_t{3}, int16_t{1}})
        EXPECT_EQ(l.rechnen(e, sand(), variante, dWerte(0.2f, 0.6f)), 0.0f);
    EXPECT_EQ(l.verfahren, QString());
    // A never-written field (NUL characters) the same.
    Lauf n{QString(), QString(), QString(), QString(255, QChar(0))};
    for (int16_t variante : {int16_t{2}, int16_t{3}, int16_t{1}})
        n.rechnen(e, sand(), variante, dWerte(0.2f, 0.6f));
    EXPECT_EQ(n.verfahren, QString());
}

TEST(KfVerfahren, JoiningOfTheThreeTexts)
{
    struct Fall {
        const char* unten;
        const char* mittel;
        const char* oben;
        const char* verfahren;
    };
    const Fall faelle[] = {
        {"Hazen", "Beyer", "Beyer", "Hazen / Beyer / Beyer"},
        {"Beyer", "Beyer", "Beyer", "Beyer"},
        {"Hazen", "Beyer", "Hazen", "Beyer"}, // both range texts differ: the mean's alone
        {"", "Beyer", "", "Beyer"},           // the mean estimate alone
        {"", "Beyer", "Beyer", " / Beyer / Beyer"},
        {"Beyer", "Beyer", "Hazen", "Beyer / Beyer / Hazen"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(calc::VerfahrenVerbinden(QString::fromLatin1(f.unten), QString::fromLatin1(f.mittel),
                                           QString::fromLatin1(f.oben)),
                  QString::fromLatin1(f.verfahren));
}

TEST(KfVerfahren, ThreeEstimatesOfOneRecord)
{
    // Mean and upper combination by Beyer, lower combination by Hazen (D10 at 0.06 mm).
    Lauf l;
    l.verfahren = QString(255, QLatin1Char(' ')).trimmed();
    l.rechnen(KfEinstellungen{}, sand(), 2, dWerte(0.2f, 0.6f));
    EXPECT_EQ(l.verfahren, QStringLiteral("Beyer"));
    l.rechnen(KfEinstellungen{}, sand(), 3, dWerte(0.25f, 0.6f));
    EXPECT_EQ(l.text3, QStringLiteral("Beyer"));
    EXPECT_EQ(l.verfahren, QStringLiteral(" / Beyer / Beyer"));
    l.rechnen(KfEinstellungen{}, sand(), 1, dWerte(0.06f, 0.18f));
    EXPECT_EQ(l.text1, QStringLiteral("Hazen"));
    EXPECT_EQ(l.verfahren, QStringLiteral("Hazen / Beyer / Beyer"));
}

TEST(KfWert, ExtremeSettingsNeverGiveANonFiniteValue)
{
    KfEinstellungen e;
    e.kfEinheit = QStringLiteral("m/Jahr");
    for (const char* verfahren :
         {"Beyer (1964)", "Seelheim (1880)", "Wittmann (1980)", "Slichter (1899)", "Seiler (1973)"}) {
        e.kfVerfahren = QString::fromLatin1(verfahren);
        for (float t : {-1e38f, -40.25f, 1e38f}) {
            e.gwTemperatur = t;
            for (float n : {0.0f, 1.0f, 1e30f}) {
                Lauf l;
                const float kf = l.rechnen(e, sand(), 2, dWerte(0.2f, 0.6f), n);
                EXPECT_TRUE(std::isfinite(kf)) << verfahren << " T " << t << " n " << n;
            }
        }
    }
}

} // namespace

// ---- on the program state ----------------------------------------------------------------------

namespace {

class KfAusDatensatz : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resetEinstellungen();
        records::ProbenPuffer() = records::ProbenDatensatz{};
    }
    void TearDown() override
    {
        settings::resetEinstellungen();
        records::ProbenPuffer() = records::ProbenDatensatz{};
    }

    // Puts the mean estimate into the record buffer and builds its curve.
    void mittel(const std::array<float, 9>& fraktionen)
    {
        for (int k = 0; k < records::kClassCount; ++k)
            records::ProbenPuffer().Anteil(k, records::VarianteMittel) = fraktionen[static_cast<std::size_t>(k)];
        ASSERT_EQ(calc::KornsummenkurveAusFraktionen(fraktionen, 2, kurve), 0);
        calc::KurvenSteigungen(kurve);
    }

    // kf of one estimate with the settings of the program and the record buffer's mean
    // estimate, as the calculation of a record asks for it.
    float kfWert(int16_t variante, float D10, float D60, float D2 = 0, float D3 = 0, float D4 = 0, float D20 = 0,
                 float D25 = 0, float D50 = 0)
    {
        calc::KfDWerte d;
        d.D2 = D2;
        d.D3 = D3;
        d.D4 = D4;
        d.D10 = D10;
        d.D20 = D20;
        d.D25 = D25;
        d.D50 = D50;
        d.D60 = D60;
        return calc::BerechneKfWert(calc::KfEinstellungen::ausEinstellungen(),
                                    calc::KfProbendatenAus(records::ProbenPuffer(), kurve), text1, text2, text3,
                                    variante, 0.54f, d, U, verfahren);
    }

    calc::Kornsummenkurve kurve;
    QString text1, text2, text3;
    QString verfahren;
    float U = 0.0f;
};

TEST_F(KfAusDatensatz, ReadsTheSettings)
{
    mittel({0, 0, 0, 0, 10, 50, 40, 0, 0});
    settings::einstellungen().KfEinheit = QStringLiteral("cm/s");
    const float kf = kfWert(2, 0.2f, 0.6f, 0.02f, 0.03f, 0.04f, 0.3f, 0.4f, 0.5f);
    EXPECT_FLOAT_EQ(kf, static_cast<float>(100.0 * static_cast<float>(0.00961 * 0.2f * 0.2f)));
    EXPECT_FLOAT_EQ(U, 3.0f);
    EXPECT_EQ(text2, QStringLiteral("Beyer"));
    EXPECT_EQ(verfahren, QStringLiteral("Beyer"));
}

TEST_F(KfAusDatensatz, UniformityBelowOneLeavesTheFieldUntouched)
{
    mittel({0, 0, 0, 0, 10, 50, 40, 0, 0});
    verfahren = QStringLiteral("Hazen");
    EXPECT_EQ(kfWert(3, 0.1f, 0.05f), 0.0f);
    EXPECT_EQ(verfahren, QStringLiteral("Hazen"));
    EXPECT_TRUE(text3.isEmpty());
}

TEST_F(KfAusDatensatz, WittmannUsesTheMeanEstimateForEveryEstimate)
{
    mittel({0, 0, 0, 0, 0, 100, 0, 0, 0});
    // The lower estimate holds other fractions; Wittmann still takes the mean's.
    records::ProbenPuffer().Anteil(7, records::VarianteUG) = 100.0f;
    settings::einstellungen().KfVerfahren = settings::kKfVerfahrenWittmann;
    const float kf = kfWert(1, 0.3f, 0.5f);
    EXPECT_NEAR(kf, 5.33e-3, 0.01e-3);
    EXPECT_EQ(text1, QStringLiteral("Wittmann"));
}

TEST_F(KfAusDatensatz, CasatiOnAFineSandEndsBeforeTheCoarserWindows)
{
    // 100 % fine sand: the curve starts at 0.063 mm and reaches 99 % below 0.2 mm, so only
    // the passing at 0.125 mm counts.
    mittel({0, 0, 0, 0, 0, 0, 100, 0, 0});
    calc::CasatiSandanteile s;
    calc::SandanteileCasati(kurve, s);
    EXPECT_GT(s.s1, 0.0f);
    EXPECT_LT(s.s1, 99.0f);
    EXPECT_EQ(s.s2, 0.0f);
    EXPECT_EQ(s.s3, 0.0f);
    EXPECT_EQ(s.s4, 0.0f);
    EXPECT_EQ(s.s5, 0.0f);

    settings::einstellungen().KfVerfahren = settings::kKfVerfahrenCasati;
    const float kf = kfWert(2, 0.08f, 0.15f);
    EXPECT_FLOAT_EQ(kf, static_cast<float>(0.245 / (16.0 * s.s1))); // at 10 degrees no correction
    EXPECT_EQ(text2, QStringLiteral("Casati"));
}

TEST_F(KfAusDatensatz, KaubischReadsThePassingAtTwentyMicrons)
{
    // 10 % clay, 20 % silt: the curve passes 0.02 mm between 10 and 30 %.
    mittel({0, 0, 0, 0, 0, 40, 30, 20, 10});
    settings::einstellungen().KfVerfahren = settings::kKfVerfahrenKaubisch;
    const float kf = kfWert(2, 0.002f, 0.3f);
    const float p = calc::siebdurchgangAmGitterpunkt(kurve, 0.02f);
    ASSERT_GT(p, 10.0f);
    ASSERT_LT(p, 30.0f);
    EXPECT_FLOAT_EQ(kf, calc::KfKaubisch(static_cast<float>(calc::SiebdurchgangBei(kurve, std::log(0.02))), U).kf);
    EXPECT_FLOAT_EQ(U, 150.0f);
    EXPECT_EQ(text2, QStringLiteral("Kaubisch"));
}

} // namespace
