// The program's own files under one rule: a link under the name is removed and what it names
// stays as it was; a hard-linked file becomes a file of its own before it is opened for writing,
// and the other name keeps its bytes; a folder or a named pipe is refused at once with a German
// reason.
#include "platform/own_file.h"

#include "support/file_bytes.h"
#include "support/small_tmpfs.h"
#include "support/named_pipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace platform;

using testsupport::fileBytes;
using testsupport::putFile;

struct stat lstatOf(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// What lies under the name before the open, and what must come of it.
struct Case {
    const char* what;
    std::function<void(const QString& name, const QString& other)> make;
    bool opens;      // the open succeeds (and the name is then a regular file of one name)
    QString reason;  // the reason of a refused open
    QByteArray kept; // what the open gives (the old bytes of the name)
};

const QByteArray kPrecious = "Gutachten Brunnen 3\n";

std::vector<Case> cases()
{
    const auto link = [](const QString& target, const QString& name) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0);
    };
    return {
        {"nothing", [](const QString&, const QString&) {}, true, {}, {}},
        {"a regular file", [](const QString& name, const QString&) { putFile(name, "eigen"); }, true, {}, "eigen"},
        {"a dangling link into another folder",
         [&](const QString& name, const QString& other) { link(other, name); },
         true,
         {},
         {}},
        {"a link to a file in another folder",
         [&](const QString& name, const QString& other) {
             putFile(other, kPrecious);
             link(other, name);
         },
         true,
         {},
         {}},
        {"a hard link of a file in another folder",
         [](const QString& name, const QString& other) {
             putFile(other, kPrecious);
             ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
         },
         true,
         {},
         kPrecious},
        {"a folder",
         [](const QString& name, const QString&) { ASSERT_TRUE(QDir().mkpath(name)); },
         false,
         QStringLiteral("Das ist ein Ordner, keine Datei."),
         {}},
        {"a named pipe",
         [](const QString& name, const QString&) { ASSERT_TRUE(makeNamedPipe(name)); },
         false,
         QStringLiteral("Das ist keine gewöhnliche Datei."),
         {}},
    };
}

TEST(OwnFile, ALinkIsReplacedAHardLinkBecomesOwnAndAFolderOrPipeIsRefused)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString name = folder.filePath(QStringLiteral("~Siltavo.TMP"));
        const QString other = elsewhere.filePath(QStringLiteral("fremd.dat"));
        c.make(name, other);
        const bool otherExisted = QFileInfo::exists(other);
        QString reason;
        const int fd = openOwnFile(name, OwnFileOpen::ReadWriteCreate, &reason);
        EXPECT_EQ(fd >= 0, c.opens) << reason.toStdString();
        if (fd >= 0) {
            const struct stat named = lstatOf(name);
            EXPECT_TRUE(S_ISREG(named.st_mode));
            EXPECT_EQ(named.st_nlink, 1u);
            // What is written goes into the program's own file alone.
            QByteArray read(256, '\0');
            const ssize_t n = ::pread(fd, read.data(), read.size(), 0);
            EXPECT_EQ(read.left(n), c.kept);
            EXPECT_EQ(::pwrite(fd, "NEU", 3, 0), 3);
            ::close(fd);
            EXPECT_TRUE(fileBytes(name).startsWith("NEU"));
        } else {
            EXPECT_EQ(reason, c.reason);
        }
        // What a link named, or the other name of a hard link, is as it was, or still missing.
        if (otherExisted) {
            EXPECT_EQ(fileBytes(other), kPrecious);
        } else {
            EXPECT_FALSE(QFileInfo::exists(other));
        }
        EXPECT_EQ(ownFileId(name).isValid(), c.opens);
    }
}

TEST(OwnFile, AnExistingFileOnlyIsOpenedWithoutCreate)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("~Siltavo.TMP"));
    QString reason;
    EXPECT_LT(openOwnFile(name, OwnFileOpen::ReadWrite, &reason), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(reason, QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden."));
    EXPECT_FALSE(QFileInfo::exists(name));
}

// A large hard-linked file (the work file of a folder copied with hard links) is copied whole,
// also beyond the copy's chunk, and keeps its permissions.
TEST(OwnFile, AHardLinkedFileIsCopiedWholeWithItsPermissions)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("~Siltavo.TMP"));
    const QString other = folder.filePath(QStringLiteral("Sicherung.TMP"));
    QByteArray bytes(3 * (1 << 20) + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    putFile(other, bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0640), 0);
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
    QString reason;
    ASSERT_TRUE(claimOwnFile(name, &reason)) << reason.toStdString();
    EXPECT_EQ(fileBytes(name), bytes);
    EXPECT_EQ(fileBytes(other), bytes);
    EXPECT_EQ(lstatOf(name).st_nlink, 1u);
    EXPECT_EQ(lstatOf(other).st_nlink, 1u);
    EXPECT_EQ(lstatOf(name).st_mode & 0777, 0640u);
    EXPECT_NE(lstatOf(name).st_ino, lstatOf(other).st_ino);
    // Nothing else is left beside them.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A hard-linked file whose content is thrown away anyway loses only this name, and one that is
