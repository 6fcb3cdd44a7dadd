#include "gui/mainwindow/life_cycle.h"

#include "platform/message_service.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings_file.h"

#include <QFile>
#include <QFileInfo>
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

int16_t EndeAblauf(const MainWindowServices& services)
{
    if (services.AenderungenSpeichernFragen && services.AenderungenSpeichernFragen() == -1)
        return -1;

    // Saving the settings and the resume file say themselves when they fail.
    settings::EinstellungenSpeichern();

    QStringList failures;
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    bool resumeWritten = true;
    if (QFileInfo::exists(work)) {
        resumeWritten = records::DatensaetzeKopieren(work, resume, 0);
    } else {
        // Without a work file the run ends with no records: the resume file is written empty.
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
