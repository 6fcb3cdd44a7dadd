#include "platform/posix_io.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::posix {

namespace {

// Moves up to `size` bytes with `step(data, count, offset)`, a read or write at the offset
// (positioned calls) or at the descriptor's position (the offset is then only counted). Returns
// the count moved: `size`, fewer when a call moved nothing (the end of a file; errno is then 0),
// or -1 on an error (errno says which).
template <class Byte, class Step>
qint64 transfer(Byte* data, qint64 size, qint64 offset, Step step)
{
    qint64 moved = 0;
    while (moved < size) {
        const ssize_t n = step(data + moved, static_cast<size_t>(size - moved), static_cast<off_t>(offset + moved));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0) {
            errno = 0;
            break;
        }
        moved += n;
    }
    return moved;
}

template <class Byte, class Step>
bool transferAll(Byte* data, qint64 size, qint64 offset, Step step)
{
    return transfer(data, size, offset, step) == size;
}

} // namespace

bool readAll(int fd, char* data, qint64 size)
{
    return transferAll(data, size, 0, [fd](char* d, size_t n, off_t) { return ::read(fd, d, n); });
}

bool readAllAt(int fd, char* data, qint64 size, qint64 offset)
{
    return transferAll(data, size, offset, [fd](char* d, size_t n, off_t at) { return ::pread(fd, d, n, at); });
}

bool writeAll(int fd, const char* data, qint64 size)
{
    const bool ok = transferAll(data, size, 0, [fd](const char* d, size_t n, off_t) { return ::write(fd, d, n); });
    if (!ok && errno == 0)
        errno = EIO;
    return ok;
}

bool writeAllAt(int fd, const char* data, qint64 size, qint64 offset)
{
    const bool ok =
        transferAll(data, size, offset, [fd](const char* d, size_t n, off_t at) { return ::pwrite(fd, d, n, at); });
    if (!ok && errno == 0)
        errno = EIO;
    return ok;
}

qint64 nextData(int fd, qint64 offset, qint64 size)
{
    if (offset >= size)
        return size;
    const off_t next = ::lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
    if (next >= 0)
        return std::min<qint64>(static_cast<qint64>(next), size);
    // No data after `offset` (ENXIO): the rest is a hole. Other errors: no knowledge.
    return errno == ENXIO ? size : offset;
}

qint64 nextHole(int fd, qint64 offset, qint64 size)
{
    if (offset >= size)
        return size;
    const off_t next = ::lseek(fd, static_cast<off_t>(offset), SEEK_HOLE);
    // A hole at `offset` itself would end no data region: the data then goes on to the end.
    return next > offset ? std::min<qint64>(static_cast<qint64>(next), size) : size;
}

qint64 readSmallFile(const char* path, char* data, qint64 size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const qint64 count = transfer(data, size, 0, [fd](char* d, size_t n, off_t) { return ::read(fd, d, n); });
    const int error = errno;
    ::close(fd);
    errno = error;
    return count;
}

bool waitForChild(int pid, int* status)
{
    for (;;) {
        if (::waitpid(static_cast<pid_t>(pid), status, 0) == static_cast<pid_t>(pid))
            return true;
        if (errno != EINTR)
            return false;
    }
}

namespace {

ChildState childStateNow(int pid, int* status)
{
    for (;;) {
        const pid_t done = ::waitpid(static_cast<pid_t>(pid), status, WNOHANG);
        if (done == static_cast<pid_t>(pid))
            return ChildState::Ended;
        if (done == 0)
            return ChildState::Running;
        if (errno != EINTR)
            return ChildState::Lost;
    }
}

} // namespace

ChildState waitForChildFor(int pid, int* status, int milliseconds)
{
    const ChildState now = childStateNow(pid, status);
    if (now != ChildState::Running)
        return now;
    // A descriptor of the process becomes readable when it ends, so the wait ends with it; where
    // the system has none (kernels before 5.3), the wait lasts its whole time.
    int process = -1;
#ifdef SYS_pidfd_open
    process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
    // An interrupted or failed wait only ends early: the state is asked again below.
    pollfd ended{process, POLLIN, 0};
    ::poll(&ended, 1, milliseconds);
    if (process >= 0)
        ::close(process);
    return childStateNow(pid, status);
}

} // namespace platform::posix
