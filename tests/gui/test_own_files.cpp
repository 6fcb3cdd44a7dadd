// Every file the program keeps in its folder under one rule, shown by whole starts and ends of
// the program in a real folder: for each name (lock file, work file, temporary database,
// settings file and its damaged copy, resume file, compaction scratch file) a dangling link into
// another folder, a link to a file there, a hard link of a file there, a folder, a named pipe and
// an oversized (sparse) file. Nothing a link names is created or written, the other name of a
// hard link keeps its bytes, no start waits on a pipe, and a name the program cannot use ends
// the start with one German message naming the file.
#include "main_window_fixture.h"

#include "gui/mainwindow/start.h"
#include "settings/settings_file.h"
#include "support/file_bytes.h"
#include "support/named_pipe.h"
#include "support/small_tmpfs.h"
#include "platform/file_lock.h"
#include "platform/safe_file.h"
#include "worktable/record_commands.h"
#include "worktable/table_state.h"
#include "worktable/temp_database.h"
#include "worktable/work_table.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace {

using maintest::sampleRecord;

using testsupport::fileBytes;
using testsupport::putFile;

enum class Kind { DanglingLink, Link, HardLink, Folder, Pipe, Oversized };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::DanglingLink: return "a dangling link into another folder";
    case Kind::Link: return "a link to a file in another folder";
    case Kind::HardLink: return "a hard link of a file in another folder";
    case Kind::Folder: return "a folder";
    case Kind::Pipe: return "a named pipe";
    case Kind::Oversized: return "an 8 GB sparse file";
    }
    return "";
}

// English words of the system or of SQLite that no message may carry.
const char* const kEnglish[] = {"error",       "No such",  "denied",        "Is a directory",   "database or disk",
                                "File exists", "Too many", "not supported", "Invalid argument", "exists"};

class OwnFiles : public maintest::MainWindowTest {
protected:
    void TearDown() override
    {
        window.reset();
        worktable::workTable().close();
        worktable::resetTabellenzustand();
        worktable::setSheetRedraw(nullptr);
        MainWindowTest::TearDown();
    }

    std::unique_ptr<mainwindow::HMaske> startProgram()
    {
        auto clock = std::make_shared<qint64>(0);
        mainwindow::StartSeams seams{[clock] { return *clock += 1000; }, [](QDialog&) { return 1; }};
        return mainwindow::ProgrammStart(maintest::loggingServices(log), seams);
    }

    // A run of the program: start, one record typed, a compaction, the end. False when the start
    // ended before the window.
    bool oneRun()
    {
        window = startProgram();
        if (!window)
            return false;
        records::ProbenPuffer() = sampleRecord(1, QStringLiteral("B1"));
        EXPECT_TRUE(records::DatensatzSchreiben(1));
        records::zustand().AnzahlDatensaetze = 1;
        worktable::ArbeitsdateiKomprimieren();
        window->close();
        window.reset();
        worktable::workTable().close();
        return true;
    }
};

struct Case {
    QString name;
    Kind kind;
    bool starts; // the start goes on to the window
};

