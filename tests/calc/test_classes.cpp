#include "calc/classes.h"
#include "calc/curve.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Class fractions in record order: stones, gG, mG, fG, gS, mS, fS, U, T.
using Fraktionen = std::array<float, 9>;

Fraktionen fractions(float stones, float gG, float mG, float fG, float gS, float mS, float fS, float U, float T)
{
    return {stones, gG, mG, fG, gS, mS, fS, U, T};
}

calc::Kornsummenkurve meanCurve(const Fraktionen& f)
{
    calc::Kornsummenkurve kurve;
    calc::KornsummenkurveAusFraktionen(f, 2, kurve);
    calc::KurvenSteigungen(kurve);
    return kurve;
}

class ClassesWithSettings : public ::testing::Test {
protected:
    void SetUp() override { settings::resetEinstellungen(); }
    void TearDown() override { settings::resetEinstellungen(); }
};

TEST(CodeNumber, ClaySiltSandGravel)
{
    struct Case {
        Fraktionen f;
        const char* expected;
    };
    const Case cases[] = {
        {fractions(0, 0, 5, 10, 10, 20, 30, 20, 5), "( 5 / 20 / 60 / 15 )"},
        // Decimal comma of the German locale; stones take no part.
        {fractions(40, 0, 0, 0, 0, 17.5f, 25, 12.5f, 5), "( 5 / 12,5 / 42,5 / 0 )"},
        // At most seven significant digits.
        {fractions(0, 0, 0, 0, 0, 0, 100.0f / 3.0f, 100.0f / 3.0f, 100.0f / 3.0f),
         "( 33,33333 / 33,33333 / 33,33333 / 0 )"},
        {fractions(0, 0.1f, 0.2f, 0.3f, 0, 0, 0, 0, 0), "( 0 / 0 / 0 / 0,6 )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc::Kornkennzahl(c.f, -1), QString::fromUtf8(c.expected));
}

TEST(CodeNumber, SwitchOffGivesZero)
{
    const Fraktionen f = fractions(0, 0, 5, 10, 10, 20, 30, 20, 5);
    EXPECT_EQ(calc::Kornkennzahl(f, 0), QStringLiteral("0"));
    // Only -1 switches on.
    EXPECT_EQ(calc::Kornkennzahl(f, 1), QStringLiteral("0"));
}

TEST_F(ClassesWithSettings, CodeNumberFollowsThePorositySwitch)
{
    const Fraktionen f = fractions(0, 0, 5, 10, 10, 20, 30, 20, 5);
    EXPECT_EQ(calc::Kornkennzahl(f), QStringLiteral("( 5 / 20 / 60 / 15 )"));
    settings::einstellungen().SysCalcP = 0;
    EXPECT_EQ(calc::Kornkennzahl(f), QStringLiteral("0"));
}

// 100 % medium sand: the curve rises between 0.2 and 0.63 mm as 100 (3t^2 - 2t^3) in ln d.
TEST(PhiClasses, MediumSandSharesLieBetween0_125And1mm)
{
    const calc::Kornsummenkurve kurve = meanCurve(fractions(0, 0, 0, 0, 0, 100, 0, 0, 0));
    const std::array<float, 16> shares = calc::phiClassShares(kurve);

    const double x0 = std::log(static_cast<double>(0.2f));
    const double x1 = std::log(static_cast<double>(0.63f));
    auto passing = [&](double d) {
        const double t = (std::log(d) - x0) / (x1 - x0);
        return 100.0 * (3 * t * t - 2 * t * t * t);
    };
    const double p05 = passing(0.5);
    const double p025 = passing(0.25);

    for (int k = 0; k <= 6; ++k) // above 64 mm down to 1 ... 2 mm
        EXPECT_EQ(shares[k], 0.0f) << k;
    EXPECT_NEAR(shares[7], 100.0 - p05, 1e-4); // 0.5 ... 1 mm
    EXPECT_NEAR(shares[8], p05 - p025, 1e-4);  // 0.25 ... 0.5 mm
    EXPECT_NEAR(shares[9], p025, 1e-4);        // 0.125 ... 0.25 mm
    for (int k = 10; k < 16; ++k)
        EXPECT_EQ(shares[k], 0.0f) << k;
}

TEST(PhiClasses, SharesAddUpToTheCurveAbove0_00195mm)
{
    const Fraktionen samples[] = {
        fractions(0, 0, 5, 10, 10, 20, 30, 20, 5),
        fractions(0, 10, 15, 20, 25, 10, 5, 10, 5),
        fractions(70, 0, 0, 0, 0, 0, 0, 20, 10),
    };
    for (const Fraktionen& f : samples) {
        const calc::Kornsummenkurve kurve = meanCurve(f);
        const std::array<float, 16> shares = calc::phiClassShares(kurve);
        const double p16 = calc::SiebdurchgangBei(kurve, std::log(static_cast<double>(0.00195f)));
        const double p1 = calc::SiebdurchgangBei(kurve, std::log(64.0));
        EXPECT_NEAR(shares[0], 100.0 - p1, 1e-4);
        EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0), 100.0 - p16, 1e-3);
        for (float s : shares)
            EXPECT_TRUE(std::isfinite(s));
    }
}

