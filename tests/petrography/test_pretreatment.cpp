// Pre-treatment of one description: cleaning, separators, semicolon rule, key-dependent
// rewrites, leading secondary symbol, subdivisions, coarse silt and the remarks, per key.
#include "petrography/keys.h"
#include "petrography/pretreatment.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace petrography {
namespace {

// The pre-treatment switches; the defaults are the factory settings.
struct Switches {
    std::int16_t semikolon = -1;
    std::int16_t kies = -1;   // secondary g
    std::int16_t kiesHK = -1; // main G
    std::int16_t sand = -1;   // secondary s
    std::int16_t sandHK = -1; // main S
    std::int16_t grobSchluff = 0;
    std::int16_t konvertierung = 0;
};

constexpr Switches kDefaults{};
constexpr Switches kNoSubdivision{-1, 0, 0, 0, 0, 0, 0};
constexpr Switches kSemicolonOff{0, -1, -1, -1, -1, 0, 0};
constexpr Switches kCoarseSiltOn{-1, -1, -1, -1, -1, -1, 0};
constexpr Switches kConversionOn{-1, -1, -1, -1, -1, 0, -1};
constexpr Switches kOnlyMainGravel{-1, 0, -1, 0, 0, 0, 0};
constexpr Switches kMainGravelPlusOne{-1, 0, 1, 0, 0, 0, 0}; // +1 is not "on"

// Chooses a key the way the settings dialog stores it (+1 in its flag) and applies the switches.
void choose(int chosenKey, const Switches& s)
{
    auto& e = settings::einstellungen();
    e.BeschreibungsSchluessel.fill(0);
    e.BeschreibungsSchluessel[std::size_t(chosenKey == 7 ? 5 : chosenKey - 1)] = 1;
    e.SemikolonEndeHauptkomponenten = s.semikolon;
    e.UmwandelnKies = s.kies;
    e.UmwandelnKiesHK = s.kiesHK;
    e.UmwandelnSand = s.sand;
    e.UmwandelnSandHK = s.sandHK;
    e.UmwandelnGrobSchluff = s.grobSchluff;
    e.KonvertierungBeruecksichtigen = s.konvertierung;
}

// Key load as the pre-treatment run does it; returns the active key.
std::int16_t loadKey(int chosenKey, const Switches& s)
{
    choose(chosenKey, s);
    std::int16_t key = 0;
    BeschreibungsSchluesselLaden(key);
    return key;
}

class Pretreatment : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }
    void TearDown() override
    {
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }
};

struct Case {
    const char* what;
    int chosenKey;
    Switches switches;
    const char* description;
    const char* text;    // expected pre-treated text
    const char* remarks; // expected remarks
};

const char* const kGenese = "Information zur Genese entfernt";

