#include "platform/own_file.h"

#include "platform/file_lock.h"
#include "platform/posix_io.h"
#include "platform/safe_file.h"

#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool fail(int code, QString* error)
{
    if (error)
        *error = code == kNotARegularFile ? notARegularFileText() : systemErrorText(code);
    errno = code;
    return false;
}

// The errno of a name that is not a regular file: a folder, or anything else.
int notRegular(const struct stat& info)
{
    return S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile;
}

// Replaces the hard-linked regular file `named` under `path` by a copy of its own. The copy is
// made beside it and renamed into place by the safe writer, with the file's permissions; the
// other names keep the old file.
bool copyToOwnFile(const QString& path, const struct stat& named, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ELOOP || fail(errno, error); // gone or replaced: look again
    struct stat opened { };
    if (::fstat(fd, &opened) != 0 || !sameFile(opened, named)) {
        ::close(fd);
        return true; // replaced meanwhile: look again
    }
    // Only the data regions are read and written: a hole of a sparse file stays a hole, so the copy
    // takes no more room and time than the file's data. The size comes last (skip over the
    // trailing hole).
    SafeFileWriter copy(path, LinkedTarget::Replace);
    bool ok = copy.open();
    std::vector<char> chunk(1 << 20);
    const qint64 size = opened.st_size;
    for (qint64 at = 0; ok && at < size;) {
        const qint64 data = posix::nextData(fd, at, size);
        const qint64 hole = posix::nextHole(fd, data, size);
        ok = copy.skip(data - at);
        for (at = data; ok && at < hole;) {
            const qint64 n = std::min<qint64>(qint64(chunk.size()), hole - at);
            if (!posix::readAllAt(fd, chunk.data(), n, at)) {
                const int code = errno != 0 ? errno : EIO;
                ::close(fd);
                return fail(code, error);
            }
            ok = copy.write(chunk.data(), n);
            at += n;
        }
    }
    ::close(fd);
    if (ok && copy.commit())
        return true;
    const QString reason = copy.errorString();
    if (reason == systemErrorText(ENOSPC) || reason == systemErrorText(EDQUOT)) {
        if (error)
            *error = secondNameDiskFullText(path);
        errno = ENOSPC;
        return false;
    }
    if (error)
        *error = reason;
    errno = EIO;
    return false;
}

} // namespace

qint64 freeRoom(const QString& folder)
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    const qint64 unit = info.f_frsize != 0 ? qint64(info.f_frsize) : qint64(info.f_bsize);
    return qint64(info.f_bavail) * unit;
}

bool fileSystemFull(const QString& folder, qint64 leastRoom)
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false; // cannot tell: the writes will say it
    const qint64 unit = info.f_frsize != 0 ? qint64(info.f_frsize) : qint64(info.f_bsize);
    // A file system that counts no file entries (f_files 0) has no limit on them.
    constexpr unsigned long kLeastFileEntries = 16;
    return qint64(info.f_bavail) * unit < leastRoom || (info.f_files != 0 && info.f_favail < kLeastFileEntries);
}

QString secondNameDiskFullText(const QString& path)
{
    return QStringLiteral("Der Datenträger ist voll: Die Datei %1 hat einen zweiten Namen (eine harte Verknüpfung), "
                          "der ihren Inhalt behält, und muss vor dem Schreiben als eigene Datei kopiert werden; "
                          "bitte schaffen Sie auf dem Datenträger Platz.")
        .arg(path);
}

bool claimOwnFile(const QString& path, QString* error, SecondName secondName)
{
    const QByteArray native = QFile::encodeName(path);
    // Each round removes a link or replaces a hard-linked file; another process that keeps
    // planting them is refused after a few.
    for (int round = 0; round < 8; ++round) {
        struct stat info { };
        if (::lstat(native.constData(), &info) != 0)
            return errno == ENOENT || fail(errno, error);
        if (S_ISLNK(info.st_mode)) {
            if (::unlink(native.constData()) != 0 && errno != ENOENT)
                return fail(errno, error);
            continue;
        }
        if (!S_ISREG(info.st_mode))
            return fail(notRegular(info), error);
        if (info.st_nlink <= 1 || secondName == SecondName::Keep)
            return true;
        if (secondName == SecondName::Drop) {
            if (::unlink(native.constData()) != 0 && errno != ENOENT)
                return fail(errno, error);
            continue;
        }
        if (!copyToOwnFile(path, info, error))
            return false;
    }
    return fail(EBUSY, error);
}

bool clearOwnName(const QString& path, RegularFile regular, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // Each round removes what lies under the name; another process that keeps planting entries is
    // refused after a few.
    for (int round = 0; round < 8; ++round) {
        struct stat info { };
        if (::lstat(native.constData(), &info) != 0)
            return errno == ENOENT || fail(errno, error);
        if (S_ISREG(info.st_mode) && info.st_nlink <= 1 && regular == RegularFile::Keep)
            return true;
        if (S_ISDIR(info.st_mode)) {
            if (::rmdir(native.constData()) == 0 || errno == ENOENT)
                continue;
            // A folder that holds something is the user's: it stays, and so does the refusal.
            return fail(errno == ENOTEMPTY || errno == EEXIST ? EISDIR : errno, error);
        }
        if (::unlink(native.constData()) != 0 && errno != ENOENT)
            return fail(errno, error);
    }
    return fail(EBUSY, error);
}

int openOwnFile(const QString& path, OwnFileOpen how, QString* error, SecondName secondName)
{
    const QByteArray native = QFile::encodeName(path);
    const int create = how == OwnFileOpen::ReadWriteCreate ? O_CREAT : 0;
    for (int round = 0; round < 8; ++round) {
        if (!claimOwnFile(path, error, secondName))
            return -1;
        const int fd =
            ::open(native.constData(), O_RDWR | create | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == ELOOP)
                continue; // a link came meanwhile: it is removed in the next round
            fail(errno, error);
            return -1;
        }
        struct stat info { };
        if (::fstat(fd, &info) != 0) {
            const int code = errno;
            ::close(fd);
            fail(code, error);
            return -1;
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            fail(notRegular(info), error);
            return -1;
        }
        if (info.st_nlink != 1 && secondName != SecondName::Keep) {
            ::close(fd); // a second name came meanwhile: made our own in the next round
            continue;
        }
        if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            const int code = errno;
            ::close(fd);
            fail(code, error);
            return -1;
        }
        return fd;
    }
    fail(EBUSY, error);
    return -1;
}

FileId ownFileId(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return {};
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

} // namespace platform
