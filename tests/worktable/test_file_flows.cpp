// The open, add and save flows of own record files: the dialog titles, the records read into the
// work file and the table, the caption and the target of a plain save, the question before the
// end; the other three types through their dispatch point; and the faults that must lose nothing:
// a cancelled dialog, an unknown type, a folder chosen as the file, a truncated file, a target
// folder that takes no file and a save interrupted between writing and renaming.
#include "record_flow_test.h"

#include "platform/safe_file.h"
#include "records/sample_record.h"
#include "worktable/file_exchange.h"
#include "worktable/file_flows.h"

#include <QDir>

#include <cerrno>

namespace {

using namespace worktable;
using worktable::testing_support::bytesOf;
using worktable::testing_support::namedRecord;
using worktable::testing_support::RecordFlowTest;
using worktable::testing_support::recordsIn;
using worktable::testing_support::writeRecordFile;

class FileFlows : public RecordFlowTest {
public:
    // A record file of live records named prefix1, prefix2, ..., with the records at the given
    // 1-based places flagged deleted.
    QString ownFile(const QString& name, int count, const QString& prefix, const QList<int>& deleted = {})
    {
        std::vector<records::ProbenDatensatz> list;
        for (int i = 1; i <= count; ++i)
            list.push_back(namedRecord(prefix + QString::number(i), deleted.contains(i)));
        QString path = folder.file(name);
        writeRecordFile(path, list);
        return path;
    }

    // Three records B1..B3 in work, record 2 current, from the file /alt/bohrung.slv.
    void startWithThree()
    {
        startWith({"B1", "B2", "B3"}, 2);
        records::zustand().AktuelleDatei = QStringLiteral("/alt/bohrung.slv");
        records::zustand().DateiAnzeige = QStringLiteral("/alt/bohrung.slv");
        records::zustand().DatenGeaendert = -1;
    }
};

TEST_F(FileFlows, OpeningAnOwnFileReplacesTheRecordsWithItsLiveOnes)
{
    startWithThree();
    const QString path = ownFile(QStringLiteral("probe.slv"), 12, QStringLiteral("P"), {4, 9});
    openFile(path);

    const records::Programmzustand& z = records::zustand();
    QStringList expected;
    for (int i : {1, 2, 3, 5, 6, 7, 8, 10, 11, 12})
        expected << QStringLiteral("%1:P%2").arg(expected.size() + 1).arg(i);
    EXPECT_EQ(workRecords(), expected);
    EXPECT_EQ(tableNames(), expected);
    EXPECT_EQ(z.AnzahlDatensaetze, 10);
    EXPECT_EQ(z.AktuellerDatensatz, 1);
    EXPECT_EQ(z.AktuelleDatei, path);
    EXPECT_EQ(z.DateiAnzeige, path);
    EXPECT_EQ(frame.caption, QStringLiteral("NRV-Siltavo - [") + path + QStringLiteral("]"));
    EXPECT_EQ(z.HinzufuegenModus, 0);
    EXPECT_EQ(z.DatenGeaendert, 0);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 1 von 10"));
    EXPECT_EQ(controls.row, 0);
    EXPECT_EQ(redraw.calls.mid(redraw.calls.size() - 2), (QStringList{"MauspunkteLoeschen", "BlattZeichnen 2"}));
    EXPECT_EQ(frame.log, (QStringList{"hourglass", "caption", "pointer"}));
    EXPECT_TRUE(messages.messages.isEmpty());
    // The file itself is read, never written.
    EXPECT_EQ(recordsIn(path).size(), 12);
    EXPECT_EQ(tabellenzustand().DateitypWahl[0], kTypSLV);
}

TEST_F(FileFlows, AddingAnOwnFileAppendsItsRecordsAndMakesItTheSaveTarget)
{
    startWithThree();
    records::zustand().DatenGeaendert = 0;
    const QString path = ownFile(QStringLiteral("dazu.SLV"), 5, QStringLiteral("N"));
    openFile(path, -1);

    const records::Programmzustand& z = records::zustand();
    const QStringList expected{"1:B1", "2:B2", "3:B3", "4:N1", "5:N2", "6:N3", "7:N4", "8:N5"};
    EXPECT_EQ(workRecords(), expected);
    EXPECT_EQ(tableNames(), expected);
    EXPECT_EQ(z.AnzahlDatensaetze, 8);
    EXPECT_EQ(z.AktuellerDatensatz, 8);
    EXPECT_EQ(controls.row, 7);
    EXPECT_EQ(z.AktuelleDatei, path);
    EXPECT_EQ(z.DateiAnzeige, path);
    EXPECT_EQ(z.HinzufuegenModus, 0);
    EXPECT_EQ(z.DatenGeaendert, -1);
}

// A record file that yields no record (empty, another kind of file under the name, or only
// deleted records) is refused with one message: the records, the table, the current record, the
// caption and the save target stay as they were, whether opened or added.
TEST_F(FileFlows, AnOwnFileThatYieldsNoRecordIsRefusedAndChangesNothing)
{
    const QString empty = folder.file(QStringLiteral("leer.slv"));
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString picture = folder.file(QStringLiteral("bild.SLV"));
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(3000, '\x7f'));
    }
    const QString deletedOnly = ownFile(QStringLiteral("geloescht.slv"), 2, QStringLiteral("X"), {1, 2});
    for (int16_t mode : {int16_t(0), int16_t(-1)}) {
        for (const QString& path : {empty, picture, deletedOnly}) {
            SCOPED_TRACE(path.toStdString() + (mode ? ", adding" : ", opening"));
            startWithThree();
            messages.messages.clear();
            frame.log.clear();
            const Snapshot before = snapshot();
            openFile(path, mode);
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(records::ArbeitsdateiOffen());
            EXPECT_TRUE(redraw.calls.isEmpty());
            EXPECT_FALSE(frame.log.contains(QStringLiteral("caption")));
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages[0].text.startsWith(path));
            EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("keinen Datensatz")));
        }
    }
}

