#include "gui/mainwindow/compute_commands.h"

#include "calc/progress_service.h"
#include "gui/settings/main_window_service.h"
#include "petrography/compute_pipeline.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "settings/setting_rules.h"
#include "settings/settings.h"
#include "worktable/grid_sync.h"
#include "worktable/record_commands.h"
#include "worktable/row_writing.h"

namespace mainwindow {

namespace {

void noRecordMessage(const QString& text)
{
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

// Whether the settings can be computed with. A setting that the next start would replace (a
// method the calculation does not know) would leave the records without the results it names,
// while the closing message called the run complete: nothing is computed, and the message says
// which settings to correct.
bool settingsUsable()
{
    const QStringList names = settings::ungueltigeEinstellungen(settings::einstellungen());
    if (names.isEmpty())
        return true;
    platform::messageService().show(
        QStringLiteral("Es wurde nichts berechnet; diese Einstellungen haben einen ungültigen Wert:") + QChar(u'\r')
            + names.join(QChar(u'\r')),
        records::ProgrammTitel(), platform::MessageIcon::Exclamation, platform::MessageButtons::Ok,
        platform::MessageAnswer::Ok);
    return false;
}

// The records now differ from every saved file.
void markChanged()
{
    records::Programmzustand& z = records::zustand();
    if (z.AnzahlDatensaetze > 0)
        z.DatenGeaendert = -1;
}

} // namespace

void DatensatzBerechnen()
{
    if (calc::isBusy())
        return;
    calc::BusyGuard busy;
    const int32_t n = records::zustand().AktuellerDatensatz;
    if (n == 0) {
        noRecordMessage(QStringLiteral("Sie haben keinen Datensatz zur Berechnung ausgewählt."));
        return;
    }
    if (!settingsUsable())
        return;

    // The calculation shows its own progress window without bar and cancel button.
    petrography::DatensaetzeVollstaendigBerechnen(n, n);
    markChanged();

    worktable::SpaltenbreitenMerken();
    worktable::ErgebnisseInTabelle();
    // Rewriting the row may have moved the view and with it the current record.
    records::zustand().AktuellerDatensatz = n;
    worktable::DatensatzAnzeigen(n);
    worktable::SpaltenbreitenWiederherstellen();
    settings::dialogs::mainWindowService().HauptfensterAnordnen();
}

void AlleDatensaetzeBerechnen()
{
    if (calc::isBusy())
        return;
    calc::BusyGuard busy;
    // The command asks for a current record, not for records in the work file.
    if (records::zustand().AktuellerDatensatz == 0) {
        noRecordMessage(QStringLiteral("Sie haben keine Datensätze zur Berechnung ausgewählt."));
        return;
    }
    if (!settingsUsable())
        return;
    const int32_t count = records::zustand().AnzahlDatensaetze;
    const QString titel = records::ProgrammTitel();

    calc::ProgressService& verlauf = calc::progressService();
    verlauf.load();
    verlauf.setCaption(titel + QStringLiteral(" bearbeitet Datensätze"));
    verlauf.show();

    // The stage texts; the calculation then takes the window over with its bar and its cancel
    // button and unloads it at its normal end.
    const auto stageText = [&verlauf](petrography::Rechenstufe stufe) {
        switch (stufe) {
        case petrography::Rechenstufe::Vorbehandlung:
            verlauf.setLabel(QStringLiteral("Vorbehandlung aller Datensätze"));
            break;
        case petrography::Rechenstufe::Komponentenerkennung:
            // The user may have closed the window meanwhile.
            verlauf.show();
            verlauf.setLabel(QStringLiteral("Vorbehandlung aller Datensätze - abgeschlossen") + QChar(u'\r')
                             + QStringLiteral("Petrographie aller Datensätze"));
            break;
        case petrography::Rechenstufe::Berechnung: return;
        }
        verlauf.processEvents();
    };
    petrography::DatensaetzeVollstaendigBerechnen(1, count, stageText);
    markChanged();

    worktable::SpaltenbreitenMerken();
    worktable::TabelleNeuLaden();
    // The reload leaves the view on its first row; the record that was current is shown again.
    worktable::DatensatzAnzeigen(0);
    worktable::SpaltenbreitenWiederherstellen();
    settings::dialogs::mainWindowService().HauptfensterAnordnen();
}

} // namespace mainwindow
