#include "gui/mainwindow/life_cycle.h"

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/message_service.h"
#include "platform/own_file.h"
#include "platform/posix_io.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings_file.h"
#include "worktable/temp_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mainwindow {

namespace {

const QChar CR('\r');

// The run of this program whose folder this one is a copy of (a free lock file's content named
// it, and it still runs), for the words of the leftover work file's message; 0 for none.
qint64& copiedFromRun()
{
    static qint64 pid = 0;
    return pid;
}

void message(const QString& text, platform::MessageIcon icon)
{
    platform::messageService().show(text, records::ProgrammTitel(), icon, platform::MessageButtons::Ok,
                                    platform::MessageAnswer::Ok);
}

} // namespace

QString rescueNotePath()
{
    return records::WiederaufnahmeDateiPfad() + QStringLiteral(".gerettet");
}

namespace {

// The note could not be removed after the records it notes were brought back or replaced (said
// once): for the rest of this run it notes nothing.
bool& noteOutlivedItsRecords()
{
    static bool outlived = false;
    return outlived;
}

} // namespace

bool rescuedRecordsNoted()
{
    // Whatever lies under the name counts, at a start's rescue and at the end alike: a note that
    // cannot be told from something planted there keeps records rather than losing them. A note
    // this run could not remove, and has said so, counts no longer in this run.
    if (noteOutlivedItsRecords())
        return false;
    struct stat info { };
    return ::lstat(QFile::encodeName(rescueNotePath()).constData(), &info) == 0;
}

bool noteRescuedRecords(QString* error)
{
    noteOutlivedItsRecords() = false;
    // A link or anything else under the name makes way for the note; a note that is there stays.
    // Only a regular file of its own name is a note the program wrote: anything left there that
    // cannot be cleared (a folder holding files) is no note it can rely on.
    platform::clearOwnName(rescueNotePath(), platform::RegularFile::Keep);
    struct stat info { };
    if (::lstat(QFile::encodeName(rescueNotePath()).constData(), &info) == 0 && S_ISREG(info.st_mode))
        return true;
    return platform::writeWholeFile(rescueNotePath(),
                                    QByteArrayLiteral("Die Wiederaufnahme-Datei ~Siltavo.RSM enthält gesicherte "
                                                      "Datensätze, die noch nicht zurückgeholt wurden.\n"),
                                    error, platform::LinkedTarget::Replace);
}

bool forgetRescuedRecords()
{
    QString error;
    if (platform::clearOwnName(rescueNotePath(), platform::RegularFile::Remove, &error) || !rescuedRecordsNoted())
        return true;
    if (error.isEmpty())
        error = platform::systemErrorText(errno);
    noteOutlivedItsRecords() = true;
    message(QStringLiteral("Der Vermerk, dass die Wiederaufnahme-Datei gesicherte Datensätze enthält, kann nicht "
                           "entfernt werden:")
                + CR + rescueNotePath() + CR + error + CR
                + QStringLiteral("Bitte löschen Sie diese Datei. Solange sie besteht, fragt NRV-Siltavo bei "
                                 "jedem Beenden, bevor es die Wiederaufnahme-Datei ersetzt."),
            platform::MessageIcon::Exclamation);
    return false;
}