TEST(PhiClasses, CurveAt100PercentBelow64mmHasNoShareAbove64mm)
{
    const calc::Kornsummenkurve kurve = meanCurve(fractions(0, 10, 15, 20, 25, 10, 5, 10, 5));
    EXPECT_EQ(calc::phiClassShares(kurve)[0], 0.0f);

    // 70 % stones: most of the sample is coarser than 64 mm.
    const calc::Kornsummenkurve stones = meanCurve(fractions(70, 0, 0, 0, 0, 0, 0, 20, 10));
    EXPECT_GT(calc::phiClassShares(stones)[0], 60.0f);
}

TEST(PhiClasses, TextsAreTheSharesInTheUserLocale)
{
    const calc::Kornsummenkurve kurve = meanCurve(fractions(0, 0, 0, 0, 0, 100, 0, 0, 0));
    const std::array<float, 16> shares = calc::phiClassShares(kurve);
    const std::array<QString, 16> texts = calc::PhiKlassen(kurve);
    EXPECT_EQ(texts[0], QStringLiteral("0"));
    EXPECT_EQ(texts[15], QStringLiteral("0"));
    for (int k = 7; k <= 9; ++k) {
        EXPECT_TRUE(texts[k].contains(QLatin1Char(','))) << texts[k].toStdString();
        EXPECT_FALSE(texts[k].contains(QLatin1Char('.')));
        EXPECT_NEAR(QString(texts[k]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), shares[k], 1e-4);
    }
}

// Where the curve passes as much at a diameter as at the one above, the class between them holds
// nothing: its share is 0, not the rounding of the shares above (such as -1.9E-07 or 8.9E-08),
// and no share is negative. The other shares keep the values of the subtraction: they are as the
// shares of the classes above, taken from the curve, leave them.
TEST(PhiClasses, AnEmptyClassHoldsZeroAndNoShareIsNegative)
{
    const Fraktionen samples[] = {
        // Sands with a trace of clay and no silt, whose flat curve through the silt classes left
        // the residues 4.6E-07 and -9.3E-09 there.
        fractions(0, 0, 0, 25.16f, 11.78f, 27.28f, 35.76f, 0, 0.02f),
        fractions(25.55f, 0, 0, 44.6f, 0, 27.61f, 2.22f, 0, 0.01f),
        fractions(55.71f, 0, 0, 37.35f, 4.66f, 2.25f, 0, 0, 0.03f),
        // 0.1 % silt and 0.1 % clay below a gravel.
        fractions(0, 30, 30, 19.8f, 10, 5, 5, 0.1f, 0.1f),
        // The gravel «gG, mG, fg2, t, gg2, s3» (mean estimate).
        fractions(0, 42.76f, 40, 2.76f, 5.52f, 2.76f, 0.69f, 0, 5.52f),
        fractions(0, 0, 5, 10, 10, 20, 30, 20, 5),
        fractions(0, 0, 0, 0, 0, 100, 0, 0, 0),
        fractions(0, 0, 0, 0, 0, 0, 2.5f, 60, 37.5f),
        fractions(70, 0, 0, 0, 0, 0, 0, 20, 10),
    };
    const float diameters[16] = {64.0f, 32.0f,  16.0f,   8.0f,     4.0f,     2.0f,     1.0f,    0.5f,
                                 0.25f, 0.125f, 0.0625f, 0.03125f, 0.01562f, 0.00781f, 0.0039f, 0.00195f};
    int emptyAfterFilled = 0;
    for (const Fraktionen& f : samples) {
        const calc::Kornsummenkurve kurve = meanCurve(f);
        const std::array<float, 16> shares = calc::phiClassShares(kurve);
        const std::array<QString, 16> texts = calc::PhiKlassen(kurve);
        float above = 100.0f;
        bool filledAbove = false;
        for (int k = 0; k < 16; ++k) {
            SCOPED_TRACE(k);
            const float passing =
                static_cast<float>(calc::SiebdurchgangBei(kurve, std::log(static_cast<double>(diameters[k]))));
            EXPECT_GE(shares[k], 0.0f);
            if (passing == above) {
                EXPECT_EQ(shares[k], 0.0f);
                EXPECT_EQ(texts[k], QStringLiteral("0"));
                emptyAfterFilled += filledAbove ? 1 : 0;
            } else {
                // The part between the two diameters, to the float rounding of the shares above.
                EXPECT_NEAR(shares[k], double(above) - double(passing), 1e-4);
                filledAbove = true;
            }
            above = passing;
        }
        const double p16 = calc::SiebdurchgangBei(kurve, std::log(static_cast<double>(0.00195f)));
        EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0), 100.0 - p16, 1e-3);
    }
    // The samples have empty classes below filled ones, where the rounding residues arose.
    EXPECT_GT(emptyAfterFilled, 0);
}

