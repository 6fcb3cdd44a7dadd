#include "gui/mainwindow/program_services.h"

#include "gui/mainwindow/access_picker_window.h"
#include "gui/mainwindow/cell_editing.h"
#include "gui/mainwindow/compute_commands.h"
#include "gui/mainwindow/file_dialog_window.h"
#include "gui/mainwindow/file_type_window.h"
#include "gui/mainwindow/goto_record_window.h"
#include "gui/kit/help_links.h"
#include "gui/mainwindow/page_setup_dialog.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/support_window.h"
#include "records/program_state.h"
#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "gui/petrography/petrography_openers.h"
#include "sheet/clipboard.h"
#include "sheet/redraw.h"
#include "sheet/zoom.h"
#include "sheet/zoom_state.h"
#include "exchange/exchange_table.h"
#include "worktable/file_flows.h"
#include "worktable/record_commands.h"
#include "worktable/row_writing.h"
#include "worktable/temp_database.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QApplication>

namespace mainwindow {

namespace {

// The main window, as owner of the dialogs the commands open.
QWidget* hauptfenster()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HMaske"))
            return w;
    return QApplication::activeWindow();
}

// The work table redraws the screen picture when the current row changes.
class ProgramSheetRedraw : public worktable::SheetRedraw {
public:
    void MauspunkteLoeschen() override { sheet::MauspunkteLoeschen(); }
    void BlattZeichnen(int16_t ziel) override { sheet::BlattZeichnen(ziel); }
};

// The settings dialogs open over the active window; their OK lays out the main window that core
// code reaches (settings::dialogs::mainWindowService()) and refreshes the status fields of what they change.
settings::dialogs::SettingsDialogServices einstellungsDialogDienste()
{
    settings::dialogs::SettingsDialogServices d;
    d.StatusSchluesselAnzeigen = [] { StatusSchluesselAnzeigen(); };
    d.StatusReduktionAnzeigen = [] { StatusReduktionAnzeigen(); };
    d.StatusKfAnzeigen = [] { StatusKfAnzeigen(); };
    return d;
}

} // namespace

MainWindowServices programmDienste()
{
    // The work table reaches the sheet's redraw through its own small interface; the program
    // installs the real one once, here, for the whole run.
    static ProgramSheetRedraw redraw;
    worktable::setSheetRedraw(&redraw);
    // The file commands ask for their files through Qt's file dialog.
    static QtFileDialogService fileDialogs;
    worktable::setFileDialogService(&fileDialogs);
    // The open, add and save flows reach the Access, CSV and tab text files through the table of
    // the exchange formats.
    worktable::setFileExchange(exchange::programFileExchange);
    // The Access import shows its table picker FAccTabs.
    static AccessPickerWindow accessPicker;
    exchange::setAccessTablePicker(&accessPicker);

    MainWindowServices services;
    services.MauspunkteLoeschen = [] { sheet::MauspunkteLoeschen(); };
    services.BlattZeichnen = [](int16_t ziel) { sheet::BlattZeichnen(ziel); };
    services.ZoomPlus = [] { sheet::ZoomPlus(); };
    services.ZoomMinus = [] { sheet::ZoomMinus(); };
    services.ZoomZuruecksetzen = [] { sheet::ZoomMinusTotal(); };
    services.GrafikMouseDown = [](int knopf, float x, float y) { sheet::GrafikMouseDown(knopf, x, y); };
    services.GrafikMouseMove = [](int knoepfe, float x, float y) { sheet::GrafikMouseMove(knoepfe, x, y); };
    services.GrafikMouseUp = [](int knopf, float x, float y) { sheet::GrafikMouseUp(knopf, x, y); };
    services.GrafikMauszeiger = [] { return int(sheet::zoomZustand().GrafikMauszeiger); };
    services.GrafikKopieren = [] { sheet::GrafikKopieren(); };
    services.AusschnittKopieren = [] { sheet::AusschnittKopieren(); };

    services.TempDatenbankAnlegen = [] { worktable::TempDatenbankAnlegen(); };
    services.TabelleNeuLaden = [] { worktable::TabelleNeuLaden(); };
    services.TabelleLeeren = [] {
        worktable::WorkTable& table = worktable::workTable();
        table.unbind();
        table.deleteAllForGood();
        table.close();
    };
    services.DatensatzAnzeigen = worktable::DatensatzAnzeigen;
    services.AenderungenSpeichernFragen = worktable::AenderungenSpeichernFragen;
    services.DateiOeffnen = worktable::DateiOeffnen;
    services.DateiSpeichern = worktable::DateiSpeichern;
    services.DatensatzNeu = worktable::DatensatzNeu;
    services.DatensatzLoeschen = worktable::DatensatzLoeschen;
    services.ErsterDatensatz = worktable::ErsterDatensatz;
    services.LetzterDatensatz = worktable::LetzterDatensatz;
    services.GeheZuDatensatzNummerZeigen = [] { GeheZuDatensatzNummerZeigen(QApplication::activeWindow()); };
    services.StatusleisteAktualisieren = [] { StatusleisteAktualisieren(); };
    services.DatensatzBerechnen = [] { DatensatzBerechnen(); };
    services.AlleDatensaetzeBerechnen = [] { AlleDatensaetzeBerechnen(); };
    services.EingabeBestaetigen = [] { EingabeBestaetigen(); };
    services.EingabeVerwerfen = [] { EingabeVerwerfen(); };
    services.EinstellungenBerechnungZeigen = [] {
        settings::dialogs::EinstellungenBerechnungZeigen(einstellungsDialogDienste());
    };
    services.EinstellungenParameterberechnungenZeigen = [] {
        settings::dialogs::EinstellungenParameterberechnungenZeigen(einstellungsDialogDienste());
    };
    services.EinstellungenKopfBeschriftungZeigen = [] {
        settings::dialogs::EinstellungenKopfBeschriftungZeigen(einstellungsDialogDienste());
    };
    services.EinstellungenDatenblattZeigen = [] {
        settings::dialogs::EinstellungenDatenblattZeigen(einstellungsDialogDienste());
    };
    services.EinstellungenDiagrammZeigen = [] {
        settings::dialogs::EinstellungenDiagrammZeigen(einstellungsDialogDienste());
    };
    services.EinstellungenDateiZeigen = [] { EinstellungenDateiZeigen(einstellungsDialogDienste()); };
    services.EinstellungenVorbehandlungZeigen = [] {
        petrography::dialogs::EinstellungenVorbehandlungZeigen(einstellungsDialogDienste());
    };
    services.EinstellungenKomponentenerkennungZeigen = [] {
        petrography::dialogs::EinstellungenKomponentenerkennungZeigen(einstellungsDialogDienste());
    };
    services.HilfeseiteOeffnen = [](const QString& seite) { kit::HilfeseiteOeffnen(seite); };
    services.SupportZeigen = [] { SupportZeigen(QApplication::activeWindow(), {}); };
    services.WebseiteOeffnen = [] { kit::WebseiteOeffnen(); };
    services.UpdateSeiteOeffnen = [] { kit::UpdateSeiteOeffnen(); };
    services.FeedbackSeiteOeffnen = [] { kit::FeedbackSeiteOeffnen(); };

    // Kept last: the page setup's help link opens its page through the help command as wired above.
    services.SeiteneinrichtungZeigen = [hilfe = services.HilfeseiteOeffnen](int16_t modus) {
        SeiteneinrichtungZeigen(modus, hauptfenster(), kit::standardModalShow(), hilfe);
    };
    return services;
}

} // namespace mainwindow
