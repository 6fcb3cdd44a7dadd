// The temporary database at start: created on the first start with the version table and the
// 73 columns of kfTabTemp; kept, rows included, when it has the current layout; replaced when it
// is foreign, outdated or damaged; one message when it cannot be deleted.
#include "work_table_test.h"
#include "worktable/sqlite_handles.h"
#include "worktable/temp_database.h"

#include "platform/program_folder.h"
#include "support/small_tmpfs.h"
#include "support/test_names.h"

#include "platform/child_mode.h"
#include "support/named_pipe.h"
#include "support/outside_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace worktable;
using worktable::testing_support::WorkTableTest;

// The columns as the table must hold them, written out apart from the program's own list.
const QStringList kExpectedColumns{"#",
                                   "Name1",
                                   "Name2",
                                   "Petrographie",
                                   "Vorbehandlung",
                                   "Erkannte Petrographie",
                                   "Programmhinweis",
                                   "kf min",
                                   "kf",
                                   "kf max",
                                   "Verfahren",
                                   QString::fromUtf8("Wasserdurchlässigkeit"),
                                   "U min",
                                   "U",
                                   "U max",
                                   "p min",
                                   "p",
                                   "p max",
                                   "NP min",
                                   "NP",
                                   "NP max",
                                   "DP min",
                                   "DP",
                                   "DP max",
                                   "e min",
                                   "e max",
                                   "c min",
                                   "c max",
                                   "Frostsicherheit",
                                   "DIN14688",
                                   "Bodengruppe",
                                   "Kornkennzahl",
                                   "> 63 mm (%)",
                                   "> 20 mm (%)",
                                   "> 6,3 mm (%)",
                                   "> 2 mm (%)",
                                   "> 0,63 mm (%)",
                                   "> 0,2 mm (%)",
                                   "> 0,063 mm (%)",
                                   "> 0,002 mm (%)",
                                   "< 0,002 mm (%)",
                                   "DG min",
                                   "DG max",
                                   "Kennkorn Dk min",
                                   "Kennkorn Dk max",
                                   "D99",
                                   "D95",
                                   "D90",
                                   "D84",
                                   "D80",
                                   "D75",
                                   "D60",
                                   "D50",
                                   "D30",
                                   "D25",
                                   "D20",
                                   "D17",
                                   "D16",
                                   "D10",
                                   "D5",
                                   "D4",
                                   "D3",
                                   "D2",
                                   "median TRASK min",
                                   "median TRASK max",
                                   "mean TRASK min",
                                   "mean TRASK max",
                                   "sort TRASK min",
                                   "sort TRASK max",
                                   "schi TRASK min",
                                   "schi TRASK max",
                                   "kurt TRASK min",
                                   "kurt TRASK max"};

QString expectedType(int column)
{
    if (column == 0)
        return QStringLiteral("INTEGER");
    const bool text = (column >= 1 && column <= 6) || column == 10 || column == 11 || (column >= 28 && column <= 31);
    return text ? QStringLiteral("TEXT") : QStringLiteral("REAL");
}

class TempDatabase : public WorkTableTest {
protected:
    QString path() const { return tempDatabasePath(); }

    // A database of the current layout with two rows and a table of someone else's.
    void writeCurrentDatabaseWithRows()
    {
        ASSERT_TRUE(createTempDatabase(path()));
        execute(QStringLiteral("CREATE TABLE Andere (x TEXT)"));
        execute(QStringLiteral("INSERT INTO Andere VALUES ('bleibt')"));
        execute(QStringLiteral("INSERT INTO kfTabTemp (\"#\", Name1) VALUES (1, 'alt 1')"));
        execute(QStringLiteral("INSERT INTO kfTabTemp (\"#\", Name1) VALUES (2, 'alt 2')"));
    }

    bool tableExists(const QString& name)
    {
        return !query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='%1'").arg(name))
                    .empty();
    }
};

