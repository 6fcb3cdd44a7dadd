#include "platform/posix_io.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::posix {

namespace {

// Moves all `size` bytes with `step(data, count, offset)`, a read or write at the offset
// (positioned calls) or at the descriptor's position (the offset is then only counted).
template <class Byte, class Step>
bool transferAll(Byte* data, qint64 size, qint64 offset, Step step)
{
    while (size > 0) {
        const ssize_t n = step(data, static_cast<size_t>(size), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = 0;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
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

bool waitForChild(int pid, int* status)
{
    for (;;) {
        if (::waitpid(static_cast<pid_t>(pid), status, 0) == static_cast<pid_t>(pid))
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace platform::posix
