#include "platform/file_lock.h"

#include "platform/posix_io.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileLock lockWhole(int fd, short type)
{
    if (const int refused = valueInForce<SimulatedLockFaults>().refuseWith; refused != 0) {
        errno = refused;
        return FileLock::Unsupported;
    }
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however large the file grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return FileLock::Taken;
    return errno == EAGAIN || errno == EACCES ? FileLock::Held : FileLock::Unsupported;
}

bool isNumber(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

// The path "/proc/<a>/<b>..." of `format` in `out`; false when it does not fit (names of digits
// always do).
template <size_t N, class... Parts>
bool procPath(char (&out)[N], const char* format, Parts... parts)
{
    const int length = std::snprintf(out, N, format, parts...);
    return length >= 0 && static_cast<size_t>(length) < N;
}

// Whether /proc/<pid>/fdinfo/<fd> lists an exclusive open-file-description lock of that open.
bool fdHoldsExclusiveLock(const char* pid, const char* fd)
{
    char path[512];
    if (!procPath(path, "/proc/%s/fdinfo/%s", pid, fd))
        return false;
    char text[8192];
    const qint64 size = posix::readSmallFile(path, text, sizeof text);
    std::string_view rest(text, static_cast<size_t>(std::max<qint64>(size, 0)));
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // "lock:\t1: OFDLCK  ADVISORY  WRITE -1 08:01:1234 0 EOF"
        if (line.starts_with("lock:") && line.find("OFDLCK") != std::string_view::npos
            && line.find("WRITE") != std::string_view::npos)
            return true;
    }
    return false;
}

// The name an entry of /proc/<pid>/fd links to ("" when it cannot be read).
QByteArray linkTarget(const char* path)
{
    char name[4096];
    const ssize_t n = ::readlink(path, name, sizeof name);
    return n > 0 && n < static_cast<ssize_t>(sizeof name) ? QByteArray(name, n) : QByteArray();
}

// Whether one of the open descriptors of process `pid` satisfies `matches(fd, path)`, where fd is
// its number and path its entry in /proc/<pid>/fd; the descriptors are asked until one does.
template <typename Matches>
bool anyDescriptorOf(const char* pid, Matches matches)
{
    char folder[512];
    if (!procPath(folder, "/proc/%s/fd", pid))
        return false;
    DIR* fds = ::opendir(folder);
    if (!fds)
        return false;
    bool found = false;
    while (!found) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): this stream is read by this call alone
        const struct dirent* entry = ::readdir(fds);
        if (!entry)
            break;
        if (!isNumber(entry->d_name))
            continue;
        char path[512];
        found = procPath(path, "/proc/%s/fd/%s", pid, entry->d_name) && matches(entry->d_name, path);
    }
    ::closedir(fds);
    return found;
}

// Whether process `pid` has the file `target` open with an exclusive lock on that open; *openedAs
// gets the name under which it opened it.
bool processHoldsLock(const char* pid, const struct stat& target, QString* openedAs)
{
    return anyDescriptorOf(pid, [&](const char* fd, const char* path) {
        struct stat open { };
        const bool held = ::stat(path, &open) == 0 && sameFile(open, target) && fdHoldsExclusiveLock(pid, fd);
        if (held && openedAs) {
            const QByteArray name = linkTarget(path);
            if (!name.isEmpty())
                *openedAs = QFile::decodeName(name);
        }
        return held;
    });
}

} // namespace

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool stillNames(const QByteArray& path, int fd)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named);
}

FileLock lockExclusively(int fd)
{
    return lockWhole(fd, F_WRLCK);
}

FileLock lockShared(int fd)
{
    return lockWhole(fd, F_RDLCK);
}

namespace {

// Where /proc/<pid>/exe leads, without the mark " (deleted)" of an executable replaced while it
// ran (an update): empty when it cannot be read (another user's process).
QByteArray executablePath(const char* exeLink)
{
    char target[4096];
    const ssize_t n = ::readlink(exeLink, target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target))
        return {};
    QByteArray path(target, n);
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return path;
}

// Whether the process whose executable link is `exeLink` runs this program: the same file, or
// the same path (this program's executable replaced while the other ran).
bool runsThisProgram(const char* exeLink, const struct stat& self)
{
    struct stat program { };
    if (::stat(exeLink, &program) == 0 && sameFile(program, self))
        return true;
    const QByteArray path = executablePath(exeLink);
    return !path.isEmpty() && path == executablePath("/proc/self/exe");
}

// The first line of a small file of /proc ("" when it cannot be read).
QByteArray procLine(const char* path)
{
    char text[4096];
    const qint64 size = posix::readSmallFile(path, text, sizeof text);
    if (size <= 0)
        return {};
    const QByteArray all(text, size);
    const qsizetype end = all.indexOf('\n');
    return (end < 0 ? all : all.first(end)).trimmed();
}

} // namespace

bool processHoldsLockOnFileNamed(long pid, const QString& fileName)
{
    char pidText[32];
    if (pid <= 0 || !procPath(pidText, "%ld", pid))
        return false;
    const QByteArray suffix = '/' + QFile::encodeName(fileName);
    return anyDescriptorOf(pidText, [&](const char* fd, const char* path) {
        return linkTarget(path).endsWith(suffix) && fdHoldsExclusiveLock(pidText, fd);
    });
}

bool processRunsThisProgram(long pid)
{
    if (pid <= 0)
        return false;
    struct stat self { };
    if (::stat("/proc/self/exe", &self) != 0)
        return false;
    char exe[64];
    char comm[64];
    if (!procPath(exe, "/proc/%ld/exe", pid) || !procPath(comm, "/proc/%ld/comm", pid))
        return false;
    if (runsThisProgram(exe, self))
        return true;
    // Another user's process hides its executable but not its name.
    char ignored[8];
    const bool hidden = ::readlink(exe, ignored, sizeof ignored) < 0 && (errno == EACCES || errno == EPERM);
    const QByteArray name = procLine(comm);
    return hidden && !name.isEmpty() && name == procLine("/proc/self/comm");
}

long lockHolder(const QString& path, QString* openedAs)
{
    struct stat target { };
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return 0;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return 0;
    long holder = 0;
    while (holder == 0) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): this stream is read by this call alone
        const struct dirent* entry = ::readdir(processes);
        if (!entry)
            break;
        if (!isNumber(entry->d_name))
            continue;
        if (processHoldsLock(entry->d_name, target, openedAs))
            holder = std::strtol(entry->d_name, nullptr, 10);
    }
    ::closedir(processes);
    return holder;
}

} // namespace platform
