// Access files through the open, add and save flows: a table or query read into the work file
// and the table, numbered on from the last record when adding, a cancelled picker or a damaged
// file that changes nothing, ".accdb" files, and the result table saved beside the chosen path.
#include "worktable/record_flow_test.h"

#include "access_fixtures.h"
#include "exchange_test.h"
#include "exchange/access_picker.h"
#include "exchange/child_process.h"
#include "support/fake_clock.h"
#include "worktable/table_state.h"

#include <QDir>

#include <optional>

namespace {

using namespace worktable;
using namespace exchange;
using namespace exchange::testing_support;

// The user at the picker: chooses an entry and its three fields, then OK; or closes it.
class PickerUser : public AccessTablePicker {
public:
    std::optional<QStringList> choice; // table, Name1, Name2, Petrographie; none: cancel
    int shown = 0;
    void zeigen(const QString&, const QStringList&, AccessPickerHandlers& handlers) override
    {
        ++shown;
        if (!choice)
            return;
        handlers.tabelleGewaehlt((*choice)[0]);
        EXPECT_TRUE(handlers.okGeklickt((*choice)[0], (*choice)[1], (*choice)[2], (*choice)[3]));
    }
};

class AccessFlows : public RecordFlowTest {
public:
    PickerUser picker;
    ScopedAccessTablePicker scopedPicker{picker};
};

TEST_F(AccessFlows, OpeningATableReplacesTheRecords)
{
    startWith({"B1", "B2", "B3"}, 2);
    records::zustand().AktuelleDatei = QStringLiteral("/alt/bohrung.slv");
    picker.choice = QStringList{"Umsätze", "ShipName", "ShipCity", "ShipCountry"};
    openFile(jet3File());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(tabellenzustand().ImportErfolgt, -1);
    const records::Programmzustand& z = records::zustand();
    EXPECT_EQ(z.AnzahlDatensaetze, 830);
    EXPECT_EQ(z.AktuellerDatensatz, 1);
    EXPECT_EQ(z.AktuelleDatei, QString()); // "Speichern" asks for a file
    EXPECT_EQ(z.DateiAnzeige, jet3File());
    EXPECT_EQ(frame.caption, z.ProgrammTitel + " - [" + jet3File() + "]");
    EXPECT_EQ(z.HinzufuegenModus, 0);
    const QStringList work = workRecords();
    ASSERT_EQ(work.size(), 830);
    EXPECT_EQ(work[0], QStringLiteral("1:LILA-Supermercado"));
    EXPECT_EQ(work[7], QStringLiteral("8:Frankenversand"));
    const QStringList table = tableNames();
    ASSERT_EQ(table.size(), 830);
    EXPECT_EQ(table[829], work[829]);
    EXPECT_EQ(query("SELECT Name2 FROM kfTabTemp WHERE \"#\" = 8")[0][0].toString(), QStringLiteral("München"));
}

// "&Hinzufügen...": the rows of the table become the records after the last one.
TEST_F(AccessFlows, AddingNumbersOnFromTheLastRecord)
{
    startWith({"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"}, 4);
    records::zustand().AktuelleDatei = QStringLiteral("/alt/bohrung.slv");
    picker.choice = QStringList{"Shippers", "CompanyName", "Phone", "CompanyName"};
    openFile(jet3File(), -1);
    const records::Programmzustand& z = records::zustand();
    EXPECT_EQ(z.AnzahlDatensaetze, 13);
    EXPECT_EQ(z.AktuellerDatensatz, 13);
    EXPECT_EQ(z.AktuelleDatei, QStringLiteral("/alt/bohrung.slv"));
    EXPECT_EQ(z.HinzufuegenModus, 0);
    const QStringList work = workRecords();
    EXPECT_EQ(work.mid(9), (QStringList{"10:P10", "11:Speedy Express", "12:United Package", "13:Federal Shipping"}));
    EXPECT_EQ(tableNames(), work);

    // A query of the ACE file added the same way.
    picker.choice = QStringList{"qryComputerHardwareInOwnerOrder", "Asset No", "Owner", "Model"};
    openFile(aceFile(), -1);
    EXPECT_EQ(z.AnzahlDatensaetze, 13 + 24);
    EXPECT_EQ(z.AktuellerDatensatz, 37);
    EXPECT_EQ(tableNames().size(), 37);
}

// A table without rows: the work file and the table are empty afterwards, no record is current.
TEST_F(AccessFlows, OpeningAnEmptyTableLeavesNoRecord)
{
    startWith({"B1", "B2", "B3"}, 2);
    picker.choice = QStringList{"MSysIMEXSpecs", "SpecName", "DateDelim", "FieldSeparator"};
    openFile(jet3File());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 0);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 0);
    EXPECT_TRUE(workRecords().isEmpty());
    EXPECT_TRUE(tableNames().isEmpty());
}

