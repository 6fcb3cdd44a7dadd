#include "platform/posix_io.h"
#include "support/outside_wait.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform;

// A small file is read from its start, as far as the buffer goes; a missing one is an error.
TEST(ReadSmallFile, ReadsTheStartOfAFileAsFarAsTheBufferGoes)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("statm")));
    {
        QFile file(dir.filePath(QStringLiteral("statm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("1234 567 89\n"), 12);
    }
    struct Case {
        qint64 buffer;
        QByteArray read;
    };
    for (const Case& c : {Case{64, "1234 567 89\n"}, Case{12, "1234 567 89\n"}, Case{4, "1234"}, Case{0, ""}}) {
        SCOPED_TRACE(c.buffer);
        char text[64] = {};
        EXPECT_EQ(posix::readSmallFile(path.constData(), text, c.buffer), c.read.size());
        EXPECT_EQ(QByteArray(text, static_cast<qsizetype>(c.read.size())), c.read);
    }
    // A file of /proc, whose size the system does not tell beforehand.
    char own[256] = {};
    const qint64 size = posix::readSmallFile("/proc/self/statm", own, sizeof own);
    EXPECT_GT(size, 0);
    EXPECT_TRUE(QByteArray(own, size).endsWith('\n'));

    char none[8];
    EXPECT_EQ(posix::readSmallFile(QFile::encodeName(dir.filePath(QStringLiteral("fehlt"))).constData(), none, 8), -1);
    EXPECT_EQ(errno, ENOENT);
}

// A wait with a time limit tells a child that runs on from one that ended, ends as the child
// ends (whatever is left of its time), and reports a child whose status cannot be had.
TEST(WaitForChildFor, TellsRunningEndedAndLostChildren)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Runs until the test closes its end of the pipe.
        ::close(pipe[1]);
        char byte = 0;
        const ssize_t n = ::read(pipe[0], &byte, 1);
        ::_exit(n == 0 ? 7 : 1);
    }
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(posix::waitForChildFor(child, &status, 20), posix::ChildState::Running);

    ::close(pipe[1]);
    // The wait ends when the child does, long before its limit.
    const auto limit = static_cast<int>(std::chrono::milliseconds(testsupport::kOutsideWaitDeadline).count());
    const posix::ChildState ended = posix::waitForChildFor(child, &status, limit);
    if (ended != posix::ChildState::Ended) {
        ::kill(child, SIGKILL);
        testsupport::childEndsBefore(child, status, testsupport::outsideWaitDeadline());
        FAIL() << "the child did not end within " << testsupport::outsideWaitText().toStdString();
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);

    // Reaped: its status cannot be had again.
    EXPECT_EQ(posix::waitForChildFor(child, &status, 20), posix::ChildState::Lost);
    EXPECT_EQ(errno, ECHILD);
}