TEST_F(OwnFiles, EveryFileOfTheProgramFolderFollowsOneRule)
{
    const QStringList names{QStringLiteral("~Siltavo.LCK"),       QStringLiteral("~Siltavo.TMP"),
                            QStringLiteral("_NRV_Siltavo.tmp"),   QStringLiteral("SILTAVO.GSP"),
                            QStringLiteral("SILTAVO.GSP.defekt"), QStringLiteral("~Siltavo.RSM"),
                            QStringLiteral("~Siltavo_Z1.TMP")};
    // Names without which the program cannot work end the start when a folder or a pipe takes
    // them; the others are replaced or passed over on the way.
    const QStringList needed{QStringLiteral("~Siltavo.LCK"), QStringLiteral("~Siltavo.TMP"),
                             QStringLiteral("_NRV_Siltavo.tmp")};
    const QByteArray precious = "Gutachten Brunnen 3\n";
    for (const QString& name : names) {
        for (const Kind kind :
             {Kind::DanglingLink, Kind::Link, Kind::HardLink, Kind::Folder, Kind::Pipe, Kind::Oversized}) {
            SCOPED_TRACE(name.toStdString() + ": " + kindName(kind));
            TempProgramFolder folder;
            QTemporaryDir elsewhere;
            records::resetZustand();
            settings::resetEinstellungen();
            settings::ProgrammInitialisieren();
            messages.messages.clear();
            const QString path = folder.file(name);
            const QString other = elsewhere.filePath(QStringLiteral("fremd.dat"));
            const QByteArray nativePath = QFile::encodeName(path);
            const QByteArray nativeOther = QFile::encodeName(other);
            // The damaged copy is written only when the settings file is damaged.
            if (name == QStringLiteral("SILTAVO.GSP.defekt"))
                putFile(folder.file(QStringLiteral("SILTAVO.GSP")), "kaputt");
            switch (kind) {
            case Kind::DanglingLink: ASSERT_EQ(::symlink(nativeOther.constData(), nativePath.constData()), 0); break;
            case Kind::Link:
                putFile(other, precious);
                ASSERT_EQ(::symlink(nativeOther.constData(), nativePath.constData()), 0);
                break;
            case Kind::HardLink:
                putFile(other, precious);
                ASSERT_EQ(::link(nativeOther.constData(), nativePath.constData()), 0);
                break;
            case Kind::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
            case Kind::Pipe: ASSERT_TRUE(makeNamedPipe(path)); break;
            case Kind::Oversized: {
                const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::ftruncate(fd, qint64(8) << 30), 0);
                ::close(fd);
                break;
            }
            }
            const bool otherExisted = QFileInfo::exists(other);
            const bool refused = (kind == Kind::Folder || kind == Kind::Pipe) && needed.contains(name);

            // The whole run (windows live in this thread: a run that waited on the pipe would
            // hold the test until its time-out).
            const std::optional<bool> ran = oneRun();
            EXPECT_EQ(*ran, !refused);

            // What a link named is untouched or was not created; a hard link's other name keeps
            // its bytes.
            if (otherExisted) {
                EXPECT_EQ(fileBytes(other), precious);
            } else {
                EXPECT_FALSE(QFileInfo::exists(other));
            }
            // (An earlier damaged copy is never replaced: a hard-linked one keeps both names.)
            if (kind == Kind::HardLink && name != QStringLiteral("SILTAVO.GSP.defekt")) {
                struct stat info { };
                ASSERT_EQ(::stat(nativeOther.constData(), &info), 0);
                EXPECT_EQ(info.st_nlink, 1u);
            }
            // No link stays under the name.
            struct stat named { };
            if (::lstat(nativePath.constData(), &named) == 0) {
                EXPECT_FALSE(S_ISLNK(named.st_mode));
            }

            // Every message is German; a refused start says it once, naming the file.
            for (const auto& m : messages.messages) {
                for (const char* english : kEnglish)
                    EXPECT_FALSE(m.text.contains(QLatin1String(english), Qt::CaseInsensitive)) << m.text.toStdString();
            }
            if (refused) {
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_TRUE(messages.messages[0].text.contains(path)) << messages.messages[0].text.toStdString();
                EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Bitte")))
                    << messages.messages[0].text.toStdString();
            }
            // An oversized settings file is set aside, unread, with the one message.
            if (name == QStringLiteral("SILTAVO.GSP") && kind == Kind::Oversized) {
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("ist beschädigt")));
                EXPECT_EQ(QFileInfo(path + QStringLiteral(".defekt")).size(), qint64(8) << 30);
                EXPECT_LT(QFileInfo(path).size(), qint64(1) << 20); // the end saved the settings anew
            }
            // The records of the run are in the resume file, unless that name cannot take a file.
            if (*ran && !(name == QStringLiteral("~Siltavo.RSM") && kind == Kind::Folder)) {
                EXPECT_EQ(maintest::recordNames(folder.file(QStringLiteral("~Siltavo.RSM"))), QStringList{"1:B1"});
            }
            QDir(path).removeRecursively();
        }
    }
}

