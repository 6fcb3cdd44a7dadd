#include "gui/mainwindow/life_cycle.h"

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/message_service.h"
#include "platform/posix_io.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace mainwindow {

namespace {

const QChar CR('\r');

void message(const QString& text, platform::MessageIcon icon)
{
    platform::messageService().show(text, records::ProgrammTitel(), icon, platform::MessageButtons::Ok,
                                    platform::MessageAnswer::Ok);
}

// Live records of a record file (Nr at least 1, not deleted); -1 when it cannot be read.
int32_t countLiveRecords(const QString& path)
{
    records::RecordFile file;
    if (!file.open(path, records::RecordFile::Mode::ReadOnly))
        return -1;
    int32_t live = 0;
    records::ProbenDatensatz r;
    for (int32_t n = 1; n <= file.count(); ++n) {
        if (!file.read(n, r))
            return -1;
        if (r.Nr >= 1 && r.Geloescht == 0)
            ++live;
    }
    return live;
}

} // namespace

LeftoverWorkFile ArbeitsdateiRestSichern()
{
    const QString work = records::ArbeitsdateiPfad();
    if (records::ArbeitsdateiOffen() || !QFileInfo::exists(work))
        return LeftoverWorkFile::None;

    // A leftover without live records never replaces a resume file that holds some.
    const int32_t live = countLiveRecords(work);
    if (live == 0 && QFile::remove(work))
        return LeftoverWorkFile::Empty;
    if (live > 0 && records::DatensaetzeKopieren(work, records::WiederaufnahmeDateiPfad(), 0)
        && QFile::remove(work)) {
        records::Programmzustand& z = records::zustand();
        z.AnzahlDatensaetze = 0;
        z.WiederaufnahmeGerettet = true;
        // The end of the last run may have noted why it left them.
        const QString why = std::exchange(z.EndeOhneWiederaufnahme, QString());
        const QString rescued = QStringLiteral("Ihre ") + QString::number(live)
                                + QStringLiteral(" Datensätze wurden gesichert und können mit "
                                                 "\"Wiederaufnahme\" (Strg+W) zurückgeholt werden.");
        message(why.isEmpty()
                    ? QStringLiteral("Die letzte Sitzung wurde nicht regulär beendet. ") + rescued
                    : QStringLiteral("Beim Beenden der letzten Sitzung konnten die Datensätze nicht in die "
                                     "Wiederaufnahme-Datei geschrieben werden:")
                          + CR + why + CR
                          + QStringLiteral("Sie sind in der Arbeitsdatei erhalten geblieben. ") + rescued,
                platform::MessageIcon::Information);
        return LeftoverWorkFile::Moved;
    }

    // Not saved elsewhere: the records stay in the work file, and the program works on them.
    // A failed copy has said why; a file that could not even be counted is named here.
    if (live < 0)
        message(QStringLiteral("Die Arbeitsdatei der letzten Sitzung kann nicht gelesen werden:") + CR + work,
                platform::MessageIcon::Exclamation);
    records::RecordFile file;
    if (file.open(work, records::RecordFile::Mode::ReadOnly))
        records::zustand().AnzahlDatensaetze = file.count();
    return LeftoverWorkFile::Kept;
}

QString SperrdateiPfad()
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
constexpr qint64 kMindestPlatz = qint64(1) << 20;

bool folderFull(const QString& folder)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;   // cannot tell: the writes will say it
    const qint64 unit = info.f_frsize != 0 ? qint64(info.f_frsize) : qint64(info.f_bsize);
    return qint64(info.f_bavail) * unit < kMindestPlatz;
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
                + CR + CR + QStringLiteral("Sperrdatei: ") + QDir::toNativeSeparators(SperrdateiPfad()),
            platform::MessageIcon::Exclamation);
}