TEST_F(FileFlows, TheOpenDialogsTitleFollowsTheLastFileChosenAndItsFilterTheDefaultType)
{
    struct Case {
        const char* standard;
        int16_t last; // DateitypWahl[0]
        const char* title;
        const char* firstEntry;
    };
    const Case cases[] = {
        {"SLV", 0, "Siltavo-Datei öffnen", "Siltavo-Datei (*.SLV)"},
        {"MDB", 0, "MS Access-Datenbank öffnen", "MS ACCESS-Datenbank (*.MDB)"},
        {" TXT ", 0, "Textdatei öffnen", "Tab-Text-Datei (*.TXT)"},
        {"SLV", 2, "CSV-Datei (MS Excel) öffnen", "Siltavo-Datei (*.SLV)"},
        {"XYZ", 0, "", "Siltavo-Datei (*.SLV)"},
        {"slv", 0, "", "Siltavo-Datei (*.SLV)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        settings::einstellungen().Standarddateityp = QString::fromLatin1(c.standard);
        tabellenzustand().DateitypWahl = {c.last, 0};
        dialogs.calls.clear();
        openFile(QString());
        ASSERT_EQ(dialogs.calls.size(), 1);
        EXPECT_EQ(dialogs.calls[0].mode, 1);
        EXPECT_EQ(dialogs.calls[0].parameter.DialogTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(filterEntries(dialogs.calls[0].parameter.Filter).first().first, QString::fromLatin1(c.firstEntry));
    }
}

// Whatever goes wrong before a file has been read, the records, the table, the current record,
// the caption and the save target stay exactly as they were, with one message where something
// failed.
TEST_F(FileFlows, AnOpenThatReadsNothingChangesNothing)
{
    // A type whose importer is missing is refused like an unknown one.
    ScopedFileExchange nothingBuilt([](int16_t) { return FileExchange{}; });
    const QString folderAsFile = folder.file(QStringLiteral("ordner.slv"));
    ASSERT_TRUE(QDir().mkdir(folderAsFile));
    struct Case {
        const char* name;
        QString path;
        const char* message; // the start of the one message, or nothing
    };
    const Case cases[] = {
        {"dialog cancelled", QString(), nullptr},
        {"a folder chosen as the file", folderAsFile, "Die Datei kann nicht gelesen werden:"},
        {"a file that is not there", folder.file(QStringLiteral("fehlt.slv")), "Die Datei kann nicht gelesen werden:"},
        {"an unknown type", folder.file(QStringLiteral("probe.dat")),
         "Dateien dieses Typs können nicht geöffnet werden:"},
        {"a type without an importer", folder.file(QStringLiteral("probe.csv")),
         "Dateien dieses Typs können nicht geöffnet werden:"},
    };
    for (int16_t mode : {int16_t(0), int16_t(-1)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? ", adding" : ", opening"));
            messages.messages.clear();
            startWithThree();
            frame.log.clear();
            const Snapshot before = snapshot();
            openFile(c.path, mode);
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(records::ArbeitsdateiOffen());
            EXPECT_EQ(records::zustand().HinzufuegenModus, 0);
            EXPECT_TRUE(redraw.calls.isEmpty());
            EXPECT_FALSE(frame.log.contains(QStringLiteral("caption")));
            // The pointer is never left as the hourglass.
            EXPECT_EQ(frame.log.count(QStringLiteral("hourglass")), frame.log.count(QStringLiteral("pointer")));
            if (c.message) {
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_TRUE(messages.messages[0].text.startsWith(QString::fromUtf8(c.message)))
                    << messages.messages[0].text.toStdString();
            } else {
                EXPECT_TRUE(messages.messages.isEmpty());
            }
        }
    }
}

