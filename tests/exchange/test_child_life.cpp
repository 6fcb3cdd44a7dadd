// The life of a child process, with real processes: it keeps no descriptor of the program but its
// own, carries the program's name, dumps no core, and ends by itself when the program that
// started it is killed or has ended before the child could bind to it. The wait for the orphan of
// a killed program has no time bound of its own: a child that lived on would hang that test, and
// the test runner's time-out is what ends it then.
#include "exchange/child_process.h"
#include "platform/clock.h"
#include "support/fake_clock.h"
#include "support/outside_wait.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <system_error>
#include <string>
#include <thread>

#include <cerrno>
#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace exchange;

// Where a link leads, as the system says it ("pipe:[1234]" for a pipe).
QByteArray linkTarget(const QByteArray& path)
{
    char target[4096];
    const ssize_t n = ::readlink(path.constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, n) : QByteArray();
}

// The child's view of itself: its name as `ps` shows it, its argv[0], whether it may dump core,
// and where each of its descriptors leads (one a line: number and target).
int reportsItsStart(const QByteArray&, const platform::ChildSender& send)
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!comm.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
        return 2;
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    QByteArray answer = "comm " + comm.readAll().trimmed() + '\n';
    answer += "argv0 " + cmdline.readAll().split('\0').value(0) + '\n';
    answer += "dumpable " + QByteArray::number(::prctl(PR_GET_DUMPABLE)) + '\n';
    answer += "core " + QByteArray::number(qulonglong(core.rlim_cur)) + ' '
              + QByteArray::number(qulonglong(core.rlim_max)) + '\n';
    comm.close();
    cmdline.close();
    // Listed through a descriptor of its own, which is left out (it is closed by the time its
    // target is asked for, or it leads to /proc).
    const QStringList fds =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& fd : fds) {
        const QByteArray target = linkTarget(QByteArray("/proc/self/fd/") + fd.toUtf8());
        if (!target.isEmpty() && !target.startsWith("/proc/"))
            answer += "fd " + fd.toUtf8() + ' ' + target + '\n';
    }
    return send(answer) ? 0 : 2;
}

