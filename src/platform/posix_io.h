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

// Waits for the child process `pid` to end (waitpid, again after an interruption); true with its
// status in *status, false (errno set) when it cannot be had.
bool waitForChild(int pid, int* status);

} // namespace platform::posix
