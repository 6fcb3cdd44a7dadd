// Secondary components: the qualifier table of each key, the translation of marks into grades,
// and the grades and percentage ranges that the recognition enters for each secondary.
#include "test_recognition_support.h"

#include "petrography/components.h"
#include "petrography/secondary_components.h"

namespace petrography::recognition_test {
namespace {

using Zeile = std::array<const char*, 3>; // min, max, mark

// Compares all three columns for grades 1 to 5. The settings are indexed by the grade itself, the
// expected rows from 0, hence the g - 1; slot 0 of the settings is not looked at.
void expectTable(const std::array<Zeile, 5>& expected)
{
    const auto& e = settings::einstellungen();
    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE(g);
        const Zeile& z = expected[std::size_t(g - 1)];
        EXPECT_EQ(e.ZusatzzeichenMin[std::size_t(g)], QString::fromLatin1(z[0]));
        EXPECT_EQ(e.ZusatzzeichenMax[std::size_t(g)], QString::fromLatin1(z[1]));
        EXPECT_EQ(e.ZusatzzeichenKuerzel[std::size_t(g)], QString::fromLatin1(z[2]));
    }
}

TEST(QualifierTable, EachKeySetsItsRangesAndMarks)
{
    struct Fall {
        int key;
        std::array<Zeile, 5> table;
    };
    // An empty string is a value the key must set, not a gap: keys 2, 3 and 4 clear the limits of
    // grades 1 and 5. The rows of keys 5 and 7 repeat the values filled in by the loop below
    // wherever the key must leave them alone.
    const Fall faelle[] = {
        {1, {{{"0", "5", "1"}, {"5", "15", "2"}, {"15", "25", "3"}, {"25", "35", "4"}, {"35", "40", "5"}}}},
        {2, {{{"", "", ""}, {"0", "15", ""}, {"15", "30", ""}, {"30", "40", ""}, {"", "", ""}}}},
        {3, {{{"", "", ""}, {"0", "15", "'"}, {"15", "30", ""}, {"30", "40", "*"}, {"", "", ""}}}},
        {4, {{{"", "", ""}, {"0", "10", ")"}, {"10", "30", "("}, {"30", "40", "!"}, {"", "", ""}}}},
        // Key 5 keeps the ranges the user entered (here: changed ones) and sets only the marks.
        {5, {{{"1", "2", "''"}, {"2", "3", "'"}, {"3", "4", ""}, {"4", "5", "-"}, {"5", "6", "="}}}},
        // Key 7 leaves the whole table as it was.
        {7, {{{"1", "2", "a"}, {"2", "3", "b"}, {"3", "4", "c"}, {"4", "5", "d"}, {"5", "6", "e"}}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        settings::resetEinstellungen();
        auto& e = settings::einstellungen();
        // Filling every slot with a value of its own makes leftovers visible: grade 1 gets 1, 2
        // and a, grade 5 gets 5, 6 and e. With the defaults in place, a key that set nothing could
        // look the same as one that set them.
        for (int g = 1; g <= 5; ++g) {
            e.ZusatzzeichenMin[std::size_t(g)] = QString::number(g);
            e.ZusatzzeichenMax[std::size_t(g)] = QString::number(g + 1);
            e.ZusatzzeichenKuerzel[std::size_t(g)] = QString(QChar(u'a' + g - 1));
        }
        ZusatzzeichenFuerSchluesselSetzen(std::int16_t(f.key));
        expectTable(f.table);
    }
    // The table is global, so the made-up ranges are removed before another test can read them.
    settings::resetEinstellungen();
}

TEST(QualifierTable, ConversionRangesOfKeys3And4KeepTheMarks)
{
    settings::resetEinstellungen();
    ZusatzzeichenFuerSchluesselSetzen(4);
    KonvertierungsbereicheSetzen(4);
    expectTable({{{"", "", ""}, {"0", "10", ")"}, {"10", "30", "("}, {"30", "40", "!"}, {"", "", ""}}});
    // The table still holds the marks of key 4 when the ranges of key 3 are set. The limit between
    // grades 2 and 3 moves from 10 to 15 while ) and ( stay, which shows that this call changes
    // ranges alone.
    KonvertierungsbereicheSetzen(3);
    expectTable({{{"", "", ""}, {"0", "15", ")"}, {"15", "30", "("}, {"30", "40", "!"}, {"", "", ""}}});

    // Other keys change nothing.
    settings::resetEinstellungen();
    // All four calls run on the same table without a reset, so a change by one of them would still
    // show in the single comparison afterwards.
    for (const std::int16_t key : {std::int16_t(1), std::int16_t(2), std::int16_t(5), std::int16_t(7)})
        KonvertierungsbereicheSetzen(key);
    expectTable({{{"0", "5", "1"}, {"5", "15", "2"}, {"15", "25", "3"}, {"25", "35", "4"}, {"35", "40", "5"}}});
}

TEST(QualifierTable, MarksTranslateIntoGradesByKey)
{
    struct Fall {
        int key;
        const char* mark;
        const char* grade;
    };
    // A mark the key does not know comes back unchanged, such as * under key 5. No mark at all
    // means grade 3 under keys 2, 3 and 5, but stays empty under keys 1 and 4, where key 4 has (
    // for grade 3.
    const Fall faelle[] = {
        {1, "2", "2"}, {1, "'", "'"}, {1, "", ""},   {7, "*", "*"}, {2, "'", "2"}, {2, "", "3"},
        {2, "*", "4"}, {2, "(", "("}, {3, "'", "2"}, {3, "", "3"},  {3, "*", "4"}, {3, "''", "''"},
        {4, ")", "2"}, {4, "(", "3"}, {4, "!", "4"}, {4, "", ""},   {4, "'", "'"}, {5, "''", "1"},
        {5, "'", "2"}, {5, "", "3"},  {5, "-", "4"}, {5, "=", "5"}, {5, "*", "*"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << "key " << f.key << " mark '" << f.mark << "'");
        EXPECT_EQ(zusatzzeichenUebersetzen(QString::fromLatin1(f.mark), std::int16_t(f.key)),
                  QString::fromLatin1(f.grade));
    }
}

// The edge cases of the secondary components, each recognised through the work file.
struct Fall {
    const char* name;
    int key;
    // Stored like the other switches: -1 is on, 0 is off. When on, digits are read as grades under
    // keys 3 and 4 and the marks of those keys no longer are.
    std::int16_t konvertierung;
    const char* text;
    // The list follows the order of the components, not that of the text: "Ms,fs'',gs=,su-,t"
    // gives gs before fs. Its grades are already translated from marks into digits.
    const char* liste;                         // NebenkomponentenListe as the recognition built it
    std::vector<std::pair<int, Drei>> anteile; // AnteileNK by component index
};

// Finest sand is added to fine sand in each estimate: fs1 gives 0, 2.5, 5 and ffs2 gives 5, 10,
// 15, together 5, 12.5, 20, and its own entry goes back to 0. The list still names both. A coarser
// secondary has its limits swapped, so gs1 beside fS runs 5, 2.5, 0. A letter in the place of the
// grade is kept in the list, as in "afs  ", but brings no percentage.
const Fall kFaelle[] = {
    {"finer secondary of grade 2, silt without mark",
     1,
     0,
     "mS,fs2,u",
     "2fs  3u   ",
     {{KomponenteFeinsand, {5, 10, 15}}, {KomponenteSchluff, {15, 20, 25}}}},
    {"coarser secondary", 1, 0, "fS,gs1", "1gs  ", {{KomponenteGrobsand, {5, 2.5f, 0}}}},
    {"the highest mark wins", 1, 0, "mS,u2,u4", "4u   ", {{KomponenteSchluff, {25, 30, 35}}}},
    {"finest sand added to the fine sand",
     1,
     0,
     "mS,ffs2,fs1",
     "1fs  2ffs  ",
     {{KomponenteFeinsand, {5, 12.5f, 20}}, {KomponenteFeinstsand, {0, 0, 0}}}},
    {"key 3 apostrophe", 3, 0, "gS,fs'", "2fs  ", {{KomponenteFeinsand, {0, 7.5f, 15}}}},
    {"key 3 asterisk", 3, 0, "gS,fs*", "4fs  ", {{KomponenteFeinsand, {30, 35, 40}}}},
    {"key 3 without mark", 3, 0, "gS,fs", "3fs  ", {{KomponenteFeinsand, {15, 22.5f, 30}}}},
    {"key 4: main component found by its secondary pattern too",
     4,
     0,
     "KM,KF),KG(,SG!",
     "3KG  2KF  4SG  ",
     {{KomponenteFeinkies, {0, 5, 10}},
      {KomponenteGrobkies, {30, 20, 10}},
      {KomponenteGrobsand, {30, 35, 40}},
      {KomponenteMittelkies, {30, 20, 10}}}},
    {"secondary written like the main component: entered, not listed",
     1,
     0,
     "fS,fs2",
     "",
     {{KomponenteFeinsand, {15, 10, 5}}}},
    {"no grade digit after the symbol", 1, 0, "mS,fsa", "afs  ", {{KomponenteFeinsand, {0, 0, 0}}}},
    {"key 5: beginning of a longer symbol, next letter read as mark",
     5,
     0,
     "Gs,fsu=",
     "ufs  ",
     {{KomponenteFeinsand, {0, 0, 0}}, {KomponenteSchluff, {0, 0, 0}}}},
    {"key 4: silt symbol inside the fine-silt symbol", 4, 0, "SM,UF)", "FU   ", {{KomponenteSchluff, {0, 0, 0}}}},
    {"key 3 converted: digit grades with the ranges of key 3",
     3,
     -1,
     "gS,fs2",
     "2fs  ",
     {{KomponenteFeinsand, {0, 7.5f, 15}}}},
    {"key 3 converted: apostrophe is no grade (it sorts below the start mark \"0\")",
     3,
     -1,
     "gS,fs'",
     "0fs  ",
     {{KomponenteFeinsand, {0, 0, 0}}}},
    {"key 3 converted: grade 1 has no range", 3, -1, "gS,fs1", "1fs  ", {{KomponenteFeinsand, {0, 0, 0}}}},
    {"key 4 converted: digit grades with the ranges of key 4",
     4,
     -1,
     "gS,fs2,u",
     "2fs  3u   ",
     {{KomponenteFeinsand, {0, 5, 10}}, {KomponenteSchluff, {10, 20, 30}}}},
    {"key 2 marks",
     2,
     0,
     "MSafsa'cgr*",
     "4cgr  2fsa  ",
     {{KomponenteGrobkies, {40, 35, 30}}, {KomponenteFeinsand, {0, 7.5f, 15}}}},
    {"key 5 marks",
     5,
     0,
     "Ms,fs'',gs=,su-,t",
     "5gs  1fs  4su   3t   ",
     {{KomponenteFeinsand, {0, 2.5f, 5}},
      {KomponenteGrobsand, {40, 37.5f, 35}},
      {KomponenteSchluff, {25, 30, 35}},
      {KomponenteTon, {15, 20, 25}}}},
    {"key 7 keeps the finest sand apart",
     7,
     0,
     "mS80,ffs20",
     "2ffs  ",
     {{KomponenteFeinstsand, {5, 10, 15}}, {KomponenteFeinsand, {0, 0, 0}}}},
};

TEST_F(RecognitionFile, SecondaryComponentsAndGrades)
{
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.name);
        settings::resetEinstellungen();
        // Set after the reset, which would put the default back, and before the recognition that
        // reads it.
        settings::einstellungen().KonvertierungBeruecksichtigen = f.konvertierung;
        chooseKeyWithSymbols(f.key);
        Erkennungsergebnis erg;
        const ProbenDatensatz out = recognise(vorbehandelt(QString::fromUtf8(f.text)), &erg);
        // A skipped or rejected record makes the comparisons below meaningless. These assertions
        // end the whole test, so the rows after a failing one are not run.
        ASSERT_TRUE(erg.verarbeitet);
        ASSERT_FALSE(erg.abgelehnt) << out.Programmhinweis.clean().toStdString();
        EXPECT_EQ(erg.nebenkomponenten, QString::fromUtf8(f.liste));
        for (const auto& [i, werte] : f.anteile) {
            SCOPED_TRACE(i);
            // Exact comparison works because the limits are whole numbers and the mean is half
            // their sum, which a float holds without rounding.
            EXPECT_EQ(nk(erg.nebenanteile, i), werte);
        }
    }
}

// Keys 2, 4 and 5 have no finest-sand symbol: the key load leaves the slot as an earlier load
// of key 1 filled it, and the search must not use that stale symbol.
TEST_F(RecognitionFile, FinestSandIsNotSearchedWhereTheKeyHasNoSymbol)
{
    chooseKeyWithSymbols(1);
    chooseKeyWithSymbols(5);
    // Makes sure the leftover symbol is really there. Were the slot empty, the search could not
    // find anything and the test would pass without showing what it is meant to show.
    ASSERT_EQ(symbol(SlotFinestSandSec), QStringLiteral("ffs"));
    Erkennungsergebnis erg;
    const ProbenDatensatz out = recognise(vorbehandelt(QStringLiteral("Ms,ffs2")), &erg);
    EXPECT_EQ(erg.nebenkomponenten, QString());
    EXPECT_EQ(nk(erg.nebenanteile, KomponenteFeinstsand), (Drei{0, 0, 0}));
    // Nothing was taken as a secondary, neither ffs nor the fs inside it, so the main component
    // keeps the full 100 in every estimate.
    EXPECT_EQ(klasse(out, mS), (Drei{100, 100, 100}));
}

// What the grades make of the record: the key-4 example completed to 100 % in every estimate,
// and the recognised description in the marks of the key.
TEST_F(RecognitionFile, SecondaryGradesEndInTheClassFractions)
{
    chooseKeyWithSymbols(4);
    ProbenDatensatz out = recognise(vorbehandelt(QStringLiteral("KM,KF),KG(,SG!")));
    // In the upper estimate KG, KF and the second find of KM give 10 each and SG gives 40,
    // together 70. Scaled to 60 they become 8.57 three times and 34.29, and KM has 40 added to its
    // share, which makes 48.57. The lower estimate does the same with a sum of 90, the mean with
    // 80. The exact comparison relies on fractions rounded to two places.
    EXPECT_EQ(klasse(out, gG), (Drei{20, 15, 8.57f}));
    EXPECT_EQ(klasse(out, mG), (Drei{60, 55, 48.57f}));
    EXPECT_EQ(klasse(out, fG), (Drei{0, 3.75f, 8.57f}));
    EXPECT_EQ(klasse(out, gS), (Drei{20, 26.25f, 34.29f}));
    EXPECT_EQ(out.ErkanntePetrographie.clean(), QStringLiteral("KM,SG!,KG(,KF)"));

    chooseKeyWithSymbols(2);
    out = recognise(vorbehandelt(QStringLiteral("MSafsa'cgr*")));
    EXPECT_EQ(klasse(out, gG), (Drei{40, 35, 30}));
    // Here the secondaries add up to 40, 42.5 and 45, so they enter unscaled and the main
    // component takes what is missing to 100.
    EXPECT_EQ(klasse(out, mS), (Drei{60, 57.5f, 55}));
    EXPECT_EQ(klasse(out, fS), (Drei{0, 7.5f, 15}));
    EXPECT_EQ(out.ErkanntePetrographie.clean(), QStringLiteral("cgrfsaMSa"));

    chooseKeyWithSymbols(1);
    out = recognise(vorbehandelt(QStringLiteral("mS,ffs2,fs1")));
    EXPECT_EQ(klasse(out, fS), (Drei{5, 12.5f, 20}));
    EXPECT_EQ(klasse(out, mS), (Drei{95, 87.5f, 80}));
    // The fractions of ffs and fs are merged into one class, but the description is built from the
    // list and keeps them apart, the higher grade first.
    EXPECT_EQ(out.ErkanntePetrographie.clean(), QStringLiteral("mS,ffs2,fs1"));
}

// Key 5 reads the ranges the user entered, in the user's locale; a range that is no number
// leaves its estimates at 0.
TEST_F(RecognitionFile, Key5UserRanges)
{
    auto& e = settings::einstellungen();
    // The index is the grade: 4 belongs to the mark -, 2 to the apostrophe and 3 to a symbol
    // without mark. The text recognised below uses one secondary for each.
    e.ZusatzzeichenMin[4] = QStringLiteral("22,5");
    e.ZusatzzeichenMax[4] = QStringLiteral("30");
    e.ZusatzzeichenMin[2] = QStringLiteral("abc");
    e.ZusatzzeichenMax[2] = QStringLiteral("15");
    e.ZusatzzeichenMin[3] = QStringLiteral("1e60"); // beyond a 32-bit float
    e.ZusatzzeichenMax[3] = QStringLiteral("20");
    // Key 5 sets the marks only, so choosing it and running the recognition leave the limits
    // entered above in force.
    chooseKeyWithSymbols(5);
    Erkennungsergebnis erg;
    recognise(vorbehandelt(QStringLiteral("Ms,su-,fs',t")), &erg);
    EXPECT_EQ(nk(erg.nebenanteile, KomponenteSchluff), (Drei{22.5f, 26.25f, 30}));
    // Only the lower limit is unreadable, so the upper one still counts. The mean needs both and
    // stays 0 instead of becoming 7.5, half of the limit that could be read.
    EXPECT_EQ(nk(erg.nebenanteile, KomponenteFeinsand), (Drei{0, 0, 15}));
    EXPECT_EQ(nk(erg.nebenanteile, KomponenteTon), (Drei{0, 0, 20}));
    EXPECT_EQ(e.ZusatzzeichenMin[4], QStringLiteral("22,5")); // kept
}

} // namespace
} // namespace petrography::recognition_test
