#include "mainwindow/program_services.h"
#include "sheet/redraw.h"
#include "sheet/zoom_state.h"

namespace mainwindow {

MainWindowServices programmDienste()
{
    MainWindowServices services;
    services.MauspunkteLoeschen = [] { sheet::MauspunkteLoeschen(); };
    services.BlattZeichnen = [](int16_t ziel) { sheet::BlattZeichnen(ziel); };
    // The work table, the sheet drawing, the file commands, the compute commands, the settings
    // dialogs, the help pages and the small windows are wired in here as they are built.
    return services;
}

} // namespace mainwindow
