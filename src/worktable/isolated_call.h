#pragma once
// Runs a piece of work in a child process of its own and hands its output back. The Access
// reader needs this: libmdb reads files the user names, and on a damaged file it may crash,
// loop or claim memory without end (a truncated copy of a real database made it take more than
// 20 GB). In a child such a fault ends only the child; the caller hears that the work failed and
// says so once. The child is stopped when its memory grows beyond a limit or when it has sent
// nothing for a while.
#include <QByteArray>

#include <cstdint>
#include <functional>

namespace worktable {

struct IsolationLimits {
    // Seconds the child may go without sending anything.
    double quietSeconds = 30.0;
    // Bytes of memory the child may take beyond what the program held when it started it.
    int64_t extraMemoryBytes = int64_t{1} << 30;
};

// The limits in force.
const IsolationLimits& isolationLimits();

// Other limits for the lifetime of this object (tests).
class ScopedIsolationLimits {
public:
    explicit ScopedIsolationLimits(const IsolationLimits& limits);
    ~ScopedIsolationLimits();
    ScopedIsolationLimits(const ScopedIsolationLimits&) = delete;
    ScopedIsolationLimits& operator=(const ScopedIsolationLimits&) = delete;

private:
    IsolationLimits previous_;
};

enum class IsolatedOutcome {
    Finished,    // the work returned 0
    Failed,      // the work returned another number (its output says why)
    Crashed,     // the child ended by a signal
    Stopped,     // the child broke a limit and was stopped
    NotStarted,  // no child could be started
    Cancelled,   // the caller's wait asked to stop, and the child was stopped
};

struct IsolatedResult {
    IsolatedOutcome outcome = IsolatedOutcome::NotStarted;
    // Everything the child sent, also when it failed or was stopped.
    QByteArray output;
};

// Sends bytes from the child to the caller; false when the caller no longer listens.
using IsolatedSender = std::function<bool(const QByteArray& bytes)>;

// Called about every 50 ms while the caller waits for the child (to let window events through);
// false stops the child.
using IsolatedWait = std::function<bool()>;

// Runs `work` in a child process and waits for it. The child sees a copy of the program's
// memory and must touch nothing of the program's state that the caller relies on: it only reads
// and sends. Its standard output and error go nowhere; it ends without running the program's
// exit handlers. `waiting`, when given, runs in the caller while it waits.
IsolatedResult runIsolated(const std::function<int(const IsolatedSender& send)>& work,
                           const IsolatedWait& waiting = {});

} // namespace worktable
