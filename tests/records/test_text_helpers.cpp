#include "records/text_helpers.h"
#include "support/c_locale.h"

#include <gtest/gtest.h>

using namespace records;

TEST(TextBereinigen, NulFieldsAndPaddingVanish)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QString(255, QChar(0)), QString()},
        {QString("Sand  ") + QString(249, QChar(0)), QString("Sand")},
        {QString("Sand"), QString("Sand")},
        {QString("  mS, fs  "), QString("mS, fs")},
        {QString("a") + QChar(0) + "b", QString("a b")},
    };
    for (const Case& c : cases) {
        QString arg = c.in;
        EXPECT_EQ(TextBereinigen(arg), c.out);
        EXPECT_EQ(arg, c.out); // the argument is changed the same way
    }
}

namespace {

void checkZahlAusText()
{
    struct Case {
        const char* in;
        float out;
    };
    const Case cases[] = {
        {"1,5", 1.5f},
        {"<0,063", 0.063f},
        {"12,5 m", 12.5f},
        {"ca. 5", 0.0f},
        {"0.063", 0.063f},
        {"2,5e-3", 0.0025f},
        {"+2,5", 2.5f},
        {"", 0.0f},
        {"2,5-4,0", 2.5f},
        {"1 2", 12.0f},
        {"-3", -3.0f},
        {"1e3", 1000.0f},
        {"1e999", 0.0f},
        {"1e-999", 0.0f},
        {"abc<7", 7.0f},
        {"+-3", 0.0f},
        // Blanks, tabs and line feeds vanish wherever they stand; a carriage return ends the number.
        {"1\t2", 12.0f},
        {"1\n2", 12.0f},
        {"1\r2", 1.0f},
        {"- 3,5", -3.5f},
        // The comma behind "<" is turned too, also when one before it was turned already.
        {"2,5<1,5", 1.5f},
        {"<1,5,3", 1.5f},
        {",5", 0.5f},
        {"1,5E-3", 0.0015f},
        {"1e", 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZahlAusText(QString::fromUtf8(c.in)), c.out) << c.in;
}

} // namespace

TEST(ZahlAusText, ReadsDecimalCommaAndLessThan)
{
    checkZahlAusText();
}

// A German system locale gives the C library a decimal comma: the text "1.5" would be read as
// 1 there. The number of a text does not depend on it.
TEST(ZahlAusText, SameUnderTheGermanCLocale)
{
    SILTAVO_GERMAN_C_LOCALE(german);
    checkZahlAusText();
}
