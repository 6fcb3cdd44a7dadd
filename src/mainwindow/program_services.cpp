#include "mainwindow/program_services.h"

#include "mainwindow/page_setup_dialog.h"
#include "sheet/clipboard.h"
#include "sheet/redraw.h"
#include "sheet/zoom.h"
#include "sheet/zoom_state.h"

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

} // namespace

MainWindowServices programmDienste()
{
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
    // The work table, the file commands, the compute commands, the settings dialogs, the help
    // pages and the small windows are wired in here as they are built.

    // Kept last: the page setup's help link opens its page through the help command as wired above.
    services.SeiteneinrichtungZeigen = [hilfe = services.HilfeseiteOeffnen](int16_t modus) {
        SeiteneinrichtungZeigen(modus, hauptfenster(), standardModalShow(), hilfe);
    };
    return services;
}

} // namespace mainwindow
