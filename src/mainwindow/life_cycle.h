#pragma once
// The file work of the program's start and end, apart from any window: the resume file written
// at the end, a work file left behind by an abnormal end, and the end sequence's steps.
#include "mainwindow/services.h"

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace mainwindow {

// Writes a whole file safely: `fill` writes the content into a new file beside `path`; every
// write, the flush and the sync to disk are checked, and only then the new file is renamed over
// `path`. On any failure the new file is removed, `path` stays exactly as it was, and the
// result is false.
bool writeFileBeside(const QString& path, const std::function<bool(QIODevice& out)>& fill);

// Copies every live record (Nr at least 1, not deleted) of the record file `source`, in file
// order and renumbered from 1, into `target`, written beside it and renamed. A missing source
// gives an empty target. False when the source cannot be read or the target cannot be
// written; the target then stays as it was. `copied` receives the number of records written.
bool copyLiveRecordsBeside(const QString& source, const QString& target, int32_t* copied = nullptr);

// A work file found at start was left behind by an abnormal end (the end sequence deletes it).
enum class LeftoverWorkFile {
    None,   // no work file: the load creates an empty one
    Empty,  // it held no live record and was removed
    Moved,  // its live records now are the resume file; the work file was removed
    Kept,   // they could not be saved elsewhere: the work file stays and its records are used
};

// Deals with a leftover work file before the load opens the work file: its live records are
// never reused silently nor deleted. They become the resume file, where "Wiederaufnahme"
// brings them back, and the load starts with an empty work file. When that fails, the work
// file is kept, AnzahlDatensaetze counts its records, and one message says so. Moved records
// are announced in one message too.
LeftoverWorkFile ArbeitsdateiRestSichern();

// The end sequence up to the end of the program. Returns -1 when the user cancelled at the
// question about unsaved records (nothing else happened), otherwise 0 after: settings file
// written, the work file's live records written as the resume file, the work file closed and
// deleted (only once the resume file is safely written), the compaction scratch file deleted,
// the work table emptied. Steps that fail are reported together in one message; records are
// never lost: a work file that could not be saved as resume file stays for the next start.
int16_t EndeAblauf(const MainWindowServices& services);

} // namespace mainwindow
