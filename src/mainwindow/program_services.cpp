#include "mainwindow/program_services.h"

namespace mainwindow {

MainWindowServices programmDienste()
{
    MainWindowServices services;
    // The work table, the sheet drawing, the file commands, the compute commands, the settings
    // dialogs, the help pages and the small windows are wired in here as they are built.
    return services;
}

} // namespace mainwindow
