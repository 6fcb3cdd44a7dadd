#pragma once
// The program folder: where the settings file, the work file, the resume file, the temporary
// database and the help pages live. It is the folder of the executable unless a test sets it.
#include <QString>

namespace platform {

// The program folder without a trailing separator.
QString programFolder();

// Points the program folder elsewhere (tests use a temporary folder). An empty path restores
// the folder of the executable.
void setProgramFolder(const QString& path);

// programFolder() + "/" + name.
QString programFile(const QString& name);

} // namespace platform
