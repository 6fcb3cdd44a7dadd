// Description keys: chosen and active key, the symbol table of every key, the qualifier
// marks that the key load writes, and the shared text operations.
#include "petrography/keys.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <array>

namespace petrography {
namespace {

class Keys : public ::testing::Test {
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

    // Stores the flags of keys 1, 2, 3, 4, 5, 7 and the conversion switch, then loads the key.
    static std::int16_t load(std::array<std::int16_t, 6> flags, std::int16_t conversion = 0)
    {
        settings::einstellungen().BeschreibungsSchluessel = flags;
        settings::einstellungen().KonvertierungBeruecksichtigen = conversion;
        std::int16_t key = -99; // the value on entry is ignored
        BeschreibungsSchluesselLaden(key);
        return key;
    }

    static std::array<QString, 6> marks()
    {
        std::array<QString, 6> m;
        for (int grade = 1; grade <= 5; ++grade)
            m[std::size_t(grade)] = Zusatzzeichen(grade);
        return m;
    }
};

struct KeyCase {
    std::array<std::int16_t, 6> flags;
    std::int16_t conversion;
    int chosen;
    std::int16_t active;
};

TEST_F(Keys, ChosenAndActiveKeyFromTheFlags)
{
    const KeyCase cases[] = {
        {{-1, 0, 0, 0, 0, 0}, 0, 1, 1}, // factory default
        {{0, 0, 1, 0, 0, 0}, 0, 3, 3},  // dialog stored +1 for key 3
        {{0, 0, 0, 0, 0, 0}, 0, 1, 1},  // no flag set
        {{0, 0, 0, 0, 0, 1}, 0, 7, 7},  {{0, 0, 0, 0, 1, 0}, -1, 5, 5},
        {{0, 1, 1, 0, 0, 0}, 0, 2, 2},                                  // the first set flag wins
        {{0, 0, 0, 7, -3, 0}, 0, 4, 4},                                 // any nonzero value counts as set
        {{0, 0, 0, 1, 0, 0}, 0, 4, 4},  {{0, 0, 0, 1, 0, 0}, -1, 4, 1}, // converted TGL 24408 is read as key 1
        {{0, 0, 0, 1, 0, 0}, 1, 4, 4},                                  // only -1 switches the conversion on
        {{0, 0, 1, 0, 0, 0}, -1, 3, 3},                                 // key 3 stays key 3 in the pre-treatment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chosen " << c.chosen << " conversion " << c.conversion);
        const std::int16_t key = load(c.flags, c.conversion);
        EXPECT_EQ(settings::GewaehlterSchluessel(), c.chosen);
        EXPECT_EQ(AktiverSchluessel(), c.active);
        EXPECT_EQ(key, c.active);
    }
}

// The symbol table per slot, columns: keys 1/3/7, key 2, key 4, key 5 ("" = no symbol).
struct SymbolRow {
    int slot;
    const char* din4022;
    const char* iso;
    const char* tgl24408;
    const char* tgl23984;
};

const SymbolRow kSymbols[] = {
    {1, "T", "Cl", "T", "T"},       {2, "fU", "FSi", "UF", "FSu"},  {3, "mU", "MSi", "UM", "MSu"},
    {4, "gU", "CSi", "UG", "GSu"},  {5, "U", "Si", "U", "Su"},      {6, "fS", "FSa", "SF", "Fs"},
    {7, "mS", "MSa", "SM", "Ms"},   {8, "gS", "CSa", "SG", "Gs"},   {9, "S", "Sa", "S", "S"},
    {10, "fG", "FGr", "KF", "Fki"}, {11, "mG", "MGr", "KM", "Mki"}, {12, "gG", "CGr", "KG", "Gki"},
    {13, "G", "Gr", "K", "Ki"},     {14, "fX", "FCo", "EF", "Fst"}, {15, "X", "Co", "E", "St"},
    {16, "t", "cl", "T", "t"},      {17, "fu", "fsi", "UF", "fsu"}, {18, "mu", "msi", "UM", "msu"},
    {19, "gu", "csi", "UG", "gsu"}, {20, "u", "si", "U", "su"},     {21, "fs", "fsa", "SF", "fs"},
    {22, "ffs", "", "", ""},        {23, "ms", "msa", "SM", "ms"},  {24, "gs", "csa", "SG", "gs"},
    {25, "s", "sa", "S", "s"},      {26, "fg", "fgr", "KF", "fki"}, {27, "mg", "mgr", "KM", "mki"},
    {28, "gg", "cgr", "KG", "gki"}, {29, "g", "gr", "K", "ki"},     {30, "fx", "fco", "EF", "fst"},
    {31, "x", "co", "E", "st"},
};

TEST_F(Keys, KeyLoadFillsTheSymbolsOfEveryKey)
{
    struct Load {
        std::array<std::int16_t, 6> flags;
        std::int16_t key;
    };
    const Load loads[] = {
        {{1, 0, 0, 0, 0, 0}, 1}, {{0, 1, 0, 0, 0, 0}, 2}, {{0, 0, 1, 0, 0, 0}, 3},
        {{0, 0, 0, 1, 0, 0}, 4}, {{0, 0, 0, 0, 1, 0}, 5}, {{0, 0, 0, 0, 0, 1}, 7},
    };
    for (const auto& l : loads) {
        zustandZuruecksetzen();
        ASSERT_EQ(load(l.flags), l.key);
        for (const auto& row : kSymbols) {
            SCOPED_TRACE(testing::Message() << "key " << l.key << " slot " << row.slot);
            const char* expected = l.key == 2   ? row.iso
                                   : l.key == 4 ? row.tgl24408
                                   : l.key == 5 ? row.tgl23984
                                                : row.din4022;
            EXPECT_EQ(symbol(row.slot), QString::fromLatin1(expected));
            EXPECT_EQ(SchluesselSymbol(l.key, row.slot), QString::fromLatin1(expected));
        }
    }
}

TEST_F(Keys, SymbolsAreEmptyBeforeTheFirstLoadAndOutsideTheSlots)
{
    for (int slot = 1; slot <= AnzahlSymbole; ++slot)
        EXPECT_TRUE(symbol(slot).isEmpty()) << slot;
    load({1, 0, 0, 0, 0, 0});
    for (int slot : {0, -1, 32, 1000}) {
        EXPECT_TRUE(symbol(slot).isEmpty()) << slot;
        EXPECT_TRUE(SchluesselSymbol(1, slot).isEmpty()) << slot;
    }
    for (std::int16_t key : {std::int16_t{0}, std::int16_t{6}, std::int16_t{8}, std::int16_t{-1}})
        EXPECT_TRUE(SchluesselSymbol(key, 1).isEmpty()) << key;
}

TEST_F(Keys, KeysWithoutFinestSandKeepTheLastFinestSandSymbol)
{
    load({0, 1, 0, 0, 0, 0});
    EXPECT_TRUE(symbol(SlotFinestSandSec).isEmpty()); // never written yet

    load({1, 0, 0, 0, 0, 0});
    for (std::array<std::int16_t, 6> flags :
         {std::array<std::int16_t, 6>{0, 1, 0, 0, 0, 0}, std::array<std::int16_t, 6>{0, 0, 0, 1, 0, 0},
          std::array<std::int16_t, 6>{0, 0, 0, 0, 1, 0}}) {
        load(flags);
        EXPECT_EQ(symbol(SlotFinestSandSec), QStringLiteral("ffs"));
    }
    EXPECT_EQ(symbol(SlotSandSec), QStringLiteral("s")); // key 5, the others rewritten
}

TEST_F(Keys, KeyLoadWritesTheMarksOfKeysOneToFive)
{
    using M = std::array<QString, 6>;
    struct MarkCase {
        std::array<std::int16_t, 6> flags;
        std::int16_t conversion;
        M expected;
    };
    const MarkCase cases[] = {
        {{1, 0, 0, 0, 0, 0}, 0, M{"", "1", "2", "3", "4", "5"}},
        {{0, 1, 0, 0, 0, 0}, 0, M{"", "", "'", "", "*", ""}},
        {{0, 0, 1, 0, 0, 0}, 0, M{"", "", "'", "", "*", ""}},
        {{0, 0, 0, 1, 0, 0}, 0, M{"", "", ")", "(", "!", ""}},
        {{0, 0, 0, 0, 1, 0}, 0, M{"", "''", "'", "", "-", "="}},
        // Converted key 4 is key 1 with its digit marks; converted key 3 keeps its own marks.
        {{0, 0, 0, 1, 0, 0}, -1, M{"", "1", "2", "3", "4", "5"}},
        {{0, 0, 1, 0, 0, 0}, -1, M{"", "", "'", "", "*", ""}},
    };
    for (const auto& c : cases) {
        settings::resetEinstellungen();
        auto& stored = settings::einstellungen().ZusatzzeichenKuerzel;
        stored = {QString(), "a", "b", "c", "d", "e"}; // whatever the settings file held
        const std::int16_t key = load(c.flags, c.conversion);
        SCOPED_TRACE(testing::Message() << "active key " << key);
        EXPECT_EQ(marks(), c.expected);
    }
}

TEST_F(Keys, ConvertedKeyFourLoadsTheKeyOneSymbols)
{
    EXPECT_EQ(load({0, 0, 0, 1, 0, 0}, -1), 1);
    EXPECT_EQ(symbol(SlotGravel), QStringLiteral("G"));
    EXPECT_EQ(symbol(SlotFinestSandSec), QStringLiteral("ffs"));
    EXPECT_EQ(load({0, 0, 1, 0, 0, 0}, -1), 3);
    EXPECT_EQ(symbol(SlotGravel), QStringLiteral("G"));
    EXPECT_EQ(Zusatzzeichen(2), QStringLiteral("'"));
}

TEST_F(Keys, KeySevenKeepsTheMarksInForceAndKeyOneRestoresItsOwn)
{
    using M = std::array<QString, 6>;
    load({0, 0, 0, 1, 0, 0});
    ASSERT_EQ(marks(), (M{"", "", ")", "(", "!", ""}));

    EXPECT_EQ(load({0, 0, 0, 0, 0, 1}), 7);
    EXPECT_EQ(marks(), (M{"", "", ")", "(", "!", ""}));
    EXPECT_EQ(symbol(SlotGravel), QStringLiteral("G")); // symbols of key 7 all the same

    settings::einstellungen().ZusatzzeichenKuerzel[3] = QStringLiteral("m");
    EXPECT_EQ(load({1, 0, 0, 0, 0, 0}), 1);
    EXPECT_EQ(marks(), (M{"", "1", "2", "3", "4", "5"}));
}

TEST_F(Keys, KeyLoadLeavesThePercentageRangesAlone)
{
    auto& e = settings::einstellungen();
    e.ZusatzzeichenMin[2] = QStringLiteral("7");
    e.ZusatzzeichenMax[4] = QStringLiteral("33");
    load({0, 0, 0, 1, 0, 0});
    EXPECT_EQ(e.ZusatzzeichenMin[2], QStringLiteral("7"));
    EXPECT_EQ(e.ZusatzzeichenMax[4], QStringLiteral("33"));
}

TEST_F(Keys, NamesOfKeysAndGrades)
{
    EXPECT_EQ(SchluesselBezeichnung(1), QStringLiteral("Symbolschl\u00fcssel Geologie (SEP)"));
    EXPECT_EQ(SchluesselBezeichnung(3), QStringLiteral("DIN 4022-1 (1987) / DIN 4023"));
    EXPECT_EQ(SchluesselBezeichnung(7), QStringLiteral("DIN 4022 plus Prozentanteil"));
    EXPECT_TRUE(SchluesselBezeichnung(6).isEmpty());
    EXPECT_EQ(ZusatzzeichenStufeName(1), QStringLiteral("sehr schwach"));
    EXPECT_EQ(ZusatzzeichenStufeName(5), QStringLiteral("sehr stark"));
    for (int grade : {0, 6, -1}) {
        EXPECT_TRUE(ZusatzzeichenStufeName(grade).isEmpty());
        EXPECT_TRUE(Zusatzzeichen(grade).isEmpty());
        EXPECT_TRUE(SchluesselZusatzzeichen(1, grade).isEmpty());
    }
    EXPECT_TRUE(SchluesselZusatzzeichen(7, 1).isEmpty());
}

TEST(PetrographyText, ReplaceEveryScansTheOriginalOnceFromTheLeft)
{
    struct Case {
        const char* text;
        const char* needle;
        const char* with;
        const char* expected;
    };
    const Case cases[] = {
        {"abababa", "aba", "", "b"},      // matches do not overlap
        {"G:G:flfl", "G:fl", "", "G:fl"}, // a match formed by the removal stays
        {"a,a", "a", "aa", "aa,aa"},      // the replacement is not searched again
        {"mS,gS", "", "x", "mS,gS"},      // empty needle changes nothing
        {"Gr,gr", "gr", "X", "Gr,X"},     // case-sensitive
        {"", "a", "b", ""},
        {",,,", ",,", ",", ",,"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replaceEvery(QString::fromLatin1(c.text), QString::fromLatin1(c.needle), QString::fromLatin1(c.with)),
                  QString::fromLatin1(c.expected))
            << c.text << " / " << c.needle;
    }
}

// The pre-treatment splits key-2 texts at the capitals F, M, C; the recognition also at f, m, c.
// The same text splits differently under the two letter sets, and both keep the sand and
// gravel rules and the collapse of repeated commas.
TEST(PetrographyText, Key2SplitDependsOnlyOnTheLetterSet)
{
    struct Case {
        const char* text;
        const char* capitalsOnly; // pre-treatment
        const char* bothCases;    // recognition
    };
    const Case cases[] = {
        {"grSa", ",gr,Sa", ",gr,Sa"},
        {"saFGr", ",sa,FGr", ",sa,FGr"}, // FGr stands apart: no comma before Gr
        {"sifsamsaCsa", ",sifsamsa,Csa", ",si,fsa,msa,Csa"},
        {"FSafsa*", ",FSafsa*,", ",FSa,fsa*,"}, // FS present: S not split again
        {"si'Gr", ",si',Gr", ",si',Gr"},
        {"", ",", ","},
        {",,fsa,,", ",fsa,", ",fsa,"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(key2Trennen(text, u"FMC"), QString::fromLatin1(c.capitalsOnly)) << c.text;
        EXPECT_EQ(key2Trennen(text, u"FMCfmc"), QString::fromLatin1(c.bothCases)) << c.text;
    }
}

TEST(PetrographyText, CharAtIsBoundsSafe)
{
    const QString text = QStringLiteral("s2");
    EXPECT_EQ(charAt(text, 0), QLatin1Char('s'));
    EXPECT_EQ(charAt(text, 1), QLatin1Char('2'));
    EXPECT_TRUE(charAt(text, 2).isNull());
    EXPECT_TRUE(charAt(text, -1).isNull());
    EXPECT_TRUE(charAt(QString(), 0).isNull());
}

} // namespace
} // namespace petrography
