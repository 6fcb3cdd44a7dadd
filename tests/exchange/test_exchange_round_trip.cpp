// A round trip through both exchange files: 1,000 records whose texts hold umlauts, the euro sign,
// quotes and semicolons are exported from the work table and imported again with the same three
// input texts.
#include "access_fixtures.h"
#include "exchange_test.h"

#include "exchange/access_import.h"

#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "worktable/row_writing.h"
#include "exchange/tab_text.h"

namespace {

using namespace worktable;
using namespace exchange;
using exchange::testing_support::ExchangeTest;
using exchange::testing_support::sampleRecord;
using exchange::testing_support::Texts;

class ExchangeRoundTrip : public ExchangeTest { };

TEST_F(ExchangeRoundTrip, ThousandRecordsComeBackWithTheirTextsFromCsvAndTabText)
{
    // Texts with quotes at either end, a quote before a semicolon, doubled quotes, umlauts and "€".
    const QStringList names{"Bohrung \"Süd\"; %1", "\"B%1\"", "Ölweg %1 \"", "P%1 \"\"x\"\"; ß", "€ %1;\";"};
    const QStringList designations{"%1,0-%2,5 m", "\"ca. %1 m\"", "", "Teufe; %1 \"u. GOK\"", "Ä%1\";Ü"};
    const QStringList descriptions{"mS, fs \"grob\"; g'", "G, s*; \"\"", "\"U, t'\"", "fS; ü", "Mu; \"Torf\" €"};
    std::vector<records::ProbenDatensatz> list;
    std::vector<Texts> expected;
    for (int i = 1; i <= 1000; ++i) {
        const QString n1 = names[i % 5].arg(i);
        const QString n2 = designations[(i / 5) % 5].contains("%2") ? designations[(i / 5) % 5].arg(i).arg(i + 1)
                                                                    : designations[(i / 5) % 5].arg(i);
        const QString& pe = descriptions[(i / 25) % 5];
        list.push_back(sampleRecord(n1, n2, pe));
        expected.push_back({n1, n2, pe});
    }
    writeRecords(list);
    TabelleNeuLaden();

    messages.answers = {platform::MessageAnswer::No, platform::MessageAnswer::No};
    ASSERT_TRUE(CsvExportieren(folder.file("runde.csv")));
    ASSERT_TRUE(TextdateiExportieren(folder.file("runde.txt")));

    const struct {
        const char* what;
        Importer import;
        QString file;
    } cases[] = {
        {"CSV", CsvImportieren, folder.file("runde.csv")},
        {"tab text", TextdateiImportieren, folder.file("runde.txt")},
    };
    for (const auto& c : cases) {
        SampleImport result;
        EXPECT_EQ(importFresh(c.import, c.file, &result), expected) << c.what;
        EXPECT_TRUE(result.read) << c.what;
        EXPECT_EQ(result.lastNumber, 1000) << c.what;
    }
}

// The Access table whose long texts hold line breaks: imported, exported as CSV and as tab text,
// and each file imported again gives the same six records, every text on a single line.
TEST_F(ExchangeRoundTrip, AccessTextsWithLineBreaksComeBackFromCsvAndTabText)
{
    ASSERT_EQ(AccessTabelleImportieren(exchange::testing_support::jet4File(), "DateTest", "ShortTextCol", "DateCol",
                                       "LongTextCol", records::Arbeitsdatei()),
              AccessImportResult::Imported);
    const std::vector<Texts> imported = textsIn(records::Arbeitsdatei());
    ASSERT_EQ(imported.size(), 6u);
    records::zustand().AnzahlDatensaetze = 6;
    for (const Texts& t : imported) {
        for (const QString& text : {t.name1, t.name2, t.petro}) {
            EXPECT_FALSE(text.contains(QChar(u'\r')) || text.contains(QChar(u'\n')) || text.contains(QChar(u'\t')))
                << text.toStdString();
        }
    }
    // The line break of the sixth row's long text became a blank; the fifth row's backslashes stay.
    EXPECT_EQ(imported[5].petro, QStringLiteral("New line in field"));
    EXPECT_EQ(imported[4].petro, QStringLiteral("Escaped new line \\r\\n in field"));
    TabelleNeuLaden();

    messages.answers = {platform::MessageAnswer::No, platform::MessageAnswer::No};
    ASSERT_TRUE(CsvExportieren(folder.file("access.csv")));
    ASSERT_TRUE(TextdateiExportieren(folder.file("access.txt")));
    for (const QString& file : {folder.file("access.csv"), folder.file("access.txt")}) {
        // Seven lines (header and six rows), each ended with CR LF and no other line end.
        const QByteArray bytes = exchange::testing_support::readBytes(file);
        EXPECT_EQ(bytes.count("\r\n"), 7) << file.toStdString();
        EXPECT_EQ(bytes.count('\r'), 7) << file.toStdString();
        EXPECT_EQ(bytes.count('\n'), 7) << file.toStdString();
    }
    EXPECT_EQ(importFresh(CsvImportieren, folder.file("access.csv")), imported);
    EXPECT_EQ(importFresh(TextdateiImportieren, folder.file("access.txt")), imported);
}

} // namespace
