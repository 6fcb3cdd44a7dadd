// The CSV and tab text files through the open, add and save flows: opened in place of the
// records, added after them with the numbering going on, refused before anything changes, and
// written by "Speichern unter..." without touching the caption or the save target.
#include "worktable/record_flow_test.h"

#include "platform/cp1252.h"
#include "worktable/file_flows.h"

namespace {

using namespace worktable;

using platform::MessageAnswer;
using worktable::testing_support::bytesOf;
using worktable::testing_support::RecordFlowTest;

// Each test starts from five records with the second one current and a .slv file as both save
// target and displayed file, so a flow that wrongly changes any of these shows up against known
// values.
class ExchangeFlows : public RecordFlowTest {
public:
    void SetUp() override
    {
        RecordFlowTest::SetUp();
        startWith({"B1", "B2", "B3", "B4", "B5"}, 2);
        records::zustand().AktuelleDatei = QStringLiteral("/alt/bohrung.slv");
        records::zustand().DateiAnzeige = QStringLiteral("/alt/bohrung.slv");
        messages.messages.clear();
    }

    // Writes the text in Windows-1252, replacing an earlier file of that name. The local QFile
    // closes on return, so the bytes are flushed before the caller opens the path.
    QString file(const QString& name, const QString& content)
    {
        QString path = folder.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(platform::toCp1252(content));
        return path;
    }
};

TEST_F(ExchangeFlows, OpeningReplacesTheRecordsAndAddingNumbersOn)
{
    // The first field holds a semicolon inside its quotes and must stay one field. The last line
    // has an empty middle field, and the header line must not become a record.
    const QString csv =
        file("proben.csv", "\"Name1\";\"Name2\";\"Petrographie\";\r\n\"Süd; 1\";\"2,5-4,0\";\"mS, fs\";\r\nN2;;G\r\n");
    // The upper-case ending must still select the tab text import, and the line ends are mixed: CR
    // LF after the header, LF after the rows.
    const QString txt = file("proben.TXT", "Name1\tName2\tPetrographie\r\nT1\t1 m\tfS\nT2\t2 m\tgS\n");
    const struct {
        const char* what;
        QString path;
        // 0 opens the file in place of the records, -1 adds its records after them.
        int16_t mode;
        QStringList records;
        int32_t current;
        // Opening empties the save target, while adding keeps the .slv file.
        QString aktuelleDatei;
    } cases[] = {
        {"open CSV", csv, 0, {"1:Süd; 1", "2:N2"}, 1, ""},
        {"add CSV", csv, -1, {"1:B1", "2:B2", "3:B3", "4:B4", "5:B5", "6:Süd; 1", "7:N2"}, 7, "/alt/bohrung.slv"},
        {"open tab text", txt, 0, {"1:T1", "2:T2"}, 1, ""},
        {"add tab text", txt, -1, {"1:B1", "2:B2", "3:B3", "4:B4", "5:B5", "6:T1", "7:T2"}, 7, "/alt/bohrung.slv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has replaced or extended the records and may have emptied the save
        // target, so both are set again.
        startWith({"B1", "B2", "B3", "B4", "B5"}, 2);
        records::zustand().AktuelleDatei = QStringLiteral("/alt/bohrung.slv");
        openFile(c.path, c.mode);
        EXPECT_EQ(workRecords(), c.records);
        EXPECT_EQ(tableNames(), c.records);
        EXPECT_EQ(records::zustand().AnzahlDatensaetze, c.records.size());
        // Opening goes to the first record, adding to the last one: 5 + 2 = 7.
        EXPECT_EQ(records::zustand().AktuellerDatensatz, c.current);
        EXPECT_EQ(records::zustand().HinzufuegenModus, 0);
        EXPECT_EQ(records::zustand().AktuelleDatei, c.aktuelleDatei);
        EXPECT_EQ(records::zustand().DateiAnzeige, c.path);
        EXPECT_EQ(frame.caption, QStringLiteral("NRV-Siltavo - [") + c.path + "]");
        EXPECT_TRUE(messages.messages.isEmpty());
    }
    // This reads what the last case left: row index 5 is record 6, the added T1, and column 2
    // holds its second text.
    EXPECT_EQ(tableRows()[5][2].toString(), QStringLiteral("1 m"));
}

TEST_F(ExchangeFlows, AFileTheImportRefusesChangesNothing)
{
    const QString tooLong = file("lang.csv", QString("x;y;z\n").repeated(1000001));
    const QString missing = folder.file("fehlt.txt");
    // The records are not set up again between the four refusals, so a change made by one of them
    // would also fail the later ones.
    for (int16_t mode : {int16_t{0}, int16_t{-1}}) {
        for (const QString& path : {tooLong, missing}) {
            messages.messages.clear();
            openFile(path, mode);
            EXPECT_EQ(workRecords(), (QStringList{"1:B1", "2:B2", "3:B3", "4:B4", "5:B5"}));
            EXPECT_EQ(tableNames().size(), 5);
            EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
            EXPECT_EQ(records::zustand().DateiAnzeige, QStringLiteral("/alt/bohrung.slv"));
            EXPECT_EQ(records::zustand().HinzufuegenModus, 0);
            EXPECT_EQ(messages.messages.size(), 1) << path.toStdString();
        }
    }
}

TEST_F(ExchangeFlows, SavingAsCsvOrTabTextExportsTheTable)
{
    const struct {
        QString name;
        // The CSV export is given two answers, the tab text export needs none.
        QList<MessageAnswer> answers;
        QByteArray start;
        QString success;
    } cases[] = {
        {"ergebnis.csv",
         {MessageAnswer::No, MessageAnswer::No},
         "\"Name1\";\"Name2\";",
         "Daten ohne Fehler exportiert!"},
        {"ergebnis.txt", {}, "Name1\tName2\t", "Daten ohne Fehler exportiert."},
    };
    for (const auto& c : cases) {
        messages.messages.clear();
        messages.answers = c.answers;
        const QString path = folder.file(c.name);
        dialogs.answers = {path};
        EXPECT_TRUE(DateiSpeichern(-1));
        const QByteArray bytes = bytesOf(path);
        EXPECT_TRUE(bytes.startsWith(c.start));
        // One header line and five records, each ended with CR LF.
        EXPECT_EQ(bytes.count("\r\n"), 6);
        EXPECT_EQ(messages.messages.last().text, c.success);
        EXPECT_EQ(records::zustand().AktuelleDatei, QStringLiteral("/alt/bohrung.slv"));
        EXPECT_EQ(records::zustand().DateiAnzeige, QStringLiteral("/alt/bohrung.slv"));
    }

    // With no records nothing is written, and the save says so.
    startWith({}, 0);
    messages.messages.clear();
    // A path is chosen here, so the false result comes from the empty table and not from a
    // cancelled dialog.
    dialogs.answers = {folder.file("leer.csv")};
    EXPECT_FALSE(DateiSpeichern(-1));
    EXPECT_FALSE(QFile::exists(folder.file("leer.csv")));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Keine Daten vorhanden."));
}

} // namespace
