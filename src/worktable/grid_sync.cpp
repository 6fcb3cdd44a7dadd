#include "worktable/grid_sync.h"

#include "calc/progress_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "worktable/columns.h"
#include "worktable/row_writing.h"
#include "worktable/table_state.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

namespace worktable {

namespace {

constexpr int32_t kRot = 0x000000FF;
constexpr int32_t kGruen = 0x00008000;

// The text without control characters (tabs, line breaks, ...): they must never reach a record
// or the table.
QString withoutControlCharacters(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F)
            clean.append(ch);
    }
    return clean;
}

} // namespace

void TabellenPositionGeaendert()
{
    TableControls& controls = tableControls();
    WorkTable& table = workTable();
    records::Programmzustand& z = records::zustand();
    // A typed but unconfirmed text belongs to the cell that was left.
    table.clearPendingText();

    const int row = controls.currentRow();
    const int column = controls.currentColumn();
    // A row without a number keeps the previous current record.
    const QVariant number = table.value(row, 0);
    if (!number.isNull())
        z.AktuellerDatensatz = number.toInt();

    records::ProbenDatensatz record;
    if (records::Arbeitsdatei().read(z.AktuellerDatensatz, record))
        records::ProbenPuffer() = record;
    const records::ProbenDatensatz& buffer = records::ProbenPuffer();

    controls.setRecordLabel(QStringLiteral("Datensatz ") + QString::number(z.AktuellerDatensatz) + QStringLiteral(": ")
                            + buffer.Name1.clean() + QStringLiteral(" / ") + buffer.Name2.clean()
                            + QStringLiteral(" / ") + buffer.Petrographie.clean());
    controls.setCaption(recordCaption(z.AktuellerDatensatz, z.AnzahlDatensaetze));
    controls.setFieldHint(QStringLiteral("Feld nicht editierbar"), kRot);
    if (row >= 0 && isInputColumn(column)) {
        controls.setFieldHint(QStringLiteral("Eingabefeld editierbar"), kGruen);
        controls.openEditBox(table.cellText(row, column));
    } else {
        controls.closeEditBox();
    }

    if (tabellenzustand().TabelleWirdGeaendert == 0) {
        SheetRedraw& redraw = sheetRedraw();
        redraw.MauspunkteLoeschen();
        redraw.BlattZeichnen(2);
    }
}

bool ZellEingabeUebernehmen()
{
    if (calc::isBusy())
        return false;
    TableControls& controls = tableControls();
    WorkTable& table = workTable();
    const int row = controls.currentRow();
    const int column = controls.currentColumn();
    // Only the three input columns take a text; EditBox is closed everywhere else.
    if (row < 0 || !isInputColumn(column))
        return true;
    // The cell takes the text as the record will hold it (cut after 255 characters, blanks at
    // the ends dropped), so that the row shows what a reload from the work file shows.
    const QString typed = withoutControlCharacters(controls.editBoxText());
    records::Text255 stored;
    stored.set(typed);
    const QVariant before = table.value(row, column);
    if (!table.setCell(row, column, textCellValue(stored))) {
        showError(QStringLiteral("Die Eingabe kann nicht in die Tabelle übernommen werden:") + QChar(u'\r')
                  + table.lastError());
        return false;
    }
    // A record that does not take the text leaves the cell as it was, with the text still typed.
    const auto refuse = [&](const QString& text) {
        table.setCell(row, column, before);
        table.setPendingText(row, column, typed);
        showError(text);
        return false;
    };

    const records::Programmzustand& z = records::zustand();
    const int32_t n = z.AktuellerDatensatz;
    const int recordRow = table.rowOfRecord(n);
    if (n < 1 || n > z.AnzahlDatensaetze || recordRow < 0)
        return true;
    // The record is read first and written back with only its three input texts changed; a
    // record that cannot be read is not written.
    records::ProbenDatensatz record;
    if (!records::Arbeitsdatei().read(n, record))
        return refuse(records::recordUnreadableMessage(n));
    const records::ProbenDatensatz asRead = record;
    records::Text255 records::ProbenDatensatz::*const fields[] = {
        &records::ProbenDatensatz::Name1, &records::ProbenDatensatz::Name2, &records::ProbenDatensatz::Petrographie};
    for (int c = 1; c <= 3; ++c) {
        const QVariant& v = table.value(recordRow, c);
        if (!v.isNull())
            (record.*fields[c - 1]).set(v.toString());
    }
    records::ProbenPuffer() = record;
    if (!records::DatensatzSchreiben(n)) {
        records::ProbenPuffer() = asRead;
        return refuse(records::recordUnwritableMessage(n));
    }
    records::zustand().DatenGeaendert = -1; // the records now differ from every saved file
    return true;
}

bool EingabeAusstehend()
{
    const TableControls& controls = tableControls();
    const WorkTable& table = workTable();
    const int row = controls.currentRow();
    const int column = controls.currentColumn();
    if (row < 0 || !isInputColumn(column) || !table.hasPendingText(row, column))
        return false;
    records::Text255 typed;
    typed.set(withoutControlCharacters(table.pendingText(row, column)));
    return typed.clean() != table.value(row, column).toString();
}

void SpaltenbreitenMerken()
{
    const TableControls& controls = tableControls();
    QList<float> widths;
    widths.reserve(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i)
        widths.append(controls.columnWidthTwips(i));
    tabellenzustand().Spaltenbreiten = widths;
}

void SpaltenbreitenWiederherstellen()
{
    const std::optional<QList<float>>& widths = tabellenzustand().Spaltenbreiten;
    if (!widths)
        return;
    TableControls& controls = tableControls();
    for (int i = 0; i < widths->size() && i < kColumnCount; ++i)
        controls.setColumnWidthTwips(i, widths->at(i));
}

} // namespace worktable