namespace {

// What the resume file holds now. Only a regular file can hold records: a link or anything else
// under its name counts as no file (its writer replaces it).
struct ResumeFileState {
    bool exists = false;
    int32_t live = 0;   // its live records
    int32_t whole = 0;  // its whole records, live or not
    QString unreadable; // why it cannot be read; empty when it can
};

ResumeFileState resumeFileState()
{
    const QString resume = records::WiederaufnahmeDateiPfad();
    ResumeFileState state;
    struct stat info { };
    if (::lstat(QFile::encodeName(resume).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return state;
    state.exists = true;
    state.whole = static_cast<int32_t>(std::min<qint64>(info.st_size / records::kRecordSize, INT32_MAX));
    state.live = records::LebendeDatensaetze(resume);
    if (state.live < 0) {
        state.live = 0;
        platform::RegularFileReader in;
        state.unreadable =
            in.open(resume, platform::LinkedFile::Refuse) ? platform::systemErrorText(EIO) : in.errorString();
    }
    return state;
}

// "Ihre 3 Datensätze wurden" / "Ihr 1 Datensatz wurde".
QString yourRecordsWere(int32_t n)
{
    return n == 1 ? QStringLiteral("Ihr 1 Datensatz wurde") : QStringLiteral("Ihre %1 Datensätze wurden").arg(n);
}

// The sentence of a rescue of `live` records; `before` records rescued earlier and not brought
// back are kept in front of them.
QString rescuedText(int32_t live, int32_t before)
{
    if (before <= 0)
        return yourRecordsWere(live) + QStringLiteral(" gesichert und ")
               + (live == 1 ? QStringLiteral("kann") : QStringLiteral("können"))
               + QStringLiteral(" mit \"Wiederaufnahme\" (Strg+W) zurückgeholt werden.");
    return yourRecordsWere(live) + QStringLiteral(" gesichert, hinter ")
           + (before == 1 ? QStringLiteral("dem 1 Datensatz, den ein früherer Start gesichert hat und der noch "
                                           "nicht zurückgeholt wurde")
                          : QStringLiteral("den %1 Datensätzen, die ein früherer Start gesichert hat und die "
                                           "noch nicht zurückgeholt wurden")
                                .arg(before))
           + QStringLiteral(". \"Wiederaufnahme\" (Strg+W) holt alle %1 Datensätze zurück.").arg(before + live);
}

// Where `live` records that could not be rescued are: in the work file, shown by the program.
QString staysInTheWorkFile(int32_t live, const QString& work)
{
    return live == 1 ? QStringLiteral("Ihr 1 Datensatz bleibt in der Arbeitsdatei") + CR + work + CR
                           + QStringLiteral("und wird jetzt angezeigt.")
                     : QStringLiteral("Ihre %1 Datensätze bleiben in der Arbeitsdatei").arg(live) + CR + work + CR
                           + QStringLiteral("und werden jetzt angezeigt.");
}

} // namespace

LeftoverWorkFile rescueLeftoverWorkFile()
{
    const QString work = records::ArbeitsdateiPfad();
    // A link under the name goes first (what it names is no work file of ours). A work file with
    // a second name (a folder copied with hard links) is only read here, through its name: its
    // records are copied into the resume file and this name removed, or it becomes a file of its
    // own when it is opened for writing.
    if (records::ArbeitsdateiOffen() || !platform::claimOwnFile(work, nullptr, platform::SecondName::Keep)
        || !QFileInfo::exists(work))
        return LeftoverWorkFile::None;

    // A leftover without live records never replaces a resume file that holds some.
    const int32_t live = records::LebendeDatensaetze(work);
    if (live == 0 && QFile::remove(work))
        return LeftoverWorkFile::Empty;
    records::Programmzustand& z = records::zustand();
    const QString resume = records::WiederaufnahmeDateiPfad();
    const ResumeFileState held = live > 0 ? resumeFileState() : ResumeFileState{};
    if (live > 0 && !held.unreadable.isEmpty()) {
        // A resume file that cannot be read may hold records: it is not replaced, and the
        // leftover's records stay in the work file, where the program shows them.
        message(QStringLiteral("Die letzte Sitzung wurde nicht regulär beendet. Ihre Datensätze können nicht "
                               "gesichert werden, denn die Wiederaufnahme-Datei kann nicht gelesen werden:")
                    + CR + resume + CR + held.unreadable + CR + QStringLiteral("Sie wird nicht ersetzt. ")
                    + staysInTheWorkFile(live, work),
                platform::MessageIcon::Exclamation);
    } else if (live > 0) {
        // Records an earlier rescue kept and the user has not brought back are never replaced:
        // the new ones go behind them. The note that the resume file holds rescued records is
        // written before the resume file, so that a crash in between leaves a note too many
        // (records are added, never replaced) rather than one too few.
        const bool wasNoted = rescuedRecordsNoted();
        const bool adding = wasNoted && held.exists && held.live > 0;
        QString noteError;
        const bool noted = noteRescuedRecords(&noteError);
        const int32_t countBefore = z.AnzahlDatensaetze;
        z.AnzahlDatensaetze = adding ? held.whole : 0;
        if (noted && records::DatensaetzeKopieren(work, resume, adding ? records::kTrue : int16_t(0))
            && QFile::remove(work)) {
            z.AnzahlDatensaetze = 0;
            // The end of the last run may have noted why it left them.
            const QString why = std::exchange(z.EndeOhneWiederaufnahme, QString());
            const QString rescued = rescuedText(live, adding ? held.live : 0);
            const qint64 original = copiedFromRun();
            message(
                original != 0 ? QStringLiteral("Dieser Programmordner ist eine Kopie eines Ordners, in dem NRV-Siltavo "
                                               "noch läuft (Prozess %1 auf diesem Computer); seine Arbeitsdatei stammt "
                                               "von dort. ")
                                        .arg(original)
                                    + rescued
                : why.isEmpty() ? QStringLiteral("Die letzte Sitzung wurde nicht regulär beendet. ") + rescued
                                : QStringLiteral("Beim Beenden der letzten Sitzung konnten die Datensätze nicht "
                                                 "in die Wiederaufnahme-Datei geschrieben werden:")
                                      + CR + why + CR
                                      + QStringLiteral("Sie sind in der Arbeitsdatei erhalten geblieben. ") + rescued,
                platform::MessageIcon::Information);
            return LeftoverWorkFile::Moved;
        }
        z.AnzahlDatensaetze = countBefore;
        // The resume file is as it was: a note this rescue wrote would only add a question.
        if (noted && !wasNoted)
            forgetRescuedRecords();
        if (!noted)
            message(QStringLiteral("Die Datensätze der letzten Sitzung können nicht gesichert werden:") + CR
                        + rescueNotePath() + CR + noteError + CR + staysInTheWorkFile(live, work),
                    platform::MessageIcon::Exclamation);
    }

    // Not saved elsewhere: the records stay in the work file, and the program works on them.
    // A failed copy has said why; a file that could not even be counted is named here.
    if (live < 0)
        message(QStringLiteral("Die Arbeitsdatei der letzten Sitzung kann nicht gelesen werden:") + CR + work,
                platform::MessageIcon::Exclamation);
    records::RecordFile file;
    if (file.open(work, records::RecordFile::Mode::ReadOnly))
        z.AnzahlDatensaetze = file.count();
    return LeftoverWorkFile::Kept;
}

QString lockFilePath()
{
    return platform::programFile(QStringLiteral("~Siltavo.LCK"));
}

namespace {

bool folderWritable(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// Below this much free room the program cannot work in its folder: the temporary database alone
// begins with pages of 64 KB and a journal of the same size.
constexpr qint64 kMinimumRoom = qint64(1) << 20;

// The room the file system of `folder` gives this user, in bytes; -1 when it cannot be told.
bool folderFull(const QString& folder)
{
    return platform::fileSystemFull(folder, kMinimumRoom);
}

// The room the start needs for a leftover work file with a second name: the start moves its live
// records into the resume file (written anew beside the old one) and removes this name, which
// takes the room of those records; only where it cannot does the work file become a file of its
// own when it is opened for writing, which takes the room of its data (its allocated blocks; a
// hole takes none). The smaller of the two: the start takes the rescue's road where it fits.
qint64 roomForWorkFileWithSecondName(const QString& work, qint64 copy)
{
    const int32_t live = records::LebendeDatensaetze(work);
    if (live < 0)
        return copy;
    const QFileInfo resume(records::WiederaufnahmeDateiPfad());
    const qint64 rescue = (resume.isFile() ? resume.size() : 0) + qint64(live) * records::kRecordSize;
    return std::min(copy, rescue);
}

void sayFolderReadOnly()
{
    message(QStringLiteral("Der Programmordner ist schreibgeschützt:") + CR + platform::programFolder() + CR
                + QStringLiteral("NRV-Siltavo legt dort seine Arbeitsdatei, die temporäre Datenbank und die "
                                 "Einstellungen an und kann ohne Schreibrecht nicht arbeiten. Bitte starten Sie "
                                 "das Programm aus einem Ordner, in den Sie schreiben dürfen."),
            platform::MessageIcon::Exclamation);
}

void sayRunning(const QString& host)
{
    message(QStringLiteral("NRV-Siltavo läuft bereits mit diesem Programmordner")
                + (host.isEmpty() ? QString() : QStringLiteral(" auf dem Computer \"%1\"").arg(host))
                + QStringLiteral(":") + CR + platform::programFolder() + CR
                + QStringLiteral("Ein zweiter Start hier würde die Datensätze des laufenden Programms "
                                 "gefährden. Bitte arbeiten Sie im laufenden Programm weiter.")
                + CR + CR + QStringLiteral("Sperrdatei: ") + QDir::toNativeSeparators(lockFilePath()),
            platform::MessageIcon::Exclamation);
}

void sayHeldByAnotherProcess()
{
    message(QStringLiteral("Die Sperrdatei des Programmordners wird von einem anderen Prozess gehalten:") + CR
                + QDir::toNativeSeparators(lockFilePath()) + CR
                + QStringLiteral("Solange er sie hält, kann NRV-Siltavo mit diesem Programmordner nicht "
                                 "starten:")
                + CR + platform::programFolder() + CR
                + QStringLiteral("Bitte beenden Sie diesen Prozess oder starten Sie das Programm aus einem "
                                 "anderen Ordner."),
            platform::MessageIcon::Exclamation);
}

void sayLockFileUnusable(const QString& reason)
{
    message(QStringLiteral("Die Sperrdatei des Programmordners kann nicht geöffnet werden:") + CR
                + QDir::toNativeSeparators(lockFilePath()) + CR + reason + CR
                + QStringLiteral("Ohne sie kann NRV-Siltavo nicht sicherstellen, dass kein zweites Programm mit "
                                 "diesem Programmordner arbeitet."),
            platform::MessageIcon::Exclamation);
}

// The lock file's content: one line each for the process, the program, the computer and the
// start time, and the note of an end that could not write the resume file. Only for messages.
struct LockContent {
    qint64 pid = 0;
    QString host;
    QString note; // why the resume file was not written; empty: no note
};

const QString kNoteLine = QStringLiteral("Wiederaufnahme-Datei nicht geschrieben: ");

// Whatever the file holds: an empty, cut or foreign file gives what can be read of it.
LockContent readLockContent(int fd, QByteArray* bytes = nullptr)
{
    struct stat info { };
    QByteArray raw;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        raw.resize(std::min<qint64>(info.st_size, 4096));
        if (!platform::posix::readAllAt(fd, raw.data(), raw.size(), 0))
            raw.clear();
    }
    LockContent content;
    const QStringList lines = QString::fromUtf8(raw).split(QLatin1Char('\n'));
    // Only a content as a run writes it counts: a process number, and a computer's name without
    // control characters; noise names no computer.
    bool number = false;
    content.pid = lines.value(0).trimmed().toLongLong(&number);
    const QString host = lines.value(2).trimmed();
    const bool plainName = std::none_of(host.begin(), host.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter;
    });
    if (number && content.pid > 0 && plainName)
        content.host = host;
    else
        content.pid = 0;
    for (const QString& line : lines) {
        if (line.startsWith(kNoteLine))
            content.note = line.mid(kNoteLine.size()).trimmed();
    }
    if (bytes)
        *bytes = raw;
    return content;
}

QByteArray lockContentOfThisRun()
{
    return QByteArray::number(::getpid()) + '\n' + records::programmTitelStandard().toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + platform::clock().now().toString(Qt::ISODate).toUtf8()
           + '\n';
}

// Writes the content in place (the file is never replaced: another start may have it open).
// 0, or the system's error number.
int writeLockContent(int fd, const QByteArray& content)
{
    if (!platform::posix::writeAllAt(fd, content.constData(), content.size(), 0))
        return errno != 0 ? errno : EIO;
    return ::ftruncate(fd, content.size()) == 0 ? 0 : errno;
}

// Adds the note of an end that could not write the resume file to this run's lock file (only
// when the file is this run's: its content names this process on this computer).
void noteInLockFile(const QString& reason)
{
    const int fd = ::open(QFile::encodeName(lockFilePath()).constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    QByteArray bytes;
    const LockContent content = readLockContent(fd, &bytes);
    if (content.pid == ::getpid() && content.host == QSysInfo::machineHostName()) {
        QByteArray kept;
        for (const QByteArray& line : bytes.split('\n')) {
            if (!line.isEmpty() && !QString::fromUtf8(line).startsWith(kNoteLine))
                kept += line + '\n';
        }
        QString oneLine = reason;
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(CR, QLatin1Char(' '));
        writeLockContent(fd, kept + (kNoteLine + oneLine).toUtf8() + '\n');
    }
    ::close(fd); // another open of the file: the run's own lock stays
}

} // namespace

ProgramFolderLock::~ProgramFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Whether the program folder can take the program's files; a folder that is read-only or full is
// said in one message.
bool folderTakesFiles(const QString& folder)
{
    if (!folderWritable(folder)) {
        sayFolderReadOnly();
        return false;
    }
    if (folderFull(folder)) {
        sayProgramFolderFull();
        return false;
    }
    return true;
}

// Gives a new lock file write permission for everyone who may write in the folder, whatever this
// user's umask: a lock file that only its maker can open would lock the folder's other users out
// for good. A failure leaves the umask's permissions: no data at stake.
void openToTheFolderWriters(int fd, const QByteArray& folder)
{
    struct stat room { };
    mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    if (::stat(folder.constData(), &room) == 0)
        mode |= room.st_mode & (S_IWGRP | S_IWOTH);
    ::fchmod(fd, mode);
}

// Opens the lock file for reading and writing: the regular file of that name, or a new one. A
// symbolic link under its name is removed first and what it names is left alone (the content
// would be written into it). Anything but a regular file is refused (errno EISDIR or
// platform::kNotARegularFile). A hard-linked lock file is opened as it is: its lock is the
// lock of the file itself, which excludes a start through either name.
// How often, and after how long a pause, a held lock is asked again before the start ends.
constexpr int kHeldRetries = 10;
constexpr qint64 kHeldRetryMs = 20;

int openLockFile(const QByteArray& path, const QByteArray& folder)
{
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 10; ++attempt) {
        struct stat named { };
        if (::lstat(path.constData(), &named) == 0 && S_ISLNK(named.st_mode)) {
            if (::unlink(path.constData()) != 0 && errno != ENOENT)
                return -1;
            continue;
        }
        fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            break;
        if (errno == ELOOP)
            continue; // a link came meanwhile: it goes in the next round
        if (errno != ENOENT)
            return -1;
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0)
            openToTheFolderWriters(fd, folder);
        else if (errno != EEXIST)
            return -1; // EEXIST: another start made it meanwhile; open that one
    }
    if (fd < 0)
        return -1;
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : platform::kNotARegularFile;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Whether the lock file open as `fd` has more than one name (a hard-linked copy of the folder).
bool hasSecondName(int fd)
{
    struct stat info { };
    return ::fstat(fd, &info) == 0 && info.st_nlink > 1;
}

// Gives the lock file a file of its own under its name while the lock of the hard-linked file
// (with its other names) is held: a new file beside it, locked at once, renamed over the name.
// The other names keep the old file and its bytes. A start through this name that comes later
// finds the new file locked; one that opened the old file meanwhile finds, once it has the old
// file's lock, that the name names another file and opens again. The new file, locked, or -1
// with errno.
int ownLockFile(const QByteArray& path, const QByteArray& folder)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A scratch name of the safe writer's form, so that the start's clean-up takes what a
        // killed start left (platform::isScratchFileOf).
        QByteArray letters = QByteArray::number(QRandomGenerator::system()->bounded(quint64(2176782336)), 36);
        letters.prepend(QByteArray(6 - letters.size(), '0'));
        const QByteArray scratch = path + ".~siltavo-" + letters + ".tmp";
        const int fd = ::open(scratch.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        openToTheFolderWriters(fd, folder);
        if (platform::lockExclusively(fd) == platform::FileLock::Taken
            && ::rename(scratch.constData(), path.constData()) == 0)
            return fd;
        const int error = errno != 0 ? errno : EIO;
        ::unlink(scratch.constData());
        ::close(fd);
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

// The folder of a path ("" for a bare name).
QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

void sayRunningInTheOriginal(const QString& original)
{
    message(QStringLiteral("NRV-Siltavo läuft bereits mit dem Programmordner") + CR + original + CR
                + QStringLiteral("Dieser Programmordner ist eine Kopie davon mit harten Verknüpfungen; seine "
                                 "Sperrdatei ist dieselbe Datei wie die des laufenden Programms:")
                + CR + platform::programFolder() + CR
                + QStringLiteral("Ein Start hier ist möglich, sobald das Programm dort beendet ist.") + CR + CR
                + QStringLiteral("Sperrdatei: ") + QDir::toNativeSeparators(lockFilePath()),
            platform::MessageIcon::Exclamation);
}

// The question when the file system keeps no lock for the folder: "Nein" (the default) ends the
// start.
bool goOnWithoutLock(int error)
{
    const platform::MessageAnswer answer = platform::messageService().show(
        QStringLiteral("Der Programmordner kann nicht gesperrt werden:") + CR + platform::programFolder() + CR
            + platform::systemErrorText(error) + CR + CR
            + QStringLiteral("Ohne Sperre kann NRV-Siltavo nicht erkennen, ob ein zweites Programm mit diesem "
                             "Programmordner arbeitet; zwei Programme zugleich gefährden die Datensätze.")
            + CR + CR + QStringLiteral("Sperrdatei: ") + QDir::toNativeSeparators(lockFilePath()) + CR + CR
            + QStringLiteral("Möchten Sie NRV-Siltavo trotzdem starten?"),
        records::ProgrammTitel(), platform::MessageIcon::Question, platform::MessageButtons::YesNo,
        platform::MessageAnswer::No);
    return answer == platform::MessageAnswer::Yes;
}

// The process of a run of this program on this computer, other than this one, that a free lock
// file's content names: the folder was copied while that run went on. 0 otherwise.
qint64 liveRunNamed(const LockContent& content)
{
    if (content.pid <= 0 || content.pid == ::getpid() || content.host != QSysInfo::machineHostName())
        return 0;
    // A copied folder holds a copy of the executable: the run of the folder it was copied from
    // is known by the lock it holds on that folder's lock file.
    const long pid = static_cast<long>(content.pid);
    return platform::processRunsThisProgram(pid)
                   || platform::processHoldsLockOnFileNamed(pid, QFileInfo(lockFilePath()).fileName())
               ? content.pid
               : 0;
}

void sayLockRefused(int error, const QString& folder)
{
    // What lies under the name tells the cause better than some errors do: a socket answers an
    // open with "no such device or address".
    struct stat named { };
    const bool exists = ::lstat(QFile::encodeName(lockFilePath()).constData(), &named) == 0;
    if (exists && !S_ISREG(named.st_mode) && !S_ISLNK(named.st_mode))
        error = S_ISDIR(named.st_mode) ? EISDIR : platform::kNotARegularFile;
    if (error == EROFS || !folderWritable(folder))
        sayFolderReadOnly();
    else if (error == ENOSPC || error == EDQUOT)
        sayProgramFolderFull();
    else if (error == EISDIR || error == platform::kNotARegularFile)
        sayLockFileUnusable(QStringLiteral("Sie ist keine gewöhnliche Datei (ein Ordner, eine benannte Pipe, ein "
                                           "Socket oder ein Gerät). Bitte entfernen Sie sie."));
    else if ((error == EACCES || error == EPERM) && exists && named.st_uid == ::geteuid())
        sayLockFileUnusable(platform::systemErrorText(error) + CR
                            + QStringLiteral("Sie gehört Ihnen, doch Sie haben kein Recht, sie zu lesen und zu "
                                             "schreiben. Bitte geben Sie sich dieses Recht; wenn NRV-Siltavo mit "
                                             "diesem Programmordner nicht mehr läuft, kann sie auch gelöscht "
                                             "werden."));
    else if (error == EACCES || error == EPERM)
        sayLockFileUnusable(platform::systemErrorText(error) + CR
                            + QStringLiteral("Sie gehört wohl einem anderen Benutzer. Wenn NRV-Siltavo mit "
                                             "diesem Programmordner nicht mehr läuft, kann sie gelöscht "
                                             "werden."));
    else
        sayLockFileUnusable(platform::systemErrorText(error));
}

// Whoever holds the lock, in one message.
void sayHeld(int fd, const QString& path)
{
    // The content is read only for the words: whoever holds the lock wrote it, or not.
    const LockContent content = readLockContent(fd);
    // A holder among the processes this user may see is known by its executable. One that
    // cannot be seen (another user's, another computer's) is known by the content it wrote:
    // a run of this program on another computer, or one here whose process still runs it.
    QString openedAs;
    const long holder = platform::lockHolder(path, &openedAs);
    const bool otherComputer = !content.host.isEmpty() && content.host != QSysInfo::machineHostName();
    const bool thisProgram = holder != 0
                                 ? platform::processRunsThisProgram(holder)
                                 : !otherComputer && platform::processRunsThisProgram(static_cast<long>(content.pid));
    // A run through another name of a hard-linked lock file runs in the folder of that name.
    if (thisProgram && !openedAs.isEmpty()
        && QFileInfo(folderOf(openedAs)).canonicalFilePath()
               != QFileInfo(platform::programFolder()).canonicalFilePath())
        sayRunningInTheOriginal(QDir::toNativeSeparators(folderOf(openedAs)));
    else if (thisProgram)
        sayRunning(QString());
    else if (holder == 0 && otherComputer)
        sayRunning(content.host);
    else
        sayHeldByAnotherProcess();
}

// The start on a file system that keeps no lock, with the lock file open as `opened`. Whether
// another run works here is known only from what the lock file says: a run of this program on
// this computer that it names and that still goes on works in this folder ("läuft bereits", and
// nothing is touched). Otherwise the lock file names this run before the question is asked, so
// that a start meanwhile sees it; after "Ja" it is read again, and when another start has named
// itself meanwhile and still goes on (its question was open at the same time), this start ends
// with "läuft bereits": of two starts asked at once, at most one runs, whatever the order of the
// answers. "Nein" gives the file back what it said before, when it still names this run.
bool goOnWithoutLockIfFree(std::unique_ptr<ProgramFolderLock> opened, int lockError)
{
    const QString path = lockFilePath();
    const QString folder = platform::programFolder();
    QByteArray beforeBytes;
    const LockContent before = readLockContent(opened->descriptor(), &beforeBytes);
    if (liveRunNamed(before) != 0) {
        sayRunning(QString());
        return false;
    }
    if (!folderTakesFiles(folder))
        return false;
    // A lock file with a second name (a folder copied with hard links) gets a file of its own
    // before its content is written: the other name keeps its bytes.
    const QByteArray nativePath = QFile::encodeName(path);
    if (hasSecondName(opened->descriptor())) {
        opened.reset();
        if (::unlink(nativePath.constData()) != 0 && errno != ENOENT) {
            sayLockRefused(errno, folder);
            return false;
        }
        const int fd = openLockFile(nativePath, QFile::encodeName(folder));
        if (fd < 0) {
            sayLockRefused(errno, folder);
            return false;
        }
        opened = std::make_unique<ProgramFolderLock>(fd);
    }
    const int fd = opened->descriptor();
    // While the question is open the content names this run and keeps the note of the last end,
    // should this start end without running.
    const QByteArray thisRun = lockContentOfThisRun();
    const QByteArray note = before.note.isEmpty() ? QByteArray() : (kNoteLine + before.note).toUtf8() + '\n';
    int error = writeLockContent(fd, thisRun + note);
    if (error == ENOSPC || error == EDQUOT) {
        sayProgramFolderFull();
        return false;
    }
    const auto namesThisRun = [fd] {
        const LockContent now = readLockContent(fd);
        return now.pid == ::getpid() && now.host == QSysInfo::machineHostName();
    };
    if (!goOnWithoutLock(lockError)) {
        if (namesThisRun())
            writeLockContent(fd, beforeBytes);
        return false;
    }
    // Another start that asked at the same time may have named itself meanwhile.
    if (liveRunNamed(readLockContent(fd)) != 0) {
        sayRunning(QString());
        return false;
    }
    error = writeLockContent(fd, thisRun);
    if (error == ENOSPC || error == EDQUOT) {
        sayProgramFolderFull();
        return false;
    }
    // SQLite cannot lock the temporary database on this file system either.
    worktable::setTempDatabaseFileLocks(false);
    records::zustand().EndeOhneWiederaufnahme = before.note;
    return true;
}

} // namespace

void sayStartProblem(const QString& text)
{
    message(text, platform::MessageIcon::Exclamation);
}

void sayProgramFolderFull()
{
    message(QStringLiteral("Der Datenträger des Programmordners ist voll:") + CR + platform::programFolder() + CR
                + QStringLiteral("NRV-Siltavo legt dort seine Arbeitsdatei, die temporäre Datenbank und die "
                                 "Einstellungen an und kann ohne freien Speicherplatz nicht arbeiten. Bitte "
                                 "schaffen Sie dort Platz oder starten Sie das Programm aus einem Ordner auf "
                                 "einem anderen Datenträger."),
            platform::MessageIcon::Exclamation);
}

bool lockProgramFolder(std::unique_ptr<ProgramFolderLock>& lock)
{
    lock.reset();
    copiedFromRun() = 0;
    worktable::setTempDatabaseFileLocks(true);
    const QString path = lockFilePath();
    const QString folder = platform::programFolder();
    const QByteArray nativePath = QFile::encodeName(path);
    const QByteArray nativeFolder = QFile::encodeName(folder);
    std::unique_ptr<ProgramFolderLock> held;
    platform::FileLock state = platform::FileLock::Unsupported;
    int lockError = 0;
    // The lock is the lock of the file: once it is taken, the name must still name that file (a
    // start through another name of a hard-linked lock file may have given this name a file of
    // its own meanwhile: then it is opened again).
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = openLockFile(nativePath, nativeFolder);
        if (fd < 0) {
            sayLockRefused(errno, folder);
            return false;
        }
        held = std::make_unique<ProgramFolderLock>(fd);
        state = platform::lockExclusively(fd);
        lockError = errno;
        // A start through another name of a hard-linked lock file holds it only for the moment
        // in which it gives its name a file of its own: held is asked again a few times first.
        for (int retry = 0; retry < kHeldRetries && state == platform::FileLock::Held; ++retry) {
            platform::clock().sleepMs(kHeldRetryMs);
            state = platform::lockExclusively(fd);
            lockError = errno;
        }
        if (state == platform::FileLock::Unsupported || platform::stillNames(nativePath, fd))
            break;
        held.reset(); // the name names another file now: open that one
    }
    if (!held)
        return false;
    const int fd = held->descriptor();

