#include "platform/child_mode.h"

#include "platform/posix_io.h"

#include <charconv>
#include <csignal>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include <cerrno>
#include <fcntl.h>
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
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<int64_t>(value);
}

void appendNumber(QByteArray& bytes, int64_t value)
{
    const auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        bytes.append(static_cast<char>((v >> (8 * i)) & 0xff));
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

int runChildJob(int argc, char** argv)
{
    if (!isChildStart(argc, argv))
        return kChildUnknownJob;
    const auto found = jobs().find(argv[2]);
    if (found == jobs().end())
        return kChildUnknownJob;
    // The answer goes to what was standard output; nothing a library prints reaches it or the
    // console, and a parent that stopped listening ends the writes instead of the child.
    const int reply = ::dup(STDOUT_FILENO);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (reply < 0 || devnull < 0)
        return 3;
    ::dup2(devnull, STDOUT_FILENO);
    ::dup2(devnull, STDERR_FILENO);
    ::close(devnull);
    std::signal(SIGPIPE, SIG_IGN);
    // First the memory the child holds once started, from which the parent measures its growth.
    QByteArray started;
    appendNumber(started, statmBytes(::getpid(), 1));
    if (!posix::writeAll(reply, started.constData(), started.size()))
        return 3;

    char header[24];
    if (!posix::readAll(STDIN_FILENO, header, sizeof header))
        return 3;
    const int64_t extraMemory = number(header);
    const int64_t cpuSeconds = number(header + 8);
    const int64_t inputSize = number(header + 16);
    if (inputSize < 0 || extraMemory < 0 || cpuSeconds < 0)
        return 3;
    // The limits hold in the child itself: an allocation beyond the memory limit fails at once,
    // before the parent's measuring sees it (not under AddressSanitizer, whose shadow memory takes
    // far more address space than the program uses); processor time beyond its limit ends the
    // child, should its silence go unnoticed.
#if !defined(__SANITIZE_ADDRESS__)
    const int64_t addressSpace = statmBytes(::getpid(), 0);
    if (extraMemory > 0 && addressSpace > 0) {
        const int64_t bound = addressSpace + inputSize + extraMemory;
        limit(RLIMIT_AS, bound, bound);
    }
#else
    
#endif
    if (cpuSeconds > 0)
        limit(RLIMIT_CPU, cpuSeconds, cpuSeconds + 1);

    int status = 3;
    try {
        QByteArray input(static_cast<qsizetype>(inputSize), Qt::Uninitialized);
        if (!posix::readAll(STDIN_FILENO, input.data(), inputSize))
            ::_exit(3);
        ::close(STDIN_FILENO);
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
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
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
