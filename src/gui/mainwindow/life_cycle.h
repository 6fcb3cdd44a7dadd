#pragma once
// The file work of the program's start and end, apart from any window: a work file left behind
// by an abnormal end, and the end sequence's steps. Files are written through the record
// copy (records::DatensaetzeKopieren), which writes beside the target and renames it.
#include "gui/mainwindow/services.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

class QLockFile;

namespace mainwindow {

// A work file found at start was left behind by an abnormal end (the end sequence deletes it).
enum class LeftoverWorkFile {
    None,   // no work file: the load creates an empty one
    Empty,  // it held no live record and was removed
    Moved,  // its live records now are the resume file; the work file was removed
    Kept,   // they could not be saved elsewhere: the work file stays and its records are used
};

// Deals with a leftover work file before the load opens the work file: its live records are
// never reused silently nor deleted. They become the resume file, where "Wiederaufnahme"
// brings them back, and the load starts with an empty work file. When that fails (the copy
// says why, once), the work file is kept and AnzahlDatensaetze counts its records, so that
// they are shown again. Moved records are announced in one message.
LeftoverWorkFile ArbeitsdateiRestSichern();

// The lock file "~Siltavo.LCK" in the program folder, held for the whole run.
QString SperrdateiPfad();

// Takes the program folder's lock for this run into `lock`. False when another run of the
// program holds it: that is said in one message naming the lock file, and the start must end
// without touching any file. The lock of a run of this computer that ended abnormally is
// recognised by its process and taken over, as is a lock file whose content cannot be read (no
// running program holds it open). The lock of another computer is named with that computer, and
// taken over only when the user says so (No ends the start). A program folder without write
// access ends the start with one message that says so. A lock that cannot be created for
// another reason does not stop the start; `lock` then stays empty.
bool ProgrammordnerSperren(std::unique_ptr<QLockFile>& lock);

// Removes what earlier runs left of the program's own scratch files in the program folder:
// the safe writer's scratch files (platform::isScratchFileOf) of the work file, the resume file,
// the settings file and the compaction scratch file, and the compaction scratch file
// "~Siltavo_Z1.TMP" itself. Only regular files of exactly these names, changed before `before`
// (the moment the lock was taken) and held open by no writer, are removed. Returns how many went.
int HilfsdateiResteEntfernen(const QDateTime& before);

// The end sequence up to the end of the program. Returns -1 when the user cancelled at the
// question about unsaved records or at the question about rescued records (nothing else
// happened), otherwise 0 after: settings file written, the work file's live records written as
// the resume file (a run that ends with no live record leaves an existing resume file as it is;
// records that would replace records rescued at this start are written only after the user
// agreed), the work file closed and
// deleted (only once the resume file is safely written), the compaction scratch file deleted,
// the work table emptied. A failing save says so itself; a file that cannot be deleted is
// reported in one message. Records are never lost: a work file that could not be saved as the
// resume file stays for the next start.
int16_t EndeAblauf(const MainWindowServices& services);

} // namespace mainwindow
