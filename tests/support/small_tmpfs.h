#pragma once
// A small tmpfs file system mounted for one test, so that a disk really runs full. Mounting
// needs root; without it (or when the system refuses) the test skips with the reason.
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

class SmallTmpfs {
public:
    explicit SmallTmpfs(long long bytes)
    {
        if (::geteuid() != 0) {
            reason_ = "mounting a small tmpfs needs root";
            return;
        }
        if (!dir_.isValid()) {
            reason_ = "no temporary folder for the mount point";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes);
        const QByteArray point = dir_.path().toLocal8Bit();
        if (::mount("tmpfs", point.constData(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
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
               && ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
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
#define SILTAVO_SMALL_TMPFS(name, bytes)                                                             \
    SmallTmpfs name(bytes);                                                                          \
    if (!name.mounted())                                                                             \
        GTEST_SKIP() << "no real full disk: " << name.reason()
