#include "platform/safe_file.h"
#include "platform/file_lock.h"
#include "platform/posix_io.h"
#include "support/fake_clock.h"
#include "support/named_pipe.h"
#include "support/outside_wait.h"
#include "support/small_tmpfs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Names in the folder, hidden ones too: a scratch file left behind would show here.
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

} // namespace

TEST(SafeFileWriter, TheOldFileStaysUntilTheNewOneIsComplete)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("daten.SLV");
    putFile(target, "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);

    SafeFileWriter writer(target);
    ASSERT_TRUE(writer.open());
    EXPECT_TRUE(writer.replacesAFile());
    ASSERT_TRUE(writer.write(pattern(70000)));
    ASSERT_TRUE(writer.write("!", 1));
    EXPECT_EQ(fileBytes(target), QByteArray("alt")); // not replaced before the commit
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(fileBytes(target), pattern(70000) + "!");
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"daten.SLV"});
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // the new file keeps the old one's permissions

    // A new file; a writer given up (cancelled or just dropped) leaves nothing behind.
    EXPECT_TRUE(writeWholeFile(dir.filePath("neu.txt"), "neu"));
    EXPECT_EQ(fileBytes(dir.filePath("neu.txt")), QByteArray("neu"));
    {
        SafeFileWriter dropped(dir.filePath("verworfen.txt"));
        ASSERT_TRUE(dropped.open());
        EXPECT_FALSE(dropped.replacesAFile());
        ASSERT_TRUE(dropped.write("x", 1));
        SafeFileWriter cancelled(target);
        ASSERT_TRUE(cancelled.open());
        ASSERT_TRUE(cancelled.write("x", 1));
        cancelled.cancel();
    }
    EXPECT_EQ(fileBytes(target), pattern(70000) + "!");
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"daten.SLV", "neu.txt"}));
}

