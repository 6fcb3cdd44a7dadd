#include "gui/platform/qt_shell_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {

bool QtShellService::open(const QString& document)
{
    const QUrl url = QDir::isAbsolutePath(document) ? QUrl::fromLocalFile(document) : QUrl(document);
    // False when the desktop has no program for it (no xdg-open, no handler for the scheme) or
    // the program could not be started.
    return QDesktopServices::openUrl(url);
}

} // namespace platform