// «mS,t5,u5» under key 1 (mean estimate 40 % mS, 30 % U, 30 % T): the curve is flat through the
// fine sand, and at 0.0625 mm, just below the sand's 0.063 mm, it passes one step of single
// precision less than at 0.125 mm. That step is no share of the class, whichever way it goes:
// the class holds 0, as it does where the passings are equal. Two steps are a share.
TEST(PhiClasses, AClassEmptyToOneStepOfThePassingsPrecisionHoldsZeroWhateverItsSign)
{
    const calc::Kornsummenkurve kurve = meanCurve(fractions(0, 0, 0, 0, 0, 40, 0, 30, 30));
    const float diameters[16] = {64.0f, 32.0f,  16.0f,   8.0f,     4.0f,     2.0f,     1.0f,    0.5f,
                                 0.25f, 0.125f, 0.0625f, 0.03125f, 0.01562f, 0.00781f, 0.0039f, 0.00195f};
    std::array<float, 16> passings{};
    for (int k = 0; k < 16; ++k)
        passings[k] = static_cast<float>(calc::SiebdurchgangBei(kurve, std::log(static_cast<double>(diameters[k]))));
    const float down = -std::numeric_limits<float>::infinity();
    const float up = std::numeric_limits<float>::infinity();
    ASSERT_EQ(passings[10], std::nextafter(passings[9], down)) << "the sample's step below 0.125 mm";
    const std::array<QString, 16> texts = calc::PhiKlassen(kurve);
    EXPECT_EQ(texts[10], QStringLiteral("0"));
    EXPECT_EQ(texts[9], QStringLiteral("3,95013")) << "the fine sand class above it";

    struct Case {
        const char* name;
        float passing; // at 0.0625 mm, against the passing at 0.125 mm
        bool empty;
    };
    const float above = passings[9];
    const Case cases[] = {
        {"one step less", std::nextafter(above, down), true},
        {"equal", above, true},
        {"one step more", std::nextafter(above, up), true},
        {"two steps less", std::nextafter(std::nextafter(above, down), down), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<float, 16> p = passings;
        p[10] = c.passing;
        const std::array<float, 16> shares = calc::phiClassShares(p);
        if (c.empty)
            EXPECT_EQ(shares[10], 0.0f);
        else
            EXPECT_GT(shares[10], 0.0f);
        // The classes around it keep their shares.
        EXPECT_EQ(shares[9], calc::phiClassShares(passings)[9]);
        EXPECT_NEAR(shares[11], double(c.passing) - double(passings[11]), 1e-4);
    }
}

TEST(FrostClass, ByTheFirstTwoLettersOfTheSoilGroup)
{
    struct Case {
        const char* soilGroup;
        const char* expected; // nullptr: the field is not written
    };
    const Case cases[] = {
        {"SE - enggestufte Sande", "F1"},
        {"GW", "F1"},
        {"GI", "F1"},
        {"GE", "F1"},
        {"SW", "F1"},
        {"SI", "F1"},
        {"TA", "F2"},
        {"OT", "F2"},
        {"OH", "F2"},
        {"OK", "F2"},
        {"TL", "F3"},
        {"TM", "F3"},
        {"UL", "F3"},
        {"UM - mittelplastische Schluffe", "F3"},
        {"UA", "F3"},
        {"OU", "F3"},
        {"ST", "F3"},
        {"GT", "F3"},
        {"SU", "F3"},
        {"GU", "F3"},
        {"GU* - Kies-Schluff-Gemische", "F3"},
        {"ST*", "F3"},
        {"bindiges Sediment", nullptr},
        {"0", nullptr},
        {"", nullptr},
        {"se", nullptr},
        {"G", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soilGroup);
        const std::optional<QString> frost =
            calc::Frostsicherheit(QString::fromUtf8(c.soilGroup), -1, QStringLiteral("ZTVE-StB 97"));
        if (c.expected) {
            ASSERT_TRUE(frost.has_value());
            EXPECT_EQ(*frost, QString::fromUtf8(c.expected));
        } else {
            EXPECT_FALSE(frost.has_value());
        }
    }
}

TEST(FrostClass, SwitchOffAndOtherSchemes)
{
    EXPECT_EQ(calc::Frostsicherheit(QStringLiteral("SE"), 0, QStringLiteral("ZTVE-StB 97")), QStringLiteral("0"));
    EXPECT_EQ(calc::Frostsicherheit(QStringLiteral("bindiges Sediment"), 0, QStringLiteral("ZTVE-StB 97")),
              QStringLiteral("0"));
    EXPECT_FALSE(calc::Frostsicherheit(QStringLiteral("SE"), -1, QStringLiteral("ZTVE-StB 94")).has_value());
}

TEST_F(ClassesWithSettings, FrostClassFollowsTheSettings)
{
    EXPECT_EQ(calc::Frostsicherheit(QStringLiteral("GU*")), QStringLiteral("F3"));
    settings::einstellungen().FrostVerfahren = QStringLiteral("anderes Verfahren");
    EXPECT_FALSE(calc::Frostsicherheit(QStringLiteral("GU*")).has_value());
    settings::einstellungen().SysCalcFrost = 0;
    EXPECT_EQ(calc::Frostsicherheit(QStringLiteral("GU*")), QStringLiteral("0"));
}

} // namespace
