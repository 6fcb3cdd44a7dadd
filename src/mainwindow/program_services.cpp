#include "mainwindow/program_services.h"

#include "mainwindow/main_window.h"
#include "records/program_state.h"
#include "settings/dialogs/calculation_switches_dialog.h"
#include "settings/dialogs/data_sheet_dialog.h"
#include "settings/dialogs/diagram_dialog.h"
#include "settings/dialogs/header_dialog.h"
#include "settings/dialogs/parameter_methods_dialog.h"
#include "sheet/redraw.h"
#include "sheet/zoom_state.h"
#include "worktable/row_writing.h"
#include "worktable/temp_database.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

namespace mainwindow {

namespace {

// The work table redraws the screen picture when the current row changes.
class ProgramSheetRedraw : public worktable::SheetRedraw {
public:
    void MauspunkteLoeschen() override { sheet::MauspunkteLoeschen(); }
    void BlattZeichnen(int16_t ziel) override { sheet::BlattZeichnen(ziel); }
};

// The settings dialogs open over the active window; their OK lays out the main window that core
// code reaches (calc::mainWindowService()). The parameter dialog's kf fields (5 and 6) are
// refreshed through the main window's refresh of the whole status bar: the other fields show
// settings that the dialog does not change.
settings::dialogs::SettingsDialogServices einstellungsDialogDienste()
{
    settings::dialogs::SettingsDialogServices d;
    d.StatusKfAnzeigen = [] {
        auto* window = dynamic_cast<HMaske*>(&calc::mainWindowService());
        if (window && window->services().StatusleisteAktualisieren)
            window->services().StatusleisteAktualisieren();
    };
    return d;
}

} // namespace

MainWindowServices programmDienste()
{
    // The work table reaches the sheet's redraw through its own small interface; the program
    // installs the real one once, here, for the whole run.
    static ProgramSheetRedraw redraw;
    worktable::setSheetRedraw(&redraw);

    MainWindowServices services;
    services.MauspunkteLoeschen = [] { sheet::MauspunkteLoeschen(); };
    services.BlattZeichnen = [](int16_t ziel) { sheet::BlattZeichnen(ziel); };

    services.TempDatenbankAnlegen = [] { worktable::TempDatenbankAnlegen(); };
    services.TabelleNeuLaden = [] { worktable::TabelleNeuLaden(); };
    services.TabelleLeeren = [] {
        worktable::WorkTable& table = worktable::workTable();
        table.unbind();
        table.deleteAll();
        table.close();
    };
    services.DatensatzAnzeigen = [](int32_t n) {
        const records::Programmzustand& z = records::zustand();
        if (n == 0)
            n = z.AktuellerDatensatz;
        worktable::moveToRecordRow(n);
        worktable::tableControls().setCaption(worktable::recordCaption(n, z.AnzahlDatensaetze));
    };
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
    // The file commands, the compute commands, the other settings dialogs, the help pages and the
    // small windows are wired in here as they are built.
    return services;
}

} // namespace mainwindow