// Every reason a user reads is German, under any locale: the common causes in words of their own,
// a cause without words of ours by its number, never in the system's (English) words.
TEST(SystemErrorText, EveryCauseInGermanWords)
{
    const struct {
        int code;
        QString text;
    } cases[] = {
        {ENOENT, QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden.")},
        {EACCES, QStringLiteral("Keine Berechtigung für diese Datei oder diesen Ordner.")},
        {EPERM, QStringLiteral("Keine Berechtigung für diese Datei oder diesen Ordner.")},
        {EROFS, QStringLiteral("Das Laufwerk ist schreibgeschützt.")},
        {ENOSPC, QStringLiteral("Der Datenträger ist voll.")},
        {EDQUOT, QStringLiteral("Der Datenträger ist voll.")},
        {EISDIR, QStringLiteral("Das ist ein Ordner, keine Datei.")},
        {ELOOP, QStringLiteral("Der Pfad führt über zu viele oder im Kreis laufende Verknüpfungen.")},
        {ENAMETOOLONG, QStringLiteral("Der Dateiname ist zu lang.")},
        {EIO, QStringLiteral("Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten.")},
        {EEXIST, QStringLiteral("Die Datei ist bereits vorhanden.")},
        {EFBIG, QStringLiteral("Die Datei ist zu groß für den Datenträger.")},
        {EMFILE, QStringLiteral("Das Programm hat zu viele Dateien zugleich geöffnet.")},
        {ENOLCK, QStringLiteral("Das Dateisystem kann die Datei nicht sperren (auf einem Netzlaufwerk etwa, dessen "
                                "Sperrdienst nicht läuft).")},
        {EINVAL, QStringLiteral("Das Dateisystem unterstützt diesen Vorgang nicht.")},
        {ENOTDIR, QStringLiteral("Ein Teil des Pfades ist kein Ordner.")},
        {EDOM, QStringLiteral("Das Betriebssystem meldet den Fehler Nr. %1.").arg(EDOM)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(systemErrorText(c.code), c.text);
        // Qt's file classes give the system's words: they are read the same way (a cause without
        // words of ours is not known by its text).
        if (c.code != EDOM) {
            EXPECT_EQ(systemErrorText(qt_error_string(c.code)), c.text);
        }
    }
    // A file Qt cannot open gives its reason in German too.
    QTemporaryDir dir;
    QFile missing(dir.filePath("fehlt.SLV"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemErrorText(missing.errorString()),
              QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden."));
}

TEST(SafeFileWriter, EveryFailureKeepsTheOldFileAndLeavesNoScratchFile)
{
    const QByteArray newBytes = pattern(20000);
    struct Case {
        const char* name;
        SimulatedWriteFaults faults;
        QString reason;
    };
    const QString full = QStringLiteral("Der Datenträger ist voll.");
    const Case cases[] = {
        {"disk full at once", {0, false, false}, full},
        {"disk full in the middle of a write", {12345, false, false}, full},
        {"disk full one byte short", {19999, false, false}, full},
        {"sync fails",
         {-1, true, false},
         QStringLiteral("Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten.")},
        {"rename fails", {-1, false, true}, QStringLiteral("Keine Berechtigung für diese Datei oder diesen Ordner.")},
    };
    for (const Case& c : cases) {
        for (const bool oldFile : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (oldFile ? ", replacing" : ", new file"));
            QTemporaryDir dir;
            const QString target = dir.filePath("SILTAVO.GSP");
            if (oldFile)
                putFile(target, "die alten Einstellungen");
            ScopedWriteFaults faults(c.faults);
            SafeFileWriter writer(target);
            ASSERT_TRUE(writer.open());
            // The data goes in two writes, as a record file does.
            const bool written = writer.write(newBytes.left(9162)) && writer.write(newBytes.mid(9162));
            EXPECT_FALSE(written && writer.commit());
            EXPECT_EQ(writer.errorString(), c.reason);
            if (oldFile) {
                EXPECT_EQ(fileBytes(target), QByteArray("die alten Einstellungen"));
            }
            EXPECT_EQ(folderEntries(dir.path()), oldFile ? QStringList{"SILTAVO.GSP"} : QStringList{});
            const QString message = writeFailureMessage(writer);
            EXPECT_TRUE(message.contains(target));
            EXPECT_TRUE(message.contains(c.reason));
            EXPECT_TRUE(message.endsWith(oldFile ? QStringLiteral("Die bisherige Datei ist unverändert.")
                                                 : QStringLiteral("Es wurde keine Datei angelegt.")));
        }
    }
    // A disk that fills up exactly with the file is not full.
    QTemporaryDir dir;
    ScopedWriteFaults exact({20000, false, false});
    EXPECT_TRUE(writeWholeFile(dir.filePath("genau"), newBytes));
    EXPECT_EQ(fileBytes(dir.filePath("genau")), newBytes);
}

TEST(SafeFileWriter, TargetsThatCannotBeWritten)
{
    QTemporaryDir dir;
    QString error;
    // A folder that does not exist takes no scratch file.
    EXPECT_FALSE(writeWholeFile(dir.filePath("fehlt/datei"), "x", &error));
    EXPECT_EQ(error, QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden."));
    // A folder in place of the file is not replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner"));
    EXPECT_FALSE(writeWholeFile(dir.filePath("ordner"), "x", &error));
    EXPECT_TRUE(QFileInfo(dir.filePath("ordner")).isDir());
    EXPECT_EQ(folderEntries(dir.path()), QStringList{});
    // A read-only folder takes no scratch file: the old file stays, nothing is added.
    putFile(dir.filePath("daten.SLV"), "alt");
    ScopedWriteFaults readOnly({-1, false, false, true});
    SafeFileWriter writer(dir.filePath("daten.SLV"));
    EXPECT_FALSE(writer.open());
    EXPECT_EQ(writer.errorString(), QStringLiteral("Keine Berechtigung für diese Datei oder diesen Ordner."));
    EXPECT_TRUE(writeFailureMessage(writer).endsWith(QStringLiteral("Die bisherige Datei ist unverändert.")));
    EXPECT_EQ(fileBytes(dir.filePath("daten.SLV")), QByteArray("alt"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"daten.SLV"});
}

TEST(SafeFileWriter, ARealFullDiskKeepsTheOldFile)
{
    SILTAVO_SMALL_TMPFS(disk, qint64{64} * 1024);
    const QString target = disk.file("daten.SLV");
    const QByteArray old = pattern(30000);
    putFile(target, old);
    QString error;
    EXPECT_FALSE(writeWholeFile(target, pattern(50000), &error));
    EXPECT_EQ(error, QStringLiteral("Der Datenträger ist voll."));
    EXPECT_EQ(fileBytes(target), old);
    EXPECT_EQ(folderEntries(disk.path()), QStringList{"daten.SLV"});
    // With room enough the same file is replaced.
    EXPECT_TRUE(writeWholeFile(target, pattern(20000), &error));
    EXPECT_EQ(fileBytes(target), pattern(20000));
}

// A program killed during a save leaves nothing beside the target: the new file has no name
// until it is complete.
TEST(SafeFileWriter, AKilledSaveLeavesNoFileBesideTheTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("probe.SLV"));
    putFile(target, "alt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SafeFileWriter writer(target);
        if (writer.open() && writer.write(pattern(300000)))
            ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_TRUE(testsupport::childEndsBefore(child, status, testsupport::outsideWaitDeadline()))
        << "the child that saves did not end within " << testsupport::outsideWaitText().toStdString();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not under way";
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"probe.SLV"});
    EXPECT_EQ(fileBytes(target), QByteArray("alt"));
}

// Where a scratch file has a name (a file system that cannot make unnamed files, or a kill in
// the moment of the rename), the next save of that target removes it. Only names the writer makes
// go, compared exactly, and only when abandoned: a scratch file another writer holds open (a save
// of the same target from another program folder) stays, however old.
TEST(SafeFileWriter, ASaveRemovesOnlyAbandonedScratchFilesOfItsOwnName)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("ziel.SLV"));
    putFile(target, "alt");
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QStringList left{QStringLiteral("ziel.SLV.~siltavo-k3x9ab.tmp"),
                           QStringLiteral("ziel.SLV.~siltavo-000000.tmp")};
    const QStringList kept{
        // the user's files, whatever their case
        QStringLiteral("ZIEL.slv.alt.tmp"), QStringLiteral("Ziel.Slv.v2.tmp"), QStringLiteral("ziel.SLV.k3x9.tmp"),
        QStringLiteral("ziel.SLV.tmp"),
        // near misses of our own names
        QStringLiteral("ZIEL.SLV.~siltavo-k3x9ab.tmp"), QStringLiteral("ziel.SLV.~SILTAVO-k3x9ab.tmp"),
        QStringLiteral("ziel.SLV.~siltavo-K3X9AB.tmp"), QStringLiteral("ziel.SLV.~siltavo-k3x9a.tmp"),
        QStringLiteral("ziel.SLV.~siltavo-k3x9abc.tmp"), QStringLiteral("ziel.SLV.~siltavo-k3x9ab.tmp.alt"),
        QStringLiteral("andere.SLV.~siltavo-k3x9ab.tmp")};
    for (const QString& name : left + kept) {
        putFile(dir.filePath(name), "rest");
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }
    // Changed after the writer below was opened: a save at work now.
    const QString busy = QStringLiteral("ziel.SLV.~siltavo-busy01.tmp");
    putFile(dir.filePath(busy), "jetzt");
    {
        QFile f(dir.filePath(busy));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    // Old, but held open by a writer of another program.
    const QString held = QStringLiteral("ziel.SLV.~siltavo-held01.tmp");
    putFile(dir.filePath(held), "andere Sicherung");
    {
        QFile f(dir.filePath(held));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }
    // The writer's lock: exclusive, on its own open of the file.
    const int holder = ::open(QFile::encodeName(dir.filePath(held)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(lockExclusively(holder), FileLock::Taken);

    // A failed save removes nothing of them.
    {
        ScopedWriteFaults full({.diskFullAfterBytes = 2});
        EXPECT_FALSE(writeWholeFile(target, "neu"));
    }
    for (const QString& name : left)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();

    ASSERT_TRUE(writeWholeFile(target, "neu"));
    EXPECT_EQ(fileBytes(target), QByteArray("neu"));
    QStringList expected = kept;
    expected << QStringLiteral("ziel.SLV") << busy << held;
    expected.sort();
    QStringList entries = folderEntries(dir.path());
    entries.sort();
    EXPECT_EQ(entries, expected);

    // Once its writer is gone, the next save removes it.
    ::close(holder);
    ASSERT_TRUE(writeWholeFile(target, "neuer"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(held)));
}

// What counts as older than the save is told by the program's clock (platform::clock()): a
// scratch file an hour old stays when the clock says the save began two hours ago.
TEST(SafeFileWriter, TheAgeOfAScratchFileGoesByTheProgramsClock)
{
    struct Case {
        const char* clock;
        qint64 clockOffsetSecs;
        bool removed;
    };
    for (const Case& c : {Case{"two hours back", -7200, false}, Case{"the system's time", 0, true}}) {
        SCOPED_TRACE(c.clock);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("ziel.SLV"));
        const QString scratch = dir.filePath(QStringLiteral("ziel.SLV.~siltavo-abc123.tmp"));
        putFile(scratch, "rest");
        {
            QFile f(scratch);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        testsupport::FunctionClock clock({}, [&] { return QDateTime::currentDateTime().addSecs(c.clockOffsetSecs); });
        const ScopedClock clockInForce(clock);
        ASSERT_TRUE(writeWholeFile(target, "neu"));
        EXPECT_EQ(QFileInfo::exists(scratch), !c.removed);
    }
}

// A target that is a symbolic link (a user's folder that links into a shared project folder) is
// written through: the file the link names gets the new contents, the link stays a link with the
// same text, and no scratch file stays in either folder. A dangling link gets the file it names.
// The program's own files are never written through a link: a link under the target's name is
// replaced by the new file, and the file it names (or would name) stays as it was.
TEST(SafeFileWriter, AProgramFileReplacesALinkUnderItsName)
{
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        QTemporaryDir dir;
        const QString victim = dir.filePath("fremd.txt");
        if (!dangling)
            putFile(victim, "fremde Daten");
        const QString target = dir.filePath("~Siltavo.RSM");
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(target).constData()), 0);
        QString error;
        ASSERT_TRUE(writeWholeFile(target, pattern(3000), &error, LinkedTarget::Replace)) << error.toStdString();
        EXPECT_FALSE(QFileInfo(target).isSymLink());
        EXPECT_EQ(fileBytes(target), pattern(3000));
        if (dangling)
            EXPECT_FALSE(QFileInfo::exists(victim));
        else
            EXPECT_EQ(fileBytes(victim), "fremde Daten");
    }
}

