#pragma once
// Kernel locks on whole files, the one way the program tells whether a file is in use.
//
// The locks are open-file-description locks (fcntl F_OFD_SETLK): they belong to one open of a
// file, not to a process, so closing another descriptor of the same file keeps them, and two
// opens conflict even within one process. They end with the last descriptor of their open,
// however the program ends, and network file systems (NFS) pass them on to the server, so a
// program on another computer sees them too. An exclusive lock needs a descriptor open for
// writing (NFS grants it only then); a shared one is enough to learn that nobody holds an
// exclusive one, and needs only a descriptor open for reading.
#include "platform/service_slot.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace platform {

enum class FileLock {
    Taken,       // the lock is ours until the descriptor (and every copy of it) is closed
    Held,        // another open of the file holds a conflicting lock
    Unsupported, // the file system keeps no locks (errno says why)
};

// Takes an exclusive lock on the whole file open as `fd`, without waiting. On Unsupported errno
// says why (ENOLCK: a network share whose lock service is down; EINVAL, ...).
FileLock lockExclusively(int fd);
// Takes a shared lock on the whole file open as `fd`, without waiting: Taken means that nobody
// holds an exclusive lock on it now.
FileLock lockShared(int fd);

// Whether two files' status describes the same file (its device and inode): a name that still
// leads to the file a descriptor holds, a link to a given file.
bool sameFile(const struct stat& a, const struct stat& b);
// Whether `path` (a link not followed) still names the file open as `fd`: a lock taken on the
// descriptor guards that name only while it does.
bool stillNames(const QByteArray& path, int fd);

// The process id of a process that holds an exclusive lock on the file at `path`; 0 when there
// is none or none can be seen (another user's processes, another computer's). *openedAs, when
// given, gets the name under which the holder opened the file (another name of a hard-linked
// file shows there), or stays empty.
long lockHolder(const QString& path, QString* openedAs = nullptr);

// Whether process `pid` runs this program: the same executable file, or the same path (this
// program's executable replaced by an update while the other ran), or, for a process whose
// executable this user may not see (another user's), the same process name. Only for the words
// of a message: whose lock a held lock file is.
bool processRunsThisProgram(long pid);

// Whether process `pid` holds an exclusive lock on a file of the name `fileName` (in any folder):
// a run of a program whose executable was copied along with its folder is known by the lock it
// holds on its folder's lock file.
bool processHoldsLockOnFileNamed(long pid, const QString& fileName);

// A refusal of the file system that tests simulate, as a network share whose lock service is
// down answers: every lock taken while the value is in force fails with `refuseWith` (ENOLCK,
// EINVAL, ...) as the file system's error; 0 simulates nothing. A value kept the way of
// platform/service_slot.h.
struct SimulatedLockFaults {
    int refuseWith = 0;
};
using ScopedLockFaults = ScopedValue<SimulatedLockFaults>;

} // namespace platform