// Sends its process id, then waits for ever.
int sendsItsIdAndWaits(const QByteArray&, const platform::ChildSender& send)
{
    if (!send(QByteArray::number(::getpid()) + '\n'))
        return 2;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// A program that starts a child: sends its own process id, then passes on what its child sends
// (its process id) while it waits for it.
int startsAChild(const QByteArray&, const platform::ChildSender& send)
{
    class PassOn : public ChildReceiver {
    public:
        explicit PassOn(const platform::ChildSender& send) : send_(send) { }
        bool receive(const char* data, qsizetype size) override { return send_(QByteArray(data, size)); }

    private:
        const platform::ChildSender& send_;
    };
    if (!send(QByteArray::number(::getpid()) + ' '))
        return 2;
    PassOn passOn(send);
    runChild("test-sends-its-id-and-waits", {}, passOn);
    return 0;
}

[[maybe_unused]] const bool lifeJobs = platform::registerChildJob("test-reports-its-start", reportsItsStart)
                                       && platform::registerChildJob("test-sends-its-id-and-waits", sendsItsIdAndWaits)
                                       && platform::registerChildJob("test-starts-a-child", startsAChild);

QByteArray line(const QByteArray& answer, const QByteArray& key)
{
    for (const QByteArray& l : answer.split('\n')) {
        if (l.startsWith(key + ' '))
            return l.mid(key.size() + 1);
    }
    return {};
}

// The program holds descriptors that its libraries did not mark close-on-exec (a file and a
// pipe here); the child has none of them, only standard input and output as the program set
// them up, and dumps no core; `ps` shows it by the program's name.
TEST(ChildLife, TheChildKeepsOnlyItsOwnDescriptorsDumpsNoCoreAndCarriesTheProgramsName)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("offen-im-programm"));
    QFile(marker).open(QIODevice::WriteOnly);
    const int file = ::open(QFile::encodeName(marker).constData(), O_RDONLY); // no O_CLOEXEC
    int pipe[2];
    ASSERT_GE(file, 0);
    ASSERT_EQ(::pipe(pipe), 0); // no O_CLOEXEC
    ChildBytes answer;
    const ChildOutcome outcome = runChild("test-reports-its-start", {}, answer);
    ::close(file);
    ASSERT_EQ(outcome, ChildOutcome::Finished);
    const QByteArray& a = answer.bytes;

    const QByteArray program = QByteArray(program_invocation_name);
    EXPECT_EQ(line(a, "argv0"), program);
    EXPECT_EQ(line(a, "comm"), QFileInfo(QString::fromLocal8Bit(program)).fileName().left(15).toUtf8());
    EXPECT_NE(line(a, "comm"), "exe");
    EXPECT_EQ(line(a, "dumpable"), "0");
    EXPECT_EQ(line(a, "core"), "0 0");
    // Standard output and error lead to /dev/null (the job's answer has a descriptor of its own,
    // the pipe the program reads); nothing of the program's file or pipe is there.
    const QByteArray programsPipe = linkTarget("/proc/self/fd/" + QByteArray::number(pipe[0]));
    ASSERT_TRUE(programsPipe.startsWith("pipe:"));
    int descriptors = 0;
    for (const QByteArray& l : a.split('\n')) {
        if (!l.startsWith("fd "))
            continue;
        ++descriptors;
        EXPECT_FALSE(l.contains("offen-im-programm")) << l.constData();
        EXPECT_FALSE(l.endsWith(' ' + programsPipe)) << l.constData();
    }
    EXPECT_EQ(line(a, "fd 1"), "/dev/null");
    EXPECT_EQ(line(a, "fd 2"), "/dev/null");
    EXPECT_EQ(descriptors, 3) << a.constData(); // output, error and the answer's pipe
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// The program is killed while its child blocks: the child ends by itself. This test process takes
// the orphans of its children's children (a child subreaper), so that it can wait for the child
// of the killed program; the wait has no time bound of its own.
TEST(ChildLife, AKilledProgramsChildEndsByItself)
{
    class KillsTheProgram : public ChildReceiver {
    public:
        bool receive(const char* data, qsizetype size) override
        {
            text.append(data, size);
            if (program == 0 && text.endsWith('\n')) {
                const QList<QByteArray> ids = text.trimmed().split(' ');
                program = ids.value(0).toInt();
                child = ids.value(1).toInt();
                if (program > 0)
                    ::kill(program, SIGKILL);
            }
            return true;
        }
        QByteArray text;
        pid_t program = 0;
        pid_t child = 0;
    };
    struct Subreaper {
        Subreaper() { ok = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }
        ~Subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
        bool ok = false;
    } subreaper;
    ASSERT_TRUE(subreaper.ok);
    KillsTheProgram killer;
    const ChildOutcome outcome = runChild("test-starts-a-child", {}, killer);
    EXPECT_EQ(outcome, ChildOutcome::Crashed);
    ASSERT_GT(killer.child, 0) << killer.text.constData();
    int status = 0;
    pid_t done = -1;
    while ((done = ::waitpid(killer.child, &status, 0)) < 0 && errno == EINTR) {
    }
    ASSERT_EQ(done, killer.child) << std::generic_category().message(errno);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// A child whose program has ended before it could bind its life to it (its parent is no longer
// the process named in its arguments), or that names none, ends at once without running its job,
// even though its input stays open.
TEST(ChildLife, AChildWhoseProgramHasEndedEndsAtOnce)
{
    for (const char* parent : {"1", "0", "x", ""}) {
        int input[2];
        ASSERT_EQ(::pipe(input), 0);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        std::string name = program_invocation_name;
        std::string marker = platform::kChildMarker;
        std::string job = "test-sends-its-id-and-waits";
        std::string parentId = parent;
        char* argv[] = {name.data(), marker.data(), job.data(), parentId.data(), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ), 0);
        ::posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        const bool ended = testsupport::childEndsBefore(pid, status, testsupport::outsideWaitDeadline());
        ::close(input[0]);
        ::close(input[1]);
        EXPECT_TRUE(ended) << parent << ": the child named no living program and was still running after "
                           << testsupport::outsideWaitText().toStdString();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == platform::kChildOrphaned) << parent << ": " << status;
    }
}

// A program started without standard error (a descriptor 2 closed by whoever started it) still
// gives its child /dev/null there: no file the child opens later becomes its standard error.
TEST(ChildLife, AProgramWithoutStandardErrorGivesItsChildNullThere)
{
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ::close(STDERR_FILENO);
    ChildBytes answer;
    const ChildOutcome outcome = runChild("test-reports-its-start", {}, answer);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ASSERT_EQ(outcome, ChildOutcome::Finished);
    EXPECT_EQ(line(answer.bytes, "fd 2"), "/dev/null") << answer.bytes.constData();
}

// With no clock of its own put in, the wait for a child goes by the program's clock: a test clock
// that moves a second a round stops a child that sends nothing after its quiet limit, as many
// rounds as the limit has seconds, however fast the machine is.
TEST(ChildLife, TheWaitGoesByTheProgramsClock)
{
    qint64 now = 0;
    testsupport::FunctionClock ticking([&now] { return now += 1000; });
    platform::ScopedClock clock(ticking);
    ChildLimits limits;
    limits.quietSeconds = 5.0;
    ScopedChildLimits scoped(limits);
    ChildBytes answer;
    EXPECT_EQ(runChild("test-sends-its-id-and-waits", {}, answer), ChildOutcome::TooQuiet);
    EXPECT_GE(now, 5000);
}

} // namespace
