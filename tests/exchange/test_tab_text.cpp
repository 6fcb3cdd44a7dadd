// The tab text file: the fields of each line, header lines anywhere in the file, the numbering of
// the imported records and their way into the work table; the export's header line, value texts
// and bytes, its one message, and a target that stays intact when there is nothing to write or
// the disk runs full.
#include "exchange_test.h"

#include "platform/cp1252.h"
#include "platform/safe_file.h"
#include "support/c_locale.h"
#include "worktable/columns.h"
#include "worktable/row_writing.h"
#include "exchange/tab_text.h"

namespace {

using namespace worktable;
using namespace exchange;
using exchange::testing_support::ExchangeTest;
using exchange::testing_support::fixturePath;
using exchange::testing_support::readBytes;
using exchange::testing_support::Texts;
using exchange::testing_support::writeBytes;

// Fields past the third are dropped and missing ones are empty. Blanks are kept, and a quote after
// a blank is no opening quote, so such a field keeps its quotes as well. Semicolons and commas do
// not part fields here.
TEST(TabTextLine, FieldsStandAsBetweenTheTabsAndEnclosingQuotesAreRemoved)
{
    // The split passes a text on at full length; the cut to 255 characters comes with the record,
    // as the import test below shows.
    const QString long300 = QString(300, QChar(u'x'));
    // By the rule for quotes, "a""b" loses its outer pair and becomes a"b, and """x""" becomes
    // "x". In "a"b" the inner quote is single and stays. A field that is one lone quote is kept,
    // since one character cannot both open and close it.
    const struct {
        QString line;
        SampleFields fields;
    } cases[] = {
        {"a\tb\tc\td", {"a", "b", "c"}},
        {"a", {"a", "", ""}},
        {"", {"", "", ""}},
        {"a\tb", {"a", "b", ""}},
        {"a\tb\tc\t", {"a", "b", "c"}},
        {"\t\tc", {"", "", "c"}},
        // A field that begins and ends with a quote, as spreadsheet programs write a text with
        // their text delimiter: the two quotes go, doubled quotes are halved.
        {"\"P 1\"\t \"x\" \t mS ", {"P 1", " \"x\" ", " mS "}},
        {"\"a\"\"b\"\t\"\"\t\"\"\"x\"\"\"", {"a\"b", "", "\"x\""}},
        // Quotes that do not enclose the whole field are ordinary characters.
        {"5\" Rohr\t\"5\" Rohr\t\"", {"5\" Rohr", "\"5\" Rohr", "\""}},
        {"\"a\"b\"\tc", {"a\"b", "c", ""}},
        {"a;b\tc,d\te", {"a;b", "c,d", "e"}},
        {long300 + "\tb", {long300, "b", ""}},
    };
    for (const auto& c : cases) {
        const SampleFields f = splitTabLine(c.line);
        EXPECT_EQ(f.name1, c.fields.name1) << c.line.toStdString();
        EXPECT_EQ(f.name2, c.fields.name2) << c.line.toStdString();
        EXPECT_EQ(f.petrographie, c.fields.petrographie) << c.line.toStdString();
    }
}

class TabText : public ExchangeTest { };

TEST_F(TabText, ImportMakesOneRecordPerLineAndSkipsHeaderLinesWhereverTheyStand)
{
    // The letter changes at character 256, so a text cut one place too late would end in "b".
    const QString long300 = QString(255, QChar(u'a')) + QString(45, QChar(u'b'));
    // A header line gives no record and takes no number, but an empty line gives an empty record.
    // A quote without a partner is an ordinary character and must not draw the following lines
    // into its field, so "P2" still begins its own record. Inside closed quotes CR LF, LF, CR and
    // TAB each become one blank.
    const struct {
        const char* what;
        QString content;
        std::vector<Texts> records;
    } cases[] = {
        {"header line first", "Name1\tName2\tPetrographie\r\nP1\t1,0 m\tmS\r\n", {{"P1", "1,0 m", "mS"}}},
        {"header line last", "P1\ta\tb\r\nP2\tc\td\r\nName1\t\t\r\n", {{"P1", "a", "b"}, {"P2", "c", "d"}}},
        {"header lines between",
         "P1\r\nName1\r\nx\tName2\r\nx\ty\tPetroInfo\r\nP2\r\n",
         {{"P1", "", ""}, {"P2", "", ""}}},
        {"only header lines", "Name1\tName2\r\nName1\r\n", {}},
        {"empty file", "", {}},
        {"lower-case header word is a sample", "name1\tname2\tpetrographie\r\n", {{"name1", "name2", "petrographie"}}},
        {"a sample named Name10 counts as header", "Name10\tB\tmS\r\nP2\tB\tmS\r\n", {{"P2", "B", "mS"}}},
        {"fourth field dropped, short lines, empty line",
         "a\tb\tc\td\r\na\r\n\r\n",
         {{"a", "b", "c"}, {"a", "", ""}, {"", "", ""}}},
        {"enclosing quotes removed", "\"P 1\"\t\"2,5-4,0\"\t\"mS, fs\"", {{"P 1", "2,5-4,0", "mS, fs"}}},
        {"quoted header line", "\"Name1\"\t\"Name2\"\t\"Petrographie\"\r\nP1\r\n", {{"P1", "", ""}}},
        {"TAB and line break inside quotes",
         "\"P\t1\"\t\"a\r\nb\"\t\"c\nd\re\"\r\nP2\r\n",
         {{"P 1", "a b", "c d e"}, {"P2", "", ""}}},
        {"quote never closed", "\"P1\tx\r\nP2\ty\r\n", {{"\"P1", "x", ""}, {"P2", "y", ""}}},
        {"300 characters arrive as the first 255", long300 + "\tb\tc\r\n", {{long300.left(255), "b", "c"}}},
    };
    for (const auto& c : cases) {
        SampleImport result;
        EXPECT_EQ(
            importFresh(TextdateiImportieren, writeBytes(folder.file("t.txt"), platform::toCp1252(c.content)), &result),
            c.records)
            << c.what;
        EXPECT_TRUE(result.read) << c.what;
        // The numbering starts at 1, so the last number equals the count of records. For a file
        // with nothing but header lines it is 0, and the import still counts as read.
        EXPECT_EQ(result.lastNumber, static_cast<int32_t>(c.records.size())) << c.what;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// LibreOffice's tab text export with its text delimiter (every text cell in quotes, a cell of
// several lines inside its quotes), in UTF-8 and in the character set "Unicode" (UTF-16 little
// endian with byte-order mark, as Excel's "Unicode text" too); the same bytes in big endian.
TEST_F(TabText, LibreOfficeFilesWithQuotedCellsImportAsTheirCellsRead)
{
    const std::vector<Texts> expected{{"P1", "0,5 m", "mS, fs nass"},
                                      {"Bohrung \"Süd\" 2", "1,0-2,0", "G, s'; Ü"},
                                      {"B 3", "", "U t', \"grau\""},
                                      {"5\" Rohr", "€ 5", "Ölberg"}};
    const QByteArray utf8 = readBytes(fixturePath("libreoffice_tab_quoted_utf8.txt"));
    const QByteArray utf16le = readBytes(fixturePath("libreoffice_unicode_utf16le.txt"));
    // The fixtures are checked first: the big endian bytes are made from the little endian file,
    // so without its mark the third case would not test what it says.
    ASSERT_FALSE(utf8.isEmpty());
    ASSERT_TRUE(utf16le.startsWith("\xff\xfe"));
    QByteArray utf16be = utf16le;
    // Swapping the two bytes of each pair also turns the mark FF FE into FE FF, so the result
    // announces itself as big endian. The bound i + 1 keeps the swap inside the array for an odd
    // size.
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2)
        std::swap(utf16be[i], utf16be[i + 1]);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"UTF-8", utf8}, {"UTF-16 little endian", utf16le}, {"UTF-16 big endian", utf16be}};
    for (const auto& c : cases) {
        SampleImport result;
        EXPECT_EQ(importFresh(TextdateiImportieren, writeBytes(folder.file("lo.txt"), c.bytes), &result), expected)
            << c.what;
        EXPECT_TRUE(result.read) << c.what;
        EXPECT_EQ(result.lastNumber, 4) << c.what;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(TabText, ImportIntoTheWorkFileWhileAddingNumbersOnAndTheTableShowsTheRecords)
{
    writeNumbered(5);
    TabelleNeuLaden();
    const QString path = writeBytes(folder.file("neu.txt"),
                                    platform::toCp1252("Name1\tName2\tPetrographie\r\nN1\tT\tfS\r\nN2\tU\tgS\r\n"));

    records::zustand().HinzufuegenModus = -1;
    // The caller chooses where the numbers go on: five records are there, so the import begins at
    // 5 + 1 = 6. The header line takes no number and the two samples become 6 and 7. The caller
    // then stores lastNumber as the new count before it loads the table again.
    const SampleImport result =
        TextdateiImportieren(path, records::Arbeitsdatei(), records::zustand().AnzahlDatensaetze + 1);
    ASSERT_TRUE(result.read);
    records::zustand().AnzahlDatensaetze = result.lastNumber;
    TabelleNeuLaden();

    EXPECT_EQ(result.lastNumber, 7);
    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(stored(n).Name1.clean(), QStringLiteral("Probe %1").arg(n)) << "record " << n << " untouched";
    // Rows count from 0, so rows[5] is record 6. Within a row, column 1 is Name1 and column 3 is
    // Petrographie.
    const auto rows = tableRows();
    EXPECT_EQ(rows[5][1].toString(), QStringLiteral("N1"));
    EXPECT_EQ(rows[6][3].toString(), QStringLiteral("gS"));
    EXPECT_EQ(stored(6).Berechnet, 0);
    EXPECT_EQ(stored(7).Datenart, 1);
}

// The table with the given cells set in its first row (column name -> value).
class TabTextExport : public ExchangeTest {
public:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        writeRecords({exchange::testing_support::sampleRecord("Süd 1", "2,5-4,0", "mS, fs \"grob\""),
                      exchange::testing_support::sampleRecord("B 2", "", "G; s")});
        TabelleNeuLaden();
        // The tests count messages, so the list is emptied here to leave just those of the export.
        messages.messages.clear();
    }

    void setCell(int row, const char* column, const QVariant& value)
    {
        // A failed ASSERT leaves this function but not the test that called it, so the test runs
        // on after the failure is noted.
        ASSERT_TRUE(workTable().setCell(row, columnIndex(column), value));
    }

    // The line a row gives: each column's text followed by TAB.
    static QString expectedLine(const QStringList& cells) { return cells.join('\t') + "\t\r\n"; }
};

TEST_F(TabTextExport, HeaderAndRowLinesEndWithTabAndCrLfAndNumbersAreGeneralNumberTexts)
{
    // The values bring out different forms of a number text: 0.00001 is written with an exponent
    // as 1E-05, 125.0 without decimals, and 0.5 with a leading zero and a decimal comma.
    setCell(0, "kf", 0.00001);
    setCell(0, "U", 0.5);
    setCell(0, "p", 1.0 / 3.0);
    setCell(0, "D99", 125.0);
    setCell(0, "e min", -0.25);
    setCell(1, "Programmhinweis", QVariant());
    const QString path = folder.file("aus.txt");

    EXPECT_TRUE(TextdateiExportieren(path));

    // Splitting at LF leaves the CR at the end of each line, and the LF after the last row yields
    // an empty fourth part.
    const QList<QByteArray> lines = readBytes(path).split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines and nothing after the last CR LF
    EXPECT_TRUE(lines[3].isEmpty());
    QStringList header;
    // Column 0 is not exported. The field of a column therefore stands at its index less one,
    // which is why the checks below use columnIndex(...) - 1.
    for (int c = 1; c < kColumnCount; ++c)
        header << columnName(c);
    EXPECT_EQ(platform::fromCp1252(lines[0] + '\n'), expectedLine(header));
    EXPECT_TRUE(lines[0].startsWith("Name1\tName2\tPetrographie\tVorbehandlung\t"));
    EXPECT_TRUE(lines[0].endsWith("kurt TRASK max\t\r"));

    const QStringList row1 = platform::fromCp1252(lines[1]).split('\t');
    ASSERT_EQ(row1.size(), kColumnCount); // 72 values, each followed by TAB, then CR
    EXPECT_EQ(row1[0], QStringLiteral("Süd 1"));
    EXPECT_EQ(row1[1], QStringLiteral("2,5-4,0"));
    EXPECT_EQ(row1[2], QStringLiteral("mS, fs \"grob\""));
    EXPECT_EQ(row1[columnIndex("kf") - 1], QStringLiteral("1E-05"));
    EXPECT_EQ(row1[columnIndex("U") - 1], QStringLiteral("0,5"));
    // Stored numbers are a record's 32-bit values: written with the digits of the 32-bit value.
    EXPECT_EQ(row1[columnIndex("p") - 1], QStringLiteral("0,3333333"));
    EXPECT_EQ(row1[columnIndex("D99") - 1], QStringLiteral("125"));
    EXPECT_EQ(row1[columnIndex("e min") - 1], QStringLiteral("-0,25"));
    // D2 was not set by the test, and its number 0 is written as "0". The emptied cell
    // Programmhinweis in the second row gives an empty field instead.
    EXPECT_EQ(row1[columnIndex("D2") - 1], QStringLiteral("0"));
    EXPECT_EQ(row1[kColumnCount - 1], QStringLiteral("\r"));

    const QStringList row2 = platform::fromCp1252(lines[2]).split('\t');
    EXPECT_EQ(row2[0], QStringLiteral("B 2"));
    EXPECT_EQ(row2[1], QString());
    EXPECT_EQ(row2[2], QStringLiteral("G; s"));
    EXPECT_EQ(row2[columnIndex("Programmhinweis") - 1], QString()) << "an empty cell gives nothing between two TABs";

    // Windows-1252 bytes, no byte-order mark.
    EXPECT_TRUE(readBytes(path).startsWith("Name1\t"));
    EXPECT_TRUE(lines[1].startsWith("S\xfc"
                                    "d 1\t"));

    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Daten ohne Fehler exportiert."));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("NRV-Siltavo"));
}

// A text never breaks a row: a line break or TAB inside it is written as a blank; a text that
// begins with a quote is written in quotes, so that the import gives it back unchanged.
TEST_F(TabTextExport, TextsWithLineBreaksTabsOrALeadingQuoteStayOnTheirRowAndComeBack)
{
    writeRecords({exchange::testing_support::sampleRecord("P\t1", "a\r\nb", "mS, fs\nnass"),
                  exchange::testing_support::sampleRecord("\"Süd\"", "\"x", "\"\"")});
    TabelleNeuLaden();
    const QString path = folder.file("zeilen.txt");
    ASSERT_TRUE(TextdateiExportieren(path));
    const QList<QByteArray> lines = readBytes(path).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("P 1\ta b\tmS, fs nass\t")) << lines[1].toStdString();
    // The quotes of the text are doubled and the whole is put in quotes: "Süd" becomes """Süd""",
    // "x becomes """x", and "" becomes six quotes. Written as they are, "Süd" would lose its
    // quotes on import and "" would come back empty.
    EXPECT_TRUE(lines[2].startsWith("\"\"\"S\xfc"
                                    "d\"\"\"\t\"\"\"x\"\t\"\"\"\"\"\"\t"))
        << lines[2].toStdString();
    EXPECT_EQ(importFresh(TextdateiImportieren, path),
              (std::vector<Texts>{{"P 1", "a b", "mS, fs nass"}, {"\"Süd\"", "\"x", "\"\""}}));
}

