#include "exchange/isolated_call.h"

#include <QElapsedTimer>

#include <new>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace worktable {

namespace {

IsolationLimits& limits()
{
    static IsolationLimits current;
    return current;
}

// A field of /proc/<pid>/statm in bytes (0 the address space, 1 the resident memory, both in
// pages); -1 when it cannot be read. Read with plain system calls: the parent reads it many
// times a second.
int64_t statmBytes(pid_t pid, int field)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    long long size = 0, resident = 0;
    if (std::sscanf(text, "%lld %lld", &size, &resident) != 2)
        return -1;
    return static_cast<int64_t>(field == 0 ? size : resident) * ::sysconf(_SC_PAGESIZE);
}

int64_t residentBytes(pid_t pid)
{
    return statmBytes(pid, 1);
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Exit status of a child whose memory ran out at its own limit.
constexpr int kOutOfMemory = 4;

[[noreturn]] void runChild(int fd, const std::function<int(const IsolatedSender&)>& work, int64_t addressLimit)
{
    // The memory limit holds in the child itself as well: an allocation beyond it fails there
    // at once, before the parent's measuring sees it. (Not under AddressSanitizer, whose shadow
    // memory takes far more address space than the program uses.)
#if !defined(__SANITIZE_ADDRESS__)
    if (addressLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(addressLimit), static_cast<rlim_t>(addressLimit)};
        ::setrlimit(RLIMIT_AS, &limit);
    }
#else
    (void)addressLimit;
#endif
    // Nothing of the child reaches the program's console, and a parent that stopped listening
    // ends the writes instead of the child.
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
    }
    std::signal(SIGPIPE, SIG_IGN);
    int status = 3;
    try {
        status = work([fd](const QByteArray& bytes) { return writeAll(fd, bytes.constData(), bytes.size()); });
    } catch (const std::bad_alloc&) {
        status = kOutOfMemory;
    } catch (...) {
        status = 3;
    }
    ::close(fd);
    // Without the program's exit handlers and buffers: they belong to the parent.
    ::_exit(status & 0x7f);
}

IsolationClock& clockInForce()
{
    static IsolationClock clock;
    return clock;
}

qint64 nowMs(IsolatedTask task, ChildPhase phase)
{
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    const IsolationClock& clock = clockInForce();
    return clock ? clock(task, phase) : steady.elapsed();
}

// Waits for the child to end within `seconds`; stops it when it does not. The exit status, or
// -1 when it cannot be had.
int reap(pid_t pid, double seconds, bool* stopped, IsolatedTask task, ChildPhase phase)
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

const IsolationLimits& isolationLimits()
{
    return limits();
}

ScopedIsolationLimits::ScopedIsolationLimits(const IsolationLimits& replacement)
    : previous_(limits())
{
    limits() = replacement;
}

ScopedIsolationLimits::~ScopedIsolationLimits()
{
    limits() = previous_;
}

ScopedIsolationClock::ScopedIsolationClock(IsolationClock clock)
    : previous_(clockInForce())
{
    clockInForce() = std::move(clock);
}

ScopedIsolationClock::~ScopedIsolationClock()
{
    clockInForce() = previous_;
}

IsolatedOutcome runIsolated(const std::function<int(const IsolatedSender& send)>& work, IsolatedReceiver& receiver,
                            IsolatedTask task, const IsolatedWait& waiting)
{
    const IsolationLimits bounds = limits();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return IsolatedOutcome::NotStarted;
    // The child starts as a copy of the program, so its memory is measured from the program's.
    const int64_t baseline = residentBytes(::getpid());
    const int64_t addressSpace = statmBytes(::getpid(), 0);
    const int64_t addressLimit = addressSpace > 0 ? addressSpace + bounds.extraMemoryBytes : -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return IsolatedOutcome::NotStarted;
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], work, addressLimit);
    }
    ::close(fds[1]);

    std::optional<IsolatedOutcome> stoppedAs;
    int64_t received = 0;
    qint64 lastHeard = nowMs(task, receiver.phase());
    std::vector<char> buffer(65536);
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0 && errno != EINTR)
            break;
        bool heard = false;
        if (ready > 0) {
            const ssize_t n = ::read(fds[0], buffer.data(), buffer.size());
            if (n == 0)
                break;  // the child closed its end: it has ended or is ending
            if (n > 0) {
                heard = true;
                received += n;
                if (received > bounds.outputBytes) {
                    stoppedAs = IsolatedOutcome::TooMuchOutput;
                } else if (!receiver.receive(buffer.data(), n)) {
                    stoppedAs = IsolatedOutcome::Refused;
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
                stoppedAs = IsolatedOutcome::TooBig;
            else if (now - lastHeard > bounds.quietSeconds * 1000.0)
                stoppedAs = IsolatedOutcome::TooQuiet;
            else if (waiting && !waiting())
                stoppedAs = IsolatedOutcome::Cancelled;
        }
        if (stoppedAs) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(fds[0]);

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
        return IsolatedOutcome::TooQuiet;
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemory)
        return IsolatedOutcome::TooBig;
    if (status >= 0 && WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? IsolatedOutcome::Finished : IsolatedOutcome::Failed;
    return IsolatedOutcome::Crashed;
}

QString limitSentence(IsolatedOutcome outcome, bool query)
{
    const IsolationLimits& bounds = limits();
    const QString what = query ? QStringLiteral("Sie wurde abgebrochen") : QStringLiteral("Das Lesen wurde abgebrochen");
    switch (outcome) {
    case IsolatedOutcome::TooQuiet:
        // A query sends nothing while it runs: its silence is its running time.
        if (query)
            return QStringLiteral("Sie ist nach %1 Sekunden nicht fertig geworden und wurde abgebrochen.")
                .arg(bounds.quietSeconds);
        return what + QStringLiteral(", weil %1 Sekunden lang keine Antwort kam.").arg(bounds.quietSeconds);
    case IsolatedOutcome::TooBig:
        return (query ? QStringLiteral("Sie wurde abgebrochen, weil sie") : QStringLiteral("Das Lesen wurde abgebrochen, weil es"))
               + QStringLiteral(" mehr als %1 MB Speicher brauchte.").arg(bounds.extraMemoryBytes >> 20);
    case IsolatedOutcome::TooMuchOutput:
        return what + QStringLiteral(": mehr als %1 MB Daten sind mehr, als ein Import übernimmt.")
                          .arg(bounds.outputBytes >> 20);
    default:
        return QString();
    }
}

} // namespace worktable