// An empty table of importers and exporters (as before the program installs its own, or as a test
// puts one in place) refuses every other type like an unknown one, on opening, adding and saving,
// and changes nothing.
TEST_F(FileFlows, AnEmptyExchangeTableRefusesEveryOtherTypeLikeAnUnknownOne)
{
    ScopedFileExchange emptyTable({});
    for (const char* name : {"probe.csv", "probe.txt", "probe.mdb"}) {
        const QString path = folder.file(QString::fromLatin1(name));
        for (int16_t mode : {int16_t(0), int16_t(-1)}) {
            SCOPED_TRACE(std::string(name) + (mode ? ", adding" : ", opening"));
            messages.messages.clear();
            startWithThree();
            const Snapshot before = snapshot();
            openFile(path, mode);
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(records::zustand().HinzufuegenModus, 0);
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages[0].text.startsWith(
                QStringLiteral("Dateien dieses Typs können nicht geöffnet werden:")))
                << messages.messages[0].text.toStdString();
        }
        SCOPED_TRACE(std::string(name) + ", saving");
        messages.messages.clear();
        dialogs.answers = {path};
        EXPECT_FALSE(DateiSpeichern(-1));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.startsWith(
            QStringLiteral("Dateien dieses Typs können nicht gespeichert werden:")))
            << messages.messages[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// A file cut in the middle of a record: its whole records are read, the rest is named once, and
// the damaged file never becomes the silent target of a plain save.
TEST_F(FileFlows, ATruncatedOwnFileGivesItsWholeRecordsAndIsNotOverwrittenBySpeichern)
{
    const QString path = ownFile(QStringLiteral("kaputt.slv"), 3, QStringLiteral("K"));
    QFile file(path);
    ASSERT_TRUE(file.resize(2 * records::kRecordSize + 5000));
    const QByteArray damaged = bytesOf(path);

    startWithThree();
    openFile(path);
    EXPECT_EQ(workRecords(), (QStringList{"1:K1", "2:K2"}));
    EXPECT_EQ(tableNames(), (QStringList{"1:K1", "2:K2"}));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(path));
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("5000 Bytes")));
    EXPECT_EQ(records::zustand().AktuelleDatei, QString());
    EXPECT_EQ(records::zustand().DateiAnzeige, path);

    // "Speichern" asks for a name; cancelled, nothing is written.
    EXPECT_FALSE(DateiSpeichern(0));
    EXPECT_EQ(dialogs.calls.size(), 2);
    EXPECT_EQ(bytesOf(path), damaged);

    // Added, the records come too and the save target stays as it was.
    messages.messages.clear();
    startWithThree();
    openFile(path, -1);
    EXPECT_EQ(workRecords(), (QStringList{"1:B1", "2:B2", "3:B3", "4:K1", "5:K2"}));
    EXPECT_EQ(records::zustand().AktuelleDatei, QStringLiteral("/alt/bohrung.slv"));
    EXPECT_EQ(messages.messages.size(), 1);
}