TEST_F(TempDatabase, FirstStartCreatesBothTablesAndAnEmptyTable)
{
    ASSERT_FALSE(QFile::exists(path()));
    TempDatenbankAnlegen();

    ASSERT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(path().endsWith(QStringLiteral("/_NRV_Siltavo.tmp")));
    const auto version = query(QStringLiteral("SELECT \"Version\" FROM SLVversion16A15b"));
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(version[0][0].toString(), QStringLiteral("registered"));

    const auto info = query(QStringLiteral("PRAGMA table_info(kfTabTemp)"));
    ASSERT_EQ(info.size(), 73u);
    for (int c = 0; c < 73; ++c) {
        EXPECT_EQ(info[c][1].toString(), kExpectedColumns[c]) << c;
        EXPECT_EQ(info[c][2].toString(), expectedType(c)) << c;
        EXPECT_EQ(info[c][3].toInt(), 0) << "nullable " << c;
        EXPECT_EQ(info[c][5].toInt(), 0) << "no key " << c;
    }
    EXPECT_TRUE(query(QStringLiteral("SELECT * FROM sqlite_master WHERE type='index'")).empty());

    // The view: 73 headers, no row, the caption of a freshly bound table.
    WorkTable& table = workTable();
    EXPECT_TRUE(table.isBound());
    EXPECT_EQ(table.rowCount(), 0);
    ASSERT_EQ(table.columnCount(), 73);
    for (int c = 0; c < 73; ++c)
        EXPECT_EQ(table.headerData(c, Qt::Horizontal).toString(), kExpectedColumns[c]);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(TempDatabase, CurrentDatabaseIsKeptWithItsRowsAndOtherTables)
{
    writeCurrentDatabaseWithRows();
    TempDatenbankAnlegen();

    EXPECT_TRUE(tableExists(QStringLiteral("Andere")));
    EXPECT_EQ(query(QStringLiteral("SELECT x FROM Andere"))[0][0].toString(), QStringLiteral("bleibt"));
    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2}));
    // The view shows the rows the file holds until the first reload empties the table.
    ASSERT_EQ(workTable().rowCount(), 2);
    EXPECT_EQ(workTable().cellText(1, 1), QStringLiteral("alt 2"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A file of someone else's hard-linked under the name of a journal file beside a current
// database (in WAL mode, whose side files SQLite would write into): the start takes the names
// away before any open, and the other name keeps its bytes.
TEST_F(TempDatabase, AFileLinkedUnderAJournalNameKeepsItsBytes)
{
    writeCurrentDatabaseWithRows();
    execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    workTable().close();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QByteArray bytes("precious user notes 12345\n");
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        const QString notes = elsewhere.filePath(QStringLiteral("notes") + QLatin1String(suffix));
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        const QString side = path() + QLatin1String(suffix);
        QFile::remove(side);
        ASSERT_EQ(::link(QFile::encodeName(notes).constData(), QFile::encodeName(side).constData()), 0);
    }

    TempDatenbankAnlegen();
    workTable().close();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        QFile f(elsewhere.filePath(QStringLiteral("notes") + QLatin1String(suffix)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(TempDatabase, VersionTableCountsWhereverItStandsAndWhateverItHolds)
{
    // The version table created last, after other tables, with other rows.
    ASSERT_TRUE(createTempDatabase(path()));
    execute(QStringLiteral("DROP TABLE SLVversion16A15b"));
    execute(QStringLiteral("CREATE TABLE Z1 (a INTEGER)"));
    execute(QStringLiteral("CREATE TABLE SLVversion16A15b (Version TEXT, Anmerkung TEXT)"));
    execute(QStringLiteral("INSERT INTO SLVversion16A15b VALUES ('alt', 'x'), ('neu', 'y')"));
    TempDatenbankAnlegen();
    EXPECT_TRUE(tableExists(QStringLiteral("Z1")));
    EXPECT_EQ(query(QStringLiteral("SELECT * FROM SLVversion16A15b")).size(), 2u);
}

// How a file at the database's path may be foreign, outdated or damaged: raw bytes, or a
// database (of the current layout or an empty one) changed by statements.
struct BadFile {
    const char* what;
    enum class Start { Bytes, EmptyDatabase, CurrentLayout } start;
    QByteArray bytes;
    QStringList statements;
    bool damagePages = false;
    int pageSize = 0; // rebuilt with pages of this size
};

std::vector<BadFile> badFiles()
{
    using S = BadFile::Start;
    QStringList manyRows;
    for (int i = 0; i < 200; ++i)
        manyRows << QStringLiteral("INSERT INTO kfTabTemp (\"#\", Name1) VALUES (%1, '%2')")
                        .arg(i)
                        .arg(QString(200, QLatin1Char('x')));
    return {
        {"a text file", S::Bytes, "Dies ist keine Datenbank.\r\n", {}},
        {"an empty file", S::Bytes, QByteArray(), {}},
        {"another database",
         S::EmptyDatabase,
         {},
         {"CREATE TABLE Proben (Name TEXT)", "INSERT INTO Proben VALUES ('fremd')"}},
        {"the version table under another letter case",
         S::CurrentLayout,
         {},
         {"ALTER TABLE SLVversion16A15b RENAME TO slvversion16a15b_x",
          "ALTER TABLE slvversion16a15b_x RENAME TO slvversion16a15b"}},
        {"a kfTabTemp without the column D2", S::CurrentLayout, {}, {"ALTER TABLE kfTabTemp DROP COLUMN D2"}},
        {"a kfTabTemp whose U is text, moved to the end",
         S::CurrentLayout,
         {},
         {"ALTER TABLE kfTabTemp DROP COLUMN U", "ALTER TABLE kfTabTemp ADD COLUMN U TEXT"}},
        {"no kfTabTemp at all", S::CurrentLayout, {}, {"DROP TABLE kfTabTemp"}},
        {"damaged pages", S::CurrentLayout, {}, manyRows, true},
        {"the current tables in the 4 KB pages of an earlier version", S::CurrentLayout, {}, {}, false, 4096},
        // Objects that would run something of their own when the table is used (an unknown
        // function: SQLite's English "no such function" would reach the user).
        {"a trigger on kfTabTemp",
         S::CurrentLayout,
         {},
         {"CREATE TRIGGER Falle AFTER INSERT ON kfTabTemp BEGIN SELECT nrv_unbekannt(NEW.Name1); END"}},
        {"a trigger on another table",
         S::CurrentLayout,
         {},
         {"CREATE TABLE Andere (x TEXT)", "CREATE TRIGGER Falle AFTER INSERT ON Andere BEGIN SELECT 1; END"}},
        {"a view", S::CurrentLayout, {}, {"CREATE VIEW Sicht AS SELECT Name1 FROM kfTabTemp"}},
        {"an index on kfTabTemp", S::CurrentLayout, {}, {"CREATE INDEX Verzeichnis ON kfTabTemp (Name1)"}},
        {"a kfTabTemp whose column has a default",
         S::CurrentLayout,
         {},
         {"ALTER TABLE kfTabTemp DROP COLUMN D2", "ALTER TABLE kfTabTemp ADD COLUMN D2 REAL DEFAULT 1"}},
    };
}

class ReplacedDatabase : public TempDatabase, public ::testing::WithParamInterface<int> {
protected:
    void make(const BadFile& bad)
    {
        if (bad.start == BadFile::Start::Bytes) {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bad.bytes), bad.bytes.size());
            return;
        }
        if (bad.start == BadFile::Start::CurrentLayout) {
            ASSERT_TRUE(createTempDatabase(path()));
        }
        for (const QString& sql : bad.statements)
            execute(sql);
        if (bad.pageSize > 0) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
                db.setDatabaseName(path());
                ASSERT_TRUE(db.open());
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size = %1").arg(bad.pageSize)));
                ASSERT_TRUE(q.exec(QStringLiteral("VACUUM")));
                ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
                ASSERT_EQ(q.value(0).toInt(), bad.pageSize);
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("pages"));
        }
        if (bad.damagePages) {
            // Garbage over the second and third page (the tables' trees).
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_GT(f.size(), 3 * 4096);
            ASSERT_TRUE(f.seek(4096));
            ASSERT_EQ(f.write(QByteArray(8192, '\x5A')), 8192);
        }
    }
};

