/*
 * Keeps the platform's program folder pointed at a temporary one while the object lives;
 * overlapping objects must end in reverse order.
 */
#include "support/temp_program_folder.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>

TempProgramFolder::TempProgramFolder() : previous_(platform::programFolder())
{
    platform::setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    // Set back before dir_ is destroyed, which removes the temporary folder.
    platform::setProgramFolder(previous_);
}

void TempProgramFolder::putHelpPages(const QStringList& pages) const
{
    const QString folder = dir_.filePath(QStringLiteral("Hilfe/files"));
    QDir().mkpath(folder);
    for (const QString& page : pages) {
        QFile file(folder + QLatin1Char('/') + page);
        if (file.open(QIODevice::WriteOnly))
            file.write("<!DOCTYPE html><title>Hilfe</title>\n");
    }
}