// The other types go through their importer, which reads into a new file: the work file takes
// the records only once the importer has read the whole file.
TEST_F(FileFlows, OtherTypesAreReadByTheirImporterIntoANewFileFirst)
{
    QStringList calls;
    ImportResult result = ImportResult::Read;
    ScopedFileExchange exchange([&](int16_t code) {
        FileExchange a;
        a.importFile = [&, code](const QString& path, records::RecordFile& ziel) {
            calls << QStringLiteral("%1 %2 %3").arg(code).arg(QFileInfo(path).fileName()).arg(ziel.count());
            // The work file is untouched while the importer reads.
            EXPECT_EQ(workRecords(), (QStringList{"1:B1", "2:B2", "3:B3"}));
            for (int i = 1; i <= 2; ++i) {
                records::ProbenDatensatz r = namedRecord(QStringLiteral("I%1").arg(i));
                r.Nr = i;
                EXPECT_TRUE(ziel.write(i, r));
            }
            return result;
        };
        return a;
    });
    const QString csv = folder.file(QStringLiteral("proben.csv"));

    startWithThree();
    openFile(csv);
    EXPECT_EQ(calls, QStringList{"2 proben.csv 0"});
    EXPECT_EQ(workRecords(), (QStringList{"1:I1", "2:I2"}));
    EXPECT_EQ(tableNames(), (QStringList{"1:I1", "2:I2"}));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 1);
    EXPECT_EQ(records::zustand().AktuelleDatei, QString()); // "Speichern" asks
    EXPECT_EQ(records::zustand().DateiAnzeige, csv);

    startWithThree();
    openFile(folder.file(QStringLiteral("proben.TXT")), -1);
    EXPECT_EQ(workRecords(), (QStringList{"1:B1", "2:B2", "3:B3", "4:I1", "5:I2"}));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 5);
    EXPECT_EQ(records::zustand().AktuelleDatei, QStringLiteral("/alt/bohrung.slv"));

    for (ImportResult failing : {ImportResult::Cancelled, ImportResult::Failed}) {
        for (int16_t mode : {int16_t(0), int16_t(-1)}) {
            result = failing;
            startWithThree();
            messages.messages.clear();
            const Snapshot before = snapshot();
            openFile(folder.file(QStringLiteral("proben.mdb")), mode);
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(messages.messages.isEmpty()); // the importer reports its own failures
        }
    }
}

