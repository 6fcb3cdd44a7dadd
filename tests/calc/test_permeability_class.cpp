/*
 * Checks that a kf value in m/s is sorted into the right permeability class under four
 * classification schemes. A table of bounds drives the main test, which probes each bound and the
 * next float above it. The other tests cover values at or below zero, how the scheme text is
 * matched, and the one-argument call, which takes its scheme from the global settings. Only that
 * last test touches shared state, so it resets the settings before and after its work.
 */
#include "calc/permeability_class.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "calc/kf.h"
#include "settings/settings.h"

namespace {

// One bound between two neighbouring classes. The texts are compared exactly, umlauts included, so
// a changed class name must be changed here too.
struct Grenze {
    const char* schema;
    float grenze;          // m/s
    const char16_t* oben;  // class just above the bound
    const char16_t* unten; // class of the bound itself (lower < kf <= upper)
};

// Every bound of the four schemes: the bound belongs to the class below it.
const Grenze kGrenzen[] = {
    {"DIN 18130", 1e-2f, u"sehr stark durchlässig", u"stark durchlässig"},
    {"DIN 18130", 1e-4f, u"stark durchlässig", u"durchlässig"},
    {"DIN 18130", 1e-6f, u"durchlässig", u"schwach durchlässig"},
    {"DIN 18130", 1e-8f, u"schwach durchlässig", u"sehr schwach durchlässig"},
    {"AG Boden (1994)", 3.47e-5f, u"äußerst hoch", u"sehr hoch"},
    {"AG Boden (1994)", 1.16e-5f, u"sehr hoch", u"hoch"},
    {"AG Boden (1994)", 4.63e-6f, u"hoch", u"mittel"},
    {"AG Boden (1994)", 1.16e-6f, u"mittel", u"gering"},
    {"AG Boden (1994)", 1.16e-7f, u"gering", u"sehr gering"},
    {"HK 50 (1987)", 1e-5f, u"Grundwasserleiter", u"Grundwassergeringleiter"},
    {"Breddin (1963)", 0.003f, u"sehr hoch", u"hoch"},
    {"Breddin (1963)", 0.0006f, u"hoch", u"mittel"},
    {"Breddin (1963)", 0.0003f, u"mittel", u"gering"},
    {"Breddin (1963)", 0.00003f, u"gering", u"sehr gering"},
    {"Breddin (1963)", 1e-6f, u"sehr gering", u"praktisch undurchlässig"},
};

TEST(Durchlaessigkeit, ClassBoundsOfEveryScheme)
{
    for (const Grenze& g : kGrenzen) {
        const QString schema = QString::fromLatin1(g.schema);
        // The smallest float above the bound, so no gap is left untested. The bounds must act as
        // floats: 0.003f is slightly more than the double 0.003, so a comparison with the double
        // would put the bound itself into the upper class.
        const float darueber = std::nextafter(g.grenze, std::numeric_limits<float>::infinity());
        EXPECT_EQ(calc::GliederungDurchlaessigkeit(g.grenze, schema), QString::fromUtf16(g.unten))
            << g.schema << " " << g.grenze;
        EXPECT_EQ(calc::GliederungDurchlaessigkeit(darueber, schema), QString::fromUtf16(g.oben))
            << g.schema << " " << g.grenze;
    }
}

TEST(Durchlaessigkeit, WorkedCases)
{
    const QString din = QStringLiteral("DIN 18130");
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(1e-4f, din), QStringLiteral("durchlässig"));
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(1.1e-4f, din), QStringLiteral("stark durchlässig"));
    // The top class has no upper limit.
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(1.0f, din), QStringLiteral("sehr stark durchlässig"));
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(1e-5f, QStringLiteral("HK 50 (1987)")),
              QStringLiteral("Grundwassergeringleiter"));
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(1.01e-5f, QStringLiteral("HK 50 (1987)")),
              QStringLiteral("Grundwasserleiter"));
}

// The lowest class is open downwards, so zero and negative values still get a class text and not
// an empty string.
TEST(Durchlaessigkeit, NoKfFallsIntoTheBottomClass)
{
    struct Fall {
        const char* schema;
        const char16_t* text;
    };
    const Fall faelle[] = {
        {"DIN 18130", u"sehr schwach durchlässig"},
        {"AG Boden (1994)", u"sehr gering"},
        {"HK 50 (1987)", u"Grundwassergeringleiter"},
        {"Breddin (1963)", u"praktisch undurchlässig"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(calc::GliederungDurchlaessigkeit(0.0f, QString::fromLatin1(f.schema)), QString::fromUtf16(f.text));
        EXPECT_EQ(calc::GliederungDurchlaessigkeit(-1.0f, QString::fromLatin1(f.schema)), QString::fromUtf16(f.text));
    }
}

TEST(Durchlaessigkeit, SchemeTexts)
{
    // One value from each of the five DIN classes, so the longer scheme name is compared across
    // the whole scale.
    for (float kf : {1e-9f, 1e-7f, 1e-5f, 1e-3f, 1.0f})
        EXPECT_EQ(calc::GliederungDurchlaessigkeit(kf, QStringLiteral("DIN 18130-1 (1998)")),
                  calc::GliederungDurchlaessigkeit(kf, QStringLiteral("DIN 18130")));
    // The scheme text must match in full and in case; otherwise the result is empty.
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(1e-3f, QStringLiteral("DIN 18130-1")), QString());
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(1e-3f, QStringLiteral("breddin (1963)")), QString());
}

TEST(Durchlaessigkeit, ClassComesFromTheValueInMetresPerSecond)
{
    // The settings are global to the process, so values left by an earlier test must not leak in.
    settings::resetEinstellungen();
    settings::einstellungen().DurchlaessigkeitsGliederung = QStringLiteral("Breddin (1963)");
    settings::einstellungen().KfEinheit = QStringLiteral("cm/s");
    // 5e-3 m/s is shown as 0.5 cm/s; the class is taken from the m/s value.
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(5e-3f), QStringLiteral("sehr hoch"));
    // 0.5 cm/s becomes 0.005 m/s, which is above the top Breddin bound of 0.003.
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(calc::KfInMeterProSekunde(0.5f)), QStringLiteral("sehr hoch"));
    // Also restores the defaults for later tests. The same 5e-3 now lies between the DIN bounds
    // 1e-4 and 1e-2.
    settings::resetEinstellungen();
    // The default scheme "DIN 18130".
    EXPECT_EQ(calc::GliederungDurchlaessigkeit(5e-3f), QStringLiteral("stark durchlässig"));
}

} // namespace