// Beside a current database, each of SQLite's side names and the compaction scratch name hold a
// named pipe, an empty folder, a dangling link or a folder holding a file. The start never waits
// on anything: what can go goes and the main window comes, with the database kept; a folder
// holding a file ends the start with one German message naming that very name, and the folder
// stays as it was. A compaction that finds such a folder under its scratch name names it.
TEST_F(OwnFiles, SideNamesOfTheDatabaseAndTheScratchNameNeverBlockTheStart)
{
    ASSERT_TRUE(oneRun());
    const QString database = folder.file(QStringLiteral("_NRV_Siltavo.tmp"));
    ASSERT_TRUE(worktable::hasCurrentLayout(database));
    enum class Entry { Pipe, EmptyFolder, DanglingLink, FolderWithAFile };
    const std::pair<Entry, const char*> entries[] = {{Entry::Pipe, "a named pipe"},
                                                     {Entry::EmptyFolder, "an empty folder"},
                                                     {Entry::DanglingLink, "a dangling link"},
                                                     {Entry::FolderWithAFile, "a folder holding a file"}};
    const QString scratch = folder.file(QStringLiteral("~Siltavo_Z1.TMP"));
    for (const QString& path : {database + QStringLiteral("-journal"), database + QStringLiteral("-wal"),
                                database + QStringLiteral("-shm"), scratch}) {
        for (const auto& [entry, what] : entries) {
            SCOPED_TRACE(path.toStdString() + ": " + what);
            records::resetZustand();
            settings::resetEinstellungen();
            settings::ProgrammInitialisieren();
            messages.messages.clear();
            const QByteArray native = QFile::encodeName(path);
            switch (entry) {
            case Entry::Pipe: ASSERT_TRUE(makeNamedPipe(path)); break;
            case Entry::EmptyFolder: ASSERT_TRUE(QDir().mkpath(path)); break;
            case Entry::DanglingLink: ASSERT_EQ(::symlink("/nonexistent/siltavo", native.constData()), 0); break;
            case Entry::FolderWithAFile:
                ASSERT_TRUE(QDir().mkpath(path));
                putFile(path + QStringLiteral("/notiz.txt"), "Notiz");
                break;
            }
            {
                PipeWatch watch(path);
                window = startProgram();
                EXPECT_FALSE(watch.waited());
            }
            for (const auto& m : messages.messages) {
                for (const char* english : kEnglish)
                    EXPECT_FALSE(m.text.contains(QLatin1String(english), Qt::CaseInsensitive)) << m.text.toStdString();
            }
            if (entry == Entry::FolderWithAFile) {
                EXPECT_EQ(window, nullptr);
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_TRUE(messages.messages[0].text.contains(QLatin1Char('\r') + path + QLatin1Char('\r')))
                    << messages.messages[0].text.toStdString();
                EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Bitte entfernen Sie")));
                EXPECT_EQ(fileBytes(path + QStringLiteral("/notiz.txt")), "Notiz");
                QDir(path).removeRecursively();
            } else {
                EXPECT_NE(window, nullptr);
                EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
                struct stat named { };
                if (::lstat(native.constData(), &named) == 0) {
                    EXPECT_TRUE(S_ISREG(named.st_mode)) << named.st_mode;
                }
            }
            window.reset();
            worktable::workTable().close();
            EXPECT_TRUE(worktable::hasCurrentLayout(database));
        }
    }

    SCOPED_TRACE("a compaction whose scratch name holds a folder with a file");
    records::resetZustand();
    settings::resetEinstellungen();
    settings::ProgrammInitialisieren();
    messages.messages.clear();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    records::ProbenPuffer() = sampleRecord(1, QStringLiteral("B1"));
    ASSERT_TRUE(records::DatensatzSchreiben(1));
    records::zustand().AnzahlDatensaetze = 1;
    ASSERT_TRUE(QDir().mkpath(scratch));
    putFile(scratch + QStringLiteral("/notiz.txt"), "Notiz");
    QString grund;
    EXPECT_FALSE(worktable::ArbeitsdateiKomprimieren(&grund));
    EXPECT_TRUE(grund.contains(QLatin1Char('\r') + scratch + QLatin1Char('\r'))) << grund.toStdString();
    EXPECT_EQ(maintest::recordNames(records::ArbeitsdateiPfad()), QStringList{"1:B1"});
    EXPECT_EQ(fileBytes(scratch + QStringLiteral("/notiz.txt")), "Notiz");
    window.reset();
    QDir(scratch).removeRecursively();
}

