// The CSV import: the state machine over quotes and ";" with every case of the quoting rules, the
// header line of our own export, a file as LibreOffice Calc writes it, and its records in the
// work table.
#include "exchange_test.h"

#include "platform/cp1252.h"
#include "exchange/csv_import.h"
#include "worktable/row_writing.h"

namespace {

using namespace worktable;
using namespace exchange;
using exchange::testing_support::ExchangeTest;
using exchange::testing_support::fixturePath;
using exchange::testing_support::Texts;
using exchange::testing_support::writeBytes;

TEST(CsvLine, QuotesProtectSemicolonsAndAreRemovedAtTheFieldsEnds)
{
    const struct {
        QString line;
        SampleFields fields;
    } cases[] = {
        {R"("P 1";"2,5-4,0";"mS, fs")", {"P 1", "2,5-4,0", "mS, fs"}},
        {R"("a;b";c;"d")", {"a;b", "c", "d"}},
        {"a;b;c", {"a", "b", "c"}},
        {"a;b;c;", {"a", "b", "c"}},
        {"a;b;;", {"a", "b", ""}},
        {"a;b;c;d;e", {"a", "b", "c"}},
        {"a", {"a", "", ""}},
        {"", {"", "", ""}},
        // A doubled quote inside quotes stands for one quote.
        {R"("a""b";x)", {"a\"b", "x", ""}},
        {R"("""x""";y)", {"\"x\"", "y", ""}},
        {R"("a"";b";c)", {"a\";b", "c", ""}},
        // A quote inside quotes that is not followed by ";" does not end quoting.
        {R"("a"b";c)", {"a\"b", "c", ""}},
        {R"("";b)", {"", "b", ""}},
        // Unmatched quotes: the open field is dropped with the rest of the line.
        {R"("a" ;b)", {"", "", ""}},
        {R"(ab"c;d)", {"", "", ""}},
        {R"(x;"y;z)", {"x", "", ""}},
        // Only one quote is removed at each end, and blanks stay.
        {R"(" a ";b"";c)", {" a ", "b\"", "c"}},
    };
    for (const auto& c : cases) {
        const SampleFields f = splitCsvLine(c.line);
        EXPECT_EQ(f.name1, c.fields.name1) << c.line.toStdString();
        EXPECT_EQ(f.name2, c.fields.name2) << c.line.toStdString();
        EXPECT_EQ(f.petrographie, c.fields.petrographie) << c.line.toStdString();
    }
}

class CsvImport : public ExchangeTest {
public:
    std::vector<Texts> import(const QByteArray& bytes, int32_t* last = nullptr)
    {
        SampleImport result;
        std::vector<Texts> texts = importFresh(CsvImportieren, writeBytes(folder.file("c.csv"), bytes), &result);
        EXPECT_TRUE(result.read);
        if (last)
            *last = result.lastNumber;
        return texts;
    }
};

TEST_F(CsvImport, LinesGiveRecordsAndHeaderLinesAreTestedWithoutTheirQuotes)
{
    const struct {
        const char* what;
        QString content;
        std::vector<Texts> records;
    } cases[] = {
        {"export header",
         "\"Name1\";\"Name2\";\"Petrographie\";\"Vorbehandlung\";\r\n\"P1\";\"a\";\"b\";\"\";\r\n",
         {{"P1", "a", "b"}}},
        {"header last", "P1;a;b\r\n\"Name1\";\r\n", {{"P1", "a", "b"}}},
        {"header words in later fields", "x;\"Name2\";y\r\nx;y;\"PetroIn\"\r\nname1;b;c\r\n", {{"name1", "b", "c"}}},
        {"empty line and unmatched quote",
         "\r\n\"a\" ;b\r\nnext;line\r\n",
         {{"", "", ""}, {"", "", ""}, {"next", "line", ""}}},
        // A quote never closed before the end of the file does not carry past its line.
        {"quote never closed", "x;\"open\r\nP2;b;c\r\n", {{"x", "", ""}, {"P2", "b", "c"}}},
        {"quote never closed after a closed one",
         "\"a\nb\";c\r\nx;\"open\r\nP2;b\r\n",
         {{"a b", "c", ""}, {"x", "", ""}, {"P2", "b", ""}}},
        // A line break inside quotes belongs to the field (Excel's Alt+Enter), and becomes a blank
        // as does a TAB; every kind of line end, a doubled quote just before it.
        {"line break in quotes",
         "P1;0,5 m;\"mS, fs\nnass\"\r\nP2;a;b\r\n",
         {{"P1", "0,5 m", "mS, fs nass"}, {"P2", "a", "b"}}},
        {"CR LF, lone CR and TAB in quotes", "\"a\r\nb\";\"c\rd\te\";f\n", {{"a b", "c d e", "f"}}},
        {"doubled quote before the line break",
         "\"sagt \"\"hi\"\"\nda\";x\r\ny\r\n",
         {{"sagt \"hi\" da", "x", ""}, {"y", "", ""}}},
        {"quoted header line across lines", "\"Name1\";\"Name2\nTiefe\"\r\nP1\r\n", {{"P1", "", ""}}},
        {"300 characters arrive as the first 255",
         "\"" + QString(300, QChar(u'z')) + "\";b\r\n",
         {{QString(255, QChar(u'z')), "b", ""}}},
    };
    for (const auto& c : cases) {
        int32_t last = -1;
        EXPECT_EQ(import(platform::toCp1252(c.content), &last), c.records) << c.what;
        EXPECT_EQ(last, static_cast<int32_t>(c.records.size())) << c.what;
    }
}

TEST_F(CsvImport, ALibreOfficeFileWithCrLfImportsAsItsCellsRead)
{
    const std::vector<Texts> expected{
        {"B 1", "2,5-4,0", "mS, fs, u'"},
        {"B 2; Süd", "0-1 m", "fS, ms, \"schwach\" schluffig"},
        {"B 3", "", "G, s*"},
        {"Probe \"alt\"", "10-20 m", "gS"},
        {"Ölberg", "€ 5", "mS; fs"},
        {"", "", ""},
        {"", "", "mS"},
        {"Schürf 7", "<0,5-1", "U, t', fs"},
    };
    QFile fixture(fixturePath("libreoffice_windows1252_crlf.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
    EXPECT_EQ(import(fixture.readAll()), expected);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(CsvImport, ALibreOfficeFileInUtf8WithLoneLineFeedsImportsAsItsCellsRead)
{
    QFile fixture(fixturePath("libreoffice_utf8_lf.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
    EXPECT_EQ(import(fixture.readAll()),
              (std::vector<Texts>{
                  {"Grüße \"Süd\"", "1,5-2,0", "mS; fs"}, {"Ärmel", "€", "G, s', ü"}, {"Straße 3", "x", "y"}}));
}

// LibreOffice's CSV export of cells of several lines (each text cell in quotes, a line break
// inside a cell written as LF, as are the line ends), in UTF-8.
TEST_F(CsvImport, ALibreOfficeFileWithLineBreaksInCellsImportsOneRecordPerRow)
{
    QFile fixture(fixturePath("libreoffice_multiline_utf8.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
    int32_t last = 0;
    EXPECT_EQ(import(fixture.readAll(), &last), (std::vector<Texts>{{"P1", "0,5 m", "mS, fs nass"},
                                                                    {"Bohrung \"Süd\" 2", "1,0-2,0", "G, s'; Ü"},
                                                                    {"B 3", "", "U t', \"grau\""},
                                                                    {"5\" Rohr", "€ 5", "Ölberg"}}));
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(CsvImport, ImportedRecordsReachTheWorkTable)
{
    const QString path = fixturePath("libreoffice_windows1252_crlf.csv");
    const SampleImport result = CsvImportieren(path, records::Arbeitsdatei());
    ASSERT_TRUE(result.read);
    records::zustand().AnzahlDatensaetze = result.lastNumber;
    TabelleNeuLaden();

    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const auto rows = tableRows();
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("B 2; Süd"));
    EXPECT_EQ(rows[4][2].toString(), QStringLiteral("€ 5"));
    EXPECT_EQ(rows[7][3].toString(), QStringLiteral("U, t', fs"));
}

TEST_F(CsvImport, TheSameFileImportedTwiceGivesTheSameRecordsAndCanBeOverwrittenAtOnce)
{
    const QByteArray content = platform::toCp1252("\"Name1\";\"Name2\"\r\n\"a;b\";c;\"d\"\r\nx;y;z\r\n");
    EXPECT_EQ(import(content), import(content));
    QFile again(folder.file("c.csv"));
    ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
}

} // namespace
