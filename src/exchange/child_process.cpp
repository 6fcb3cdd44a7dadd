#include "exchange/child_process.h"

#include "platform/clock.h"
#include "platform/posix_io.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace exchange {

namespace {

int64_t residentBytes(pid_t pid)
{
    return platform::statmBytes(pid, 1);
}

qint64 nowMs(ChildTask task, ChildPhase phase)
{
    const ChildClock& clock = platform::valueInForce<ChildClock>();
    return clock ? clock(task, phase) : platform::clock().steadyMs();
}

} // namespace

const ChildLimits& childLimits()
{
    return platform::valueInForce<ChildLimits>();
}

namespace {

// The two channels between the caller and a child, seen from the caller: the child's answer comes
// through a pipe; its input goes through a socket, written as the child takes it (a child that
// has ended makes the write fail, not the program). The child's ends are closed once it has them.
struct Channels {
    int answer = -1;
    int input = -1;
    int childAnswer = -1;
    int childInput = -1;

    Channels() = default;
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;
    ~Channels()
    {
        for (int* fd : {&answer, &input, &childAnswer, &childInput})
            close(*fd);
    }
    bool open()
    {
        int pipe[2];
        int socket[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return false;
        answer = pipe[0];
        childAnswer = pipe[1];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, socket) != 0)
            return false;
        input = socket[0];
        childInput = socket[1];
        return ::fcntl(input, F_SETFL, ::fcntl(input, F_GETFL) | O_NONBLOCK) == 0;
    }
    static void close(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// Starts the program's own executable as a child running `job` on the child's ends of the
// channels, which are then closed here; -1 when it cannot be started. posix_spawn runs nothing of
// the program between the fork and the new image. The child gets standard input and output from
// the channels, keeps the program's standard error, and nothing else: every other descriptor the
// program holds, whether its libraries marked it close-on-exec or not, is closed in the child
// before the new image starts. Its arguments: the program's name, the marker, the job and the
// caller's process id, with which the child binds its life to the program's
// (platform::runChildJob).
//
// The child is killed when the thread that started it ends (the kernel ties PR_SET_PDEATHSIG to
// that thread). The thread that starts a child here waits for it and reaps it before runChild
// returns, so a child never outlives the thread that started it unless the program itself ends,
// when it is meant to die. In the program that thread is the main thread, which runs the
// Access import and lives as long as the program (no other thread starts a child).
pid_t spawnChild(const char* job, Channels& channels)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    const bool prepared = ::posix_spawn_file_actions_adddup2(&actions, channels.childInput, STDIN_FILENO) == 0
                          && ::posix_spawn_file_actions_adddup2(&actions, channels.childAnswer, STDOUT_FILENO) == 0
                          && ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
    static char self[] = "/proc/self/exe";
    std::string name(program_invocation_name && *program_invocation_name ? program_invocation_name : "siltavo");
    std::string marker(platform::kChildMarker);
    std::string jobName(job);
    char parent[24] = {};
    std::to_chars(parent, parent + sizeof parent - 1, static_cast<long>(::getpid()));
    char* argv[] = {name.data(), marker.data(), jobName.data(), parent, nullptr};
    pid_t pid = -1;
    const int failed = prepared ? ::posix_spawn(&pid, self, &actions, nullptr, argv, environ) : -1;
    ::posix_spawn_file_actions_destroy(&actions);
    Channels::close(channels.childInput);
    Channels::close(channels.childAnswer);
    return failed == 0 ? pid : -1;
}

// Sending: the frame of limits and input, as far as the child takes it without blocking the
// caller; the input channel is closed once all is sent or the child no longer reads.
class InputSender {
public:
    explicit InputSender(QByteArray frame) : frame_(std::move(frame)) { }
    void sendSome(int& fd)
    {
        const ssize_t n = ::send(fd, frame_.constData() + written_, static_cast<size_t>(frame_.size() - written_),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            written_ += n;
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || written_ == frame_.size())
            Channels::close(fd);
    }

private:
    QByteArray frame_;
    qsizetype written_ = 0;
};

// Reading: first the resident memory the child holds with its input read (from which its growth is
// measured), then its answer, which goes to the receiver as long as the output limit holds.
class AnswerReader {
public:
    enum class Read { More, Closed, Stop };
    AnswerReader(ChildReceiver& receiver, int64_t outputBytes)
        : receiver_(receiver), outputBytes_(outputBytes), buffer_(65536)
    {
    }
    // One read of what is there; `stop` says why the child must be stopped on Stop.
    Read readSome(int fd, ChildOutcome& stop)
    {
        const ssize_t n = ::read(fd, buffer_.data(), buffer_.size());
        if (n == 0)
            return Read::Closed; // the child closed its end: it has ended or is ending
        if (n < 0)
            return errno == EINTR || errno == EAGAIN ? Read::More : Read::Closed;
        heard_ = true;
        const char* data = buffer_.data();
        qsizetype size = n;
        if (startBytes_ < platform::kChildStartBytes) {
            const qsizetype take = std::min<qsizetype>(size, platform::kChildStartBytes - startBytes_);
            std::memcpy(start_ + startBytes_, data, static_cast<size_t>(take));
            startBytes_ += take;
            data += take;
            size -= take;
            if (startBytes_ == platform::kChildStartBytes)
                baseline_ = platform::childStartNumber(start_);
        }
        received_ += size;
        if (received_ > outputBytes_) {
            stop = ChildOutcome::TooMuchOutput;
            return Read::Stop;
        }
        if (size > 0 && !receiver_.receive(data, size)) {
            stop = ChildOutcome::Refused;
            return Read::Stop;
        }
        return Read::More;
    }
    // Whether anything came since the last call.
    bool heard() { return std::exchange(heard_, false); }
    int64_t baseline() const { return baseline_; }

private:
    ChildReceiver& receiver_;
    int64_t outputBytes_;
    std::vector<char> buffer_;
    char start_[platform::kChildStartBytes] = {};
    qsizetype startBytes_ = 0;
    int64_t baseline_ = -1; // not yet known
    int64_t received_ = 0;
    bool heard_ = false;
};

// Watching: the child's memory, its silence and the caller's wait, once per round.
class Watch {
public:
    Watch(pid_t pid, const ChildLimits& bounds, ChildTask task, const ChildReceiver& receiver, const ChildWait& waiting)
        : pid_(pid), bounds_(bounds), task_(task), receiver_(receiver), waiting_(waiting),
          lastHeard_(nowMs(task, receiver.phase()))
    {
    }
    std::optional<ChildOutcome> check(bool heard, int64_t baseline)
    {
        const qint64 now = nowMs(task_, receiver_.phase());
        if (heard)
            lastHeard_ = now;
        const int64_t resident = residentBytes(pid_);
        if (baseline >= 0 && resident >= 0 && resident - baseline > bounds_.extraMemoryBytes)
            return ChildOutcome::TooBig;
        if (double(now - lastHeard_) > bounds_.quietSeconds * 1000.0)
            return ChildOutcome::TooQuiet;
        if (waiting_ && !waiting_())
            return ChildOutcome::Cancelled;
        return std::nullopt;
    }

private:
    pid_t pid_;
    const ChildLimits& bounds_;
    ChildTask task_;
    const ChildReceiver& receiver_;
    const ChildWait& waiting_;
    qint64 lastHeard_;
};

// Reaping: a child stopped at a limit is killed and waited for; one that closed its end is
// given the silence limit to end, and its exit status says how it went.
ChildOutcome stopChild(pid_t pid, ChildOutcome why)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    platform::posix::waitForChild(pid, &status);
    return why;
}

