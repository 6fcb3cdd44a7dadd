#include "platform/numbers.h"
#include "support/c_locale.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

using namespace platform;

TEST(Numbers, IntegerConversionRoundsHalfToEven)
{
    struct Case {
        double in;
        int out;
    };
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(toInt16(c.in), c.out) << c.in;
        EXPECT_EQ(toInt32(c.in), c.out) << c.in;
    }
    EXPECT_EQ(toInt16(1e9), 32767);
    EXPECT_EQ(toInt16(-1e9), -32768);
    EXPECT_EQ(toInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

namespace {

void checkPatterns()
{
    struct Case {
        double in;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.23456, 3, "1,235"},  {0.12341, 3, "0,123"},     {0.0625, 3, "0,063"}, // printf would give 0.062
        {2.0005, 3, "2,001"}, // binary value lies below the tie, the decimal value does not
        {-2.0005, 3, "-2,001"}, {0.0006, 3, "0,001"},      {0.0004, 3, "0,000"},    {-0.0001, 3, "0,000"},
        {9.9995, 3, "10,000"},  {123456.0, 1, "123456,0"}, {0.5, 0, "1"},           {1.5, 0, "2"},
        {2.5, 0, "3"},          {0.0, 3, "0,000"},         {0.00001, 5, "0,00001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPattern(c.in, c.decimals), QString::fromUtf8(c.text)) << c.in;
    EXPECT_DOUBLE_EQ(roundDecimals(1.23456, 3), 1.235);
    EXPECT_DOUBLE_EQ(roundDecimals(0.12341, 3), 0.123);
    EXPECT_DOUBLE_EQ(roundDecimals(static_cast<float>(1.2345f), 3), 1.235);
    EXPECT_EQ(formatPattern(std::numeric_limits<double>::infinity(), 2), QString("0"));
}

void checkNonZeroPatterns()
{
    // A value that is not 0 never reads as 0: where the pattern shows a digit that is not 0 it
    // reads as the pattern writes it; where the pattern would show zeros it takes the fewest
    // further places that show its first significant digit.
    struct Case {
        double in;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        // The pattern would show zeros: the places of the first significant digit.
        {0.0049, 2, "0,005"},
        {0.001f, 2, "0,001"},
        {0.003f, 2, "0,003"},
        {0.0012f, 2, "0,001"},
        {0.00135, 2, "0,001"},
        {0.004999, 2, "0,005"},
        {-0.001, 2, "-0,001"},
        {-0.0012, 2, "-0,001"},
        {0.0000996, 2, "0,0001"},
        {0.00004, 3, "0,00004"},
        {0.04, 0, "0,04"},
        {0.0003, 1, "0,0003"},
        {0.04, 1, "0,04"},
        {0.3, 0, "0,3"},
        {0.00049, 3, "0,0005"},
        {0.00096, 2, "0,001"},
        // The pattern shows a digit that is not 0: its text, whatever digits follow.
        {0.005, 2, "0,01"},
        {0.0051, 2, "0,01"},
        {0.034, 2, "0,03"},
        {0.00135f, 3, "0,001"},
        {0.0006, 3, "0,001"},
        {-0.0049, 3, "-0,005"},
        {0.0049, 3, "0,005"},
        {0.00995, 2, "0,01"},
        {0.0095, 2, "0,01"},
        {0.77, 1, "0,8"},
        {0.05, 2, "0,05"},
        {0.25, 2, "0,25"},
        {410.42, 2, "410,42"},
        {0.0951, 2, "0,10"},
        {0.5, 1, "0,5"},
        {12345678.9, 2, "12345678,90"},
        {9999999.0, 2, "9999999,00"},
        // Up to six places plain; beyond, and from 10^15, the exponent form.
        {1.23e-6, 2, "0,000001"},
        {-4.56e-6, 3, "-0,000005"},
        {9.99999e-6, 2, "0,00001"},
        {1.5e-5, 2, "0,00002"},
        {4e-7, 2, "4,0E-07"},
        {2.5e-7, 2, "2,5E-07"},
        {-1e-30, 3, "-1,0E-30"},
        {1e30, 2, "1,0E+30"},
        {-1e30, 2, "-1,0E+30"},
        {1e15, 2, "1,0E+15"},
        // 0 reads as the pattern writes it.
        {0.0, 2, "0,00"},
        {0.0, 1, "0,0"},
        {-0.0, 2, "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPatternNonZero(c.in, c.decimals), QString::fromUtf8(c.text)) << c.in << " at " << c.decimals;
    // Every value below 1 reads back from its text as a number that is not 0, within half a unit
    // of its last place, whatever the pattern's places.
    for (int decimals = 1; decimals <= 4; ++decimals) {
        double v = 1e-6;
        while (v < 1.0) {
            bool ok = false;
            const double gelesen = parseNumber(formatPatternNonZero(v, decimals), &ok);
            ASSERT_TRUE(ok) << v << " at " << decimals;
            EXPECT_NE(gelesen, 0.0) << v << " at " << decimals;
            EXPECT_LE(std::fabs(gelesen - v), 0.5 * std::pow(10.0, -placesNonZero(v, decimals)) * (1 + 1e-9))
                << v << " at " << decimals;
            v *= 1.37;
        }
    }
}

void checkNonZeroPlaces()
{
    // The places a number needs, and a number written with the places of another beside it (the
    // two ends of a range): up to six places, no more than the seven significant digits of a
    // single-precision result.
    struct Places {
        double in;
        int decimals;
        int places;
    };
    const Places needed[] = {
        {0.0049, 2, 3},  {0.034, 2, 2},   {0.05, 2, 2},    {0.25, 2, 2}, {484.82, 2, 2},  {0.0, 2, 2},
        {0.00135, 3, 3}, {0.00049, 3, 4}, {1.23e-6, 2, 6}, {4e-7, 2, 7}, {0.00995, 2, 2}, {0.0012, 2, 3},
    };
    for (const Places& c : needed)
        EXPECT_EQ(placesNonZero(c.in, c.decimals), c.places) << c.in << " at " << c.decimals;
    struct Case {
        double in;
        int decimals;
        int places;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 2, 3, "0,500"},        {0.0051, 2, 3, "0,005"},    {484.82f, 2, 4, "484,8200"},
        {484.82f, 2, 6, "484,8200"}, {0.51f, 2, 6, "0,510000"},  {0.0012345, 2, 6, "0,001235"},
        {0.5, 2, 9, "0,500000"},     {1.2e-6, 2, 4, "0,000001"}, {4e-7, 2, 4, "4,0E-07"},
        {1.0e30, 2, 4, "1,0E+30"},   {0.25, 2, 1, "0,25"},       {0.0, 2, 4, "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPatternNonZero(c.in, c.decimals, c.places), QString::fromUtf8(c.text))
            << c.in << " at " << c.decimals << " with " << c.places;
}

void checkGeneralTexts()
{
    struct Case {
        float in;
        const char* text;
    };
    const Case cases[] = {
        {12.5f, "12,5"},
        {0.063f, "0,063"},
        {0.1f, "0,1"},
        {100.0f, "100"},
        {0.0f, "0"},
        {0.00001f, "1E-05"},
        {0.0001f, "0,0001"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1,234568E+07"},
        {-2.5f, "-2,5"},
        {1.0f / 3.0f, "0,3333333"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.in), QString::fromUtf8(c.text)) << c.in;
    EXPECT_EQ(formatGeneralDouble(0.1), QString("0,1"));
    EXPECT_EQ(formatGeneralDouble(1e15), QString("1E+15"));
    EXPECT_EQ(formatGeneralDouble(123456789012345.0), QString("123456789012345"));
    // The edges of the plain notation (0.0001f lies just below 0.0001 and rounds up to it).
    EXPECT_EQ(formatGeneral(9999999.0f), QString("9999999"));
    EXPECT_EQ(formatGeneral(1e7f), QString("1E+07"));
    EXPECT_EQ(formatGeneral(0.00009f), QString("9E-05"));
    EXPECT_EQ(formatGeneral(1e-30f), QString("1E-30"));
    EXPECT_EQ(formatGeneralDouble(1e-300), QString("1E-300"));
}

void checkScientificTexts()
{
    EXPECT_EQ(formatScientific(0.000123, 2), QString("1,23E-04"));
    EXPECT_EQ(formatScientific(0.0001235, 2), QString("1,24E-04"));
    EXPECT_EQ(formatScientific(9.996e-5, 2), QString("1,00E-04"));
    EXPECT_EQ(formatScientific(1500.0, 1), QString("1,5E+03"));
    EXPECT_EQ(formatScientific(-2.0e-7, 2), QString("-2,00E-07"));
    EXPECT_EQ(formatScientific(0.0, 2), QString("0,00E+00"));
    EXPECT_EQ(formatScientific(1.5e123, 1), QString("1,5E+123"));
}

void checkPlainNumbers()
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},
        {"0.063", true, 0.063},
        {"-2.5e-3", true, -0.0025},
        {"+.5", true, 0.5},
        {"5.", true, 5.0},
        {"1e+3", true, 1000.0},
        // Not a number, or not whole: no value.
        {"", false, 0.0},
        {"1,5", false, 0.0},
        {"+-1", false, 0.0},
        {"++1", false, 0.0},
        {"1.5 ", false, 0.0},
        {"e5", false, 0.0},
        // Beyond the range of a double.
        {"1e999", false, 0.0},
        {"-1e999", false, 0.0},
        {"1e-999", false, 0.0},
        {"inf", false, 0.0},
        {"nan", false, 0.0},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(parsePlainNumber(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace

TEST(Numbers, PatternRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    checkPatterns();
}

TEST(Numbers, PatternOfAValueThatMustNotReadAsZero)
{
    checkNonZeroPatterns();
    checkNonZeroPlaces();
}

TEST(Numbers, GeneralTextOfSingles)
{
    checkGeneralTexts();
}

TEST(Numbers, ScientificText)
{
    checkScientificTexts();
}

TEST(Numbers, PlainNumberTextsAreReadWhole)
{
    checkPlainNumbers();
}

// Under a German system locale the C library wants decimal commas (strtod("1.5") is 1, printf
// writes "1,25e+01"); the program's number texts and roundings stay exactly the same.
TEST(Numbers, SameUnderTheGermanCLocale)
{
    SILTAVO_GERMAN_C_LOCALE(german);
    checkPatterns();
    checkNonZeroPatterns();
    checkNonZeroPlaces();
    checkGeneralTexts();
    checkScientificTexts();
    checkPlainNumbers();
    bool ok = false;
    EXPECT_DOUBLE_EQ(parseNumber("0,063", &ok), 0.063);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(parseNumber("2,5E-3", &ok), 0.0025);
    EXPECT_TRUE(ok);
    // The value behind Beyer's coefficient: 0.0096133... shown with five places.
    EXPECT_DOUBLE_EQ(roundDecimals(0.00961329, 5), 0.00961);
}

TEST(Numbers, ParsingFollowsTheGermanLocale)
{
    bool ok = false;
    EXPECT_DOUBLE_EQ(parseNumber("0,063", &ok), 0.063);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(parseNumber(" 12,5 ", &ok), 12.5);
    EXPECT_TRUE(ok);
    // A point is the German group separator: "0.063" must not silently become 63.
    const double v = parseNumber("0.063", &ok);
    EXPECT_FALSE(ok && v == 63.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseNumber("abc", &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(decimalSeparator(), QChar(','));
}

TEST(Numbers, RoundedValueIsTheNumberItsPatternTextShows)
{
    // Random values from 1e-9 to 1e9 of both signs at every number of places the program uses
    // and more, the floats next to the ties x.5 at the last place, and exact ties.
    const QChar separator = decimalSeparator();
    const auto shown = [separator](double value, int decimals) {
        std::string text = formatPattern(value, decimals).replace(separator, QLatin1Char('.')).toStdString();
        double number = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), number);
        return number;
    };
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> exponent(-9.0, 9.0);
    for (int i = 0; i < 100000; ++i) {
        const int decimals = i % 9;
        double v = std::pow(10.0, exponent(rng));
        if (i % 3 == 0)
            v = static_cast<float>(v); // most values are 32-bit record values
        if (i % 2)
            v = -v;
        ASSERT_EQ(roundDecimals(v, decimals), shown(v, decimals)) << v << " at " << decimals;
    }
    for (int decimals = 0; decimals <= 6; ++decimals) {
        for (int k = -2000; k <= 2000; ++k) {
            const double tie = (k + 0.5) / std::pow(10.0, decimals);
            for (const double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9),
                                   static_cast<double>(static_cast<float>(tie))}) {
                ASSERT_EQ(roundDecimals(v, decimals), shown(v, decimals)) << v << " at " << decimals;
            }
        }
    }
    EXPECT_FALSE(std::signbit(roundDecimals(-0.0004, 3)));
    EXPECT_EQ(roundDecimals(std::numeric_limits<double>::quiet_NaN(), 3), 0.0);
}
