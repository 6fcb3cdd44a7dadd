#include "platform/safe_file.h"

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/posix_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const SimulatedWriteFaults& simulatedFaults()
{
    return valueInForce<SimulatedWriteFaults>();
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
    // From the system's generator: two processes that share their start (a fork) never draw the
    // same names in step.
    QString letters = QString::number(QRandomGenerator::system()->bounded(quint64(2176782336)), 36); // 36^6
    letters = QString(kScratchLetters - letters.size(), QLatin1Char('0')) + letters;
    return target + QLatin1String(kScratchMarker) + letters + QStringLiteral(".tmp");
}

// Removes the file when no writer holds it: a writer keeps an exclusive lock on its scratch file
// from its creation until it is renamed into place or removed, and the lock ends with the
// writer's open file, however its process ends. A shared lock, taken on a descriptor open for
// reading (enough also on NFS), tells that nobody holds it; while we keep it, no writer can take
// the file over. The name must still be the file we locked. False when the file stays; also
// where the file system keeps no locks and so cannot tell.
bool removeWhenAbandoned(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool removed = false;
    if (lockShared(fd) == FileLock::Taken && stillNames(path, fd))
        removed = ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

// The folder part and the name part of a path ("." for a bare name).
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file a save of `target` replaces. A symbolic link is followed, hop by hop (a relative one
// from its own folder), to the file it names: that file gets the new contents and the link stays
// a link; a dangling link names the file to be created. The folder comes back as the system
// resolves it (its own links and ".." gone), as realpath gives it. On failure (a loop of links)
// *error gets the system's error number.
QString finalTarget(const QString& target, int* error)
{
    *error = 0;
    QByteArray path = nativePath(target);
    for (int hops = 0;; ++hops) {
        struct stat info { };
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        if (hops == 40) { // as the system counts a loop
            *error = ELOOP;
            return target;
        }
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0 || n >= link.size()) {
            *error = n < 0 ? errno : ENAMETOOLONG;
            return target;
        }
        link.truncate(n);
        if (link.isEmpty()) {
            *error = ENOENT;
            return target;
        }
        if (link.startsWith('/'))
            path = link;
        else
            path = (path.contains('/') ? folderOf(path) + '/' : QByteArray()) + link;
    }
    const QByteArray name = nameOf(path);
    if (name.isEmpty() || name == "." || name == "..")
        return QFile::decodeName(path);
    if (char* folder = ::realpath(folderOf(path).constData(), nullptr)) {
        QByteArray resolved(folder);
        std::free(folder);
        if (!resolved.endsWith('/'))
            resolved += '/';
        path = resolved + name;
    }
    return QFile::decodeName(path);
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
    // The scratch files lie beside the file the target names, where its writers make them.
    int linkError = 0;
    const QFileInfo info(finalTarget(target, &linkError));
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
        struct stat st { };
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && nanoseconds(st.st_mtim) < beforeNs
            && removeWhenAbandoned(path))
            ++removed;
    }
    return removed;
}

namespace {

// The reasons of failed file operations in German words of our own: a user under any locale
// reads them so.
struct ErrorText {
    int code;
    const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {ENOENT, "Die Datei oder der Ordner wurde nicht gefunden."},
    {EACCES, "Keine Berechtigung für diese Datei oder diesen Ordner."},
    {EPERM, "Keine Berechtigung für diese Datei oder diesen Ordner."},
    {EROFS, "Das Laufwerk ist schreibgeschützt."},
    {ENOSPC, "Der Datenträger ist voll."},
    {EDQUOT, "Der Datenträger ist voll."},
    {EISDIR, "Das ist ein Ordner, keine Datei."},
    {ENOTDIR, "Ein Teil des Pfades ist kein Ordner."},
    {ELOOP, "Der Pfad führt über zu viele oder im Kreis laufende Verknüpfungen."},
    {ENAMETOOLONG, "Der Dateiname ist zu lang."},
    {EIO, "Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten."},
    {EEXIST, "Die Datei ist bereits vorhanden."},
    {EFBIG, "Die Datei ist zu groß für den Datenträger."},
    {EMFILE, "Das Programm hat zu viele Dateien zugleich geöffnet."},
    {ENFILE, "Im System sind zu viele Dateien zugleich geöffnet."},
    {ENOLCK, "Das Dateisystem kann die Datei nicht sperren (auf einem Netzlaufwerk etwa, dessen "
             "Sperrdienst nicht läuft)."},
    {EINVAL, "Das Dateisystem unterstützt diesen Vorgang nicht."},
    {ENOTSUP, "Das Dateisystem unterstützt diesen Vorgang nicht."},
    {EBUSY, "Die Datei wird gerade von einem anderen Vorgang verändert."},
    {ETXTBSY, "Die Datei wird gerade von einem anderen Vorgang verändert."},
    {EAGAIN, "Die Datei ist von einem anderen Prozess gesperrt."},
    {EXDEV, "Die Datei liegt auf einem anderen Datenträger."},
    {ENXIO, "Das Gerät oder die Adresse ist nicht vorhanden."},
    {ENODEV, "Das Gerät oder die Adresse ist nicht vorhanden."},
    {EBADF, "Die Datei ist nicht geöffnet."},
    {ENOMEM, "Der Arbeitsspeicher reicht nicht aus."},
    {ESTALE, "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig."},
    {ETIMEDOUT, "Das Netzlaufwerk antwortet nicht."},
    {EINTR, "Der Vorgang wurde unterbrochen."},
};

} // namespace

