#include "worktable/isolated_call.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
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

// Resident memory of a process in bytes (second field of /proc/<pid>/statm, in pages); -1 when
// it cannot be read. Read with plain system calls: the parent reads it many times a second.
int64_t residentBytes(pid_t pid)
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
    return static_cast<int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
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

[[noreturn]] void runChild(int fd, const std::function<int(const IsolatedSender&)>& work)
{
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
    } catch (...) {
        status = 3;
    }
    ::close(fd);
    // Without the program's exit handlers and buffers: they belong to the parent.
    ::_exit(status & 0x7f);
}

// Waits for the child to end within `seconds`; stops it when it does not. The exit status, or
// -1 when the child had to be stopped.
int reap(pid_t pid, double seconds, bool* stopped)
{
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            return -1;
        if (clock.elapsed() > seconds * 1000.0) {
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

IsolatedResult runIsolated(const std::function<int(const IsolatedSender& send)>& work, const IsolatedWait& waiting)
{
    IsolatedResult result;
    const IsolationLimits bounds = limits();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return result;
    // The child starts as a copy of the program, so its memory is measured from the program's.
    const int64_t baseline = residentBytes(::getpid());
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], work);
    }
    ::close(fds[1]);

    bool stopped = false;
    bool cancelled = false;
    QElapsedTimer quiet;
    quiet.start();
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n == 0)
                break;  // the child closed its end: it has ended or is ending
            if (n > 0) {
                result.output.append(buffer, n);
                quiet.restart();
            } else if (errno != EINTR && errno != EAGAIN) {
                break;
            }
        }
        const int64_t resident = residentBytes(pid);
        const bool tooBig = baseline >= 0 && resident >= 0 && resident - baseline > bounds.extraMemoryBytes;
        if (tooBig || quiet.elapsed() > bounds.quietSeconds * 1000.0) {
            ::kill(pid, SIGKILL);
            stopped = true;
            break;
        }
        if (waiting && !waiting()) {
            ::kill(pid, SIGKILL);
            stopped = cancelled = true;
            break;
        }
    }
    ::close(fds[0]);

    const int status = reap(pid, stopped ? 60.0 : bounds.quietSeconds, &stopped);
    if (cancelled)
        result.outcome = IsolatedOutcome::Cancelled;
    else if (stopped)
        result.outcome = IsolatedOutcome::Stopped;
    else if (status >= 0 && WIFEXITED(status))
        result.outcome = WEXITSTATUS(status) == 0 ? IsolatedOutcome::Finished : IsolatedOutcome::Failed;
    else
        result.outcome = IsolatedOutcome::Crashed;
    return result;
}

} // namespace worktable
