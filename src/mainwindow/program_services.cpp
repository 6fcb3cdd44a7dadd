#include "mainwindow/program_services.h"

#include "mainwindow/page_setup_dialog.h"
#include "records/program_state.h"
#include "sheet/clipboard.h"
#include "sheet/redraw.h"
#include "sheet/zoom.h"
#include "sheet/zoom_state.h"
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
    // The file commands, the compute commands, the settings dialogs, the help pages and the
    // small windows are wired in here as they are built.

    // Kept last: the page setup's help link opens its page through the help command as wired above.
    services.SeiteneinrichtungZeigen = [hilfe = services.HilfeseiteOeffnen](int16_t modus) {
        SeiteneinrichtungZeigen(modus, hauptfenster(), standardModalShow(), hilfe);
    };
    return services;
}

} // namespace mainwindow
