#include "mainwindow/program_services.h"

#include "mainwindow/cell_editing.h"
#include "mainwindow/compute_commands.h"
#include "mainwindow/status_bar.h"

#include "records/program_state.h"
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
    services.DatensatzAnzeigen = [](int32_t n) { worktable::DatensatzAnzeigen(n); };
    services.StatusleisteAktualisieren = [] { StatusleisteAktualisieren(); };
    services.DatensatzBerechnen = [] { DatensatzBerechnen(); };
    services.AlleDatensaetzeBerechnen = [] { AlleDatensaetzeBerechnen(); };
    services.EingabeBestaetigen = [] { EingabeBestaetigen(); };
    services.EingabeVerwerfen = [] { EingabeVerwerfen(); };
    // The file commands, the settings dialogs, the help pages and the small windows are wired
    // in here as they are built.
    return services;
}

} // namespace mainwindow