void sayHeldByAnotherProcess()
{
    message(QStringLiteral("Die Sperrdatei des Programmordners wird von einem anderen Prozess gehalten:") + CR
                + QDir::toNativeSeparators(SperrdateiPfad()) + CR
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
                + QDir::toNativeSeparators(SperrdateiPfad()) + CR + reason + CR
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
    struct stat info {};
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
           + QSysInfo::machineHostName().toUtf8() + '\n'
           + platform::clock().now().toString(Qt::ISODate).toUtf8() + '\n';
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
    const int fd = ::open(QFile::encodeName(SperrdateiPfad()).constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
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
    ::close(fd);   // another open of the file: the run's own lock stays
}

} // namespace

Programmsperre::~Programmsperre()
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
        ProgrammordnerVollMelden();
        return false;
    }
    return true;
}

// errno of a lock file that is no regular file (a link is refused with ELOOP by the open).
constexpr int kNotARegularFile = ENOTSUP;

// Opens the lock file for reading and writing: the regular file of that name, or a new one. A
// link under its name is never followed (the content would be written into whatever it names),
// and anything but a regular file is refused (errno ELOOP or kNotARegularFile). A new file may be
// opened by everyone who may write in the folder, whatever this user's umask: a lock file that
// only its maker can open would lock the folder's other users out for good.
int openLockFile(const QByteArray& path, const QByteArray& folder)
{
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 10; ++attempt) {
        fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            break;
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            struct stat room {};
            mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
            if (::stat(folder.constData(), &room) == 0)
                mode |= room.st_mode & (S_IWGRP | S_IWOTH);
            ::fchmod(fd, mode);   // a failure leaves the umask's permissions: no data at stake
        } else if (errno != EEXIST) {
            break;   // EEXIST: another start made it meanwhile; open that one
        }
    }
    if (fd < 0)
        return -1;
    struct stat info {};
    // A hard link would have the content written into the file it shares its data with.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        ::close(fd);
        errno = kNotARegularFile;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

void ProgrammordnerVollMelden()
{
    message(QStringLiteral("Der Datenträger des Programmordners ist voll:") + CR + platform::programFolder() + CR
                + QStringLiteral("NRV-Siltavo legt dort seine Arbeitsdatei, die temporäre Datenbank und die "
                                 "Einstellungen an und kann ohne freien Speicherplatz nicht arbeiten. Bitte "
                                 "schaffen Sie dort Platz oder starten Sie das Programm aus einem Ordner auf "
                                 "einem anderen Datenträger."),
            platform::MessageIcon::Exclamation);
}

bool ProgrammordnerSperren(std::unique_ptr<Programmsperre>& lock)
{
    lock.reset();
    const QString path = SperrdateiPfad();
    const QString folder = platform::programFolder();
    const int fd = openLockFile(QFile::encodeName(path), QFile::encodeName(folder));
    if (fd < 0) {
        const int error = errno;
        if (error == EROFS || !folderWritable(folder))
            sayFolderReadOnly();
        else if (error == ENOSPC || error == EDQUOT)
            ProgrammordnerVollMelden();
        else if (error == ELOOP || error == kNotARegularFile)
            sayLockFileUnusable(QStringLiteral("Sie ist keine gewöhnliche Datei (eine Verknüpfung, eine zweite "
                                               "harte Verknüpfung einer Datei, ein Ordner oder ein Gerät). Bitte "
                                               "entfernen Sie sie."));
        else if (error == EACCES || error == EPERM)
            sayLockFileUnusable(platform::systemErrorText(error) + CR
                                + QStringLiteral("Sie gehört wohl einem anderen Benutzer. Wenn NRV-Siltavo mit "
                                                 "diesem Programmordner nicht mehr läuft, kann sie gelöscht "
                                                 "werden."));
        else
            sayLockFileUnusable(platform::systemErrorText(error));
        return false;
    }
    auto held = std::make_unique<Programmsperre>(fd);

    switch (platform::lockExclusively(fd)) {
    case platform::FileLock::Held: {
        // The content is read only for the words: whoever holds the lock wrote it, or not.
        const LockContent content = readLockContent(fd);
        // A holder among the processes this user may see is known by its executable. One that
        // cannot be seen (another user's, another computer's) is known by the content it wrote:
        // a run of this program on another computer, or one here whose process still runs it.
        const long holder = platform::lockHolder(path);
        const bool otherComputer = !content.host.isEmpty() && content.host != QSysInfo::machineHostName();
        if (holder != 0 ? platform::processRunsThisProgram(holder)
                        : !otherComputer && platform::processRunsThisProgram(static_cast<long>(content.pid)))
            sayRunning(QString());
        else if (holder == 0 && otherComputer)
            sayRunning(content.host);
        else
            sayHeldByAnotherProcess();
        return false;
    }
    case platform::FileLock::Unsupported:
        held.reset();   // no lock to hold; the folder must still take the program's files
        return folderTakesFiles(folder);
    case platform::FileLock::Taken:
        break;
    }

    // The lock is ours. What the file says (a run that is gone, a copied folder, noise) does not
    // matter, except a run of another computer, whose own lock may not reach us.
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
    const int error = writeLockContent(fd, lockContentOfThisRun());
    if (error == ENOSPC || error == EDQUOT) {
        ProgrammordnerVollMelden();
        return false;
    }
    records::zustand().EndeOhneWiederaufnahme = before.note;
    lock = std::move(held);
    return true;
}

