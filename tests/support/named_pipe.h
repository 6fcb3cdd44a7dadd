#pragma once
// Named pipes for the tests of readers that must refuse them instead of waiting for a writer.
#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

inline bool makeNamedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs `call`, which opens the named pipe `fifo`, and waits for it up to ten seconds. When it
// is still waiting then, the pipe gets a writer so that the call ends, and the result is empty.
template <class Call>
std::optional<std::invoke_result_t<Call>> resultWithoutWaitingOnPipe(const QString& fifo, Call call)
{
    auto running = std::async(std::launch::async, call);
    if (running.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return running.get();
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    if (writer >= 0)
        ::close(writer);
    running.wait();
    return std::nullopt;
}
