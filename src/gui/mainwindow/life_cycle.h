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
    None,  // no work file: the load creates an empty one
    Empty, // it held no live record and was removed
    Moved, // its live records now are the resume file; the work file was removed
    Kept,  // they could not be saved elsewhere: the work file stays and its records are used
};

// Deals with a leftover work file before the load opens the work file: its live records are
// never reused silently nor deleted. They become the resume file, where "Wiederaufnahme"
// brings them back, and the load starts with an empty work file. Records an earlier rescue put
// there and the user has not brought back (rescuedRecordsNoted) are never replaced: the new ones
// are added behind them. When the records cannot be saved there (the copy says why, once; a
// resume file that cannot be read may hold records and is not replaced, said in one message),
// the work file is kept and AnzahlDatensaetze counts its records, so that they are shown again.
// Moved records are announced in one message, which says why they were left when the end of the
// last run noted it (records::zustand().EndeOhneWiederaufnahme), or that the folder is a copy of
// a folder in which the program still runs (lockProgramFolder).
LeftoverWorkFile rescueLeftoverWorkFile();

// The note that the resume file holds records a rescue kept and the user has not brought back:
// the regular file "~Siltavo.RSM.gerettet" beside it (one line of text; only whether a regular
// file lies under the name counts: a folder or anything else there notes nothing, and gives way
// to the note where it can). It is written before the rescued records, so that a crash in between
// leaves a note too many (the next rescue adds instead of replacing) rather than one too few, and
// removed once the records are brought back ("Wiederaufnahme") or the end replaced them with the
// user's agreement. Every start and end reads it from the disk. A note that cannot be removed is
// said once, naming it and what to do (forgetRescuedRecords is false), and counts as gone for the
// rest of the run, so that no end asks about records that are back.
QString rescueNotePath();
bool rescuedRecordsNoted();
bool noteRescuedRecords(QString* error = nullptr);
bool forgetRescuedRecords();

// The lock file "~Siltavo.LCK" in the program folder, held for the whole run.
QString lockFilePath();

// The program folder's lock for one run: an exclusive kernel lock (platform/file_lock.h) on the
// lock file, held on a descriptor that stays open while the object lives; it ends with the
// object, or with the process however that ends. The lock belongs to the file, not to its name:
// whether a folder is free is asked only by trying to take the lock, and the file's content
// (process, program, computer, start time) only words the messages. The file is never removed;
// it is replaced only while its lock is held (a symbolic link under its name, or a second name
// of a hard-linked file, which gets a file of its own before its content is written).
class ProgramFolderLock {
public:
    explicit ProgramFolderLock(int fd) : fd_(fd) { }
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;
    int descriptor() const { return fd_; }

private:
    int fd_;
};

// Takes the program folder's lock for this run into `lock`; false when the start must end, said
// in one message, with nothing in the folder touched.
// - The lock file is the regular file of its name: a symbolic link under the name is removed
//   (what it names stays as it was); a folder, a named pipe or a device is refused, naming the
//   lock file. A lock file with a second name (a folder copied with `cp -al`) is locked as it
//   is, and excludes a start through either name while it is held.
// - Free: the lock is taken and the lock file's content written anew, whatever it said before
//   (empty, noise, cut, a process that is gone, a program running elsewhere). Only when the
//   content names another computer (a program folder on a share, where that computer's lock may
//   not reach us) the user is asked first, naming the computer and the lock file; the lock is
//   held while the question is open, and "Nein" (the default) ends the start with the file as it
//   was. A hard-linked lock file gets a file of its own before the content is written (the other
//   name keeps its bytes). The note of an end that could not write the resume file is taken into
//   records::zustand().EndeOhneWiederaufnahme. When the content names a run of this program on
//   this computer that still goes on, this folder is a copy of that run's folder: the leftover
//   work file's message says so (rescueLeftoverWorkFile).
// - Held by a run of this program (a process of this executable holding the lock): "läuft
//   bereits" naming the lock file, or, when that run opened the file under another folder's name
//   (a hard-linked copy), naming that folder; a holder that cannot be seen, while the content
//   names another computer: "läuft bereits" on that computer; otherwise one message saying that
//   another process holds the lock file.
// - No lock to be had (the file system refuses it for another reason than "held": ENOLCK,
//   EINVAL, ...): when the lock file's content names a run of this program on this computer that
//   still goes on, "läuft bereits" as for a held lock, with nothing touched; otherwise the Yes/No
//   question naming the folder, the reason and the lock file, default "Nein". The content names
//   this run while the question is open, so that a start meanwhile sees it; "Nein" gives the file
//   back what it said before. After "Ja" the content is read again: when another start asked at
//   the same time and named itself meanwhile, and still goes on, "läuft bereits" too, so that at
//   most one of them runs; otherwise the run goes on without a lock (`lock` stays empty), its
//   content in the lock file, so that a later start sees it.
// A program folder without write access, or whose disk is full, ends the start with one message
// that names the folder and says so; a lock file that cannot be opened, with one message that
// names it and the reason.
bool lockProgramFolder(std::unique_ptr<ProgramFolderLock>& lock);

// The one message for a program folder whose disk is full: it names the folder.
void sayProgramFolderFull();

// Shows the one message of a start that ends (`text` names the file, the cause and the remedy).
void sayStartProblem(const QString& text);

// Whether the work file "~Siltavo.TMP" can be opened for the run (it need not exist): a link
// under its name is removed on the way, and a hard-linked one is left as it is (it becomes a
// file of its own when it is opened for writing; platform/own_file.h). When it cannot (a folder,
// a named pipe or a device under its name, a file this user may not write), one message names
// the file, the cause and the remedy, and the start ends, as it does for a read-only folder. So
// it does for a work file with a second name whose copy of its own would not fit on the disk (its
// allocated blocks and the program's least room against the free room): the message says the
// disk is full and asks for room.
bool workFileCanBeHad();

// Whether the compaction scratch name "~Siltavo_Z1.TMP" can take the scratch file: a link, a
// named pipe, a socket, a device or an empty folder under it is removed (platform::clearOwnName);
// where something stays (a folder that holds files), one message names it and the start ends.
bool compactionScratchCanBeHad();

// Removes what earlier runs left of the program's own scratch files in the program folder:
// the safe writer's scratch files (platform::isScratchFileOf) of the work file, the resume file,
// the settings file, the lock file (a start killed while it gave a hard-linked lock file a file
// of its own) and the compaction scratch file, and the compaction scratch file
// "~Siltavo_Z1.TMP" itself. Only regular files of exactly these names, changed before `before`
// (the moment the lock was taken) and locked by no writer, are removed. Returns how many went.
int removeLeftoverScratchFiles(const QDateTime& before);

// The end sequence up to the end of the program. Returns -1 when the user cancelled at the
// question about unsaved records or at the question about the resume file's records (nothing
// else happened), otherwise 0 after: settings file written, the work file's live records written
// as the resume file (a run that ends with no live record leaves an existing resume file as it
// is; records that would replace rescued records not brought back, or a resume file that cannot
// be read, are written only after the user agreed), the work file closed and
// deleted (only once the resume file is safely written), the compaction scratch file deleted,
// the work table emptied. What fails (the settings, the resume file, a file that cannot be
// deleted) is said in one message. Records are never lost: a work file that could not be saved
// as the resume file stays for the next start; the message says so, and a note in the lock file
// lets the next start say what happened.
int16_t runEndSequence(const MainWindowServices& services);

} // namespace mainwindow
