/*
 * Turns the work file's live records into the resume file, both at a regular end and when a
 * leftover work file is found at start. Both sequences call copyLiveRecordsBeside, which filters
 * and renumbers the records inside the callback it hands to writeFileBeside, and that function
 * puts the finished file in place. The order matters in both: a work file with live records is
 * removed only after the copy has reported success. The record count in the shared program state
 * is set to match the file that was copied or kept.
 */
#include "mainwindow/life_cycle.h"

#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace mainwindow {

namespace {

const QChar CR('\r');

void message(const QString& text, platform::MessageIcon icon)
{
    platform::messageService().show(text, records::ProgrammTitel(), icon, platform::MessageButtons::Ok,
                                    platform::MessageAnswer::Ok);
}

// Makes the rename of a file in `folder` durable. A file system that cannot sync a folder
// (EINVAL) has nothing more to do.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // errno is read only when fsync failed, and before close, which could overwrite it.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

bool writeFileBeside(const QString& path, const std::function<bool(QIODevice& out)>& fill)
{
    const QFileInfo info(path);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // For "/d/a.dat" the template is "/d/.a.dat.XXXXXX", and Qt replaces the X's with a unique
    // ending.
    QTemporaryFile beside(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                          + QStringLiteral(".XXXXXX"));
    beside.setAutoRemove(true);
    if (!beside.open())
        return false;
    // The new file gets the old one's permissions, or those of a plain new file.
    const QFileDevice::Permissions plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // QTemporaryFile creates its file for the owner alone, so without this step replacing a file
    // would take away other users' access.
    bool ok = beside.setPermissions(info.exists() ? QFile::permissions(path) : plain);
    ok = ok && fill(beside);
    ok = ok && beside.flush();
    // The flush has to come first: it moves Qt's buffer to the system, and fsync reaches only what
    // the system already holds.
    ok = ok && ::fsync(beside.handle()) == 0;
    if (!ok)
        return false;
    beside.close();
    // close() returns nothing, so a failure in it shows only through error().
    if (beside.error() != QFileDevice::NoError)
        return false;
    // rename() replaces the old file in one step: a reader sees the old or the new file whole.
    if (std::rename(QFile::encodeName(beside.fileName()).constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData())
        != 0)
        return false;
    // After the rename the temporary name no longer belongs to this file, so the destructor must
    // not delete by it.
    beside.setAutoRemove(false);
    return syncFolder(info.absolutePath());
}

bool copyLiveRecordsBeside(const QString& source, const QString& target, int32_t* copied)
{
    if (copied)
        *copied = 0;
    QFile in(source);
    const bool present = in.exists();
    if (present && !in.open(QIODevice::ReadOnly))
        return false;
    // The division drops an incomplete record at the end: a file of two and a half records counts
    // as 2. A missing source counts as 0, so the callback never reads the unopened file.
    const qint64 count = present ? in.size() / records::kRecordSize : 0;
    int32_t written = 0;
    const bool ok = writeFileBeside(target, [&](QIODevice& out) {
        char buffer[records::kRecordSize];
        for (qint64 i = 0; i < count; ++i) {
            // A short read gives up the whole copy, so a partial set of records never replaces the
            // target.
            if (in.read(buffer, records::kRecordSize) != records::kRecordSize)
                return false;
            records::ProbenDatensatz record = records::fromBytes(buffer, records::kRecordSize);
            if (record.Nr < 1 || record.Geloescht != 0)
                continue;
            // Records with Nr 1, 2 and 3, of which the second is deleted, come out as 1 and 2. The
            // last number given is also the count of records written.
            record.Nr = ++written;
            records::toBytes(record, buffer);
            if (out.write(buffer, records::kRecordSize) != records::kRecordSize)
                return false;
        }
        return true;
    });
    // On failure the caller's count stays 0, even if some records had reached the temporary file.
    if (ok && copied)
        *copied = written;
    return ok;
}

LeftoverWorkFile ArbeitsdateiRestSichern()
{
    const QString work = records::ArbeitsdateiPfad();
    // A work file that is already open belongs to the running session and is not a leftover.
    if (records::ArbeitsdateiOffen() || !QFileInfo::exists(work))
        return LeftoverWorkFile::None;

    // The live records are counted first, so that a leftover without any never replaces a
    // resume file that holds records.
    int32_t live = 0;
    const QString resume = records::WiederaufnahmeDateiPfad();
    bool saved = false;
    {
        QFile probe(work);
        if (probe.open(QIODevice::ReadOnly)) {
            char buffer[records::kRecordSize];
            const qint64 count = probe.size() / records::kRecordSize;
            bool readable = true;
            // The first failed read ends the count. Neither branch below then applies, and the
            // file is kept.
            for (qint64 i = 0; i < count && readable; ++i) {
                readable = probe.read(buffer, records::kRecordSize) == records::kRecordSize;
                if (readable) {
                    const records::ProbenDatensatz r = records::fromBytes(buffer, records::kRecordSize);
                    if (r.Nr >= 1 && r.Geloescht == 0)
                        ++live;
                }
            }
            if (readable && live == 0 && QFile::remove(work))
                return LeftoverWorkFile::Empty;
            if (readable && live > 0)
                saved = copyLiveRecordsBeside(work, resume);
        }
    }
    if (saved && QFile::remove(work)) {
        message(QStringLiteral("Die letzte Sitzung wurde nicht regulär beendet. Ihre ")
                    + QString::number(live)
                    + QStringLiteral(" Datensätze wurden gesichert und können mit "
                                     "\"Wiederaufnahme\" (Strg+W) zurückgeholt werden."),
                platform::MessageIcon::Information);
        return LeftoverWorkFile::Moved;
    }

    // Not saved elsewhere: the records stay in the work file, and the program works on them.
    records::RecordFile file;
    if (file.open(work, records::RecordFile::Mode::ReadOnly))
        records::zustand().AnzahlDatensaetze = file.count();
    message(QStringLiteral("Die letzte Sitzung wurde nicht regulär beendet. Ihre Datensätze "
                           "konnten nicht in die Wiederaufnahme-Datei gesichert werden und "
                           "werden wieder angezeigt.")
                + CR + work,
            platform::MessageIcon::Exclamation);
    return LeftoverWorkFile::Kept;
}

int16_t EndeAblauf(const MainWindowServices& services)
{
    // Only -1 cancels. It is tested before any file is touched, and a missing question counts as
    // consent.
    if (services.AenderungenSpeichernFragen && services.AenderungenSpeichernFragen() == -1)
        return -1;

    QStringList failures;
    if (!settings::EinstellungenSpeichern())
        failures << QStringLiteral("Die Einstellungsdatei konnte nicht geschrieben werden.");

    const QString work = records::ArbeitsdateiPfad();
    int32_t copied = 0;
    const bool resumeWritten = copyLiveRecordsBeside(work, records::WiederaufnahmeDateiPfad(), &copied);
    // Deleted records were left out of the copy, so the count can be lower than before.
    if (resumeWritten)
        records::zustand().AnzahlDatensaetze = copied;
    records::ArbeitsdateiSchliessen();
    // After a failed copy the work file is the place where the records remain, so it is not
    // deleted. ArbeitsdateiRestSichern finds it at the next start.
    if (!resumeWritten) {
        failures << QStringLiteral("Die Wiederaufnahme-Datei konnte nicht geschrieben werden. "
                                   "Die Datensätze bleiben in der Arbeitsdatei und werden beim "
                                   "nächsten Start gesichert:")
                        + CR + work;
    } else if (QFileInfo::exists(work) && !QFile::remove(work)) {
        failures << QStringLiteral("Die Arbeitsdatei konnte nicht gelöscht werden:") + CR + work;
    }
    const QString scratch = records::KompaktierungsDateiPfad();
    if (QFileInfo::exists(scratch) && !QFile::remove(scratch))
        failures << QStringLiteral("Die Hilfsdatei konnte nicht gelöscht werden:") + CR + scratch;

    if (services.TabelleLeeren)
        services.TabelleLeeren();

    if (!failures.isEmpty())
        message(QStringLiteral("Beim Beenden ist nicht alles gelungen:") + CR + CR
                    + failures.join(QString(CR) + CR),
                platform::MessageIcon::Exclamation);
    // Reported failures do not stop the program from ending, so the result is 0 with or without
    // them.
    return 0;
}

} // namespace mainwindow
