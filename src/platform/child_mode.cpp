#include "platform/child_mode.h"

#include "platform/little_endian.h"
#include "platform/posix_io.h"

#include <charconv>
#include <csignal>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

std::map<std::string, ChildJob>& jobs()
{
    static std::map<std::string, ChildJob> known;
    return known;
}

int64_t number(const char* bytes)
{
    return readLittleEndian<int64_t>(bytes);
}

void appendNumber(QByteArray& bytes, int64_t value)
{
    appendLittleEndian(bytes, value);
}

void limit(int resource, int64_t soft, int64_t hard)
{
    const rlimit bounds{static_cast<rlim_t>(soft), static_cast<rlim_t>(hard)};
    ::setrlimit(resource, &bounds);
}

} // namespace

bool registerChildJob(const char* name, ChildJob job)
{
    jobs()[name] = job;
    return true;
}

int64_t childStartNumber(const char* bytes)
{
    return number(bytes);
}

bool isChildStart(int argc, char** argv)
{
    return argc >= 3 && std::strcmp(argv[1], kChildMarker) == 0;
}

QByteArray childFrame(const ChildSelfLimits& limits, const QByteArray& input)
{
    QByteArray frame;
    frame.reserve(24 + input.size());
    appendNumber(frame, limits.extraMemoryBytes);
    appendNumber(frame, limits.cpuSeconds);
    appendNumber(frame, input.size());
    frame.append(input);
    return frame;
}

namespace {

// The child dies with the program that started it. The signal is asked for first; a program
// that ended before that was asked has made the child an orphan already, which the parent's
// process id then shows.
bool bindToParent(int argc, char** argv)
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || argc < 4)
        return false;
    const char* text = argv[3];
    long parent = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), parent);
    return error == std::errc() && *end == '\0' && parent > 0 && ::getppid() == static_cast<pid_t>(parent);
}

// No core dump keeps what the child read of the user's files, and no other process of the
// user may read its memory; `ps` shows the program's name (the name of the executable that was
// started, /proc/self/exe, would be "exe").
void keepToItself(const char* programName)
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0);
    const char* slash = std::strrchr(programName, '/');
    ::prctl(PR_SET_NAME, slash ? slash + 1 : programName);
}

// The limits and the size of the input, each 8 bytes; false when one is out of range (they are
// checked before they are added).
struct FrameHeader {
    int64_t extraMemory = 0;
    int64_t cpuSeconds = 0;
    int64_t inputSize = 0;
};

bool readHeader(FrameHeader& header)
{
    char bytes[24];
    if (!posix::readAll(STDIN_FILENO, bytes, sizeof bytes))
        return false;
    header.extraMemory = number(bytes);
    header.cpuSeconds = number(bytes + 8);
    header.inputSize = number(bytes + 16);
    return header.extraMemory >= 0 && header.extraMemory <= kMostChildBytes && header.cpuSeconds >= 0
           && header.cpuSeconds <= kMostChildCpuSeconds && header.inputSize >= 0 && header.inputSize <= kMostChildBytes;
}

// The limits hold in the child itself: an allocation beyond the memory limit fails at once,
// before the parent's measuring sees it (not under AddressSanitizer, whose shadow memory takes
// far more address space than the program uses); processor time beyond its limit ends the
// child, should its silence go unnoticed.
void limitItself(const FrameHeader& header)
{
#if !defined(__SANITIZE_ADDRESS__)
    const int64_t addressSpace = statmBytes(::getpid(), 0);
    if (header.extraMemory > 0 && addressSpace > 0 && addressSpace <= kMostChildBytes) {
        const int64_t bound = addressSpace + header.inputSize + header.extraMemory;
        limit(RLIMIT_AS, bound, bound);
    }
#endif
    if (header.cpuSeconds > 0)
        limit(RLIMIT_CPU, header.cpuSeconds, header.cpuSeconds + 1);
}

} // namespace

int runChildJob(int argc, char** argv)
{
    if (!isChildStart(argc, argv))
        return kChildUnknownJob;
    if (!bindToParent(argc, argv))
        ::_exit(kChildOrphaned);
    keepToItself(argv[0]);
    const auto found = jobs().find(argv[2]);
    if (found == jobs().end())
        ::_exit(kChildUnknownJob);
    // The answer goes to what was standard output; nothing a library prints reaches it or the
    // console, and a parent that stopped listening ends the writes instead of the child.
    const int reply = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    // A program started without standard error gives its child none either: the open then
    // takes number 2 itself, which stays open as the child's standard error.
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (reply < 0 || devnull < 0)
        ::_exit(3);
    // A standard output that still led to the parent would mix what a library prints into the
    // answer: the child ends instead.
    if (::dup2(devnull, STDOUT_FILENO) < 0 || ::dup2(devnull, STDERR_FILENO) < 0)
        ::_exit(3);
    if (devnull > STDERR_FILENO)
        ::close(devnull);
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR)
        ::_exit(3);
    FrameHeader header;
    if (!readHeader(header))
        ::_exit(3);
    limitItself(header);

    int status = 3;
    try {
        QByteArray input(static_cast<qsizetype>(header.inputSize), Qt::Uninitialized);
        if (!posix::readAll(STDIN_FILENO, input.data(), header.inputSize))
            ::_exit(3);
        ::close(STDIN_FILENO);
        // First the memory the child holds with its input read, from which the parent measures
        // its growth: the input is the job's own, and its own limit above adds it already.
        QByteArray started;
        appendNumber(started, statmBytes(::getpid(), 1));
        if (!posix::writeAll(reply, started.constData(), started.size()))
            ::_exit(3);
        status = found->second(input, [reply](const QByteArray& bytes) {
            return posix::writeAll(reply, bytes.constData(), bytes.size());
        });
    } catch (const std::bad_alloc&) {
        status = kChildOutOfMemory;
    } catch (...) {
        status = 3;
    }
    ::close(reply);
    // Without exit handlers: what the job left behind ends with the process.
    ::_exit(status & 0x7f);
}

int64_t statmBytes(long pid, int field)
{
    char path[64] = "/proc/";
    const auto [pidEnd, pidError] = std::to_chars(path + 6, path + sizeof path - 8, pid);
    if (pidError != std::errc())
        return -1;
    std::memcpy(pidEnd, "/statm", 7);
    char text[128];
    const qint64 n = posix::readSmallFile(path, text, sizeof text);
    if (n <= 0)
        return -1;
    const char* at = text;
    const char* const end = text + n;
    long long value = 0;
    for (int f = 0; f <= field; ++f) {
        while (at < end && *at == ' ')
            ++at;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc())
            return -1;
        at = next;
    }
    return static_cast<int64_t>(value) * ::sysconf(_SC_PAGESIZE);
}

} // namespace platform