TEST_F(TabTextExport, NumberTextsDoNotFollowTheCLibraryLocale)
{
    // In a German C locale printf and strtod use a decimal comma, so code that formats through
    // them and expects a point would go wrong. The text 1234,5 also shows that no thousands
    // separator is put in, and 0.000123 is written out where 0.00001 gets an exponent.
    SILTAVO_GERMAN_C_LOCALE(german);
    setCell(0, "U", 1234.5);
    setCell(0, "kf", 0.000123);
    const QString path = folder.file("de.txt");
    ASSERT_TRUE(TextdateiExportieren(path));
    const QStringList row1 = platform::fromCp1252(readBytes(path).split('\n')[1]).split('\t');
    EXPECT_EQ(row1[columnIndex("U") - 1], QStringLiteral("1234,5"));
    EXPECT_EQ(row1[columnIndex("kf") - 1], QStringLiteral("0,000123"));
}

TEST_F(TabTextExport, ExportDoesNotMoveTheTablesCurrentRow)
{
    controls.moveTo(1, 2);
    // The count of moves is compared too, because an export that stepped through the rows and went
    // back would leave the same row number.
    const int moves = controls.moves;
    const int32_t current = records::zustand().AktuellerDatensatz;
    ASSERT_TRUE(TextdateiExportieren(folder.file("aus.txt")));
    EXPECT_EQ(controls.row, 1);
    EXPECT_EQ(controls.moves, moves);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, current);
}