    switch (state) {
    case platform::FileLock::Held: sayHeld(fd, path); return false;
    case platform::FileLock::Unsupported: return goOnWithoutLockIfFree(std::move(held), lockError);
    case platform::FileLock::Taken: break;
    }

    // The lock is ours. What the file says (a run that is gone, a copied folder, noise) does not
    // matter, except a run of another computer, whose own lock may not reach us, and a run of
    // this program here that still goes on: this folder is a copy of its folder.
    const LockContent before = readLockContent(fd);
    if (!folderTakesFiles(folder))
        return false;
    if (!before.host.isEmpty() && before.host != QSysInfo::machineHostName()) {
        const platform::MessageAnswer answer = platform::messageService().show(
            QStringLiteral("Der Programmordner ist vom Computer \"%1\" aus gesperrt:").arg(before.host) + CR + folder
                + CR + CR
                + QStringLiteral("Läuft NRV-Siltavo dort noch, gefährdet ein Start hier dessen Datensätze. Ist "
                                 "das Programm dort beendet (oder wurde der Ordner nach einem Absturz kopiert), "
                                 "können Sie die Sperre übernehmen.")
                + CR + CR + QStringLiteral("Sperrdatei: ") + QDir::toNativeSeparators(path) + CR + CR
                + QStringLiteral("Möchten Sie die Sperre übernehmen?"),
            records::ProgrammTitel(), platform::MessageIcon::Question, platform::MessageButtons::YesNo,
            platform::MessageAnswer::No);
        if (answer != platform::MessageAnswer::Yes)
            return false;
    }
    // A lock file with a second name (a folder copied with hard links) gets a file of its own
    // before its content is written: the other name keeps its bytes. The old file's lock is
    // held until the new file, locked, has the name.
    if (hasSecondName(fd)) {
        const int own = ownLockFile(nativePath, nativeFolder);
        if (own < 0) {
            sayLockRefused(errno, folder);
            return false;
        }
        held = std::make_unique<ProgramFolderLock>(own);
    }
    const int error = writeLockContent(held->descriptor(), lockContentOfThisRun());
    if (error == ENOSPC || error == EDQUOT) {
        sayProgramFolderFull();
        return false;
    }
    copiedFromRun() = liveRunNamed(before);
    records::zustand().EndeOhneWiederaufnahme = before.note;
    lock = std::move(held);
    return true;
}

