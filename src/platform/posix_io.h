#pragma once

#include <QtGlobal>

// The one place where the program reads and writes a file descriptor with the system calls
// themselves: every loop goes on after an interrupted call (EINTR) and after a short transfer.
// Each returns true when all `size` bytes were moved; on false `errno` says why, and it is 0
// when a read met the end of the file first. A write that moves no byte fails with EIO.
namespace platform::posix {

bool readAll(int fd, char* data, qint64 size);
bool readAllAt(int fd, char* data, qint64 size, qint64 offset);
bool writeAll(int fd, const char* data, qint64 size);
bool writeAllAt(int fd, const char* data, qint64 size, qint64 offset);

} // namespace platform::posix
