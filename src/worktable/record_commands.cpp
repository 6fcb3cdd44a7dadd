#include "worktable/record_commands.h"

#include "platform/message_service.h"
#include "platform/numbers.h"
#include "platform/own_file.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "worktable/grid_sync.h"
#include "worktable/row_writing.h"
#include "worktable/table_state.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QFile>

namespace worktable {

namespace {

void redrawPicture()
{
    SheetRedraw& redraw = sheetRedraw();
    redraw.MauspunkteLoeschen();
    redraw.BlattZeichnen(2);
}

// The current record shown in the table and drawn.
void showCurrentRecord()
{
    DatensatzAnzeigen(0);
    redrawPicture();
}

// While a deletion reshapes the table: TabelleWirdGeaendert is -1 (a row change does not
// redraw), and the column widths survive the refill.
class TableReshape {
public:
    TableReshape()
    {
        tabellenzustand().TabelleWirdGeaendert = -1;
        SpaltenbreitenMerken();
    }
    ~TableReshape()
    {
        SpaltenbreitenWiederherstellen();
        tabellenzustand().TabelleWirdGeaendert = 0;
    }
    TableReshape(const TableReshape&) = delete;
    TableReshape& operator=(const TableReshape&) = delete;
};

// A deletion writes the work file anew in the program folder, beside the old one.
QString notDeleted(int32_t n, const QString& grund)
{
    const QChar cr(u'\r');
    return QStringLiteral("Der Datensatz %1 wurde nicht gelöscht.").arg(n) + cr + grund + cr
           + QStringLiteral("Zum Löschen wird die Arbeitsdatei im Programmordner neu geschrieben:") + cr
           + platform::programFolder() + cr + QStringLiteral("Alle Datensätze bleiben, wie sie waren.");
}

} // namespace

void DatensatzNeu()
{
    records::Programmzustand& z = records::zustand();
    const int32_t n = z.AnzahlDatensaetze + 1;

    // Every text blank, every number 0, the fractions of all estimates included.
    records::ProbenDatensatz record;
    records::DatensatzLeeren(record);
    record.Name1.setEmpty();
    record.Name2.setEmpty();
    record.Petrographie.setEmpty();
    record.Nr = n;
    record.Berechnet = 0;
    record.Geloescht = 0;
    record.Datenart = 1;
    records::ProbenPuffer() = record;
    // Counted only once it is in the work file: a row never stands for a record that is not.
    if (!records::DatensatzSchreiben(n)) {
        showError(records::recordUnwritableMessage(n));
        return;
    }
    z.AnzahlDatensaetze = n;
    z.AktuellerDatensatz = n;
    z.DatenGeaendert = -1;

    // The row change handling reads the new record but leaves the picture: it is drawn once, here.
    tabellenzustand().TabelleWirdGeaendert = -1;
    SpaltenbreitenMerken();
    TabellenZeileAnhaengen();
    SpaltenbreitenWiederherstellen();
    redrawPicture();
    tabellenzustand().TabelleWirdGeaendert = 0;
}

void DatensatzLoeschen()
{
    records::Programmzustand& z = records::zustand();
    TableReshape reshape;
    if (z.AnzahlDatensaetze <= 0)
        return;

    const platform::MessageAnswer answer = platform::messageService().show(
        z.Meldungen.value(20), records::ProgrammTitel(), platform::MessageIcon::Question,
        platform::MessageButtons::OkCancel, platform::MessageAnswer::Cancel);
    const int32_t n = z.AktuellerDatensatz;
    if (answer == platform::MessageAnswer::Ok && n >= 1 && n <= z.AnzahlDatensaetze) {
        const bool onlyRecord = z.AnzahlDatensaetze == 1;
        records::ProbenDatensatz record;
        bool flagged = records::Arbeitsdatei().read(n, record);
        if (flagged) {
            record.Geloescht = records::kTrue;
            flagged = records::Arbeitsdatei().write(n, record);
        }
        QString grund;
        if (!flagged) {
            showError(records::recordUnwritableMessage(n));
        } else if (!ArbeitsdateiKomprimieren(&grund)) {
            // The record stays as it was; the message says so, and why, in the words of the
            // deletion (the compaction's scratch file is nothing the user knows).
            record.Geloescht = 0;
            if (!records::Arbeitsdatei().write(n, record))
                showError(records::recordUnwritableMessage(n));
            else
                showError(notDeleted(n, grund));
        } else {
            z.DatenGeaendert = -1;
            if (onlyRecord) {
                z.DateiAnzeige.clear();
                mainWindowFrame().FensterTitelSetzen();
                tableControls().setRecordLabel(QString());
                // No record is left whose cell could be edited.
                tableControls().closeEditBox();
            }
        }
    }
    showCurrentRecord();
}

void ErsterDatensatz()
{
    records::Programmzustand& z = records::zustand();
    if (z.AktuellerDatensatz <= 1)
        return;
    z.AktuellerDatensatz = 1;
    showCurrentRecord();
}

void LetzterDatensatz()
{
    records::Programmzustand& z = records::zustand();
    if (z.AktuellerDatensatz > z.AnzahlDatensaetze)
        return;
    z.AktuellerDatensatz = z.AnzahlDatensaetze;
    showCurrentRecord();
}

bool GeheZuDatensatzNummer(const QString& text)
{
    if (text.isEmpty())
        return false;
    records::Programmzustand& z = records::zustand();
    bool ok = false;
    const double number = platform::roundHalfEven(platform::parseNumber(text, &ok));
    if (!ok || number < 1.0 || number > static_cast<double>(z.AnzahlDatensaetze)) {
        platform::messageService().show(z.Meldungen.value(30), records::ProgrammTitel(),
                                        platform::MessageIcon::Exclamation, platform::MessageButtons::Ok,
                                        platform::MessageAnswer::Ok);
        return false;
    }
    z.AktuellerDatensatz = static_cast<int32_t>(number);
    showCurrentRecord();
    return true;
}

void DatensatzAnzeigen(int32_t n)
{
    const records::Programmzustand& z = records::zustand();
    if (n == 0)
        n = z.AktuellerDatensatz;
    moveToRecordRow(n);
    tableControls().setCaption(recordCaption(n, z.AnzahlDatensaetze));
}

bool ArbeitsdateiKomprimieren(QString* grund)
{
    records::Programmzustand& z = records::zustand();
    const int32_t before = z.AnzahlDatensaetze;
    const QString work = records::ArbeitsdateiPfad();
    const QString scratch = records::KompaktierungsDateiPfad();

    // The scratch name takes a new file: whatever lies under it (a link, a pipe, an empty folder,
    // a scratch file of an earlier compaction) goes first. What cannot go is named.
    QString blocked;
    if (!platform::clearOwnName(scratch, platform::RegularFile::Remove, &blocked)) {
        const QChar cr(u'\r');
        const QString text = QStringLiteral("Die Hilfsdatei kann nicht angelegt werden:") + cr + scratch + cr + blocked
                             + cr + QStringLiteral("Bitte entfernen Sie, was unter diesem Namen liegt.");
        if (grund)
            *grund = text;
        else
            showError(text);
        return false;
    }

    // The work file is closed while it is copied and replaced; each copy writes beside its
    // target and renames, so the work file is replaced only by a complete compacted copy.
    records::ArbeitsdateiSchliessen();
    records::KopierFehler fehler;
    records::KopierFehler* handOver = grund ? &fehler : nullptr;
    const bool ok = records::DatensaetzeKopieren(work, scratch, 0, records::LeereQuelle::Kopieren, handOver)
                    && records::DatensaetzeKopieren(scratch, work, 0, records::LeereQuelle::Kopieren, handOver);
    if (grund)
        *grund = fehler.grund;
    records::ArbeitsdateiOeffnen();
    // The scratch file is a full copy of the records: it goes as soon as the compaction ends,
    // also after a failure (the work file is then as it was).
    QFile::remove(scratch);
    if (!ok) {
        z.AnzahlDatensaetze = before;
        return false;
    }
    if (z.AktuellerDatensatz > z.AnzahlDatensaetze)
        z.AktuellerDatensatz = z.AnzahlDatensaetze;
    TabelleNeuLaden();
    return true;
}

} // namespace worktable