ChildOutcome outcomeOfStatus(int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == platform::kChildOutOfMemory)
        return ChildOutcome::TooBig;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return ChildOutcome::TooLong;
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? ChildOutcome::Finished : ChildOutcome::Failed;
    return ChildOutcome::Crashed;
}

ChildOutcome reapEnded(pid_t pid, double seconds, ChildTask task, const ChildReceiver& receiver)
{
    const qint64 start = nowMs(task, receiver.phase());
    for (;;) {
        int status = 0;
        switch (platform::posix::waitForChildFor(pid, &status, 50)) {
        case platform::posix::ChildState::Ended: return outcomeOfStatus(status);
        case platform::posix::ChildState::Lost: return ChildOutcome::Crashed; // its status cannot be had
        case platform::posix::ChildState::Running: break;
        }
        if (double(nowMs(task, receiver.phase()) - start) > seconds * 1000.0)
            return stopChild(pid, ChildOutcome::TooQuiet);
    }
}

} // namespace

ChildOutcome runChild(const char* job, const QByteArray& input, ChildReceiver& receiver, ChildTask task,
                      const ChildWait& waiting)
{
    const ChildLimits bounds = childLimits();
    Channels channels;
    const pid_t pid = channels.open() ? spawnChild(job, channels) : -1;
    if (pid < 0)
        return ChildOutcome::NotStarted;
    InputSender sender(platform::childFrame({bounds.extraMemoryBytes, bounds.cpuSeconds}, input));
    AnswerReader reader(receiver, bounds.outputBytes);
    Watch watch(pid, bounds, task, receiver, waiting);
    for (;;) {
        pollfd p[2]{{channels.answer, POLLIN, 0}, {channels.input, POLLOUT, 0}};
        const int ready = ::poll(p, channels.input >= 0 ? 2 : 1, 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && channels.input >= 0 && p[1].revents != 0)
            sender.sendSome(channels.input);
        if (ready > 0 && p[0].revents != 0) {
            ChildOutcome why = ChildOutcome::Refused;
            const AnswerReader::Read read = reader.readSome(channels.answer, why);
            if (read == AnswerReader::Read::Stop)
                return stopChild(pid, why);
            if (read == AnswerReader::Read::Closed)
                break;
        }
        if (const std::optional<ChildOutcome> why = watch.check(reader.heard(), reader.baseline()))
            return stopChild(pid, *why);
    }
    Channels::close(channels.answer);
    Channels::close(channels.input);
    return reapEnded(pid, bounds.quietSeconds, task, receiver);
}