QString systemErrorText(int code)
{
    for (const ErrorText& known : kErrorTexts) {
        if (known.code == code)
            return QString::fromUtf8(known.text);
    }
    // A cause we have no words for is named by its number, never in the system's (English) words.
    return QStringLiteral("Das Betriebssystem meldet den Fehler Nr. %1.").arg(code);
}

QString systemErrorText(const QString& systemText)
{
    for (const ErrorText& known : kErrorTexts) {
        if (systemText == qt_error_string(known.code))
            return systemErrorText(known.code);
    }
    return systemText;
}

QString notARegularFileText()
{
    return QStringLiteral("Das ist keine gewöhnliche Datei.");
}

SafeFileWriter::SafeFileWriter(const QString& target, LinkedTarget links) : target_(target), links_(links)
{
}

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

    openedAtNs_ = platform::clock().now().toMSecsSinceEpoch() * 1000000;
    // A target that is a link is written through to the file it names, unless the link is to be
    // replaced itself.
    int linkError = 0;
    path_ = links_ == LinkedTarget::WriteThrough ? finalTarget(target_, &linkError) : target_;
    if (linkError != 0)
        return fail(systemErrorText(linkError));
    struct stat old { };
    replaces_ = ::lstat(nativePath(path_).constData(), &old) == 0 && S_ISREG(old.st_mode);

    if (simulatedFaults().folderReadOnly)
        return fail(systemErrorText(EACCES));
    // The new file is written beside the target, so that the rename stays within one file
    // system. Where the file system allows, it has no name until it is complete: a program
    // killed meanwhile leaves nothing behind. Its lock is taken at once: from now until the
    // file is in place, the clean-up of another writer of the same target leaves it alone.
    const QByteArray folder = nativePath(QFileInfo(path_).absolutePath());
    fd_ = simulatedFaults().noUnnamedFiles ? -1 : ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0 && ::access(QByteArray("/proc/self/fd/" + QByteArray::number(fd_)).constData(), F_OK) != 0) {
        ::close(fd_); // it could not be given a name later
        fd_ = -1;
    }
    anonymous_ = fd_ >= 0;
    if (anonymous_)
        lockExclusively(fd_); // nobody else can reach an unnamed file; where locks are kept, it is ours
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        const QString name = newScratchName(path_);
        const QByteArray native = nativePath(name);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return fail(systemErrorText(errno));
            continue;
        }
        // Between the creation and the lock, a clean-up may have found the file unheld: it is
        // ours only when the lock is taken and the name still names it.
        const FileLock lock = lockExclusively(fd);
        const bool stillNamed = stillNames(native, fd);
        if (lock != FileLock::Held && stillNamed) {
            fd_ = fd;
            scratch_ = name;
            break;
        }
        if (stillNamed)
            ::unlink(native.constData());
        ::close(fd);
    }
    if (fd_ < 0)
        return fail(systemErrorText(EEXIST));
    // The new file gets the permissions of the old one (a failure here costs no data). The
    // program's own files keep the right of their owner to read and write them: a file the
    // program could not read back would count as empty at the next start.
    if (replaces_)
        ::fchmod(fd_, (old.st_mode & 07777) | (links_ == LinkedTarget::Replace ? S_IRUSR | S_IWUSR : 0));
    return true;
}

