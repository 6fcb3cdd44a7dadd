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
#include <QRegularExpression>
#include <QStringList>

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

bool ProgrammordnerSperren(std::unique_ptr<QLockFile>& lock)
{
    lock = std::make_unique<QLockFile>(SperrdateiPfad());
    // Held for the whole run, however long: only a run that is gone leaves a stale lock.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return true;
    if (lock->error() == QLockFile::LockFailedError) {
        lock.reset();
        message(QStringLiteral("NRV-Siltavo läuft bereits mit diesem Programmordner:") + CR + platform::programFolder()
                    + CR
                    + QStringLiteral("Ein zweiter Start hier würde die Datensätze des laufenden Programms "
                                     "gefährden. Bitte arbeiten Sie im laufenden Programm weiter."),
                platform::MessageIcon::Exclamation);
        return false;
    }
    lock.reset();
    return true;
}

int HilfsdateiResteEntfernen(const QDateTime& before)
{
    QStringList owners{QFileInfo(records::ArbeitsdateiPfad()).fileName(),
                       QFileInfo(records::WiederaufnahmeDateiPfad()).fileName(),
                       QFileInfo(settings::settingsFilePath()).fileName(),
                       QFileInfo(records::KompaktierungsDateiPfad()).fileName()};
    for (QString& name : owners)
        name = QRegularExpression::escape(name);
    // The safe writer names its scratch file "<target>." + up to five base-36 letters + ".tmp".
    const QRegularExpression scratch(QStringLiteral("^(?:") + owners.join(QLatin1Char('|'))
                                     + QStringLiteral(")\\.[0-9a-z]{1,5}\\.tmp$"));
    const QString compaction = QFileInfo(records::KompaktierungsDateiPfad()).fileName();

    int removed = 0;
    const QDir folder(platform::programFolder());
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name != compaction && !scratch.match(name).hasMatch())
            continue;
        if (!entry.isFile() || entry.isSymLink() || entry.lastModified() >= before)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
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
