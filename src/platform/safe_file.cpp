#include "platform/safe_file.h"

#include "platform/posix_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {

const SimulatedWriteFaults& simulatedFaults()
{
    return valueInForce<SimulatedWriteFaults>();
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

// The marker of our scratch names: "<target>" + kScratchMarker + six letters 0-9 a-z + ".tmp".
constexpr char kScratchMarker[] = ".~siltavo-";
constexpr qsizetype kScratchLetters = 6;

QString newScratchName(const QString& target)
{
    QString letters = QString::number(QRandomGenerator::global()->bounded(quint64(2176782336)), 36); // 36^6
    letters = QString(kScratchLetters - letters.size(), QLatin1Char('0')) + letters;
    return target + QLatin1String(kScratchMarker) + letters + QStringLiteral(".tmp");
}

// Removes the file when no writer holds it open: a writer keeps an advisory lock on its scratch
// file until it is renamed or removed, and the lock ends with the writer's process, however that
// ends. False when the file stays.
bool removeWhenAbandoned(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

bool isScratchFileOf(const QString& fileName, const QString& targetFileName)
{
    const QString prefix = targetFileName + QLatin1String(kScratchMarker);
    if (fileName.size() != prefix.size() + kScratchLetters + 4 || !fileName.startsWith(prefix)
        || !fileName.endsWith(QStringLiteral(".tmp")))
        return false;
    const QStringView letters = QStringView(fileName).sliced(prefix.size(), kScratchLetters);
    return std::all_of(letters.begin(), letters.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); });
}

int removeAbandonedScratchFiles(const QString& target, qint64 beforeNs)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    const QDir folder = info.absoluteDir();
    int removed = 0;
    // Names compared exactly, letter case included: the folder's listing is not filtered by
    // pattern, which would ignore the case.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!isScratchFileOf(name, targetName))
            continue;
        const QByteArray path = nativePath(folder.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && nanoseconds(st.st_mtim) < beforeNs
            && removeWhenAbandoned(path))
            ++removed;
    }
    return removed;
}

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
    // The new file is written beside the target, so that the rename stays within one file
    // system. Where the file system allows, it has no name until it is complete: a program
    // killed meanwhile leaves nothing behind.
    const QByteArray folder = nativePath(QFileInfo(target_).absolutePath());
    fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0 && ::access(QByteArray("/proc/self/fd/" + QByteArray::number(fd_)).constData(), F_OK) != 0) {
        ::close(fd_);   // it could not be given a name later
        fd_ = -1;
    }
    anonymous_ = fd_ >= 0;
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        const QString name = newScratchName(target_);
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
    // Held until the file is in place or gone: a save of the same target elsewhere (another
    // program folder) sees that this scratch file is in use and leaves it alone.
    ::flock(fd_, LOCK_EX | LOCK_NB);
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
        if (!posix::writeAll(fd_, data, chunk))
            return fail(systemError(errno));
        data += chunk;
        size -= chunk;
        written_ += chunk;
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
    // An unnamed file gets its scratch name only now, complete and on the disk.
    for (int attempt = 0; anonymous_ && scratch_.isEmpty() && attempt < 100; ++attempt) {
        const QString name = newScratchName(target_);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, nativePath(name).constData(), AT_SYMLINK_FOLLOW) == 0)
            scratch_ = name;
        else if (errno != EEXIST)
            return fail(systemError(errno));
    }
    if (scratch_.isEmpty())
        return fail(systemError(EEXIST));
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
    removeAbandonedScratchFiles(target_, openedAtNs_);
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
    if (posix::readAllAt(fd_, data, size, offset))
        return true;
    error_ = errno == 0 ? QStringLiteral("Die Datei ist kürzer geworden.") : systemError(errno);
    return false;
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
