// The CSV export: quoted items each followed by ";", the range columns "von" and "bis" taken from
// Name2, the two envelope questions and the eighteen D-values of the chosen envelope curve, the
// bytes of the file, its one message, and the cases with nothing to write.
#include "exchange_test.h"

#include "calc/record_calculation.h"
#include "platform/cp1252.h"
#include "platform/numbers.h"
#include "support/c_locale.h"
#include "worktable/columns.h"
#include "exchange/csv_export.h"
#include "worktable/row_writing.h"

namespace {

using namespace worktable;
using namespace exchange;
using exchange::testing_support::ExchangeTest;
using exchange::testing_support::readBytes;
using exchange::testing_support::sampleRecord;
using exchange::testing_support::writeBytes;
using platform::MessageAnswer;

// The items of one exported line: quoted items with their doubled quotes made single, bare items
// as they stand; every item ends with ";".
QStringList items(const QString& line, bool* wellFormed = nullptr)
{
    // The cursor i takes one item and its closing ";" per turn. As every item has a ";" of its
    // own, the line's last ";" adds no empty item: "a";"b"; gives two. An empty line gives an
    // empty list and counts as well formed.
    QStringList list;
    qsizetype i = 0;
    bool ok = true;
    while (i < line.size()) {
        QString item;
        if (line[i] == '"') {
            ++i;
            // A quote ends the item only when no second quote follows it. In "a"";b"; the pair
            // after the a is kept as one quote, the ";" after it belongs to the text, and the
            // quote before the last ";" closes: the item is a";b. An empty item "" closes at once.
            while (i < line.size() && !(line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"'))) {
                // A quote met here is the first of a pair, as the loop would have stopped
                // otherwise. Skipping it leaves the second to be appended, and the loop's
                // condition has shown that it lies within the line.
                if (line[i] == '"')
                    ++i;
                item += line[i++];
            }
            ++i; // closing quote
        } else {
            while (i < line.size() && line[i] != ';')
                item += line[i++];
        }
        // One fault marks the whole line. The bound is tested before the character is read,
        // because an item without its ";" or its closing quote leaves i at or past the end.
        ok = ok && i < line.size() && line[i] == ';';
        // The step is taken even when the ";" is missing, so that a malformed line still comes to
        // its end.
        ++i;
        list << item;
    }
    if (wellFormed)
        *wellFormed = ok;
    return list;
}

// Class fractions (stones ... T, %) for all three estimates of a record.
void setEstimate(records::ProbenDatensatz& r, int variante, const std::array<float, 9>& fractions)
{
    // Fills the one estimate that variante names; callers repeat it for each estimate they want.
    // The array has nine entries, so kClassCount may not exceed nine.
    for (int k = 0; k < records::kClassCount; ++k)
        r.Anteil(k, variante) = fractions[static_cast<size_t>(k)];
}

// Both curves add up to 100 %. Their largest classes lie in different places (45 and 30 late in
// the one, 30 and 25 early in the other), so that D-values of one cannot pass for those of the
// other.
constexpr std::array<float, 9> kSand{0, 0, 0, 5, 10, 45, 30, 8, 2};
constexpr std::array<float, 9> kGravel{5, 20, 30, 25, 10, 5, 3, 1, 1};

// Each test starts from the same three stored records and the table loaded from them. It exports
// through exportWith with prepared answers, then compares the lines with computed and the messages
// with the expected ones.
class CsvExport : public ExchangeTest {
public:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // Record 1: a range, its three estimates alike, computed: its own D-values are those of
        // each envelope. Record 2: a range, no data in the upper estimate. Record 3: no range.
        records::ProbenDatensatz a = sampleRecord("Süd 1", "2,5-4,0", "mS, fs \"grob\"");
        for (int v = 1; v <= 3; ++v)
            setEstimate(a, v, kSand);
        // The record's own fractions are set to those of its estimates before computing, since
        // computeRecord fills in the D-values of the record it is given. Writing comes after it,
        // so that the stored record has them too.
        a.Fraktionen = kSand;
        calc::computeRecord(a, calc::CalculationSettings::fromSettings());
        records::ProbenDatensatz b = sampleRecord("B2", "10-20 m", "G; s");
        setEstimate(b, records::VarianteUG, kGravel);
        setEstimate(b, records::VarianteMittel, kGravel);
        records::ProbenDatensatz c = sampleRecord("B3", "ohne Bereich", "U");
        setEstimate(c, records::VarianteUG, kSand);
        // Lower and upper estimate differ here on purpose: with the lower envelope this record
        // must give the D-values of record 1, with the upper one it must not.
        setEstimate(c, records::VarianteOG, kGravel);
        writeRecords({a, b, c});
        TabelleNeuLaden();
        // Tests count messages from zero, so anything reported during the set-up is dropped.
        messages.messages.clear();
        computed = a;
        // The list passed to writeRecords holds copies, so a does not learn its number. It is set
        // by hand to let computed be compared with the stored record 1 as a whole.
        computed.Nr = 1;
    }

    // Exports with the given answers and returns the file's lines (without their CR LF).
    QStringList exportWith(QList<MessageAnswer> answers, const QString& name = "aus.csv")
    {
        messages.answers = std::move(answers);
        path = folder.file(name);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(CsvExportieren(path));
        const QByteArray bytes = readBytes(path);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = platform::fromCp1252(bytes).split(QStringLiteral("\r\n"));
        // Splitting at CR LF leaves an empty text after the last one: two lines give three parts.
        // That part is checked and removed, so that the size of the list is the number of lines.
        EXPECT_TRUE(lines.last().isEmpty());
        lines.removeLast();
        return lines;
    }

    QStringList questions() const
    {
        QStringList list;
        for (const auto& m : messages.messages) {
            // The closing message has another icon and is left out, so the list holds the
            // questions alone, in the order asked.
            if (m.icon == platform::MessageIcon::Question) {
                EXPECT_EQ(m.buttons, platform::MessageButtons::YesNo);
                EXPECT_EQ(m.defaultButton, MessageAnswer::Yes);
                list << m.text;
            }
        }
        return list;
    }

    // The D-values of the computed record in the order of the export, as texts.
    QStringList computedDValues() const
    {
        const auto& r = computed;
        QStringList list;
        // The order must be that of the D columns in the header, from D99 down to D2, as the tests
        // compare by position.
        for (float d : {r.D99, r.D95, r.D90, r.D84, r.D80, r.D75, r.D60, r.D50, r.D30, r.D25, r.D20, r.D17, r.D16,
                        r.D10, r.D5, r.D4, r.D3, r.D2})
            list << platform::formatGeneral(d);
        return list;
    }

    static QStringList tableColumnNames()
    {
        QStringList names;
        // Column 0 holds the record's number and is not exported. The names from column 1 on are
        // the 72 that the item counts below start from.
        for (int c = 1; c < kColumnCount; ++c)
            names << columnName(c);
        return names;
    }

    records::ProbenDatensatz computed;
    QString path;
};

const QString kLower = QStringLiteral("D-Werte der unteren Hüllkurve ausgeben?");
const QString kUpper = QStringLiteral("D-Werte der oberen Hüllkurve ausgeben?");

TEST(CsvRange, VonAndBisAreTheNumbersBeforeAndAfterTheFirstDash)
{
    // A part without a number at its start counts as 0: "-5" gives 0 and 5, "Tiefe 3-4" gives 0
    // and 4. A leading "<" is passed over, text after a number is ignored, and in "1-2-3" the
    // second dash ends the second number. Without a dash there is no range, and von and bis of the
    // case are not compared.
    const struct {
        QString name2;
        bool range;
        QString von, bis;
    } cases[] = {
        {"2,5-4,0", true, "2,5", "4"}, {"10-20 m", true, "10", "20"}, {"<0,5-1", true, "0,5", "1"},
        {"-5", true, "0", "5"},        {"1-2-3", true, "1", "2"},     {"0,25 - 1,75 m", true, "0,25", "1,75"},
        {"Tiefe 3-4", true, "0", "4"}, {"ohne", false, "", ""},       {"", false, "", ""},
    };
    for (const auto& c : cases) {
        const auto range = vonBis(c.name2);
        ASSERT_EQ(range.has_value(), c.range) << c.name2.toStdString();
        if (range) {
            EXPECT_EQ(platform::formatGeneral((*range)[0]), c.von) << c.name2.toStdString();
            EXPECT_EQ(platform::formatGeneral((*range)[1]), c.bis) << c.name2.toStdString();
        }
    }
}

TEST_F(CsvExport, LowerEnvelopeAskedFirstGivesRangeAndDValueColumnsAfterTheTablesColumns)
{
    const QStringList lines = exportWith({MessageAnswer::Yes});

    EXPECT_EQ(questions(), QStringList{kLower}) << "Yes to the first question: the second is not asked";
    ASSERT_EQ(lines.size(), 4);
    QStringList header = tableColumnNames();
    header << "von"
           << "bis";
    for (const char* d : {"D99", "D95", "D90", "D84", "D80", "D75", "D60", "D50", "D30", "D25", "D20", "D17", "D16",
                          "D10", "D5", "D4", "D3", "D2"})
        header << QString(d) + "_u_HK";
    bool wellFormed = false;
    EXPECT_EQ(items(lines[0], &wellFormed), header);
    EXPECT_TRUE(wellFormed);
    EXPECT_TRUE(lines[0].startsWith(R"("Name1";"Name2";"Petrographie";)"));
    EXPECT_TRUE(lines[0].endsWith(R"("D3_u_HK";"D2_u_HK";)"));

    // Row 1: the table's values, the range, and the computed record's own D-values as bare items.
    const QStringList row1 = items(lines[1]);
    // 72 table columns, 2 for the range and 18 D-values: 92 items. The range therefore starts at
    // index 72 and the D-values at 74.
    ASSERT_EQ(row1.size(), 72 + 2 + 18);
    EXPECT_EQ(row1.mid(0, 3), (QStringList{"Süd 1", "2,5-4,0", "mS, fs \"grob\""}));
    EXPECT_EQ(row1.mid(72, 2), (QStringList{"2,5", "4"}));
    EXPECT_EQ(row1.mid(74), computedDValues());
    // items() takes quoted and bare items alike, so only the raw line can show that these have no
    // quotes.
    EXPECT_TRUE(lines[1].endsWith(";" + computedDValues().join(';') + ";")) << "the D-values stand without quotes";
    // Guards against a comparison that would hold merely because nothing had been computed.
    EXPECT_NE(computed.D50, 0.0f);

    // Row 2 has its lower estimate; row 3 has no range: two empty quoted items keep its D-values
    // under their header.
    EXPECT_EQ(items(lines[2]).size(), 92);
    const QStringList row3 = items(lines[3]);
    ASSERT_EQ(row3.size(), 92);
    EXPECT_EQ(row3.mid(72, 2), (QStringList{"", ""}));
    EXPECT_TRUE(lines[3].contains(R"("";"";)"));
    EXPECT_EQ(row3.mid(74), computedDValues()) << "its lower estimate is the computed record's";

    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[1].text, QStringLiteral("Daten ohne Fehler exportiert!"));
    EXPECT_EQ(messages.messages[1].icon, platform::MessageIcon::Information);
    EXPECT_EQ(messages.messages[1].title, QStringLiteral("NRV-Siltavo"));
}