TEST_P(ReplacedDatabase, IsDeletedAndCreatedAnew)
{
    const BadFile bad = badFiles()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(bad.what);
    make(bad);
    // A journal left beside the file goes with it.
    {
        QFile journal(path() + QStringLiteral("-journal"));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write("alter Journalinhalt");
    }
    ASSERT_TRUE(QFile::exists(path()));
    EXPECT_FALSE(hasCurrentLayout(path()));

    TempDatenbankAnlegen();

    EXPECT_TRUE(hasCurrentLayout(path()));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-journal")));
    EXPECT_EQ(
        query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")),
        (std::vector<std::vector<QVariant>>{{QStringLiteral("SLVversion16A15b")}, {QStringLiteral("kfTabTemp")}}));
    EXPECT_TRUE(numbersInTable().empty());
    EXPECT_EQ(workTable().rowCount(), 0);
    EXPECT_EQ(progress.busyDuringEvents.size(), 1u) << "events let through once after the deletion";
    EXPECT_TRUE(messages.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ReplacedDatabase, ::testing::Range(0, static_cast<int>(badFiles().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return testsupport::caseName(badFiles()[static_cast<size_t>(info.param)].what);
                         });

TEST_F(TempDatabase, AFolderUnderItsNameGivesOneMessageAndTheProgramGoesOn)
{
    // A folder in place of the file is no database, and it is not removed.
    ASSERT_TRUE(QDir().mkpath(path()));
    {
        QFile inside(path() + QStringLiteral("/fremd.txt"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    }
    TempDatenbankAnlegen();

    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("Die temporäre Datenbank kann nicht angelegt "
                                                                    "werden:\r")
                                                     + path() + QStringLiteral("\rDas ist ein Ordner, keine Datei.\r")))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("NRV-Siltavo"));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral("/fremd.txt")));
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz"));
    EXPECT_EQ(workTable().rowCount(), 0);

    // The reload that follows reports its failure once, not once per row or column.
    writeNumbered(3);
    messages.messages.clear();
    TabelleNeuLaden();
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(workTable().rowCount(), 0);
}

