// Whether a name still leads to the file a descriptor holds: a lock taken on the descriptor
// guards that name only then. A link under the name is not followed.
#include "platform/file_lock.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What happens to the name after the file was opened, and whether the name still names it.
struct NameCase {
    const char* what;
    std::function<void(const QByteArray& name, const QByteArray& folder)> after;
    bool stillNames;
};

void writeFile(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("x"), 1);
}

TEST(StillNames, ANameLeadsToTheOpenFileOnlyWhileItIsThatFile)
{
    const NameCase cases[] = {
        {"left as it is", [](const QByteArray&, const QByteArray&) {}, true},
        {"given a second name",
         [](const QByteArray& name, const QByteArray& folder) {
             ASSERT_EQ(::link(name.constData(), (folder + "/second").constData()), 0);
         },
         true},
        {"removed", [](const QByteArray& name, const QByteArray&) { ASSERT_EQ(::unlink(name.constData()), 0); }, false},
        {"replaced by another file",
         [](const QByteArray& name, const QByteArray& folder) {
             writeFile(folder + "/other");
             ASSERT_EQ(::rename((folder + "/other").constData(), name.constData()), 0);
         },
         false},
        {"replaced by a link to the open file",
         [](const QByteArray& name, const QByteArray& folder) {
             ASSERT_EQ(::rename(name.constData(), (folder + "/moved").constData()), 0);
             ASSERT_EQ(::symlink((folder + "/moved").constData(), name.constData()), 0);
         },
         false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QByteArray folder = QFile::encodeName(dir.path());
        const QByteArray name = folder + "/file";
        writeFile(name);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        c.after(name, folder);
        EXPECT_EQ(platform::stillNames(name, fd), c.stillNames);
        ::close(fd);
    }
}

} // namespace