// While the program runs, a named pipe planted under the temporary database's journal name makes
// the next database step fail with the program's German message instead of waiting on the pipe
// for ever: a new record (Strg+N), whose row goes into the database.
TEST_F(OwnFiles, APipePlantedUnderTheJournalWhileTheProgramRunsGivesAMessage)
{
    openProgram(); // with the program's own services
    messages.messages.clear();
    const QString journal = folder.file(QStringLiteral("_NRV_Siltavo.tmp-journal"));
    ASSERT_TRUE(makeNamedPipe(journal));
    {
        PipeWatch watch(journal);
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_FALSE(watch.waited());
    }
    ASSERT_FALSE(messages.messages.isEmpty());
    const QString text = messages.messages[0].text;
    // The message names the journal and what lies there.
    EXPECT_TRUE(text.contains(QStringLiteral("Eine Datei der Datenbank kann nicht geöffnet werden:\r") + journal
                              + QLatin1Char('\r') + platform::notARegularFileText()))
        << text.toStdString();
    for (const char* english : kEnglish)
        EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive)) << text.toStdString();
    struct stat named { };
    ASSERT_EQ(::lstat(QFile::encodeName(journal).constData(), &named), 0);
    EXPECT_TRUE(S_ISFIFO(named.st_mode));
    window.reset();
    ASSERT_TRUE(QFile::remove(journal));
}

// A file system that keeps no locks, as SQLite meets it: while it is in force, every file SQLite
// opens through its default VFS refuses its locks as the unix VFS reports ENOLCK
// (SQLITE_IOERR_LOCK). A VFS named explicitly (unix-none) is not touched.
class SqliteLocksRefused {
public:
    SqliteLocksRefused()
    {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "test-locks-refused";
        shim_.pAppData = real_;
        shim_.xOpen = &open;
        sqlite3_vfs_register(&shim_, 1);
    }
    ~SqliteLocksRefused()
    {
        sqlite3_vfs_unregister(&shim_);
        sqlite3_vfs_register(real_, 1);
    }
    SqliteLocksRefused(const SqliteLocksRefused&) = delete;
    SqliteLocksRefused& operator=(const SqliteLocksRefused&) = delete;

private:
    static int refuse(sqlite3_file*, int) { return SQLITE_IOERR_LOCK; }
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        const int rc = real->xOpen(real, name, file, flags, outFlags);
        if (rc == SQLITE_OK && file->pMethods) {
            static sqlite3_io_methods refusing;
            refusing = *file->pMethods;
            refusing.xLock = &refuse;
            file->pMethods = &refusing;
        }
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
};

// A program folder on a file system that refuses locks: after "Ja" to the question, the temporary
// database is made and used without SQLite's file locking, and records go in. Where SQLite's locks
// are refused and the start did not go on without a lock, the database cannot be made: the start
// ends with one German message naming the file and the cause, and no empty file is left.
TEST_F(OwnFiles, AFolderWithoutLocksGetsItsDatabaseOrOneMessage)
{
    const QString database = folder.file(QStringLiteral("_NRV_Siltavo.tmp"));
    SqliteLocksRefused refused;
    {
        SCOPED_TRACE("the folder's lock refused, \"Ja\"");
        platform::ScopedLockFaults noLocks({ENOLCK});
        messages.answers = {platform::MessageAnswer::Yes};
        ASSERT_TRUE(oneRun()) << messages.messages.value(1).text.toStdString();
        ASSERT_EQ(messages.messages.size(), 1) << messages.messages.value(1).text.toStdString();
        EXPECT_TRUE(
            messages.messages[0].text.startsWith(QStringLiteral("Der Programmordner kann nicht gesperrt werden:")));
        EXPECT_TRUE(worktable::hasCurrentLayout(database));
    }
    {
        SCOPED_TRACE("only SQLite's locks refused");
        QFile::remove(database);
        messages.messages.clear();
        EXPECT_FALSE(startProgram());
        ASSERT_EQ(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Die temporäre Datenbank kann nicht angelegt werden:\r") + database
                                    + QStringLiteral("\rBeim Lesen oder Schreiben des Datenträgers")))
            << text.toStdString();
        for (const char* english : kEnglish)
            EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive)) << english;
        EXPECT_FALSE(QFileInfo::exists(database));
    }
}

// The first bytes of a file (a sparse work file of 3 GB is not read whole).
QByteArray headOf(const QString& path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(size) : QByteArray("<missing>");
}

