#pragma once
// The program's own files in its folder (lock file, work file, resume file, compaction scratch
// file, temporary database, settings file and its damaged copy) under one rule: each is a
// regular file of its own name, never reached through a link.
// - A symbolic link under the name is removed before the file is opened or written; what it
//   names stays as it was.
// - A regular file with a second name (a hard link, as `cp -al` makes them) is replaced by a
//   copy of its own before it is written (through platform::SafeFileWriter, beside it and
//   renamed into place), so that the other name keeps its bytes. A file whose content is thrown
//   away anyway loses only its name instead (no copy), and one that is only read is read as it
//   is (the copy waits until it is written). The copy keeps the holes of a sparse file: it takes
//   the room of the file's data, not of its size.
// - A folder, a named pipe, a device or a socket under the name is left alone and refused.
#include <QString>
#include <QtGlobal>

#include <cerrno>

namespace platform {

// errno of a name that is neither a regular file nor a folder (a named pipe, a device, a socket).
constexpr int kNotARegularFile = ENOTSUP;

// What becomes of a regular file with a second name when it is claimed.
enum class SecondName {
    Copy, // its content is kept: it is replaced by a copy of its own
    Drop, // its content is thrown away anyway: this name is removed (the other keeps the file)
    Keep, // it is only read now: it stays as it is (a later write claims it with Copy)
};

// Makes `path` ready to be opened as the program's own file (see above): afterwards the name is
// free or a regular file of one name (with SecondName::Keep: a regular file). False with *error
// (German, as systemErrorText gives it) and errno set when it cannot be made so; a copy that
// finds the disk full says so (secondNameDiskFullText), with errno ENOSPC.
bool claimOwnFile(const QString& path, QString* error = nullptr, SecondName secondName = SecondName::Copy);

// What clearOwnName does with a regular file of one name.
enum class RegularFile { Keep, Remove };

// Makes the name `path` of a file the program (or a library for it) creates and opens by name
// free of anything that is not a regular file of one name, before anything opens it: a symbolic
// link, a named pipe, a socket, a device, a second name of a hard-linked file and an empty folder
// are removed (what a link names stays, the other name keeps its bytes), so that no open can be
// led elsewhere or wait on a pipe. A regular file of one name stays (Keep) or goes too (Remove).
// False with *error (German) and errno when something stays under the name: a folder that holds
// files (EISDIR), a name this user may not remove.
bool clearOwnName(const QString& path, RegularFile regular, QString* error = nullptr);

// The room left for data on the file system of `folder`, in bytes; -1 where it cannot be told.
qint64 freeRoom(const QString& folder);

// Whether a file of the program can no longer be written on the file system of `folder`: less
// than `leastRoom` bytes are free, or almost no file entries (inodes) are left for the few files
// the program makes at once (a database and its journal, a file written beside the one it
// replaces). Either way a write fails as on a full disk. False where it cannot be told.
bool fileSystemFull(const QString& folder, qint64 leastRoom);

// The reason of a hard-linked file `path` whose copy of its own finds the disk full: it names the
// file, says that the other name keeps its bytes and that room must be made on the disk.
QString secondNameDiskFullText(const QString& path);

enum class OwnFileOpen {
    ReadWrite,       // an existing file
    ReadWriteCreate, // a missing file is created
};

// Opens the program's own file `path` for reading and writing after claimOwnFile: never through
// a link, only as a regular file (of one name, unless `secondName` is Keep), without waiting on
// a named pipe. The descriptor (close-on-exec), or -1 with *error and errno set.
int openOwnFile(const QString& path, OwnFileOpen how, QString* error = nullptr,
                SecondName secondName = SecondName::Copy);

// Which file a name names: its device and inode.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
    bool isValid() const { return inode != 0; }
};

// The file `path` names when it is a regular file of one name (lstat: not a link, not a hard
// link); an invalid FileId otherwise. A library that opens files by name itself (SQLite) is
// asked after its open whether its file still is this one.
FileId ownFileId(const QString& path);

} // namespace platform