bool workFileCanBeHad()
{
    const QString work = records::ArbeitsdateiPfad();
    const QString folder = platform::programFolder();
    QString reason;
    // Whether it can be opened for writing; a file with a second name is not copied for that.
    const int fd = platform::openOwnFile(work, platform::OwnFileOpen::ReadWrite, &reason, platform::SecondName::Keep);
    if (fd >= 0) {
        struct stat info { };
        const bool secondName = ::fstat(fd, &info) == 0 && info.st_nlink > 1;
        ::close(fd);
        // A work file with a second name needs room before the start goes on (see
        // roomForWorkFileWithSecondName; its records are counted only where the copy would not
        // fit), and the program's other files need their least room beside it. Without that room
        // the start ends here, before a window that could take no record.
        const qint64 room = secondName ? platform::freeRoom(folder) : -1;
        const qint64 copy = qint64(info.st_blocks) * 512;
        if (room >= 0 && room < copy + kMinimumRoom
            && room < roomForWorkFileWithSecondName(work, copy) + kMinimumRoom) {
            sayStartProblem(records::workFileFailureMessage(work, platform::secondNameDiskFullText(work), ENOSPC));
            return false;
        }
        return true;
    }
    const int code = errno;
    if (code == ENOENT)
        return true; // the load creates it
    if (code == EROFS || !folderWritable(folder))
        sayFolderReadOnly();
    else
        sayStartProblem(records::workFileFailureMessage(work, reason, code));
    return false;
}