QString stoppedWorkText(bool query)
{
    return query ? QStringLiteral("Sie wurde abgebrochen") : QStringLiteral("Das Lesen wurde abgebrochen");
}

QString limitSentence(ChildOutcome outcome, bool query)
{
    const ChildLimits& bounds = childLimits();
    const QString what = stoppedWorkText(query);
    const QString because = what + (query ? QStringLiteral(", weil sie") : QStringLiteral(", weil es"));
    switch (outcome) {
    case ChildOutcome::TooQuiet:
        // A query sends nothing while it runs: its silence is its running time.
        if (query)
            return QStringLiteral("Sie ist nach %1 Sekunden nicht fertig geworden und wurde abgebrochen.")
                .arg(bounds.quietSeconds);
        return what + QStringLiteral(", weil %1 Sekunden lang keine Antwort kam.").arg(bounds.quietSeconds);
    case ChildOutcome::TooBig:
        return because + QStringLiteral(" mehr als %1 MB Speicher brauchte.").arg(bounds.extraMemoryBytes >> 20);
    case ChildOutcome::TooLong:
        return because + QStringLiteral(" mehr als %1 Sekunden Rechenzeit brauchte.").arg(bounds.cpuSeconds);
    case ChildOutcome::TooMuchOutput:
        return what
               + QStringLiteral(": mehr als %1 MB Daten sind mehr, als ein Import übernimmt.")
                     .arg(bounds.outputBytes >> 20);
    default: return QString();
    }
}

} // namespace exchange
