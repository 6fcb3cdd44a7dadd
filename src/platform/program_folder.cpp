/*
 * Looks the folder up afresh on each call, from a process-wide override or else from the
 * application, so a changed override counts from the next call on.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    QString folder = overrideFolder();
    if (folder.isEmpty()) {
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    }
    // The length check keeps a bare "/" whole, while "/tmp//" becomes "/tmp".
    while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\')))
        folder.chop(1);
    return folder;
}

void setProgramFolder(const QString& path)
{
    overrideFolder() = path;
}

QString programFile(const QString& name)
{
    const QString folder = programFolder();
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace platform
