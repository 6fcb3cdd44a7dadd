#include "gui/mainwindow/life_cycle.h"

#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
        records::zustand().AnzahlDatensaetze = 0;
        records::zustand().WiederaufnahmeGerettet = true;
        message(QStringLiteral("Die letzte Sitzung wurde nicht regulär beendet. Ihre ")
                    + QString::number(live)
                    + QStringLiteral(" Datensätze wurden gesichert und können mit "
                                     "\"Wiederaufnahme\" (Strg+W) zurückgeholt werden."),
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

// Whether a program holds the lock file open now: a held QLockFile keeps an advisory lock on its
// open file, which ends with the program however it ends.
bool lockFileInUse(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool inUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return inUse;
}

bool folderWritable(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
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

} // namespace

bool ProgrammordnerSperren(std::unique_ptr<QLockFile>& lock)
{
    const QString path = SperrdateiPfad();
    lock = std::make_unique<QLockFile>(path);
    // Held for the whole run, however long: only a run that is gone leaves a stale lock.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return true;
    if (lock->error() == QLockFile::PermissionError && !folderWritable(platform::programFolder())) {
        lock.reset();
        sayFolderReadOnly();
        return false;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        lock.reset();
        return true;
    }

    // A lock file that no program of this computer holds open. Qt has taken over the lock of a
    // run of this computer that is gone; what is left is a file whose content cannot be read
    // (empty, cut, unreadable: no running program wrote it), or the lock of another computer
    // (a program folder on a share, or copied after a crash), which the user may take over.
    QString host;
    const bool inUse = lockFileInUse(path);
    if (!inUse && !folderWritable(platform::programFolder())) {
        lock.reset();
        sayFolderReadOnly();
        return false;
    }
    if (!inUse) {
        qint64 pid = 0;
        QString application;
        const bool readable = lock->getLockInfo(&pid, &host, &application);
        bool takeOver = !readable;
        if (readable && !host.isEmpty() && host != QSysInfo::machineHostName()) {
            const platform::MessageAnswer answer = platform::messageService().show(
                QStringLiteral("Der Programmordner ist vom Computer \"%1\" aus gesperrt:").arg(host) + CR
                    + platform::programFolder() + CR + CR
                    + QStringLiteral("Läuft NRV-Siltavo dort noch, gefährdet ein Start hier dessen Datensätze. Ist "
                                     "das Programm dort beendet (oder wurde der Ordner nach einem Absturz kopiert), "
                                     "können Sie die Sperre übernehmen.")
                    + CR + CR + QStringLiteral("Sperrdatei: ") + QDir::toNativeSeparators(path) + CR + CR
                    + QStringLiteral("Möchten Sie die Sperre übernehmen?"),
                records::ProgrammTitel(), platform::MessageIcon::Question, platform::MessageButtons::YesNo,
                platform::MessageAnswer::No);
            if (answer != platform::MessageAnswer::Yes) {
                lock.reset();
                return false;
            }
            takeOver = true;
        }
        if (takeOver && QFile::remove(path) && lock->tryLock(0))
            return true;
    }
    if (inUse) {   // a program of a share's other computer is named with it
        qint64 pid = 0;
        QString application;
        lock->getLockInfo(&pid, &host, &application);
    }
    lock.reset();
    sayRunning(host == QSysInfo::machineHostName() ? QString() : host);
    return false;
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

    // Saving the settings and the resume file say themselves when they fail.
    settings::EinstellungenSpeichern();

    QStringList failures;
    bool resumeWritten = true;
    if (live != 0) {
        resumeWritten = records::DatensaetzeKopieren(work, resume, 0);
    } else if (!QFileInfo::exists(resume)) {
        // A run that ends with no records writes an empty resume file only where none is: the
        // records of an earlier run (or rescued ones) are never replaced by nothing.
        QString error;
        if (!platform::writeWholeFile(resume, QByteArray(), &error))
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