// A program file that its owner could not read or write (a resume file someone made unreadable)
// is replaced by one its owner can read back, with the rest of its permissions; a user's file
// keeps its permissions as they were.
TEST(SafeFileWriter, AProgramFileCanAlwaysBeReadBackByItsOwner)
{
    struct Case {
        LinkedTarget links;
        mode_t before;
        mode_t after;
    };
    const Case cases[] = {
        {LinkedTarget::Replace, 0000, 0600},
        {LinkedTarget::Replace, 0240, 0640},
        {LinkedTarget::WriteThrough, 0000, 0000},
        {LinkedTarget::WriteThrough, 0240, 0240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.links)) + " " + std::to_string(c.before));
        QTemporaryDir dir;
        const QString target = dir.filePath("~Siltavo.RSM");
        putFile(target, "alt");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.before), 0);
        QString error;
        ASSERT_TRUE(writeWholeFile(target, pattern(100), &error, c.links)) << error.toStdString();
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after);
    }
}

TEST(SafeFileWriter, ASaveThroughALinkWritesTheFileItNames)
{
    struct Case {
        const char* what;
        QString link;     // in the user's folder
        QString linkText; // as written into the link
        QString real;     // the file the save must reach, below the project folder
        bool realExists;
        const char* viaLink = nullptr; // a link that the link text goes through: name -> target
    };
    const Case cases[] = {
        {"absolute link", "daten.SLV", "@/daten.SLV", "daten.SLV", true},
        {"relative link", "daten.SLV", "../projekt/daten.SLV", "daten.SLV", true},
        {"chain of two links", "daten.SLV", "zwischen.SLV", "daten.SLV", true, "zwischen.SLV|@/daten.SLV"},
        {"link into a linked folder", "daten.SLV", "ordner/unten/daten.SLV", "unten/daten.SLV", true, "ordner|@"},
        {"dangling absolute link", "neu.SLV", "@/neu.SLV", "neu.SLV", false},
        {"dangling relative link", "neu.SLV", "../projekt/neu.SLV", "neu.SLV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkpath("nutzer"));
        ASSERT_TRUE(QDir(root.path()).mkpath("projekt/unten"));
        const QString user = root.filePath("nutzer");
        const QString project = root.filePath("projekt");
        const auto expand = [&](QString text) { return text.replace(QStringLiteral("@"), project); };
        const QString real = project + QLatin1Char('/') + c.real;
        if (c.realExists)
            putFile(real, "alte Datensätze");
        if (c.viaLink) {
            const QStringList parts = QString::fromLatin1(c.viaLink).split(QLatin1Char('|'));
            ASSERT_EQ(::symlink(QFile::encodeName(expand(parts[1])).constData(),
                                QFile::encodeName(user + QLatin1Char('/') + parts[0]).constData()),
                      0);
        }
        const QString link = user + QLatin1Char('/') + c.link;
        const QByteArray linkText = QFile::encodeName(expand(c.linkText));
        ASSERT_EQ(::symlink(linkText.constData(), QFile::encodeName(link).constData()), 0);
        const QStringList userBefore = folderEntries(user);

        SafeFileWriter writer(link);
        ASSERT_TRUE(writer.open());
        EXPECT_EQ(writer.replacesAFile(), c.realExists);
        ASSERT_TRUE(writer.write(pattern(30000)));
        ASSERT_TRUE(writer.commit()) << writer.errorString().toStdString();

        EXPECT_EQ(fileBytes(real), pattern(30000));
        EXPECT_EQ(fileBytes(link), pattern(30000));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        char text[4096];
        const ssize_t n = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
        EXPECT_EQ(QByteArray(text, std::max<ssize_t>(n, 0)), linkText);
        EXPECT_EQ(folderEntries(user), userBefore);
        QStringList projectEntries = folderEntries(QFileInfo(real).absolutePath());
        EXPECT_EQ(projectEntries, QStringList{QFileInfo(real).fileName()});

        // A failed save through the link leaves the file it names as it was.
        ScopedWriteFaults full({.diskFullAfterBytes = 100});
        EXPECT_FALSE(writeWholeFile(link, pattern(5000)));
        EXPECT_EQ(fileBytes(real), pattern(30000));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(folderEntries(QFileInfo(real).absolutePath()), projectEntries);
    }

    // Links that name each other name no file: the save fails and creates nothing.
    QTemporaryDir dir;
    ASSERT_EQ(::symlink("b", QFile::encodeName(dir.filePath("a")).constData()), 0);
    ASSERT_EQ(::symlink("a", QFile::encodeName(dir.filePath("b")).constData()), 0);
    QString error;
    EXPECT_FALSE(writeWholeFile(dir.filePath("a"), "x", &error));
    EXPECT_EQ(error, systemErrorText(ELOOP));
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"a", "b"}));
}

