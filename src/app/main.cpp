// Program start: the welcome window, the notice, then the main window; the program lives in the
// event loop until the main window's end sequence has run.
#include <QApplication>
#include <QLocale>

#include "gui/mainwindow/program_services.h"
#include "gui/mainwindow/progress_window.h"
#include "gui/mainwindow/start.h"
#include "gui/platform/qt_colour_dialog.h"
#include "gui/platform/qt_message_service.h"
#include "gui/platform/qt_shell_service.h"
#include "platform/child_mode.h"
#include "platform/numbers.h"
#include "platform/qt_translations.h"

int main(int argc, char** argv)
{
    // Started as a child of itself (to read an Access file): the job only, no window.
    if (platform::isChildStart(argc, argv))
        return platform::runChildJob(argc, argv);
    QApplication app(argc, argv);
    // The program speaks German: so do the texts Qt brings along (buttons, dialogs, key names).
    platform::installQtTranslations(app);
    QLocale::setDefault(platform::userLocale());
    platform::QtMessageService messages;
    platform::setMessageService(&messages);
    platform::QtShellService shell;
    platform::setShellService(&shell);
    platform::QtColourDialog colours;
    platform::setColourDialog(&colours);

    // Long operations, from the load of the main window on, show their progress window.
    mainwindow::ProgressWindowService progress;
    calc::setProgressService(&progress);
    std::unique_ptr<mainwindow::HMaske> window = mainwindow::ProgrammStart(mainwindow::programmDienste());
    // Another run works in this program folder: this one ends at once (it has said so).
    const int result = window ? app.exec() : 1;
    calc::setProgressService(nullptr);
    return result;
}
