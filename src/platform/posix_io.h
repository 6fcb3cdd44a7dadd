#pragma once

#include <QtGlobal>

// The one place where the program reads and writes a file descriptor, or waits for a child, with
// the system calls themselves: every loop goes on after an interrupted call (EINTR) and after a
// short transfer. Each returns true when all `size` bytes were moved; on false `errno` says why, and it is 0
// when a read met the end of the file first. A write that moves no byte fails with EIO.
namespace platform::posix {

bool readAll(int fd, char* data, qint64 size);
bool readAllAt(int fd, char* data, qint64 size, qint64 offset);
bool writeAll(int fd, const char* data, qint64 size);
bool writeAllAt(int fd, const char* data, qint64 size, qint64 offset);

// The data regions of a file of `size` bytes open as `fd` (a sparse file has holes between them,
// which hold zeros and take no room): the first offset >= `offset` where the file may hold other
// bytes than zeros (SEEK_DATA), and the first offset > `offset` where a hole begins (SEEK_HOLE;
// the end of the file counts as one). Both are at most `size`. Where the file system cannot tell,
// every byte counts as data: nextData gives `offset` and nextHole `size`.
qint64 nextData(int fd, qint64 offset, qint64 size);
qint64 nextHole(int fd, qint64 offset, qint64 size);

// Reads the file at `path` from its start into `data`, at most `size` bytes: the one way the
// program reads the small files of /proc, whose size the system does not tell beforehand. The
// count read (fewer than `size` at the end of the file), or -1 (errno set) when the file cannot be
// opened or read.
qint64 readSmallFile(const char* path, char* data, qint64 size);

// Waits for the child process `pid` to end (waitpid, again after an interruption); true with its
// status in *status, false (errno set) when it cannot be had.
bool waitForChild(int pid, int* status);

// Waits at most `milliseconds` for the child process `pid` to end, and no longer than it takes
// to end: Ended with its status in *status, Running while it runs on, Lost (errno set) when its
// status cannot be had.
enum class ChildState { Ended, Running, Lost };
ChildState waitForChildFor(int pid, int* status, int milliseconds);

} // namespace platform::posix
