#pragma once
// A temporary program folder for one test: the program's files (work file, settings file, ...)
// are created there instead of beside the test executable. Restores the previous folder on exit.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Puts small help pages of these names into "Hilfe/files" below the folder.
    void putHelpPages(const QStringList& pages) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};
