#include "exchange/child_process.h"

#include <QElapsedTimer>

#include <algorithm>
#include <charconv>
#include <string>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace exchange {

namespace {

ChildLimits& limits()
{
    static ChildLimits current;
    return current;
}

int64_t residentBytes(pid_t pid)
{
    return platform::statmBytes(pid, 1);
}

ChildClock& clockInForce()
{
    static ChildClock clock;
    return clock;
}

qint64 nowMs(ChildTask task, ChildPhase phase)
{
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    const ChildClock& clock = clockInForce();
    return clock ? clock(task, phase) : steady.elapsed();
}

// Waits for the child to end within `seconds`; stops it when it does not. The exit status, or
// -1 when it cannot be had.
int reap(pid_t pid, double seconds, bool* stopped, ChildTask task, ChildPhase phase)
{
    const qint64 start = nowMs(task, phase);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            return -1;
        if (nowMs(task, phase) - start > seconds * 1000.0) {
            ::kill(pid, SIGKILL);
            *stopped = true;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return status;
        }
        ::usleep(5000);
    }
}

} // namespace

const ChildLimits& childLimits()
{
    return limits();
}

ScopedChildLimits::ScopedChildLimits(const ChildLimits& replacement)
    : previous_(limits())
{
    limits() = replacement;
}

ScopedChildLimits::~ScopedChildLimits()
{
    limits() = previous_;
}

ScopedChildClock::ScopedChildClock(ChildClock clock)
    : previous_(clockInForce())
{
    clockInForce() = std::move(clock);
}

ScopedChildClock::~ScopedChildClock()
{
    clockInForce() = previous_;
}