// A program folder copied with hard links (`cp -al A B`) whose leftover work file has a second
// name, started in B on a nearly full disk. Where the work file's own copy cannot be made there
// (its data does not fit with the program's least room beside it), the start ends before any
// window with one message: the file, the full disk and its second name, and the one remedy, room.
// Where it fits (less data, or a sparse file whose size is far larger than its data) the start
// goes on and rescues the records. Either way the other name keeps its bytes.
TEST_F(OwnFiles, AHardLinkedWorkFileWhoseCopyCannotFitEndsTheStartWithOneMessage)
{
    struct Case {
        const char* what;
        int records;
        int live;          // the first `live` records are live, the others deleted
        qint64 sparseSize; // 0: as the records make it
        bool starts;
    };
    const Case cases[] = {
        {"5.5 MB of records, 3 MB free", 600, 600, 0, false},
        {"0.9 MB of records, 3 MB free", 100, 100, 0, true},
        {"3 records in a 3 GB sparse file, 3 MB free", 3, 3, qint64(3) << 30, true},
        // The start moves the 5 live records into the resume file and removes this name: the
        // copy of the whole file is never made, and the room for it is not asked.
        {"5.5 MB of records, 5 of them live, 3 MB free", 600, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SILTAVO_SMALL_TMPFS(drive, 16 << 20);
        ASSERT_TRUE(QDir().mkpath(drive.file(QStringLiteral("A"))));
        ASSERT_TRUE(QDir().mkpath(drive.file(QStringLiteral("B"))));
        const QString original = drive.file(QStringLiteral("A/~Siltavo.TMP"));
        const QString work = drive.file(QStringLiteral("B/~Siltavo.TMP"));
        QList<records::ProbenDatensatz> list;
        for (int n = 1; n <= c.records; ++n) {
            list << sampleRecord(n, QStringLiteral("GWM %1").arg(n));
            if (n > c.live)
                list.back().Geloescht = -1;
        }
        maintest::writeRecordFile(original, list);
        if (c.sparseSize > 0) {
            ASSERT_TRUE(QFile::resize(original, c.sparseSize));
        }
        ASSERT_EQ(::link(QFile::encodeName(original).constData(), QFile::encodeName(work).constData()), 0);
        const QByteArray before = headOf(original, qint64(c.records) * records::kRecordSize);
        const qint64 size = QFileInfo(original).size();
        ASSERT_TRUE(drive.fillUp(QStringLiteral("voll.bin"), 3 << 20));
        const maintest::ProgramFolderElsewhere copied(drive.file(QStringLiteral("B")), folder.path());
        messages.messages.clear();

        window = startProgram();
        EXPECT_EQ(window != nullptr, c.starts);
        for (const auto& m : messages.messages) {
            for (const char* english : kEnglish)
                EXPECT_FALSE(m.text.contains(QLatin1String(english), Qt::CaseInsensitive)) << m.text.toStdString();
        }
        if (!c.starts) {
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages[0].text,
                      QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:\r") + work
                          + QStringLiteral("\rDer Datenträger ist voll: Die Datei ") + work
                          + QStringLiteral(" hat einen zweiten Namen (eine harte Verknüpfung), der ihren Inhalt "
                                           "behält, und muss vor dem Schreiben als eigene Datei kopiert werden; "
                                           "bitte schaffen Sie auf dem Datenträger Platz."));
            EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
            // Nothing was touched: both names still name the one file, and nothing was rescued.
            EXPECT_EQ(QFileInfo(work).size(), size);
            EXPECT_FALSE(QFileInfo::exists(drive.file(QStringLiteral("B/~Siltavo.RSM"))));
        } else {
            // The records were rescued; the window takes new ones.
            for (const auto& m : messages.messages) {
                EXPECT_FALSE(m.text.contains(QStringLiteral("kann nicht"))) << m.text.toStdString();
            }
            EXPECT_EQ(maintest::recordNames(drive.file(QStringLiteral("B/~Siltavo.RSM"))).size(), c.live);
            records::ProbenPuffer() = sampleRecord(1, QStringLiteral("neu"));
            EXPECT_TRUE(records::DatensatzSchreiben(1));
            window.reset();
        }
        EXPECT_EQ(headOf(original, qint64(c.records) * records::kRecordSize), before);
        EXPECT_EQ(QFileInfo(original).size(), size);
    }
}

} // namespace
