#include "gui/platform/qt_shell_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {

void QtShellService::open(const QString& document)
{
    const QUrl url = QDir::isAbsolutePath(document) ? QUrl::fromLocalFile(document) : QUrl(document);
    // Whether a handler took the document is not examined: the program shows nothing either way.
    QDesktopServices::openUrl(url);
}

} // namespace platform
