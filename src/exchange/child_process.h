#pragma once
// Runs a job in a child process of its own (a fresh start of the program, see
// platform/child_mode.h) and hands its output to a receiver as it arrives. The Access reader needs this: libmdb reads
// files the user names, and on a damaged file it may crash, loop or claim memory without end (a truncated copy of a
// real database made it take more than 20 GB). In a child such a fault ends only the child; the caller hears that the
// work failed, and why, and says so once. The child is stopped when its memory grows beyond a
// limit (set in the child by setrlimit as well, and watched by the caller), when it has sent
// nothing for a while, when it sends more than the caller takes, or, as a backstop, when it has
// used up its processor time (set in the child by setrlimit).
#include <QByteArray>
#include <QString>

#include "platform/child_mode.h"
#include "platform/service_slot.h"

#include <cstdint>
#include <functional>

namespace exchange {

struct ChildLimits {
    // Seconds the child may go without sending anything.
    double quietSeconds = 30.0;
    // Bytes of memory the child may take beyond what it holds with its input read.
    int64_t extraMemoryBytes = int64_t{1} << 30;
    // Bytes the child may send in all (the text imports' limit of 1 GB).
    int64_t outputBytes = int64_t{1} << 30;
    // Seconds of processor time the child may use.
    int64_t cpuSeconds = 600;
    // Bytes of the program's memory that what it keeps of a child's answer may take (its values
    // as the program holds them: a cell sent as one byte is kept in far more).
    int64_t heldBytes = int64_t{2} << 30;
};

// The limits in force.
const ChildLimits& childLimits();

// Other limits for the lifetime of this object (tests).
using ScopedChildLimits = platform::ScopedValue<ChildLimits>;

// What a child is asked to do, and what it last said it does.
enum class ChildTask { Catalog, Table, Query, Other };
enum class ChildPhase { Starting, Reading, Querying };

// The time source of the limits and of the caller's wait, in milliseconds from any fixed point.
// It is asked once per round of the wait (about every 50 ms) and told the task and the child's
// phase; tests put in a clock of their own and so decide when a limit is broken. While none is
// put in, the program's clock answers (platform::clock()).
using ChildClock = std::function<qint64(ChildTask task, ChildPhase phase)>;

// Another clock for the lifetime of this object (tests).
using ScopedChildClock = platform::ScopedValue<ChildClock>;

enum class ChildOutcome {
    Finished,      // the work returned 0
    Failed,        // the work returned another number (its output says why)
    Crashed,       // the child ended by a signal
    TooQuiet,      // the child sent nothing for longer than the limit and was stopped
    TooBig,        // the child took more memory than the limit and was stopped
    TooMuchOutput, // the child sent more than the limit and was stopped
    TooLong,       // the child used up its processor time
    Refused,       // the receiver took no more (a broken answer, too many rows) and the child was stopped
    NotStarted,    // no child could be started
    Cancelled,     // the caller's wait asked to stop, and the child was stopped
};

// Takes the child's output as it arrives.
class ChildReceiver {
public:
    virtual ~ChildReceiver() = default;
    // False stops the child (ChildOutcome::Refused).
    virtual bool receive(const char* data, qsizetype size) = 0;
    // What the child last said it does.
    virtual ChildPhase phase() const { return ChildPhase::Starting; }
};

// A receiver that keeps every byte.
class ChildBytes : public ChildReceiver {
public:
    bool receive(const char* data, qsizetype size) override
    {
        bytes.append(data, size);
        return true;
    }
    QByteArray bytes;
};

// Called about every 50 ms while the caller waits for the child (to let window events through);
// false stops the child.
using ChildWait = std::function<bool()>;

// Runs the job registered as `job` (platform::registerChildJob) in a child process, sends it
// `input`, and waits for it, handing what it sends to `receiver`. The child is a fresh start of
// the program: it shares nothing with the caller but `input` (no descriptor but its standard
// input, output and error), carries the program's name, dumps no core and dies with the program,
// also when the program is killed. The kernel ties that last bond to the thread that started the
// child; the calling thread starts it, waits for it and reaps it before this returns, so the child
// never outlives it. `waiting`, when given, runs in the caller while it waits.
ChildOutcome runChild(const char* job, const QByteArray& input, ChildReceiver& receiver,
                      ChildTask task = ChildTask::Other, const ChildWait& waiting = {});

// The beginning of every sentence that says why a child's work was stopped: "Sie wurde
// abgebrochen" when it ran a query, "Das Lesen wurde abgebrochen" otherwise.
QString stoppedWorkText(bool query);

// The sentence that says why a child that was stopped at a limit gave no answer ("" for the
// other outcomes); `query` when the child ran a query.
QString limitSentence(ChildOutcome outcome, bool query);

} // namespace exchange