// The import's scratch file is as large as the records read: it goes as soon as the import has
// put them into the work file, or has failed, and never stays to fill the disk.
TEST_F(FileFlows, TheImportScratchFileGoesAsSoonAsTheImportIsDoneOrFailed)
{
    ImportResult result = ImportResult::Read;
    ScopedFileExchange exchange([&](int16_t) {
        FileExchange a;
        a.importFile = [&](const QString&, records::RecordFile& ziel) {
            records::ProbenDatensatz r = namedRecord(QStringLiteral("I1"));
            r.Nr = 1;
            EXPECT_TRUE(ziel.write(1, r));
            return result;
        };
        return a;
    });
    const QString scratch = records::KompaktierungsDateiPfad();
    struct Case {
        const char* name;
        ImportResult result;
        bool diskFull; // the work file cannot take the records
        QStringList work;
    };
    const Case cases[] = {
        {"read", ImportResult::Read, false, {"1:I1"}},
        {"failed", ImportResult::Failed, false, {"1:B1", "2:B2", "3:B3"}},
        {"cancelled", ImportResult::Cancelled, false, {"1:B1", "2:B2", "3:B3"}},
        {"disk full", ImportResult::Read, true, {"1:B1", "2:B2", "3:B3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result = c.result;
        startWithThree();
        {
            platform::SimulatedWriteFaults faults;
            if (c.diskFull)
                faults.diskFullAfterBytes = 100;
            platform::ScopedWriteFaults scoped(faults);
            openFile(folder.file(QStringLiteral("proben.csv")));
        }
        EXPECT_EQ(workRecords(), c.work);
        EXPECT_FALSE(QFileInfo::exists(scratch));
    }
}

TEST_F(FileFlows, PlainSaveWritesBackWithoutADialog)
{
    const QString path = ownFile(QStringLiteral("probe.slv"), 4, QStringLiteral("P"), {2});
    openFile(path);
    records::zustand().DatenGeaendert = -1;
    records::zustand().DateiAnzeige.clear();
    dialogs.calls.clear();

    EXPECT_TRUE(DateiSpeichern(0));
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(recordsIn(path), (QStringList{"1:P1", "2:P3", "3:P4"}));
    EXPECT_EQ(records::zustand().DateiAnzeige, path);
    EXPECT_EQ(frame.caption, QStringLiteral("NRV-Siltavo - [") + path + QStringLiteral("]"));
    EXPECT_EQ(records::zustand().DatenGeaendert, 0);
    // The work file stays open with its records.
    EXPECT_TRUE(records::ArbeitsdateiOffen());
    EXPECT_EQ(workRecords(), (QStringList{"1:P1", "2:P3", "3:P4"}));

    // "Speichern unter" always asks.
    EXPECT_FALSE(DateiSpeichern(-1));
    EXPECT_EQ(dialogs.calls.size(), 1);
}

TEST_F(FileFlows, SaveAsWritesTheLiveRecordsAndMakesTheFileTheTarget)
{
    startWithThree();
    records::zustand().AktuelleDatei.clear();
    const QString path = folder.file(QStringLiteral("neu.slv"));
    dialogs.answers = {path};
    EXPECT_TRUE(DateiSpeichern(0));
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls[0].mode, 2);
    EXPECT_EQ(dialogs.calls[0].parameter.DialogTitle, QStringLiteral("Siltavo-Datei speichern"));
    EXPECT_EQ(recordsIn(path), (QStringList{"1:B1", "2:B2", "3:B3"}));
    EXPECT_EQ(records::zustand().AktuelleDatei, path);
    EXPECT_EQ(records::zustand().DateiAnzeige, path);
    EXPECT_EQ(records::zustand().DatenGeaendert, 0);
    EXPECT_EQ(tabellenzustand().DateitypWahl[1], kTypSLV);
}

TEST_F(FileFlows, TheSaveDialogKeepsTheTitleOfTheFirstSaveThatGaveAPath)
{
    startWithThree();
    settings::einstellungen().Standarddateityp = QStringLiteral("CSV");
    // Cancelled: the memory stays empty.
    EXPECT_FALSE(DateiSpeichern(-1));
    EXPECT_EQ(tabellenzustand().DateitypWahl[1], 0);
    // A path given (here an own file, although CSV was offered): CSV's title is kept.
    dialogs.answers = {folder.file(QStringLiteral("a.slv"))};
    EXPECT_TRUE(DateiSpeichern(-1));
    EXPECT_EQ(tabellenzustand().DateitypWahl[1], kTypCSV);
    settings::einstellungen().Standarddateityp = QStringLiteral("TXT");
    EXPECT_FALSE(DateiSpeichern(-1));
    const QStringList titles{dialogs.calls[0].parameter.DialogTitle, dialogs.calls[1].parameter.DialogTitle,
                             dialogs.calls[2].parameter.DialogTitle};
    EXPECT_EQ(titles, (QStringList{"CSV-Datei (MS Excel) speichern", "CSV-Datei (MS Excel) speichern",
                                   "CSV-Datei (MS Excel) speichern"}));
    // The filter list follows the default type.
    EXPECT_EQ(filterEntries(dialogs.calls[2].parameter.Filter).first().first, QStringLiteral("Tab-Text-Datei (*.TXT)"));
}

TEST_F(FileFlows, ExportsLeaveTheCaptionAndTheSaveTarget)
{
    startWithThree();
    const QString mdb = folder.file(QStringLiteral("ergebnis.mdb"));
    // Without an exporter: refused like an unknown type with one message, nothing written.
    {
        ScopedFileExchange none([](int16_t) { return FileExchange{}; });
        dialogs.answers = {mdb};
        EXPECT_FALSE(DateiSpeichern(-1));
        ASSERT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(
            messageTexts().first().startsWith(QStringLiteral("Dateien dieses Typs können nicht gespeichert werden:")));
        EXPECT_FALSE(QFileInfo::exists(mdb));
    }

    QStringList exported;
    ScopedFileExchange exchange([&](int16_t code) {
        FileExchange a;
        a.exportFile = [&, code](const QString& path) {
            exported << QStringLiteral("%1 %2").arg(code).arg(path);
            return true;
        };
        return a;
    });
    dialogs.answers = {mdb};
    EXPECT_TRUE(DateiSpeichern(-1));
    EXPECT_EQ(exported, QStringList{QStringLiteral("1 ") + mdb});
    EXPECT_EQ(records::zustand().AktuelleDatei, QStringLiteral("/alt/bohrung.slv"));
    EXPECT_EQ(records::zustand().DateiAnzeige, QStringLiteral("/alt/bohrung.slv"));
    EXPECT_EQ(records::zustand().DatenGeaendert, -1);

    // A name of no known type: nothing is written, and it says so.
    messages.messages.clear();
    dialogs.answers = {folder.file(QStringLiteral("probe.dat"))};
    EXPECT_FALSE(DateiSpeichern(-1));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(
        messages.messages[0].text.startsWith(QStringLiteral("Dateien dieses Typs können nicht gespeichert werden:")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("probe.dat"))));
}

