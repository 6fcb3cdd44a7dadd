#pragma once
// The program started as a child of itself. Work that reads files the user names (libmdb, SQLite)
// runs in a child process; the child is a fresh start of the program's own executable, never a
// copy of the running program, so no lock that another thread of the program held at that moment
// can hang it. The parent starts it with a marker argument that no user types and the name of a
// job; the job's input arrives on standard input in one frame, its answer goes to standard
// output. Every executable that starts children asks isChildStart first thing in main().
#include <QByteArray>

#include <cstdint>
#include <functional>

namespace platform {

// The argument that makes the program a child. A child's arguments are the program's name, the
// marker, the job's name and the process id of the program that started it (decimal).
inline constexpr const char* kChildMarker = "--siltavo-child";

// Sends bytes from the child to the caller; false when the caller no longer listens.
using ChildSender = std::function<bool(const QByteArray& bytes)>;

// A job a child can run: takes the input the caller sent, sends its answer, and returns its exit
// status (0 done, another number failed; its answer says why).
using ChildJob = int (*)(const QByteArray& input, const ChildSender& send);

// Makes a job known by name; called before main() dispatches (from a static object of the file
// that holds the job). Returns true.
bool registerChildJob(const char* name, ChildJob job);

// Whether the program was started as a child.
bool isChildStart(int argc, char** argv);

// Runs the child's job and returns its exit status; it does not return when the job ends as
// planned (the child ends without the program's exit handlers). Before anything else the child
// binds its life to the program that started it: it is killed when that program ends
// (PR_SET_PDEATHSIG; the kernel sends it when the thread that started the child ends, which is
// why children are started only by a thread that waits for them), and it ends at once when that
// program has ended already. It then takes the program's name (argv[0] and the name `ps` shows)
// and leaves no core dump of the user's data behind. The descriptors it holds are its own: the
// parent starts it with nothing open but standard input, output and error.
int runChildJob(int argc, char** argv);

// What the parent sends before the job's input: the limits the child sets on itself.
struct ChildSelfLimits {
    int64_t extraMemoryBytes = 0; // address space beyond what the child holds at its start and its input
    int64_t cpuSeconds = 0;       // processor time; 0 none
};

// The child's answer begins with the resident memory it holds once its input is read (8 bytes), then
// what its job sends.
constexpr int kChildStartBytes = 8;
int64_t childStartNumber(const char* bytes);

// A field of /proc/<pid>/statm in bytes (0 the address space, 1 the resident memory, both in
// pages); -1 when it cannot be read. Plain system calls only: the parent reads it many times a
// second, and a child reads its own.
int64_t statmBytes(long pid, int field);

// The frame on the child's standard input: the limits and the input, each number 8 bytes.
QByteArray childFrame(const ChildSelfLimits& limits, const QByteArray& input);

// Exit statuses of a child that ran out of memory at its own limit, and of a child that does not
// know the job it was asked to run.
constexpr int kChildOutOfMemory = 4;
constexpr int kChildUnknownJob = 5;
// Exit status of a child whose program had ended before it could bind its life to it.
constexpr int kChildOrphaned = 6;

// The largest limits a frame may carry; larger ones are refused before any arithmetic on them.
inline constexpr int64_t kMostChildBytes = int64_t{1} << 46;
inline constexpr int64_t kMostChildCpuSeconds = int64_t{1} << 32;

} // namespace platform
