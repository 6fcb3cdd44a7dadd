#include "calc/driver.h"

#include "calc/progress_service.h"
#include "calc/record_calculation.h"
#include "platform/clock.h"
#include "platform/message_service.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"

#include <cmath>

namespace calc {

namespace {

int16_t& abbruchFlag()
{
    static int16_t flag = 0;
    return flag;
}

constexpr QChar kCR = QChar(u'\r');

void showError(const QString& text)
{
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

// The progress display: a step that fails is skipped without a message.
template <typename Step>
void quietly(Step step)
{
    try {
        step();
    } catch (...) { // NOLINT(bugprone-empty-catch): skipped without a message, as said above
    }
}

} // namespace

void BerechnungAbbrechen()
{
    abbruchFlag() = -1;
}

int16_t AbbruchAngefordert()
{
    return abbruchFlag();
}

void AbbruchZuruecksetzen()
{
    abbruchFlag() = 0;
}

QString elapsedText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    const long long whole = std::llround(seconds) % 86400;
    const int h = static_cast<int>(whole / 3600);
    const int m = static_cast<int>(whole / 60 % 60);
    const int s = static_cast<int>(whole % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

QString progressLabel(int32_t i, int32_t count, bool singleRecord, double elapsedSeconds)
{
    if (singleRecord)
        return QStringLiteral("Datensatz ") + QString::number(i);
    if (count == 0)
        return QString();
    const double share = static_cast<double>(i) * 100.0 / static_cast<double>(count);
    return QStringLiteral("Datensatz ") + QString::number(i) + QStringLiteral(" von ") + QString::number(count)
           + QStringLiteral("  (") + platform::formatPattern(share, 1) + QStringLiteral(" %)") + QStringLiteral("  ")
           + elapsedText(elapsedSeconds);
}

namespace {

// Opens the progress display of a run: the count and the cancel request only for several records
// (a single record cannot be cancelled).
void openCalculationProgress(ProgressService& progress, const QString& titel, bool single)
{
    runStep([&] {
        progress.load();
        progress.setCaption(QStringLiteral("Berechnung der Sedimenteigenschaften - läuft...") + kCR + titel
                            + QStringLiteral(" bearbeitet Datensätze"));
    });
    runStep([&] {
        if (!single)
            progress.setDone(0.0, records::zustand().AnzahlDatensaetze);
        progress.setCounted(!single);
        progress.setCancellable(!single);
    });
    runStep([&] { progress.show(); });
}

// Caption, text and share done of the progress display for record i; a step that fails is
// skipped.
void showRecordProgress(ProgressService& progress, const QString& titel, int32_t i, bool single, double elapsedSeconds)
{
    quietly([&] {
        progress.show();
        progress.setCaption(titel + QStringLiteral(" berechnet Daten"));
        progress.processEvents();
    });
    quietly([&] {
        const QString label = progressLabel(i, records::zustand().AnzahlDatensaetze, single, elapsedSeconds);
        if (!label.isEmpty())
            progress.setLabel(label);
    });
    quietly([&] {
        const int32_t count = records::zustand().AnzahlDatensaetze;
        if (single || count == 0)
            return;
        progress.setDone(i, count);
    });
}

// Asks whether a cancel request stops the run; true when the user says yes.
bool cancelConfirmed(const QString& titel)
{
    if (abbruchFlag() != -1)
        return false;
    const platform::MessageAnswer answer = platform::messageService().show(
        QStringLiteral("Möchten Sie die Berechnung abbrechen?"), titel, platform::MessageIcon::Question,
        platform::MessageButtons::YesNo, platform::MessageAnswer::No);
    return answer == platform::MessageAnswer::Yes;
}

// The message at the end of a run: the number of records and the time it took.
void reportCalculationDone(const QString& titel, double seconds)
{
    runStep([&] {
        platform::messageService().show(
            QStringLiteral("Berechnung abgeschlossen!") + kCR + kCR + QStringLiteral("Anzahl: ")
                + QString::number(records::zustand().AnzahlDatensaetze) + QStringLiteral(" Datensätze") + kCR
                + QStringLiteral("Dauer: ") + elapsedText(seconds) + QStringLiteral(" (hh:mm:ss)"),
            titel, platform::MessageIcon::None, platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
    });
}

// Shows each failure to read or write a record of the work file once per run.
class RecordFailures {
public:
    void readFailed(int32_t i)
    {
        if (readShown_)
            return;
        readShown_ = true;
        showError(QStringLiteral("Der Datensatz %1 kann nicht aus der Arbeitsdatei gelesen werden.").arg(i));
    }
    void writeFailed(int32_t i)
    {
        if (writeShown_)
            return;
        writeShown_ = true;
        showError(QStringLiteral("Der Datensatz %1 kann nicht in die Arbeitsdatei geschrieben werden.").arg(i));
    }
    // A write the batch could not do (it reaches the file only when a block is full or ends).
    void checkBatchWrites()
    {
        const int32_t failed = records::Arbeitsdatei().failedWrite();
        if (failed != 0)
            writeFailed(failed);
    }

private:
    bool readShown_ = false;
    bool writeShown_ = false;
};

} // namespace

void BerechneDatensaetze(int32_t first, int32_t last)
{
    // Only the cancel button acts while the run lets window events through.
    BusyGuard busy;
    ProgressService& progress = progressService();
    const QString titel = records::ProgrammTitel();
    const bool single = first == last;

    // The settings cannot change during the run: taken once.
    CalculationSettings settings;
    runStep([&] { settings = CalculationSettings::fromSettings(); });
    abbruchFlag() = 0;

    openCalculationProgress(progress, titel, single);

    const qint64 start = platform::clock().steadyMs();
    auto secondsSince = [start](qint64 ms) { return static_cast<double>(ms - start) / 1000.0; };
    const EventPump pump = [&progress] { progress.processEvents(); };

    // The records the work file holds; the run writes only these, so the number stays.
    int32_t inFile = 0;
    runStep([&] { inFile = records::Arbeitsdatei().count(); });
    RecordFailures failures;
    // The records move in blocks (one read and one write per 64 records); what is gathered
    // reaches the file at the latest when the run ends or is cancelled (the batch ends).
    records::RecordFile::Batch batch(records::Arbeitsdatei(), last);
    // Label and bar are set for the first and the last record and otherwise at most every
    // 30 ms; the window lets events through at most as often.
    ProgressPacer pacer;

    // 64-bit counter: a last record of 2^31 - 1 ends the loop instead of overflowing.
    for (int64_t n = first; n <= last; ++n) {
        const int32_t i = static_cast<int32_t>(n);

        runStep([&] { progress.processEvents(); });

        // Yes stops at once; the progress window stays for the caller, no final message. The
        // records computed so far are in the work file, the others as they were.
        if (cancelConfirmed(titel)) {
            runStep([&] {
                batch.flush();
                failures.checkBatchWrites();
            });
            return;
        }

        // A record the work file does not hold is left alone; one that cannot be read is never
        // written back, so that a failed read cannot overwrite it. The record is computed in a
        // copy taken at once: a redraw while events are let through may read another record
        // into the record buffer.
        bool read = false;
        records::ProbenDatensatz record;
        runStep([&] {
            if (i < 1 || i > inFile)
                return;
            read = records::DatensatzLesen(i);
            if (read)
                record = records::ProbenPuffer();
            else
                failures.readFailed(i);
        });

        if (pacer.due(n == last))
            showRecordProgress(progress, titel, i, single, secondsSince(pacer.lastMs()));
        quietly([&] { progress.processEvents(); });

        if (!read)
            continue;

        computeRecord(record, settings, pump);

        runStep([&] { progress.processEvents(); });
        records::ProbenPuffer() = record;
        runStep([&] {
            if (!records::DatensatzSchreiben(i))
                failures.writeFailed(i);
            failures.checkBatchWrites();
        });
    }
    runStep([&] {
        batch.flush();
        failures.checkBatchWrites();
    });

    runStep([&] { progress.unload(); });
    reportCalculationDone(titel, secondsSince(platform::clock().steadyMs()));
}

} // namespace calc