namespace {

// FNV-1a over the bytes: the check sum each saved file carries at its end.
quint64 checkSum(const char* data, qint64 size)
{
    quint64 h = 1469598103934665603ULL;
    for (qint64 i = 0; i < size; ++i)
        h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ULL;
    return h;
}

// One save's contents: writer, number, some bytes (their count varies from save to save, so
// that a mixture of two saves shows), and the check sum of all that.
QByteArray saveContents(int writer, int save)
{
    const int size = 64 + (writer * 7919 + save * 104729) % 3000;
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((writer * 31 + save + i) & 0xff);
    std::memcpy(bytes.data(), &writer, sizeof writer);
    std::memcpy(bytes.data() + sizeof writer, &save, sizeof save);
    const quint64 sum = checkSum(bytes.constData(), bytes.size());
    bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    return bytes;
}

// Whether bytes read from the target are one whole save: its check sum fits.
bool oneWholeSave(const QByteArray& bytes)
{
    if (bytes.size() < 8 + 8)
        return false;
    quint64 sum = 0;
    std::memcpy(&sum, bytes.constData() + bytes.size() - 8, sizeof sum);
    return sum == checkSum(bytes.constData(), bytes.size() - 8);
}

} // namespace

// Programs in several program folders that save one target on a share: every save succeeds,
// and whoever reads the target finds one whole file, never a mixture, a cut file or none. Each
// writer is a process of its own; all start at one moment, released through a pipe. Once with
// unnamed scratch files, once with named ones (as where the file system makes no unnamed files),
// where another writer's clean-up sees them from their creation on. The saves go to a tmpfs
// where one can be mounted (the disk's syncs would only make the test slow), else to the disk.
TEST(SafeFileWriter, ProcessesSavingOneTargetAllSucceedAndFindItWhole)
{
    constexpr int kWriters = 4;
    constexpr int kSaves = 600;
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named scratch files" : "unnamed scratch files");
        SmallTmpfs memory(64 << 20);
        QTemporaryDir disk;
        const QString folder = memory.mounted() ? memory.path() : disk.path();
        const QString target = folder + QStringLiteral("/gemeinsam.SLV");
        putFile(target, saveContents(99, 0));
        int release[2];
        int report[2];
        ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(release[1]);
                ::close(report[0]);
                char go = 0;
                while (::read(release[0], &go, 1) < 0 && errno == EINTR) {
                }
                ScopedWriteFaults faults({.noUnnamedFiles = named});
                QByteArray failures;
                int failed = 0;
                for (int save = 1; save <= kSaves; ++save) {
                    QString error;
                    if (!writeWholeFile(target, saveContents(w, save), &error)) {
                        ++failed;
                        failures += "save " + QByteArray::number(save) + ": " + error.toUtf8() + '\n';
                    }
                    const QByteArray read = fileBytes(target);
                    if (!oneWholeSave(read)) {
                        ++failed;
                        failures += "read after save " + QByteArray::number(save) + ": "
                                    + QByteArray::number(read.size()) + " bytes, not one whole save\n";
                    }
                }
                posix::writeAll(report[1], failures.left(2000).constData(), failures.left(2000).size());
                ::_exit(std::min(failed, 100));
            }
            writers.push_back(child);
        }
        ::close(release[0]);
        ::close(report[1]);
        ::close(release[1]); // every writer starts now
        // The reports come until every writer has ended, at most until the deadline of the outside
        // waits; a writer still running then is stopped below and named.
        const QDeadlineTimer deadline = testsupport::outsideWaitDeadline();
        QByteArray reports;
        char buffer[4096];
        for (;;) {
            pollfd ready{report[0], POLLIN, 0};
            const int polled = ::poll(&ready, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                break;
            const ssize_t n = ::read(report[0], buffer, sizeof buffer);
            if (n > 0)
                reports.append(buffer, n);
            else if (n == 0 || errno != EINTR)
                break;
        }
        ::close(report[0]);
        for (const pid_t child : writers) {
            int status = 0;
            // Every writer is reaped: one past the deadline is stopped there.
            const bool ended = testsupport::childEndsBefore(child, status, deadline);
            EXPECT_TRUE(ended) << "writer " << child << " did not end within "
                               << testsupport::outsideWaitText().toStdString();
            if (!ended)
                continue;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "writer " << child << " status " << status << "\n"
                << reports.toStdString();
        }
        EXPECT_TRUE(oneWholeSave(fileBytes(target)));
        EXPECT_EQ(folderEntries(folder), QStringList{"gemeinsam.SLV"});
    }
}

