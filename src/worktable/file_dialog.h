#pragma once
// The open and save dialogs through which the user names a file of one of the four exchange
// types: the program's own record file ".SLV", the CSV exchange file ".CSV", the tab text file
// ".TXT" and the Access database ".MDB". DateiDialog builds the filter list with the requested
// type first, shows the dialog, remembers the type of the chosen file in DateitypWahl[0] and, in
// the save dialog, asks before an existing file is replaced.
//
// The dialog itself is a window: the window layer installs one (a QFileDialog), tests install a
// fake that answers. Without an installed one every dialog counts as cancelled.
#include "settings/file_types.h"
#include "worktable/window_services.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

namespace worktable {

// Type codes as DateitypWahl keeps them (settings/file_types.h lists the types).
using settings::kTypCSV;
using settings::kTypMDB;
using settings::kTypSLV;
using settings::kTypTXT;

// The code of a type text "SLV", "CSV", "TXT" or "MDB" (compared exactly); 0 for any other text.
int16_t typCode(const QString& typ);
// The type text of a code 1..4; "" for any other.
QString typText(int16_t code);
// The code of the file type a path names by its last three characters, in upper case: "probe.slv"
// and "probe.SLV" give 4; 0 when they are none of the four types. An Access file ".accdb" (any
// letter case) gives the code of ".MDB".
int16_t typCodeOfPath(const QString& path);

// One dialog's settings and its result.
struct DateiDialogParameter {
    // Entries of description and pattern, each text followed by a NUL character, and one more
    // NUL at the end: "Siltavo-Datei (*.SLV)\0*.SLV\0...\0".
    QString Filter;
    int32_t FilterIndex = 0; // always 0: the dialog starts on the first entry
    QString InitDir;         // always "": the dialog starts where the platform chooses
    QString FileName;        // the initial name, "*." & type
    QString DialogTitle;     // may be empty
    QString DefaultExt;      // appended to a name typed without an extension
    int32_t Flags = 0;       // always 0: the dialog neither asks nor requires the file to exist
    QString ResultPath;      // the chosen path
};

// The entries of a filter list as (description, pattern) pairs, in order.
QList<QPair<QString, QString>> filterEntries(const QString& filter);

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Shows the open dialog (mode 1) or the save dialog (any other mode) modally, owned by the
    // active window, with the filter list, initial name, title and default extension of
    // `parameter`. Returns the chosen full path, or "" when the user cancelled or the dialog
    // could not be shown. The dialog does not ask before a file is replaced; the open dialog
    // takes only a file that exists. A name typed as a pattern filters the dialog's list and
    // closes nothing; in the save dialog the chosen type's extension is added to a name typed
    // without one of the four types' endings.
    virtual QString zeigen(int16_t mode, const DateiDialogParameter& parameter) = 0;
};

class SilentFileDialogService : public FileDialogService {
public:
    QString zeigen(int16_t, const DateiDialogParameter&) override { return QString(); }
};

FileDialogService& fileDialogService();
// Installs a dialog service (not owned); nullptr restores the silent one.
void setFileDialogService(FileDialogService* service);
using ScopedFileDialogService = ScopedService<FileDialogService>;

// Fills Filter, FileName and DefaultExt for mode 1 (open) or another mode (save) and the
// requested type text: the type's entry first (compared in upper case), then the others of
// SLV, CSV, TXT, MDB in this order; the open dialog's list ends with the all-files entry.
// FileName = "*." & type and DefaultExt = type, the type exactly as passed.
void DateifilterBilden(int16_t mode, const QString& typ, DateiDialogParameter& parameter);

// Shows the open dialog (mode 1) or the save dialog (other modes) for the requested type with
// the title; returns the chosen path without blanks at its ends, or "" when cancelled. The last
// three characters of a chosen path in upper or in lower case ("SLV", "slv", ...) set
// DateitypWahl[0] to their type code. In mode 2 a path ending in ".*" loses these two
// characters, and an existing file (other than an ".MDB" database, to which the export adds a
// table) is replaced only after the question "... besteht bereits. Möchten Sie, dass diese
// Datei überschrieben wird?"; No shows the dialog again. A path whose file name is empty or a
// pattern (holding "*" or "?") gives "" in every mode: it names no file.
QString DateiDialog(int16_t mode, const QString& typ, const QString& titel);

} // namespace worktable