TEST_F(CsvExport, UpperEnvelopeLeavesOutTheDValuesOfASampleWithoutUpperData)
{
    const QStringList lines = exportWith({MessageAnswer::No, MessageAnswer::Yes});

    EXPECT_EQ(questions(), (QStringList{kLower, kUpper}));
    EXPECT_TRUE(lines[0].endsWith(R"("D99_o_HK";"D95_o_HK";"D90_o_HK";"D84_o_HK";"D80_o_HK";"D75_o_HK";)"
                                  R"("D60_o_HK";"D50_o_HK";"D30_o_HK";"D25_o_HK";"D20_o_HK";"D17_o_HK";)"
                                  R"("D16_o_HK";"D10_o_HK";"D5_o_HK";"D4_o_HK";"D3_o_HK";"D2_o_HK";)"));
    EXPECT_EQ(items(lines[1]).mid(74), computedDValues());
    const QStringList row2 = items(lines[2]);
    // Unlike a missing range, missing D-values need no empty items in their place, as no column
    // follows them: 72 + 2 = 74.
    EXPECT_EQ(row2.size(), 74) << "the line ends after the range items";
    EXPECT_EQ(row2.mid(72), (QStringList{"10", "20"}));
    const QStringList row3 = items(lines[3]);
    ASSERT_EQ(row3.size(), 92);
    EXPECT_NE(row3.mid(74), computedDValues()) << "the upper estimate is not the lower one";
    EXPECT_EQ(messages.messages.last().text, QStringLiteral("Daten ohne Fehler exportiert!"));
}