TEST(RegularFileReader, OnlyRegularFilesAreOpened)
{
    QTemporaryDir dir;
    RegularFileReader reader;
    EXPECT_FALSE(reader.open(dir.filePath("fehlt")));
    EXPECT_EQ(reader.errorString(), QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden."));
    EXPECT_FALSE(reader.open(dir.path()));
    EXPECT_EQ(reader.errorString(), QStringLiteral("Das ist ein Ordner, keine Datei."));
    EXPECT_FALSE(reader.isOpen());

    // A named pipe without a writer is refused at once instead of waiting for one.
    const QString fifo = dir.filePath("pipe.SLV");
    ASSERT_TRUE(makeNamedPipe(fifo));
    const auto opened = resultWithoutWaitingOnPipe(fifo, [&] {
        RegularFileReader r;
        return r.open(fifo);
    });
    ASSERT_TRUE(opened.has_value()) << "opening a named pipe waited for a writer";
    EXPECT_FALSE(*opened);

    const QString path = dir.filePath("daten");
    putFile(path, "0123456789");
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.size(), 10);
    char buffer[4];
    ASSERT_TRUE(reader.readAt(6, buffer, 4));
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("6789"));
    EXPECT_FALSE(reader.readAt(8, buffer, 4)); // beyond the end
}

TEST(RegularFileReader, HolesOfASparseFileAreSkipped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse");
    const qint64 size = 64LL << 20;
    const qint64 dataAt = 40LL << 20;
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::pwrite(fd, "data", 4, dataAt), 4);
        ::close(fd);
    }
    RegularFileReader reader;
    ASSERT_TRUE(reader.open(path));
    // Whatever the file system knows about holes: nextData never jumps over data, and the
    // bytes it jumps over are zeros.
    for (const qint64 from : {0LL, 1000LL, dataAt, dataAt + 4, size - 1, size}) {
        const qint64 next = reader.nextData(from);
        EXPECT_GE(next, std::min(from, size)) << from;
        EXPECT_LE(next, std::max(from, from <= dataAt ? dataAt : size)) << from;
    }
    EXPECT_EQ(reader.nextData(size + 5), size);
}
