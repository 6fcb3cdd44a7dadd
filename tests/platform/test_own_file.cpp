// The program's own files under one rule: a link under the name is removed and what it names
// stays as it was; a hard-linked file becomes a file of its own before it is opened for writing,
// and the other name keeps its bytes; a folder or a named pipe is refused at once with a German
// reason.
#include "platform/own_file.h"

#include "support/file_bytes.h"
#include "support/named_pipe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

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

} // namespace