bool compactionScratchCanBeHad()
{
    const QString scratch = records::KompaktierungsDateiPfad();
    QString reason;
    if (platform::clearOwnName(scratch, platform::RegularFile::Keep, &reason))
        return true;
    sayStartProblem(QStringLiteral("Die Hilfsdatei kann nicht angelegt werden:") + CR + scratch + CR + reason + CR
                    + QStringLiteral("NRV-Siltavo braucht diesen Namen für eine gewöhnliche Datei, die es beim "
                                     "Löschen von Datensätzen anlegt. Bitte entfernen Sie, was unter diesem Namen "
                                     "liegt, oder starten Sie das Programm aus einem anderen Ordner."));
    return false;
}

int removeLeftoverScratchFiles(const QDateTime& before)
{
    const QString compaction = records::KompaktierungsDateiPfad();
    const qint64 beforeNs = before.toMSecsSinceEpoch() * 1000000;
    int removed = 0;
    for (const QString& owner : {records::ArbeitsdateiPfad(), records::WiederaufnahmeDateiPfad(), rescueNotePath(),
                                 settings::settingsFilePath(), lockFilePath(), compaction})
        removed += platform::removeAbandonedScratchFiles(owner, beforeNs);
    const QFileInfo entry(compaction);
    if (entry.isFile() && !entry.isSymLink() && entry.lastModified() < before && QFile::remove(compaction))
        ++removed;
    return removed;
}