// A save that cannot complete leaves the old file byte for byte and says so once.
TEST_F(FileFlows, AFailedSaveKeepsTheOldFile)
{
    struct Case {
        const char* name;
        platform::SimulatedWriteFaults faults;
        int reason; // errno
    };
    const Case cases[] = {
        {"interrupted between writing and renaming", {-1, false, true, false}, EACCES},
        {"read-only target folder", {-1, false, false, true}, EACCES},
        {"disk full", {10000, false, false, false}, ENOSPC},
    };
    const QString path = ownFile(QStringLiteral("alt.slv"), 2, QStringLiteral("ALT"));
    const QByteArray old = bytesOf(path);
    for (const Case& c : cases) {
        for (int16_t flag : {int16_t(0), int16_t(-1)}) {
            SCOPED_TRACE(std::string(c.name) + (flag ? ", save as" : ", plain save"));
            startWithThree();
            records::zustand().AktuelleDatei = path;
            records::zustand().DateiAnzeige = QStringLiteral("Wiederaufnahme-Datei");
            messages.messages.clear();
            dialogs.answers = {path};
            messages.answers = {platform::MessageAnswer::Yes}; // replace the existing file
            {
                platform::ScopedWriteFaults faults(c.faults);
                EXPECT_FALSE(DateiSpeichern(flag));
            }
            EXPECT_EQ(bytesOf(path), old);
            EXPECT_EQ(QDir(folder.path()).entryList({"alt.slv*"}, QDir::Files | QDir::Hidden), QStringList{"alt.slv"});
            const QString failure = messages.messages.last().text;
            EXPECT_EQ(messages.messages.size(), flag == -1 ? 2 : 1); // the overwrite question first
            EXPECT_TRUE(failure.contains(path));
            EXPECT_TRUE(failure.contains(platform::systemErrorText(c.reason)));
            EXPECT_TRUE(failure.endsWith(QStringLiteral("Die bisherige Datei ist unverändert.")));
            EXPECT_EQ(records::zustand().DateiAnzeige, QStringLiteral("Wiederaufnahme-Datei"));
            EXPECT_EQ(records::zustand().DatenGeaendert, -1);
            EXPECT_EQ(workRecords(), (QStringList{"1:B1", "2:B2", "3:B3"}));
            EXPECT_TRUE(records::ArbeitsdateiOffen());
        }
    }
}

