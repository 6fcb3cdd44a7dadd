#pragma once
// A small tmpfs file system mounted for one test, so that a disk really runs full. Mounting
// needs root; without it (or when the system refuses) the test skips with the reason.
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

class SmallTmpfs {
public:
    // `entries`: the most files and folders it holds (its inodes); 0 for tmpfs's own limit.
    explicit SmallTmpfs(long long bytes, long long entries = 0)
    {
        if (::geteuid() != 0) {
            reason_ = "mounting a small tmpfs needs root";
            return;
        }
        if (!dir_.isValid()) {
            reason_ = "no temporary folder for the mount point";
            return;
        }
        const std::string options =
            "size=" + std::to_string(bytes) + (entries > 0 ? ",nr_inodes=" + std::to_string(entries) : std::string());
        const QByteArray point = dir_.path().toLocal8Bit();
        if (::mount("tmpfs", point.constData(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = "mount -t tmpfs failed: " + std::generic_category().message(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallTmpfs()
    {
        if (mounted_ && ::umount(dir_.path().toLocal8Bit().constData()) != 0)
            ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    // Mounts it again read-only, as a write-protected drive or share answers. False when refused.
    bool makeReadOnly()
    {
        return mounted_
               && ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
                      == 0;
    }
    // Writes the file `name` until no more than `leaveBytes` are free (0: until the disk refuses a
    // write). False when it could not be written that far.
    bool fillUp(const QString& name, long long leaveBytes = 0)
    {
        struct statvfs info { };
        if (::statvfs(dir_.path().toLocal8Bit().constData(), &info) != 0)
            return false;
        long long room = static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize) - leaveBytes;
        const int fd = ::open(file(name).toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        static const char block[4096] = {};
        bool full = false;
        while (room > 0 || (leaveBytes == 0 && !full)) {
            const ssize_t n = ::write(fd, block,
                                      static_cast<size_t>(room > 0 ? std::min<long long>(room, sizeof block)
                                                                   : static_cast<long long>(sizeof block)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                full = errno == ENOSPC;
                break;
            }
            room -= n;
        }
        ::close(fd);
        return room <= 0 || full;
    }
    const std::string& reason() const { return reason_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string reason_;
};

// Mounts a tmpfs of `bytes` as `name`, or skips the test with the reason.
// NOLINTBEGIN(bugprone-macro-parentheses): `name` is the name of the variable it declares
#define SILTAVO_SMALL_TMPFS(name, bytes)                                                                               \
    SmallTmpfs name(bytes);                                                                                            \
    if (!name.mounted())                                                                                               \
    GTEST_SKIP() << "no real full disk: " << name.reason()
// NOLINTEND(bugprone-macro-parentheses)