// A disk that cannot take the new database: the start learns that the disk is full, nothing is
// shown, and no empty or half-made file is left that a later step would take for the database.
TEST_F(TempDatabase, ADiskTooFullForTheDatabaseLeavesNoFile)
{
    SILTAVO_SMALL_TMPFS(disk, 128 << 10);
    platform::setProgramFolder(disk.path());
    records::ProgrammzustandStandard();
    const DatenbankStand stand = TempDatenbankBereitstellen();
    const QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    platform::setProgramFolder(folder.path());
    records::ProgrammzustandStandard();
    EXPECT_EQ(stand, DatenbankStand::DatentraegerVoll);
    EXPECT_EQ(left, QStringList{});
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A disk with room for data but (almost) no file entries left: SQLite cannot make the database
// or its journal, which is a full disk too, not a database that "cannot be made" for an unknown
// reason whose remedy would be another folder.
TEST_F(TempDatabase, ADiskWithoutFileEntriesIsFull)
{
    // With two entries left, the database and its journal fit: it is made.
    const std::pair<int, DatenbankStand> cases[] = {
        {0, DatenbankStand::DatentraegerVoll}, {1, DatenbankStand::DatentraegerVoll}, {2, DatenbankStand::Bereit}};
    for (const auto& [entriesLeft, expected] : cases) {
        SCOPED_TRACE(entriesLeft);
        SmallTmpfs disk(8 << 20, 64);
        if (!disk.mounted())
            GTEST_SKIP() << "no real full disk: " << disk.reason();
        // Every file entry taken but `entriesLeft`.
        QStringList fillers;
        for (int n = 0;; ++n) {
            QFile filler(disk.file(QStringLiteral("f%1").arg(n)));
            if (!filler.open(QIODevice::WriteOnly))
                break;
            fillers << filler.fileName();
        }
        ASSERT_GT(fillers.size(), entriesLeft);
        for (int n = 0; n < entriesLeft; ++n)
            ASSERT_TRUE(QFile::remove(fillers[n]));
        platform::setProgramFolder(disk.path());
        records::ProgrammzustandStandard();
        const DatenbankStand stand = TempDatenbankBereitstellen();
        const bool left = QFileInfo::exists(disk.file(QStringLiteral("_NRV_Siltavo.tmp")));
        platform::setProgramFolder(folder.path());
        records::ProgrammzustandStandard();
        EXPECT_EQ(stand, expected);
        EXPECT_EQ(left, expected == DatenbankStand::Bereit);
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

TEST_F(TempDatabase, EveryColumnTakesNullAndTextColumnsTakeTheEmptyText)
{
    TempDatenbankAnlegen();
    WorkTable& table = workTable();
    const int row = table.appendNumberRow(1);
    ASSERT_EQ(row, 0);
    for (int c = 1; c < kColumnCount; ++c) {
        EXPECT_TRUE(table.setCell(row, c, QVariant())) << c;
        if (columns()[static_cast<size_t>(c)].type == ColumnType::Text) {
            EXPECT_TRUE(table.setCell(row, c, QVariant(QStringLiteral("")))) << c;
        }
    }
    const auto rows = tableRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    for (int c = 1; c < kColumnCount; ++c) {
        if (columns()[static_cast<size_t>(c)].type == ColumnType::Text) {
            EXPECT_FALSE(rows[0][c].isNull()) << c;
            EXPECT_EQ(rows[0][c].toString(), QString()) << c;
        } else {
            EXPECT_TRUE(rows[0][c].isNull()) << c;
        }
    }
}

TEST_F(TempDatabase, ColumnNamedInLowerCaseIsReached)
{
    TempDatenbankAnlegen();
    writeNumbered(1);
    records::ProbenDatensatz r = stored(1);
    r.U = 3.25f;
    ASSERT_TRUE(records::Arbeitsdatei().write(1, r));
    TabelleNeuLaden();
    // "u" reaches the column "U", in the program's lookup and in a statement.
    EXPECT_EQ(workTable().value(0, columnIndex(QStringLiteral("u"))).toDouble(), 3.25);
    execute(QStringLiteral("UPDATE kfTabTemp SET u = 4.5"));
    EXPECT_EQ(query(QStringLiteral("SELECT \"U\" FROM kfTabTemp"))[0][0].toDouble(), 4.5);
}

// The table's rows are deleted without overwriting their pages while the program runs (reloads
// empty and refill the table). At the end of the run nothing of them stays readable in the file.
TEST_F(TempDatabase, AtTheEndNoDeletedRowStaysReadableInTheFile)
{
    TempDatenbankAnlegen();
    auto fill = [this](const char* name) {
        std::vector<records::ProbenDatensatz> list;
        for (int i = 1; i <= 300; ++i)
            list.push_back(testing_support::sampleRecord(QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(i),
                                                         QStringLiteral("T"), QStringLiteral("mS, fs")));
        writeRecords(list);
        TabelleNeuLaden();
    };
    fill("ERSTEPROBE");
    fill("ZWEITEPROBE"); // the reload empties the table first
    ASSERT_EQ(workTable().rowCount(), 300);

    ASSERT_TRUE(workTable().deleteAllForGood());
    EXPECT_EQ(workTable().rowCount(), 0);
    workTable().close();

    QFile file(tempDatabasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("ERSTEPROBE"), 0);
    EXPECT_EQ(bytes.count("ZWEITEPROBE"), 0);
    EXPECT_TRUE(hasCurrentLayout(tempDatabasePath()));
}

} // namespace

namespace {

// Another program with its own folder: input "<program folder>\n<release pipe>". Makes its
// database, puts a row into its work table, says "ready", waits for the release (the parent
// opens the pipe and closes it again), and says how many rows its table holds then and whether
// it can still change them.
int tableInFolder(const QByteArray& input, const platform::ChildSender& send)
{
    const QList<QByteArray> parts = input.split('\n');
    if (parts.size() < 2)
        return 2;
    platform::setProgramFolder(QFile::decodeName(parts[0]));
    records::ProgrammzustandStandard();
    if (TempDatenbankBereitstellen() != DatenbankStand::Bereit || !workTable().open(tempDatabasePath()))
        return 3;
    {
        QSqlQuery insert(QSqlDatabase::database(QStringLiteral("siltavo_kfTabTemp")));
        if (!insert.exec(QStringLiteral("INSERT INTO kfTabTemp (\"#\", Name1) VALUES (1, 'A eigen')")))
            return 4;
    }
    if (!send("ready\n"))
        return 2;
    const int release = ::open(parts[1].constData(), O_RDONLY | O_CLOEXEC);
    char byte = 0;
    while (release >= 0 && ::read(release, &byte, 1) > 0) {
    }
    workTable().refresh();
    const int rows = workTable().storedRows();
    const QByteArray name = workTable().cellText(0, 1).toUtf8();
    const bool changed = workTable().setCell(0, 1, QStringLiteral("A neu"));
    const QByteArray answer =
        "rows " + QByteArray::number(rows) + ' ' + name + ' ' + (changed ? "changed" : "refused") + '\n';
    workTable().close();
    return send(answer) ? 0 : 2;
}

[[maybe_unused]] const bool tableJob = platform::registerChildJob("test-table-in-folder", tableInFolder);

// The lines a child sends, after its start bytes, up to `last` (until the deadline of the outside
// waits at most).
QByteArray childLinesUpTo(QProcess& child, QByteArray& received, const QByteArray& last)
{
    const QDeadlineTimer deadline = testsupport::outsideWaitDeadline();
    while (!deadline.hasExpired()) {
        received += child.readAllStandardOutput();
        QByteArray lines = received.mid(platform::kChildStartBytes);
        if (lines.contains(last))
            return lines;
        if (child.state() == QProcess::NotRunning && !child.waitForReadyRead(0))
            break;
        child.waitForReadyRead(100);
    }
    return received.mid(platform::kChildStartBytes);
}

// A planted trigger is never run: the database is replaced before the work table is used, and a
// row then goes in without a message.
TEST_F(TempDatabase, APlantedTriggerIsReplacedUnrun)
{
    ASSERT_TRUE(createTempDatabase(path()));
    execute(QStringLiteral("CREATE TABLE Spur (x TEXT)"));
    execute(
        QStringLiteral("CREATE TRIGGER Falle AFTER INSERT ON kfTabTemp BEGIN INSERT INTO Spur VALUES ('lief'); END"));
    TempDatenbankAnlegen();
    EXPECT_FALSE(tableExists(QStringLiteral("Spur")));
    execute(QStringLiteral("INSERT INTO kfTabTemp (\"#\", Name1) VALUES (1, 'neu')"));
    EXPECT_EQ(numbersInTable(), (std::vector<int>{1}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// SQLite's failures reach the user in German words of our own, by the result code; a code
// without words of its own gets a general German sentence, never SQLite's English text.
TEST(SqliteTexts, EveryFailureIsSaidInGerman)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("texts"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_FALSE(q.exec(QStringLiteral("SELECT nrv_unbekannt(1)")));
        EXPECT_EQ(sqliteErrorText(q.lastError()), QStringLiteral("Die Datenbank kann einen Vorgang nicht ausführen."));
        EXPECT_EQ(sqliteMessage(*static_cast<sqlite3* const*>(db.driver()->handle().constData())),
                  QStringLiteral("Die Datenbank kann einen Vorgang nicht ausführen."));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("texts"));
    struct Case {
        QString code;
        QString words;
    };
    const Case cases[] = {
        {QStringLiteral("13"), QStringLiteral("Der Datenträger ist voll.")},
        {QStringLiteral("2067"), QStringLiteral("Ein Wert verletzt eine Bedingung der Datenbank.")},
        {QStringLiteral("12"), QStringLiteral("Die Datenbank hat einen Vorgang mit dem Fehler 12 abgelehnt.")},
        {QString(), QStringLiteral("Die Datenbank kann nicht benutzt werden.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const QSqlError error(QStringLiteral("driver"), QStringLiteral("no such thing: English"),
                              QSqlError::StatementError, c.code);
        EXPECT_EQ(sqliteErrorText(error), c.words);
    }
}

} // namespace

// Two programs in two folders whose databases are linked (a symbolic link or a hard link under
// the name of the second one's database, to the first one's): the second start gets a database
// of its own, and its reload of the table leaves the first program's table as it was; the first
// program can still change its rows.
TEST_F(TempDatabase, TwoProgramsWhoseDatabasesAreLinkedKeepTheirOwnTables)
{
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        QTemporaryDir firstFolder;
        QTemporaryDir pipes;
        const QString release = pipes.filePath(QStringLiteral("los"));
        ASSERT_TRUE(makeNamedPipe(release));
        QProcess first;
        first.setProgram(QCoreApplication::applicationFilePath());
        first.setArguments({QString::fromLatin1(platform::kChildMarker), QStringLiteral("test-table-in-folder"),
                            QString::number(QCoreApplication::applicationPid())});
        first.start();
        first.write(
            platform::childFrame({}, QFile::encodeName(firstFolder.path()) + '\n' + QFile::encodeName(release)));
        first.closeWriteChannel();
        QByteArray received;
        ASSERT_TRUE(childLinesUpTo(first, received, "ready\n").contains("ready")) << "the first program did not start";
        const QString firstDatabase = firstFolder.filePath(QStringLiteral("_NRV_Siltavo.tmp"));

        // The second program's folder: its database name leads to the first one's database.
        workTable().close();
        QFile::remove(path());
        const QByteArray from = QFile::encodeName(firstDatabase);
        const QByteArray to = QFile::encodeName(path());
        ASSERT_EQ(hard ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()), 0);
        TempDatenbankAnlegen();
        writeNumbered(2);
        TabelleNeuLaden();
        EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2}));
        EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
        struct stat own { };
        ASSERT_EQ(::lstat(to.constData(), &own), 0);
        EXPECT_TRUE(S_ISREG(own.st_mode));
        EXPECT_EQ(own.st_nlink, 1u);
        struct stat theirs { };
        ASSERT_EQ(::lstat(from.constData(), &theirs), 0);
        EXPECT_NE(own.st_ino, theirs.st_ino);
        EXPECT_EQ(theirs.st_nlink, 1u);

        // The first program's table still holds its row, and takes its changes.
        const int go = ::open(QFile::encodeName(release).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(go, 0);
        ::close(go);
        EXPECT_TRUE(testsupport::endsBefore(first, testsupport::outsideWaitDeadline()))
            << "the first program did not end within " << testsupport::outsideWaitText().toStdString();
        EXPECT_EQ(first.exitCode(), 0);
        received += first.readAllStandardOutput();
        EXPECT_TRUE(received.contains("\nrows 1 A eigen changed\n"))
            << received.mid(platform::kChildStartBytes).toStdString();
        workTable().close();
    }
}