TEST_F(AccessFlows, ACancelledPickerOrADamagedFileChangesNothing)
{
    ScopedChildLimits limits({5.0, int64_t{512} << 20, int64_t{1} << 30});
    // A clock that stands still: a busy machine never makes a healthy read break the limit.
    ScopedChildClock still([](ChildTask, ChildPhase) { return qint64(0); });
    const QString damaged = folder.file("kaputt.accdb");
    writeBytes(damaged, readBytes(aceFile()).left(8192));
    struct Case {
        const char* what;
        QString path;
        std::optional<QStringList> choice;
        int messages;
    };
    const std::vector<Case> cases{
        {"picker cancelled", jet3File(), std::nullopt, 0},
        {"damaged file", damaged, QStringList{"Asset Items", "Make", "Model", "Description"}, 1},
        {"query that cannot be run", jet3File(),
         QStringList{"Quarterly Orders by Product", "ProductName", "ProductName", "ProductName"}, 2},
    };
    for (const Case& c : cases) {
        for (int16_t mode : {int16_t{0}, int16_t{-1}}) {
            SCOPED_TRACE(std::string(c.what) + (mode ? ", adding" : ", opening"));
            startWith({"B1", "B2", "B3"}, 2);
            records::zustand().AktuelleDatei = QStringLiteral("/alt/bohrung.slv");
            records::zustand().DateiAnzeige = QStringLiteral("/alt/bohrung.slv");
            messages.messages.clear();
            frame.log.clear();
            picker.choice = c.choice;
            const Snapshot before = snapshot();
            openFile(c.path, mode);
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(messages.messages.size(), c.messages) << messageTexts().join('\n').toStdString();
            EXPECT_EQ(records::zustand().HinzufuegenModus, 0);
            EXPECT_EQ(frame.log.count(QStringLiteral("hourglass")), frame.log.count(QStringLiteral("pointer")));
        }
    }
}

TEST_F(AccessFlows, AccdbFilesAreAccessDatabases)
{
    EXPECT_EQ(typCodeOfPath(QStringLiteral("/d/Inventar.accdb")), kTypMDB);
    EXPECT_EQ(typCodeOfPath(QStringLiteral("/d/Inventar.ACCDB")), kTypMDB);
    EXPECT_EQ(typCodeOfPath(QStringLiteral("/d/Inventar.accdbx")), 0);

    startWith({"B1"}, 1);
    picker.choice = QStringList{"asset items", "make", "model", "description"};
    openFile(aceFile());
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 65);
    EXPECT_EQ(workRecords().first(), QStringLiteral("1:GEO Rocket"));
}

TEST_F(AccessFlows, SavingIntoAnAccessPathWritesTheSqliteDatabaseBeside)
{
    // The time of the table name; the steady milliseconds step on as the fixture's do.
    testsupport::FunctionClock fixed(testsupport::steppingProgressClock(),
                                     [] { return QDateTime(QDate(2024, 12, 10), QTime(16, 9, 5)); });
    platform::ScopedClock clock(fixed);
    records::zustand().ProgrammTitel = QStringLiteral("NRV-Siltavo 1.6.17");
    startWith({"B1", "B2"}, 1);
    records::zustand().AktuelleDatei = QStringLiteral("/alt/bohrung.slv");
    records::zustand().DateiAnzeige = QStringLiteral("/alt/bohrung.slv");
    frame.caption = QStringLiteral("vorher");

    // An existing Access file is chosen: no question, it stays as it is.
    const QString chosen = folder.file("Ergebnisse.accdb");
    writeBytes(chosen, readBytes(aceFile()));
    dialogs.answers = {chosen};
    EXPECT_TRUE(DateiSpeichern(-1));
    const QString sqlite = folder.file("Ergebnisse.sqlite");
    EXPECT_EQ(messageTexts(),
              QStringList{"Ergebnistabelle 'NRV-Siltavo 1_6_17-10_12_2024 16_09_05' in Datenbank '" + sqlite
                          + "' angelegt.\rDie Datenbank ist eine SQLite-Datenbank: Access-Dateien "
                            "kann das Programm nicht schreiben."});
    EXPECT_EQ(readBytes(chosen), readBytes(aceFile()));
    EXPECT_TRUE(QFileInfo(sqlite).isFile());
    EXPECT_EQ(records::zustand().AktuelleDatei, QStringLiteral("/alt/bohrung.slv"));
    EXPECT_EQ(records::zustand().DateiAnzeige, QStringLiteral("/alt/bohrung.slv"));
    EXPECT_EQ(frame.caption, QStringLiteral("vorher"));
}

} // namespace
