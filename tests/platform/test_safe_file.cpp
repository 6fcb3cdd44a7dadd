#include "platform/safe_file.h"
#include "support/named_pipe.h"
#include "support/outside_wait.h"
#include "support/small_tmpfs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <csignal>
#include <sys/file.h>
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
    struct stat info {};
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

TEST(SystemErrorText, CommonCausesInGermanWordsTheRestInTheSystemsWords)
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
        {EIO, qt_error_string(EIO)},
        {ENAMETOOLONG, qt_error_string(ENAMETOOLONG)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(systemErrorText(c.code), c.text);
        // Qt's file classes give the system's words: they are read the same way.
        EXPECT_EQ(systemErrorText(qt_error_string(c.code)), c.text);
    }
    // A file Qt cannot open gives its reason in German too.
    QTemporaryDir dir;
    QFile missing(dir.filePath("fehlt.SLV"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemErrorText(missing.errorString()), QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden."));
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
        {"sync fails", {-1, true, false}, qt_error_string(EIO)},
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
    SILTAVO_SMALL_TMPFS(disk, 64 * 1024);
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
    const QStringList left{QStringLiteral("ziel.SLV.~siltavo-k3x9ab.tmp"), QStringLiteral("ziel.SLV.~siltavo-000000.tmp")};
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
    const int holder = ::open(QFile::encodeName(dir.filePath(held)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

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