bool SafeFileWriter::write(const char* data, qint64 size)
{
    if (fd_ < 0)
        return fail(error_.isEmpty() ? systemErrorText(EBADF) : error_);
    const SimulatedWriteFaults& faults = simulatedFaults();
    while (size > 0) {
        qint64 chunk = size;
        if (faults.diskFullAfterBytes >= 0) {
            const qint64 room = faults.diskFullAfterBytes - written_;
            if (room <= 0)
                return fail(systemErrorText(ENOSPC));
            chunk = std::min(chunk, room);
        }
        if (!posix::writeAll(fd_, data, chunk))
            return fail(systemErrorText(errno));
        data += chunk;
        size -= chunk;
        written_ += chunk;
    }
    return true;
}

bool SafeFileWriter::skip(qint64 size)
{
    if (fd_ < 0)
        return fail(error_.isEmpty() ? systemErrorText(EBADF) : error_);
    if (size <= 0)
        return true;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0)
        return fail(systemErrorText(errno));
    const off_t end = at + static_cast<off_t>(size);
    if (::ftruncate(fd_, end) != 0 || ::lseek(fd_, end, SEEK_SET) != end)
        return fail(systemErrorText(errno));
    return true;
}

bool SafeFileWriter::commit()
{
    if (fd_ < 0)
        return fail(error_.isEmpty() ? systemErrorText(EBADF) : error_);
    // Nothing is buffered on our side: every byte went to the system in write(). The sync
    // asks the file system to put it on the disk and reports what it could not store.
    if (simulatedFaults().syncFails)
        return fail(systemErrorText(EIO));
    if (::fsync(fd_) != 0)
        return fail(systemErrorText(errno));
    // An unnamed file gets its scratch name only now, complete, on the disk and locked.
    for (int attempt = 0; anonymous_ && scratch_.isEmpty() && attempt < 100; ++attempt) {
        const QString name = newScratchName(path_);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, nativePath(name).constData(), AT_SYMLINK_FOLLOW) == 0)
            scratch_ = name;
        else if (errno != EEXIST)
            return fail(systemErrorText(errno));
    }
    if (scratch_.isEmpty())
        return fail(systemErrorText(EEXIST));
    // The close is checked before the rename (a network file system reports late write errors
    // there); a copy of the descriptor keeps the open file, and with it the lock, until the file
    // is in place.
    lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lockFd_ < 0)
        return fail(systemErrorText(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(systemErrorText(errno));
    if (simulatedFaults().renameFails)
        return fail(systemErrorText(EACCES));
    if (::rename(nativePath(scratch_).constData(), nativePath(path_).constData()) != 0)
        return fail(systemErrorText(errno));
    scratch_.clear();
    ::close(lockFd_);
    lockFd_ = -1;
    syncFolderOf(path_);
    removeAbandonedScratchFiles(path_, openedAtNs_);
    return true;
}

void SafeFileWriter::cancel()
{
    // The name goes while the lock is still held.
    if (!scratch_.isEmpty()) {
        ::unlink(nativePath(scratch_).constData());
        scratch_.clear();
    }
    for (int* fd : {&fd_, &lockFd_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

bool writeWholeFile(const QString& target, const QByteArray& bytes, QString* error, LinkedTarget links)
{
    SafeFileWriter writer(target, links);
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

QString writeFailureMessage(const SafeFileWriter& writer)
{
    const QChar cr('\r');
    return QStringLiteral("Die Datei kann nicht geschrieben werden:") + cr + writer.target() + cr + writer.errorString()
           + cr
           + (writer.replacesAFile() ? QStringLiteral("Die bisherige Datei ist unverändert.")
                                     : QStringLiteral("Es wurde keine Datei angelegt."));
}

bool RegularFileReader::open(const QString& path, LinkedFile links)
{
    close();
    error_.clear();
    // Non-blocking, so that a named pipe without a writer does not hold us up; the type is
    // then checked on the open file itself.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                                                            | (links == LinkedFile::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // A link refused under a name of the program's own is no loop of links.
        error_ = links == LinkedFile::Refuse && errno == ELOOP
                     ? QStringLiteral("Unter diesem Namen liegt eine Verknüpfung, keine Datei des Programms.")
                     : systemErrorText(errno);
        return false;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        error_ = systemErrorText(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error_ = S_ISDIR(info.st_mode) ? systemErrorText(EISDIR) : notARegularFileText();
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
        error_ = systemErrorText(EBADF);
        return false;
    }
    if (posix::readAllAt(fd_, data, size, offset))
        return true;
    error_ = errno == 0 ? QStringLiteral("Die Datei ist kürzer geworden.") : systemErrorText(errno);
    return false;
}

qint64 RegularFileReader::nextData(qint64 offset) const
{
    return fd_ < 0 ? size_ : posix::nextData(fd_, offset, size_);
}

} // namespace platform