const Case kCases[] = {
    // Worked examples, symbol key with the factory settings.
    {"separators and semicolon", 1, kDefaults, "mS-gS;fs4,fg2,u1", "mS,gS,fs4,fg2,u1", ""},
    {"genesis code", 1, kDefaults, "mS,fs2;G:fl", "mS,fs2", kGenese},
    {"main gravel and sandy", 1, kDefaults, "G,s2", "mG,fg4,gg2,gs2,ms1", "sandig differenziert, Kies differenziert"},
    {"sand with gravel after semicolon", 1, kDefaults, "S;G2", "mS,gs4,fs2,fg2,mg1",
     "Sand differenziert, kiesig differenziert"},

    // Empty and emptied descriptions.
    {"empty", 1, kDefaults, "", "", ""},
    {"blanks only", 1, kDefaults, "    ", "", ""},
    {"layer annotation alone", 1, kDefaults, "lag(U)", "", ""},
    {"stones 63-100 mm alone", 1, kDefaults, "fX", "", kGenese},
    {"lens annotation between components", 1, kDefaults, "mS,ls(T,voe),fs2", "mS,fs2", ""},
    {"layer annotation at the end", 1, kDefaults, "mS,lag(T)", "mS", ""},

    // Brackets, separators, blanks.
    {"closing bracket at the end", 1, kDefaults, "mS(fs2)", "mS,fs2", ""},
    {"separators in a row", 1, kDefaults, "mS--gS", "mS,gS", ""},
    {"blank after comma", 1, kDefaults, "mS, gS", "mS,gS", ""},
    {"leading separator dropped", 1, kDefaults, "(mS),fs2", "mS,fs2", ""},
    // The semicolon makes "S" secondary; standing first, "ms" is then read as the main mS again.
    {"leading separators and semicolon", 1, kDefaults, ";-mS", "mS", ""},
    {"points removed", 1, kDefaults, "mS,fs2.", "mS,fs2", ""},
    {"every separator", 1, kNoSubdivision, "mS;u1-t2_x1/fs2:ms1[gs1]{fg1}\\mg1", "mS,u1,t2,x1,fs2,ms1,gs1,fg1,mg1", ""},

    // Semicolon rule.
    {"semicolon rule off", 1, kSemicolonOff, "mS;G2", "mS,G2", ""},
    {"semicolon rule on", 1, kDefaults, "mS;G2", "mS,fg2,mg1", "kiesig differenziert"},
    {"stones lowered", 1, kDefaults, "T;X1", "T,x1", ""},
    {"clay never lowered", 1, kDefaults, "mS;T2", "mS,T2", ""},
    {"sand and silt lowered", 1, kNoSubdivision, "T;S2,U1", "T,s2,u1", ""},
    {"capital after semicolon in fraction symbol", 1, kNoSubdivision, "mS;gS2", "mS,gs2", ""},
    {"unlisted genesis annotation keeps G", 1, kNoSubdivision, "mS;G:xyz", "mS,G,xyz", ""},

    // Leading secondary symbol (keys 1 and 3 only).
    {"leading fine sand", 1, kDefaults, "fs,mS", "fS,mS", ""},
    {"leading stones", 1, kDefaults, "x,T", "X,T", ""},
    {"leading graded secondary is no symbol", 1, kNoSubdivision, "fs2,mS", "fs2,mS", ""},
    {"key 3 leading fine sand", 3, kDefaults, "fs,mS", "fS,mS", ""},
    {"key 3 text starting with a comma", 3, kDefaults, ",fs,mS", ",fs,mS", ""},
    {"key 5 leaves a leading secondary", 5, kNoSubdivision, "fs,Ms", "fs,Ms", ""},

    // Key 2.
    {"key 2 capital C", 2, kDefaults, "sifsamsaCsa", ",sifsamsa,Csa", ""},
    {"key 2 marks and fraction prefix", 2, kDefaults, "MSa,fgr*", ",MSa,fgr*", ""},
    {"key 2 sand and gravel split", 2, kNoSubdivision, "SaGr", ",Sa,Gr", ""},
    {"key 2 closing bracket", 2, kNoSubdivision, "Sa(cl')", ",Sa(cl'", ""},

    // Key 3: no separator rebuild.
    {"key 3 keeps separators", 3, kNoSubdivision, "mS-gS", "mS-gS", ""},
    {"key 3 closing bracket", 3, kDefaults, "mS,fs(2)", "mS,fs(2", ""},

    // Key 4.
    {"key 4 leading K removed", 4, kNoSubdivision, "KS,SF)", "S,SF)", ""},
    {"key 4 gravel fraction kept", 4, kNoSubdivision, "KM,KF)", "KM,KF)", ""},
    {"key 4 gravel kept", 4, kNoSubdivision, "K,SF)", "K,SF)", ""},
    // With the subdivisions on, the fine sand "SF" is not taken for the sandy "S";
    // the main sand alone is subdivided.
    {"key 4 main sand subdivided", 4, kDefaults, "KS,SF)", "SM,SF(,SG(,SF)", "Sand differenziert"},

    // Key 7: cleaned only.
    {"key 7 copied", 7, kDefaults, "mS73,fs19,gs8", "mS73,fs19,gs8", ""},
    {"key 7 keeps annotations", 7, kDefaults, "  mS73, G:fl fX ", "mS73, G:fl fX", ""},

    // Coarse silt.
    {"coarse silt first only", 1, kCoarseSiltOn, "mS,gu2,gu3", "mS,u2,gu3", "grobschluffig zu schluffig"},
    {"coarse silt after subdivision", 1, kCoarseSiltOn, "G,gu2", "mG,fg3,gg3,u2",
     "grobschluffig zu schluffig, Kies differenziert"},
    {"coarse silt off", 1, kDefaults, "mS,gu2", "mS,gu2", ""},

    // Single switches; only -1 is on.
    {"only main gravel", 1, kOnlyMainGravel, "G,s2", "mG,fg4,gg2,s2", "Kies differenziert"},
    {"+1 is not on", 1, kMainGravelPlusOne, "G,s2", "G,s2", ""},
    {"subdivisions off", 1, kNoSubdivision, "G,s2", "G,s2", ""},

    // Key check remarks, newest first.
    {"key 3 converted", 3, kConversionOn, "mS,fs2", "mS,fs2",
     "Fehlerhafte Konvertierung von DIN 4022-1 zu Symbolschlüssel berücksichtigt"},
    {"key 3 converted after genesis", 3, kConversionOn, "mS,fs2,G:fl", "mS,fs2",
     "Fehlerhafte Konvertierung von DIN 4022-1 zum Symbolschlüssel berücksichtigt, Information zur Genese entfernt"},
    {"key 4 converted is read as key 1", 4, kConversionOn, "mS;G2", "mS,fg2,mg1",
     "kiesig differenziert, Fehlerhafte Konvertierung von TGL 24408/05 zu Symbolschlüssel berücksichtigt"},
};