int16_t runEndSequence(const MainWindowServices& services)
{
    if (services.AenderungenSpeichernFragen && services.AenderungenSpeichernFragen() == -1)
        return -1;

    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    // -1: the work file cannot be read; its copy below says why and keeps it.
    const int32_t live = QFileInfo::exists(work) ? records::LebendeDatensaetze(work) : 0;

    // Records the resume file may hold that the user has not brought back are replaced only when
    // the user says so: records rescued after an abnormal end (at this start or an earlier one),
    // and whatever a resume file that cannot be read holds.
    if (live != 0) {
        const ResumeFileState held = resumeFileState();
        QString question;
        if (!held.unreadable.isEmpty())
            question = QStringLiteral("Die Wiederaufnahme-Datei kann nicht gelesen werden:") + CR + resume + CR
                       + held.unreadable + CR
                       + QStringLiteral("Sie kann Datensätze einer früheren Sitzung enthalten. Soll sie durch die "
                                        "Datensätze dieser Sitzung ersetzt werden?")
                       + CR + CR
                       + QStringLiteral("Mit \"Nein\" wird das Programm nicht beendet, und die Datei bleibt, wie "
                                        "sie ist.");
        else if (held.live > 0 && rescuedRecordsNoted())
            question = (held.live == 1
                            ? QStringLiteral("Die Wiederaufnahme-Datei enthält noch den 1 Datensatz, der nach einer "
                                             "nicht regulär beendeten Sitzung gesichert und noch nicht zurückgeholt "
                                             "wurde. Soll er durch die Datensätze dieser Sitzung ersetzt werden?")
                            : QStringLiteral("Die Wiederaufnahme-Datei enthält noch die %1 Datensätze, die nach "
                                             "einer nicht regulär beendeten Sitzung gesichert und noch nicht "
                                             "zurückgeholt wurden. Sollen sie durch die Datensätze dieser Sitzung "
                                             "ersetzt werden?")
                                  .arg(held.live))
                       + CR + CR
                       + QStringLiteral("Mit \"Nein\" wird das Programm nicht beendet; \"Wiederaufnahme\" "
                                        "(Strg+W) holt die gesicherten Datensätze zurück.");
        if (!question.isEmpty()) {
            const platform::MessageAnswer answer =
                platform::messageService().show(question, records::ProgrammTitel(), platform::MessageIcon::Question,
                                                platform::MessageButtons::YesNo, platform::MessageAnswer::No);
            if (answer != platform::MessageAnswer::Yes)
                return -1;
        }
    }

    // Whatever fails is said in one message at the end.
    QStringList failures;
    QString settingsFailure;
    if (!settings::EinstellungenSpeichern(&settingsFailure))
        failures << settingsFailure;

    bool resumeWritten = true;
    if (live != 0) {
        records::KopierFehler fehler;
        resumeWritten = records::DatensaetzeKopieren(work, resume, 0, records::LeereQuelle::Kopieren, &fehler);
        if (!resumeWritten) {
            // The records stay in the work file; the next start rescues them and, from the note in
            // the lock file, says what happened.
            failures << QStringLiteral("Die Datensätze konnten nicht in die Wiederaufnahme-Datei geschrieben "
                                       "werden:")
                            + CR + resume + CR + fehler.grund + CR + QStringLiteral("Sie bleiben in der Arbeitsdatei")
                            + CR + work + CR
                            + QStringLiteral("erhalten und stehen beim nächsten Start von NRV-Siltavo wieder "
                                             "zur Verfügung.");
            noteInLockFile(fehler.grund);
        } else {
            forgetRescuedRecords(); // the resume file holds this run's records now
        }
    } else if (!QFileInfo::exists(resume)) {
        // A run that ends with no records writes an empty resume file only where none is: the
        // records of an earlier run (or rescued ones) are never replaced by nothing.
        QString error;
        if (!platform::writeWholeFile(resume, QByteArray(), &error, platform::LinkedTarget::Replace))
            failures << QStringLiteral("Die Wiederaufnahme-Datei konnte nicht geschrieben werden:") + CR + resume + CR
                            + error;
        else
            forgetRescuedRecords(); // no rescued record is left to note
    }
    records::ArbeitsdateiSchliessen();
    // The work file goes only once its records are safe in the resume file.
    if (resumeWritten && QFileInfo::exists(work) && !QFile::remove(work))
        failures << QStringLiteral("Die Arbeitsdatei konnte nicht gelöscht werden:") + CR + work;
    const QString scratch = records::KompaktierungsDateiPfad();
    if (QFileInfo::exists(scratch) && !QFile::remove(scratch))
        failures << QStringLiteral("Die Hilfsdatei konnte nicht gelöscht werden:") + CR + scratch;

    if (services.TabelleLeeren)
        services.TabelleLeeren();

    if (!failures.isEmpty())
        message(failures.join(QString(CR) + CR), platform::MessageIcon::Exclamation);
    return 0;
}

} // namespace mainwindow
