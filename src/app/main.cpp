// Program start: the welcome window, the notice, then the main window; the program lives in the
// event loop until the main window's end sequence has run.
#include <QApplication>
#include <QLocale>

#include "mainwindow/program_services.h"
#include "mainwindow/progress_window.h"
#include "mainwindow/start.h"
#include "platform/gui/qt_message_service.h"
#include "platform/numbers.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(platform::userLocale());
    platform::QtMessageService messages;
    platform::setMessageService(&messages);

    std::unique_ptr<mainwindow::HMaske> window = mainwindow::ProgrammStart(mainwindow::programmDienste());
    // Long operations show their progress over the main window.
    mainwindow::ProgressWindowService progress(window.get());
    calc::setProgressService(&progress);
    const int result = app.exec();
    calc::setProgressService(nullptr);
    return result;
}