TEST_F(CsvExport, AnsweringNoTwiceGivesNoDValuesButTheRangesStay)
{
    const QStringList lines = exportWith({MessageAnswer::No, MessageAnswer::No});
    EXPECT_EQ(questions(), (QStringList{kLower, kUpper}));
    EXPECT_EQ(items(lines[0]), (tableColumnNames() + QStringList{"von", "bis"}));
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_EQ(items(lines[i]).size(), 74);
}

TEST_F(CsvExport, WithoutADashInAnyDesignationThereAreNoRangeColumns)
{
    // All three designations are replaced, since a single one with a dash brings the range columns
    // for every row.
    for (int row = 0; row < 3; ++row)
        ASSERT_TRUE(workTable().setCell(row, columnIndex("Name2"), QStringLiteral("Teufe %1 m").arg(row)));
    // A dash in another column does not count.
    ASSERT_TRUE(workTable().setCell(0, columnIndex("Name1"), QStringLiteral("B-1")));

    for (const auto& answers :
         {QList<MessageAnswer>{MessageAnswer::No, MessageAnswer::No}, QList<MessageAnswer>{MessageAnswer::Yes}}) {
        messages.messages.clear();
        const QStringList lines = exportWith(answers);
        const QStringList header = items(lines[0]);
        EXPECT_FALSE(header.contains("von"));
        EXPECT_FALSE(header.contains("bis"));
        EXPECT_EQ(header.mid(0, 72), tableColumnNames());
        // One answer stands for Yes to the lower envelope: 72 + 18 = 90 items. Two answers are No
        // twice and leave the 72 of the table.
        EXPECT_EQ(items(lines[1]).size(), answers.size() == 1 ? 90 : 72);
    }
}