TEST_F(TabTextExport, NothingToExportLeavesTheTargetAsItWasAndSaysSo)
{
    const QString existing = writeBytes(folder.file("alt.txt"), "alte Daten\r\n");
    const QString missing = folder.file("neu.txt");
    // Either lack is enough: the first case has a count of 0 with rows still in the table, the
    // second a count of 2 with no rows. The second empties the table and nothing refills it, so it
    // has to stay last.
    const struct {
        const char* what;
        int32_t count;
        bool emptyTable;
    } cases[] = {{"no records", 0, false}, {"no rows", 2, true}};
    for (const auto& c : cases) {
        records::zustand().AnzahlDatensaetze = c.count;
        if (c.emptyTable) {
            ASSERT_TRUE(workTable().deleteAll());
        }
        messages.messages.clear();
        EXPECT_FALSE(TextdateiExportieren(existing)) << c.what;
        EXPECT_FALSE(TextdateiExportieren(missing)) << c.what;
        EXPECT_EQ(readBytes(existing), QByteArray("alte Daten\r\n")) << c.what;
        EXPECT_FALSE(QFile::exists(missing)) << c.what;
        ASSERT_EQ(messages.messages.size(), 2) << c.what;
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("Keine Daten vorhanden."));
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    }
}

TEST_F(TabTextExport, AFullDiskLeavesTheOldFileAndGivesOneMessageInPlaceOfTheSuccess)
{
    const QString path = writeBytes(folder.file("alt.txt"), "alte Daten\r\n");
    {
        // The inner block ends the write fault before the second export below, which must succeed.
        // The header line alone is longer than 100 bytes, so the first export cannot get through
        // it.
        platform::ScopedWriteFaults faults({.diskFullAfterBytes = 100});
        EXPECT_FALSE(TextdateiExportieren(path));
    }
    EXPECT_EQ(readBytes(path), QByteArray("alte Daten\r\n"));
    // The pattern also matches longer names that begin with "alt.txt", so a scratch file named
    // after the target would be listed here.
    EXPECT_EQ(QDir(folder.path()).entryList({"alt.txt*"}, QDir::Files), QStringList{"alt.txt"})
        << "no scratch file left";
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("Die Datei kann nicht geschrieben werden:\r" + path))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);

    // The next export replaces it.
    messages.messages.clear();
    EXPECT_TRUE(TextdateiExportieren(path));
    EXPECT_TRUE(readBytes(path).startsWith("Name1\t"));
}

} // namespace