TEST_F(Pretreatment, DescriptionsPerKeyAndSwitches)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        settings::resetEinstellungen();
        zustandZuruecksetzen();
        const std::int16_t key = loadKey(c.chosenKey, c.switches);
        const PretreatedDescription out = pretreatDescription(QString::fromUtf8(c.description), key);
        EXPECT_EQ(out.text, QString::fromUtf8(c.text));
        EXPECT_EQ(out.remarks, QString::fromUtf8(c.remarks));
    }
}

TEST_F(Pretreatment, TextLongerThanARecordFieldIsCut)
{
    // Key 2 puts a comma before every capital: 255 characters grow to 340.
    const std::int16_t key = loadKey(2, kDefaults);
    const QString description = QStringLiteral("CSa").repeated(85);
    ASSERT_EQ(description.size(), 255);
    const PretreatedDescription out = pretreatDescription(description, key);
    EXPECT_EQ(out.text, QStringLiteral(",CSa").repeated(85).left(255));
    EXPECT_TRUE(out.remarks.isEmpty());
}

TEST_F(Pretreatment, NulCharactersOfAFieldAreBlanks)
{
    const std::int16_t key = loadKey(1, kDefaults);
    QString description = QStringLiteral("mS,") + QChar(0) + QStringLiteral("gS");
    description += QString(10, QChar(0));
    EXPECT_EQ(pretreatDescription(description, key).text, QStringLiteral("mS,gS"));
    // Key 7 only cleans: the inner NUL becomes a blank.
    const std::int16_t key7 = loadKey(7, kDefaults);
    EXPECT_EQ(pretreatDescription(description, key7).text, QStringLiteral("mS, gS"));
}

TEST_F(Pretreatment, RepeatedKeyWarningCollapsed)
{
    const QString w = QString::fromUtf8("Vermutlich falscher Beschreibungsschlüssel gewählt");
    const QString sep = QStringLiteral(", ");
    struct {
        QString in, out;
    } cases[] = {
        {w + sep + w, w},
        {w + sep + w + sep + w, w + sep + w},
        {QStringLiteral("Kies differenziert, ") + w + sep + w, QStringLiteral("Kies differenziert, ") + w},
        {w, w},
        {w + QStringLiteral(",") + w, w + QStringLiteral(",") + w},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(collapseRepeatedKeyWarning(c.in), c.out) << c.in.toStdString();
}

} // namespace
} // namespace petrography