TEST_F(CsvExport, ValuesWithQuotesAndSemicolonsAreQuotedWithDoubledQuotesInWindows1252)
{
    ASSERT_TRUE(workTable().setCell(1, columnIndex("Name1"), QStringLiteral("a\";b \"c\"")));
    ASSERT_TRUE(workTable().setCell(1, columnIndex("Name2"), QStringLiteral("€ 5")));
    const QString file = folder.file("q.csv");
    messages.answers = {MessageAnswer::No, MessageAnswer::No};
    ASSERT_TRUE(CsvExportieren(file));
    const QByteArray bytes = readBytes(file);
    EXPECT_TRUE(bytes.startsWith("\"Name1\";")) << "no byte-order mark";
    // The literal is split after \xfc because the d that follows is a hexadecimal digit and would
    // be read as part of the escape. In \x80, the euro sign of Windows-1252, the space ends the
    // escape.
    EXPECT_TRUE(bytes.contains("\r\n\"S\xfc"
                               "d 1\";\"2,5-4,0\";\"mS, fs \"\"grob\"\"\";"));
    EXPECT_TRUE(bytes.contains("\r\n\"a\"\";b \"\"c\"\"\";\"\x80 5\";\"G; s\";"));
}

TEST_F(CsvExport, ARowWithoutItsRecordGetsNoDValuesAndTheMessageSaysWhy)
{
    // Column 0 of the second row now names record 17, while only three are stored. The row keeps
    // its own cells and range, 74 items, and the message about it takes the place of the one
    // reporting success.
    ASSERT_TRUE(workTable().setCell(1, 0, 17));
    const QStringList lines = exportWith({MessageAnswer::Yes});
    EXPECT_EQ(items(lines[1]).size(), 92);
    EXPECT_EQ(items(lines[2]).size(), 74) << "no D-values of another record";
    EXPECT_EQ(items(lines[3]).size(), 92);
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[1].text,
              QStringLiteral("Der Datensatz 17 kann nicht aus der Arbeitsdatei gelesen werden."));
    EXPECT_EQ(messages.messages[1].icon, platform::MessageIcon::Exclamation);
}

TEST_F(CsvExport, BareNumbersAndRangesDoNotFollowTheCLibraryLocale)
{
    SILTAVO_GERMAN_C_LOCALE(german);
    const QStringList lines = exportWith({MessageAnswer::Yes});
    const QStringList row1 = items(lines[1]);
    EXPECT_EQ(row1.mid(72, 2), (QStringList{"2,5", "4"}));
    EXPECT_EQ(row1.mid(74), computedDValues());
    // computedDValues() is formatted under the same locale as the export, so the decimal comma is
    // checked on its own as well.
    for (const QString& d : row1.mid(74))
        EXPECT_FALSE(d.contains('.')) << d.toStdString();
}

TEST_F(CsvExport, ExportDoesNotMoveTheTableNorChangeTheRecords)
{
    controls.moveTo(2, 1);
    // The count of moves also reveals a move away and back, which the row alone would not show.
    const int moves = controls.moves;
    const auto before = tableRows();
    exportWith({MessageAnswer::Yes});
    EXPECT_EQ(controls.row, 2);
    EXPECT_EQ(controls.moves, moves);
    // Rows count from 0 and records from 1, so row 2 belongs to record 3.
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 3);
    EXPECT_EQ(tableRows(), before);
    EXPECT_TRUE(stored(1) == computed);
}

TEST_F(CsvExport, NothingToExportAsksNothingAndLeavesTheTargetAsItWas)
{
    const QString existing = writeBytes(folder.file("alt.csv"), "alt;\r\n");
    // Only the count of records is set to zero; the table loaded in the set-up is not touched.
    records::zustand().AnzahlDatensaetze = 0;
    EXPECT_FALSE(CsvExportieren(existing));
    EXPECT_FALSE(CsvExportieren(folder.file("neu.csv")));
    EXPECT_EQ(readBytes(existing), QByteArray("alt;\r\n"));
    EXPECT_FALSE(QFile::exists(folder.file("neu.csv")));
    EXPECT_TRUE(questions().isEmpty());
    // One message for each of the two calls, and no question before either.
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Keine Daten vorhanden."));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
}

} // namespace