TEST_F(FileFlows, TheQuestionBeforeTheEnd)
{
    using A = platform::MessageAnswer;
    struct Case {
        const char* name;
        int count;
        int16_t changed;
        bool known; // AktuelleDatei set
        QList<A> answers;
        QStringList dialogAnswers;
        int16_t result;
        bool asked;
        bool saved;
    };
    const Case cases[] = {
        {"nothing changed", 3, 0, true, {}, {}, 0, false, false},
        {"no records", 0, -1, true, {}, {}, 0, false, false},
        {"cancel", 3, -1, true, {A::Cancel}, {}, -1, true, false},
        {"no", 3, -1, true, {A::No}, {}, 0, true, false},
        {"yes into the known file", 3, -1, true, {A::Yes}, {}, 0, true, true},
        {"yes, the dialog cancelled", 3, -1, false, {A::Yes}, {""}, -1, true, false},
        {"yes, a file chosen", 3, -1, false, {A::Yes}, {"neu.slv"}, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = folder.file(QStringLiteral("ziel.slv"));
        const QString chosen = folder.file(QStringLiteral("neu.slv"));
        QFile::remove(target);
        QFile::remove(chosen);
        startWith(QStringList{"B1", "B2", "B3"}.mid(0, c.count), c.count ? 1 : 0);
        records::zustand().DatenGeaendert = c.changed;
        records::zustand().AktuelleDatei = c.known ? target : QString();
        messages.messages.clear();
        messages.answers = c.answers;
        dialogs.answers.clear();
        for (const QString& a : c.dialogAnswers)
            dialogs.answers << (a.isEmpty() ? QString() : folder.file(a));
        EXPECT_EQ(AenderungenSpeichernFragen(), c.result);
        ASSERT_EQ(messages.messages.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages.messages[0].text, QStringLiteral("Möchten Sie Änderungen speichern?"));
            EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Question);
            EXPECT_EQ(messages.messages[0].buttons, platform::MessageButtons::YesNoCancel);
        }
        const QString written = c.known ? target : chosen;
        EXPECT_EQ(QFileInfo::exists(written), c.saved);
        if (c.saved) {
            EXPECT_EQ(recordsIn(written), (QStringList{"1:B1", "2:B2", "3:B3"}));
        }
    }

    // Yes with a save that fails: the program does not end.
    startWith({"B1"}, 1);
    records::zustand().DatenGeaendert = -1;
    records::zustand().AktuelleDatei = folder.file(QStringLiteral("ziel.slv"));
    messages.answers = {A::Yes};
    platform::ScopedWriteFaults faults({-1, false, true, false});
    EXPECT_EQ(AenderungenSpeichernFragen(), -1);
}

} // namespace