int HilfsdateiResteEntfernen(const QDateTime& before)
{
    const QString compaction = records::KompaktierungsDateiPfad();
    const qint64 beforeNs = before.toMSecsSinceEpoch() * 1000000;
    int removed = 0;
    for (const QString& owner : {records::ArbeitsdateiPfad(), records::WiederaufnahmeDateiPfad(),
                                 settings::settingsFilePath(), compaction})
        removed += platform::removeAbandonedScratchFiles(owner, beforeNs);
    const QFileInfo entry(compaction);
    if (entry.isFile() && !entry.isSymLink() && entry.lastModified() < before && QFile::remove(compaction))
        ++removed;
    return removed;
}

int16_t EndeAblauf(const MainWindowServices& services)
{
    if (services.AenderungenSpeichernFragen && services.AenderungenSpeichernFragen() == -1)
        return -1;

    records::Programmzustand& z = records::zustand();
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    // -1: the work file cannot be read; its copy below says why and keeps it.
    const int32_t live = QFileInfo::exists(work) ? records::LebendeDatensaetze(work) : 0;

    // Records rescued at this start and not brought back are replaced only when the user says so.
    if (z.WiederaufnahmeGerettet && live != 0) {
        const int32_t rescued = records::LebendeDatensaetze(resume);
        if (rescued > 0) {
            const platform::MessageAnswer answer = platform::messageService().show(
                QStringLiteral("Die Wiederaufnahme-Datei enthält noch die %1 Datensätze, die beim Start aus der "
                               "nicht regulär beendeten Sitzung gesichert wurden. Sollen sie durch die Datensätze "
                               "dieser Sitzung ersetzt werden?")
                        .arg(rescued)
                    + CR + CR
                    + QStringLiteral("Mit \"Nein\" wird das Programm nicht beendet; \"Wiederaufnahme\" "
                                     "(Strg+W) holt die gesicherten Datensätze zurück."),
                records::ProgrammTitel(), platform::MessageIcon::Question, platform::MessageButtons::YesNo,
                platform::MessageAnswer::No);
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
                            + CR + resume + CR + fehler.grund + CR
                            + QStringLiteral("Sie bleiben in der Arbeitsdatei") + CR + work + CR
                            + QStringLiteral("erhalten und stehen beim nächsten Start von NRV-Siltavo wieder "
                                             "zur Verfügung.");
            noteInLockFile(fehler.grund);
        }
    } else if (!QFileInfo::exists(resume)) {
        // A run that ends with no records writes an empty resume file only where none is: the
        // records of an earlier run (or rescued ones) are never replaced by nothing.
        QString error;
        if (!platform::writeWholeFile(resume, QByteArray(), &error, platform::LinkedTarget::Replace))
            failures << QStringLiteral("Die Wiederaufnahme-Datei konnte nicht geschrieben werden:") + CR + resume
                            + CR + error;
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
