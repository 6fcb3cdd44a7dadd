#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {

SimulatedWriteFaults& simulatedFaults()
{
    static SimulatedWriteFaults faults;
    return faults;
}

QString systemError(int code)
{
    return systemErrorText(code);
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Syncs the folder that holds `path`, so that a rename in it survives a power cut. Done on a
// best-effort basis: by then the new file is complete and in place.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = nativePath(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

qint64 nanoseconds(const struct timespec& t)
{
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Removes "<target>.<1 to 5 letters 0-9 a-z>.tmp" files beside the target, the names this writer
// gives its scratch files, when they are regular files last changed before `beforeNs`: they are
// what a killed writer left. A writer at work now keeps changing its file and is left alone.
void removeLeftScratchFiles(const QString& target, qint64 beforeNs)
{
    const QFileInfo info(target);
    const QString prefix = info.fileName() + QLatin1Char('.');
    QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList({prefix + QStringLiteral("*.tmp")},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (name.size() < prefix.size() + 5 || !name.endsWith(QStringLiteral(".tmp")))
            continue;
        const QStringView middle = QStringView(name).sliced(prefix.size(), name.size() - prefix.size() - 4);
        if (middle.isEmpty() || middle.size() > 5
            || !std::all_of(middle.begin(), middle.end(), [](QChar c) {
                   return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
               }))
            continue;
        const QByteArray path = nativePath(folder.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && nanoseconds(st.st_mtim) < beforeNs)
            ::unlink(path.constData());
    }
}

} // namespace

QString systemErrorText(int code)
{
    switch (code) {
    case ENOENT: return QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden.");
    case EACCES:
    case EPERM: return QStringLiteral("Keine Berechtigung für diese Datei oder diesen Ordner.");
    case EROFS: return QStringLiteral("Das Laufwerk ist schreibgeschützt.");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Der Datenträger ist voll.");
    case EISDIR: return QStringLiteral("Das ist ein Ordner, keine Datei.");
    default: return qt_error_string(code);
    }
}

QString systemErrorText(const QString& systemText)
{
    for (const int code : {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EISDIR}) {
        if (systemText == qt_error_string(code))
            return systemErrorText(code);
    }
    return systemText;
}

SafeFileWriter::SafeFileWriter(const QString& target) : target_(target) {}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::fail(const QString& reason)
{
    if (!failed_) {
        failed_ = true;
        error_ = reason;
    }
    cancel();
    return false;
}

bool SafeFileWriter::open()
{
    cancel();
    failed_ = false;
    error_.clear();
    written_ = 0;

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    openedAtNs_ = nanoseconds(now);
    struct stat old {};
    const QByteArray targetPath = nativePath(target_);
    replaces_ = ::lstat(targetPath.constData(), &old) == 0;

    if (simulatedFaults().folderReadOnly)
        return fail(systemError(EACCES));
    // A scratch name beside the target, so that the rename stays within one file system.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = target_ + QStringLiteral(".")
                             + QString::number(QRandomGenerator::global()->generate() % 0x1000000, 36)
                             + QStringLiteral(".tmp");
        fd_ = ::open(nativePath(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            scratch_ = name;
            break;
        }
        if (errno != EEXIST)
            return fail(systemError(errno));
    }
    if (fd_ < 0)
        return fail(systemError(EEXIST));
    // The new file gets the permissions of the old one (a failure here costs no data).
    if (replaces_ && S_ISREG(old.st_mode))
        ::fchmod(fd_, old.st_mode & 07777);
    return true;
}

bool SafeFileWriter::write(const char* data, qint64 size)
{
    if (fd_ < 0)
        return fail(error_.isEmpty() ? systemError(EBADF) : error_);
    const SimulatedWriteFaults& faults = simulatedFaults();
    while (size > 0) {
        qint64 chunk = size;
        if (faults.diskFullAfterBytes >= 0) {
            const qint64 room = faults.diskFullAfterBytes - written_;
            if (room <= 0)
                return fail(systemError(ENOSPC));
            chunk = std::min(chunk, room);
        }
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemError(errno));
        }
        if (n == 0)
            return fail(systemError(EIO));
        data += n;
        size -= n;
        written_ += n;
    }
    return true;
}

bool SafeFileWriter::commit()
{
    if (fd_ < 0)
        return fail(error_.isEmpty() ? systemError(EBADF) : error_);
    // Nothing is buffered on our side: every byte went to the system in write(). The sync
    // asks the file system to put it on the disk and reports what it could not store.
    if (simulatedFaults().syncFails)
        return fail(systemError(EIO));
    if (::fsync(fd_) != 0)
        return fail(systemError(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(systemError(errno));
    if (simulatedFaults().renameFails)
        return fail(systemError(EACCES));
    if (::rename(nativePath(scratch_).constData(), nativePath(target_).constData()) != 0)
        return fail(systemError(errno));
    scratch_.clear();
    syncFolderOf(target_);
    removeLeftScratchFiles(target_, openedAtNs_);
    return true;
}

void SafeFileWriter::cancel()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!scratch_.isEmpty()) {
        ::unlink(nativePath(scratch_).constData());
        scratch_.clear();
    }
}

bool writeWholeFile(const QString& target, const QByteArray& bytes, QString* error)
{
    SafeFileWriter writer(target);
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

QString writeFailureMessage(const SafeFileWriter& writer)
{
    const QChar cr('\r');
    return QStringLiteral("Die Datei kann nicht geschrieben werden:") + cr + writer.target() + cr
           + writer.errorString() + cr
           + (writer.replacesAFile() ? QStringLiteral("Die bisherige Datei ist unverändert.")
                                     : QStringLiteral("Es wurde keine Datei angelegt."));
}

ScopedWriteFaults::ScopedWriteFaults(const SimulatedWriteFaults& faults) : previous_(simulatedFaults())
{
    simulatedFaults() = faults;
}

ScopedWriteFaults::~ScopedWriteFaults()
{
    simulatedFaults() = previous_;
}

bool RegularFileReader::open(const QString& path)
{
    close();
    error_.clear();
    // Non-blocking, so that a named pipe without a writer does not hold us up; the type is
    // then checked on the open file itself.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = systemError(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = systemError(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error_ = S_ISDIR(info.st_mode) ? systemError(EISDIR)
                                       : QStringLiteral("Das ist keine gewöhnliche Datei.");
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<qint64>(info.st_size);
    return true;
}

void RegularFileReader::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    size_ = 0;
}

bool RegularFileReader::readAt(qint64 offset, char* data, qint64 size)
{
    if (fd_ < 0) {
        error_ = systemError(EBADF);
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::pread(fd_, data, static_cast<size_t>(size), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error_ = systemError(errno);
            return false;
        }
        if (n == 0) {
            error_ = QStringLiteral("Die Datei ist kürzer geworden.");
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

qint64 RegularFileReader::nextData(qint64 offset) const
{
    if (fd_ < 0 || offset >= size_)
        return size_;
    const off_t next = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
    if (next >= 0)
        return std::min<qint64>(static_cast<qint64>(next), size_);
    // No data after `offset` (ENXIO): the rest is a hole. Other errors: no knowledge.
    return errno == ENXIO ? size_ : offset;
}

} // namespace platform