// only read stays as it is (also when opened for writing with Keep): neither is copied, and the
// other name keeps its bytes.
TEST(OwnFile, AHardLinkedFileIsDroppedOrKeptWithoutACopy)
{
    struct Case {
        const char* what;
        SecondName secondName;
        bool nameStays;
    };
    for (const Case c : {Case{"drop", SecondName::Drop, false}, Case{"keep", SecondName::Keep, true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("_NRV_Siltavo.tmp"));
        const QString other = folder.filePath(QStringLiteral("Sicherung.tmp"));
        putFile(other, "fremde Tabelle");
        ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
        QString reason;
        ASSERT_TRUE(claimOwnFile(name, &reason, c.secondName)) << reason.toStdString();
        EXPECT_EQ(QFileInfo::exists(name), c.nameStays);
        EXPECT_EQ(fileBytes(other), QByteArray("fremde Tabelle"));
        EXPECT_EQ(lstatOf(other).st_nlink, c.nameStays ? 2u : 1u);
        const int fd = openOwnFile(name, OwnFileOpen::ReadWriteCreate, &reason, c.secondName);
        ASSERT_GE(fd, 0) << reason.toStdString();
        struct stat opened { };
        ASSERT_EQ(::fstat(fd, &opened), 0);
        EXPECT_EQ(opened.st_ino == lstatOf(other).st_ino, c.nameStays);
        ::close(fd);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// A hard-linked sparse file becomes a file of its own with the same holes: the copy takes the
// room of the data alone (on a 4 MB disk a file of 3 GB size fits as long as its data does), has
// the same size and the same bytes where the data lies, whether a hole comes first, between the
// data, last, or is the whole file.
TEST(OwnFile, ACopyOfASparseFileKeepsItsHoles)
{
    constexpr qint64 kGB = qint64(1) << 30;
    struct Region {
        qint64 at;
        QByteArray bytes;
    };
    struct Case {
        const char* what;
        qint64 size;
        std::vector<Region> data;
    };
    const QByteArray page(4096, 'a');
    const QByteArray odd = QByteArray(100, 'b') + QByteArray(9062, 'c'); // one record, not page-sized
    const Case cases[] = {
        {"data, then a hole to the end", 3 * kGB, {{0, page + page + page}}},
        {"a hole, then data at the end", 3 * kGB, {{3 * kGB - 4096, page}}},
        {"data between holes, not on page bounds", 3 * kGB, {{5000, odd}, {kGB + 123, odd}, {2 * kGB, page}}},
        {"a hole alone", 3 * kGB, {}},
        {"data without holes", qint64{200} * 1024, {{0, QByteArray(qsizetype{200} * 1024, 'd')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SILTAVO_SMALL_TMPFS(disk, 4 << 20);
        const QString name = disk.file(QStringLiteral("~Siltavo.TMP"));
        const QString other = disk.file(QStringLiteral("Sicherung.TMP"));
        const QByteArray nativeOther = QFile::encodeName(other);
        const int fd = ::open(nativeOther.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, c.size), 0);
        for (const Region& r : c.data)
            ASSERT_EQ(::pwrite(fd, r.bytes.constData(), size_t(r.bytes.size()), r.at), r.bytes.size());
        ::close(fd);
        ASSERT_EQ(::link(nativeOther.constData(), QFile::encodeName(name).constData()), 0);
        const struct stat before = lstatOf(other);

        QString reason;
        ASSERT_TRUE(claimOwnFile(name, &reason)) << reason.toStdString();
        const struct stat copy = lstatOf(name);
        EXPECT_NE(copy.st_ino, before.st_ino);
        EXPECT_EQ(copy.st_nlink, 1u);
        EXPECT_EQ(copy.st_size, c.size);
        EXPECT_EQ(copy.st_blocks, before.st_blocks); // no more room than the data's
        const int in = ::open(QFile::encodeName(name).constData(), O_RDONLY);
        ASSERT_GE(in, 0);
        for (const Region& r : c.data) {
            QByteArray read(r.bytes.size(), '\0');
            ASSERT_EQ(::pread(in, read.data(), size_t(read.size()), r.at), read.size());
            EXPECT_EQ(read, r.bytes) << r.at;
        }
        // Zeros before the first region and after the last.
        char edge[2] = {1, 1};
        EXPECT_EQ(::pread(in, edge, 1, 0), 1);
        EXPECT_EQ(::pread(in, edge + 1, 1, c.size - 1), 1);
        ::close(in);
        const bool dataFirst = !c.data.empty() && c.data.front().at == 0;
        const bool dataLast = !c.data.empty() && c.data.back().at + c.data.back().bytes.size() == c.size;
        EXPECT_EQ(edge[0], dataFirst ? c.data.front().bytes.front() : '\0');
        EXPECT_EQ(edge[1], dataLast ? c.data.back().bytes.back() : '\0');
        // The other name keeps its file.
        EXPECT_EQ(lstatOf(other).st_ino, before.st_ino);
        EXPECT_EQ(lstatOf(other).st_nlink, 1u);
        EXPECT_EQ(lstatOf(other).st_size, c.size);
    }
}

// The copy of a hard-linked file that finds the disk full says so, naming the file and the
// remedy, with ENOSPC; the file and its other name stay as they were.
TEST(OwnFile, ACopyOnAFullDiskSaysTheDiskIsFull)
{
    SmallTmpfs disk(1 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const QString name = disk.path() + QStringLiteral("/~Siltavo.TMP");
    const QString other = disk.path() + QStringLiteral("/Sicherung.TMP");
    const QByteArray bytes(qsizetype{600} * 1024, 'x');
    putFile(other, bytes);
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(name).constData()), 0);
    QString reason;
    errno = 0;
    EXPECT_FALSE(claimOwnFile(name, &reason));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Der Datenträger ist voll: Die Datei ") + name))
        << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("Platz"))) << reason.toStdString();
    EXPECT_EQ(fileBytes(name), bytes);
    EXPECT_EQ(lstatOf(name).st_nlink, 2u);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

} // namespace
