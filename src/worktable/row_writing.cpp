#include "worktable/row_writing.h"

#include "calc/driver.h"
#include "calc/progress_service.h"
#include "platform/clock.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "worktable/table_state.h"
#include "worktable/temp_database.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

namespace worktable {

namespace {

constexpr QChar kCR = QChar(u'\r');

QString unreadable(int32_t n)
{
    return QStringLiteral("Der Datensatz %1 kann nicht aus der Arbeitsdatei gelesen werden.").arg(n);
}

// True while a reload runs: a reload started from the events it lets through does nothing.
bool& reloadRunning()
{
    static bool running = false;
    return running;
}

} // namespace

QString recordCaption(int32_t n, int32_t count)
{
    return QStringLiteral("Datensatz ") + QString::number(n) + QStringLiteral(" von ") + QString::number(count);
}

void ErgebnisseInTabelle()
{
    const records::Programmzustand& z = records::zustand();
    const int32_t n = z.AktuellerDatensatz;
    if (n < 1)
        return;
    WorkTable& table = workTable();
    QString error;
    records::ProbenDatensatz record;
    if (!records::Arbeitsdatei().read(n, record)) {
        // The buffer keeps what it held, and the row what it shows.
        error = unreadable(n);
    } else {
        records::ProbenPuffer() = record;
        const int row = table.rowOfRecord(n);
        if (row < 0)
            error = QStringLiteral("Die Zeile des Datensatzes %1 fehlt in der Tabelle der Datensätze.").arg(n);
        else if (!table.rewriteRow(row, rowValues(record, n)))
            error = table.lastError();
    }
    tableControls().setCaption(recordCaption(n, z.AnzahlDatensaetze));
    if (!error.isEmpty())
        showError(QStringLiteral("Die Ergebnisse können nicht in die Tabelle übernommen werden:") + kCR + error);
}

void TabelleNeuLaden()
{
    if (reloadRunning())
        return;
    struct Running {
        Running() { reloadRunning() = true; }
        ~Running() { reloadRunning() = false; }
    } running;
    // While pending events are let through, only the progress window takes input: no command
    // changes the work file or the table meanwhile.
    calc::BusyGuard busy;

    calc::ProgressService& progress = calc::progressService();
    const QString titel = records::ProgrammTitel();
    const int32_t count = records::zustand().AnzahlDatensaetze;
    WorkTable& table = workTable();
    QString firstError;
    auto note = [&firstError](const QString& error) {
        if (firstError.isEmpty())
            firstError = error;
    };

    progress.load();
    progress.setCaption(titel + QStringLiteral(" lädt Datensätze"));
    progress.setDone(0.0, count);
    progress.setCounted(true);
    progress.setCancellable(false);
    progress.show();

    table.unbind();
    bool tableRead = records::zustand().HinzufuegenModus != 0 || table.deleteAll();
    QString tableError = table.lastError();
    if (tableRead) {
        tableRead = table.refresh();
        tableError = table.lastError();
    }
    // A database damaged meanwhile is rebuilt once, as the start does; every row is then
    // written anew from the work file.
    if (!tableRead && !(TempDatenbankErneuern() && table.refresh()))
        note(tableError);

    const int32_t first = table.highestNumber() + 1;
    const qint64 startMs = platform::clock().steadyMs();
    const bool appending = first <= count && table.beginAppend(count - first + 1);
    if (first <= count && !appending)
        note(table.lastError());

    records::ProbenDatensatz record;
    RowCells cells;
    bool lastRead = false;
    // The records are read in blocks of 64; label and bar are set for the first and the last
    // record and otherwise at most every 30 ms.
    records::RecordFile::Batch batch(records::Arbeitsdatei(), count);
    calc::ProgressPacer pacer;
    // 64-bit counter: a count of 2^31 - 1 ends the loop instead of overflowing.
    for (int64_t k = first; k <= count; ++k) {
        const int32_t i = static_cast<int32_t>(k);
        // Read into a record of its own: a redraw while events are let through reads other
        // records into the buffer. The buffer holds the last record read afterwards.
        const bool read = records::Arbeitsdatei().read(i, record);
        lastRead = read;
        if (!read)
            note(unreadable(i));

        if (pacer.due(k == count)) {
            progress.show();
            progress.setCounted(true);
            const double seconds = static_cast<double>(platform::clock().steadyMs() - startMs) / 1000.0;
            progress.setLabel(calc::progressLabel(i, count, false, seconds));
            progress.setDone(i, count);
        }
        progress.processEvents();

        if (appending) {
            // A record that cannot be read gets a row with its number only, never the values
            // of another record.
            if (read)
                cells.fill(record, i);
            else
                cells.numberOnly(i);
            if (!table.appendRow(cells))
                note(table.lastError());
        }
    }
    if (appending && !table.finishAppend())
        note(table.lastError());
    if (lastRead)
        records::ProbenPuffer() = record;

    tableControls().setCaption(count > 0 ? recordCaption(1, count) : recordCaption(0, 0));
    table.bind();
    progress.unload();

    if (!firstError.isEmpty())
        showError(QStringLiteral("Die Tabelle der Datensätze kann nicht vollständig geladen werden:") + kCR
                  + firstError);
}

void TabellenZeileAnhaengen()
{
    records::Programmzustand& z = records::zustand();
    const int32_t count = z.AnzahlDatensaetze;
    WorkTable& table = workTable();
    const int row = table.appendNumberRow(count);
    if (row >= 0)
        tableControls().setCurrentRow(row);
    tableControls().setCaption(recordCaption(count, count));
    z.AktuellerDatensatz = count;
    if (row < 0)
        showError(QStringLiteral("Die Zeile des neuen Datensatzes kann nicht angelegt werden:") + kCR
                  + table.lastError());
}

bool moveToRecordRow(int32_t n)
{
    const int row = workTable().rowOfRecord(n);
    if (row < 0)
        return false;
    tableControls().setCurrentRow(row);
    return true;
}

} // namespace worktable