namespace {

// Starts the program's own executable as a child running `job`; its standard input is `input`,
// its standard output `output`. -1 when it cannot be started. posix_spawn runs nothing of the
// program between the fork and the new image.
pid_t spawnChild(const char* job, int input, int output)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    static char self[] = "/proc/self/exe";
    static char marker[64];
    std::strncpy(marker, platform::kChildMarker, sizeof marker - 1);
    std::string name(job);
    char* argv[] = {self, marker, name.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

} // namespace

ChildOutcome runChild(const char* job, const QByteArray& input, ChildReceiver& receiver,
                            ChildTask task, const ChildWait& waiting)
{
    const ChildLimits bounds = limits();
    // The child's answer comes through a pipe; its input goes through a socket, written as the
    // child takes it (a child that has ended makes the write fail, not the program).
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return ChildOutcome::NotStarted;
    int in[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ChildOutcome::NotStarted;
    }
    const pid_t pid = spawnChild(job, in[1], fds[1]);
    ::close(fds[1]);
    ::close(in[1]);
    if (pid < 0) {
        ::close(fds[0]);
        ::close(in[0]);
        return ChildOutcome::NotStarted;
    }
    ::fcntl(in[0], F_SETFL, ::fcntl(in[0], F_GETFL) | O_NONBLOCK);
    const QByteArray frame = platform::childFrame({bounds.extraMemoryBytes, bounds.cpuSeconds}, input);
    qsizetype written = 0;
    int inFd = in[0];
    // The child is a new program: its memory is measured from what it holds once started, which
    // it sends first.
    int64_t baseline = -1;
    QByteArray start;

    std::optional<ChildOutcome> stoppedAs;
    int64_t received = 0;
    qint64 lastHeard = nowMs(task, receiver.phase());
    std::vector<char> buffer(65536);
    for (;;) {
        pollfd p[2]{{fds[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
        const int ready = ::poll(p, inFd >= 0 ? 2 : 1, 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && inFd >= 0 && p[1].revents != 0) {
            const ssize_t n = ::send(inFd, frame.constData() + written, static_cast<size_t>(frame.size() - written),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                written += n;
            if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == frame.size()) {
                ::close(inFd);  // all sent, or the child no longer reads
                inFd = -1;
            }
        }
        bool heard = false;
        if (ready > 0 && p[0].revents != 0) {
            const ssize_t n = ::read(fds[0], buffer.data(), buffer.size());
            if (n == 0)
                break;  // the child closed its end: it has ended or is ending
            if (n > 0) {
                heard = true;
                const char* data = buffer.data();
                qsizetype size = n;
                if (start.size() < platform::kChildStartBytes) {
                    const qsizetype take = std::min<qsizetype>(size, platform::kChildStartBytes - start.size());
                    start.append(data, take);
                    data += take;
                    size -= take;
                    if (start.size() == platform::kChildStartBytes)
                        baseline = platform::childStartNumber(start.constData());
                }
                received += size;
                if (received > bounds.outputBytes) {
                    stoppedAs = ChildOutcome::TooMuchOutput;
                } else if (size > 0 && !receiver.receive(data, size)) {
                    stoppedAs = ChildOutcome::Refused;
                }
            } else if (errno != EINTR && errno != EAGAIN) {
                break;
            }
        }
        const qint64 now = nowMs(task, receiver.phase());
        if (heard)
            lastHeard = now;
        if (!stoppedAs) {
            const int64_t resident = residentBytes(pid);
            if (baseline >= 0 && resident >= 0 && resident - baseline > bounds.extraMemoryBytes)
                stoppedAs = ChildOutcome::TooBig;
            else if (now - lastHeard > bounds.quietSeconds * 1000.0)
                stoppedAs = ChildOutcome::TooQuiet;
            else if (waiting && !waiting())
                stoppedAs = ChildOutcome::Cancelled;
        }
        if (stoppedAs) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(fds[0]);
    if (inFd >= 0)
        ::close(inFd);

    if (stoppedAs) {
        // Killed: it ends at once, and nothing is left to wait for but its exit.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return *stoppedAs;
    }
    bool killed = false;
    const int status = reap(pid, bounds.quietSeconds, &killed, task, receiver.phase());
    if (killed)
        return ChildOutcome::TooQuiet;
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == platform::kChildOutOfMemory)
        return ChildOutcome::TooBig;
    if (status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return ChildOutcome::TooLong;
    if (status >= 0 && WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? ChildOutcome::Finished : ChildOutcome::Failed;
    return ChildOutcome::Crashed;
}

QString limitSentence(ChildOutcome outcome, bool query)
{
    const ChildLimits& bounds = limits();
    const QString what = query ? QStringLiteral("Sie wurde abgebrochen") : QStringLiteral("Das Lesen wurde abgebrochen");
    switch (outcome) {
    case ChildOutcome::TooQuiet:
        // A query sends nothing while it runs: its silence is its running time.
        if (query)
            return QStringLiteral("Sie ist nach %1 Sekunden nicht fertig geworden und wurde abgebrochen.")
                .arg(bounds.quietSeconds);
        return what + QStringLiteral(", weil %1 Sekunden lang keine Antwort kam.").arg(bounds.quietSeconds);
    case ChildOutcome::TooBig:
        return (query ? QStringLiteral("Sie wurde abgebrochen, weil sie") : QStringLiteral("Das Lesen wurde abgebrochen, weil es"))
               + QStringLiteral(" mehr als %1 MB Speicher brauchte.").arg(bounds.extraMemoryBytes >> 20);
    case ChildOutcome::TooLong:
        return (query ? QStringLiteral("Sie wurde abgebrochen, weil sie") : QStringLiteral("Das Lesen wurde abgebrochen, weil es"))
               + QStringLiteral(" mehr als %1 Sekunden Rechenzeit brauchte.").arg(bounds.cpuSeconds);
    case ChildOutcome::TooMuchOutput:
        return what + QStringLiteral(": mehr als %1 MB Daten sind mehr, als ein Import übernimmt.")
                          .arg(bounds.outputBytes >> 20);
    default:
        return QString();
    }
}

} // namespace exchange
