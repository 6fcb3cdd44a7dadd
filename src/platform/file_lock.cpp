#include "platform/file_lock.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileLock lockWhole(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however large the file grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return FileLock::Taken;
    return errno == EAGAIN || errno == EACCES ? FileLock::Held : FileLock::Unsupported;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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

// Whether /proc/<pid>/fdinfo/<fd> lists an exclusive open-file-description lock of that open.
bool fdHoldsExclusiveLock(const char* pid, const char* fd)
{
    char path[512];
    std::snprintf(path, sizeof path, "/proc/%s/fdinfo/%s", pid, fd);
    FILE* info = std::fopen(path, "re");
    if (!info)
        return false;
    bool held = false;
    char line[256];
    while (!held && std::fgets(line, sizeof line, info)) {
        // "lock:\t1: OFDLCK  ADVISORY  WRITE -1 08:01:1234 0 EOF"
        held = std::strncmp(line, "lock:", 5) == 0 && std::strstr(line, "OFDLCK") && std::strstr(line, "WRITE");
    }
    std::fclose(info);
    return held;
}

// Whether process `pid` has the file `target` open with an exclusive lock on that open.
bool processHoldsLock(const char* pid, const struct stat& target)
{
    char folder[512];
    std::snprintf(folder, sizeof folder, "/proc/%s/fd", pid);
    DIR* fds = ::opendir(folder);
    if (!fds)
        return false;
    bool held = false;
    while (!held) {
        const struct dirent* entry = ::readdir(fds);
        if (!entry)
            break;
        if (!isNumber(entry->d_name))
            continue;
        char path[512];
        std::snprintf(path, sizeof path, "/proc/%s/fd/%s", pid, entry->d_name);
        struct stat open {};
        held = ::stat(path, &open) == 0 && sameFile(open, target) && fdHoldsExclusiveLock(pid, entry->d_name);
    }
    ::closedir(fds);
    return held;
}

} // namespace

FileLock lockExclusively(int fd)
{
    return lockWhole(fd, F_WRLCK);
}

FileLock lockShared(int fd)
{
    return lockWhole(fd, F_RDLCK);
}

long lockHolderRunningThisProgram(const QString& path)
{
    struct stat self {};
    struct stat target {};
    if (::stat("/proc/self/exe", &self) != 0 || ::stat(QFile::encodeName(path).constData(), &target) != 0)
        return 0;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return 0;
    long holder = 0;
    while (holder == 0) {
        const struct dirent* entry = ::readdir(processes);
        if (!entry)
            break;
        if (!isNumber(entry->d_name))
            continue;
        char exe[512];
        std::snprintf(exe, sizeof exe, "/proc/%s/exe", entry->d_name);
        struct stat program {};
        if (::stat(exe, &program) == 0 && sameFile(program, self) && processHoldsLock(entry->d_name, target))
            holder = std::strtol(entry->d_name, nullptr, 10);
    }
    ::closedir(processes);
    return holder;
}

} // namespace platform
