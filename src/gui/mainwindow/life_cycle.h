#pragma once
// The file work of the program's start and end, apart from any window: a work file left behind
// by an abnormal end, and the end sequence's steps. Files are written through the record
// copy (records::DatensaetzeKopieren), which writes beside the target and renames it.
#include "gui/mainwindow/services.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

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
// they are shown again. Moved records are announced in one message, which says why they were
// left when the end of the last run noted it (records::zustand().EndeOhneWiederaufnahme).
LeftoverWorkFile ArbeitsdateiRestSichern();

// The lock file "~Siltavo.LCK" in the program folder, held for the whole run.
QString SperrdateiPfad();

// The program folder's lock for one run: an exclusive kernel lock (platform/file_lock.h) on the
// lock file, held on a descriptor that stays open while the object lives; it ends with the
// object, or with the process however that ends. The lock file is never removed or replaced:
// whether a folder is free is asked only by trying to take the lock, and the file's content
// (process, program, computer, start time) only words the messages.
class Programmsperre {
public:
    explicit Programmsperre(int fd) : fd_(fd) {}
    ~Programmsperre();
    Programmsperre(const Programmsperre&) = delete;
    Programmsperre& operator=(const Programmsperre&) = delete;

private:
    int fd_;
};

// Takes the program folder's lock for this run into `lock`; false when the start must end, said
// in one message, with nothing in the folder touched.
// - Free: the lock is taken and the lock file's content written anew, whatever it said before
//   (empty, noise, cut, a process that is gone, a program running elsewhere). Only when the
//   content names another computer (a program folder on a share, where that computer's lock may
//   not reach us) the user is asked first, naming the computer and the lock file; the lock is
//   held while the question is open, and "Nein" (the default) ends the start with the file as it
//   was. The note of an end that could not write the resume file is taken into
//   records::zustand().EndeOhneWiederaufnahme.
// - Held by a run of this program (a process of this executable holding the lock): "läuft
//   bereits" naming the lock file; a holder that cannot be seen, while the content names
//   another computer: "läuft bereits" on that computer; otherwise one message saying that
//   another process holds the lock file.
// A program folder without write access, or whose disk is full, ends the start with one message
// that names the folder and says so; a lock file that cannot be opened, with one message that
// names it and the reason. Where the file system keeps no locks, the start goes on without one
// and `lock` stays empty.
bool ProgrammordnerSperren(std::unique_ptr<Programmsperre>& lock);

// The one message for a program folder whose disk is full: it names the folder.
void ProgrammordnerVollMelden();

// Removes what earlier runs left of the program's own scratch files in the program folder:
// the safe writer's scratch files (platform::isScratchFileOf) of the work file, the resume file,
// the settings file and the compaction scratch file, and the compaction scratch file
// "~Siltavo_Z1.TMP" itself. Only regular files of exactly these names, changed before `before`
// (the moment the lock was taken) and locked by no writer, are removed. Returns how many went.
int HilfsdateiResteEntfernen(const QDateTime& before);

// The end sequence up to the end of the program. Returns -1 when the user cancelled at the
// question about unsaved records or at the question about rescued records (nothing else
// happened), otherwise 0 after: settings file written, the work file's live records written as
// the resume file (a run that ends with no live record leaves an existing resume file as it is;
// records that would replace records rescued at this start are written only after the user
// agreed), the work file closed and
// deleted (only once the resume file is safely written), the compaction scratch file deleted,
// the work table emptied. What fails (the settings, the resume file, a file that cannot be
// deleted) is said in one message. Records are never lost: a work file that could not be saved
// as the resume file stays for the next start; the message says so, and a note in the lock file
// lets the next start say what happened.
int16_t EndeAblauf(const MainWindowServices& services);

} // namespace mainwindow
