#pragma once
// Named pipes for the tests of readers that must refuse them instead of waiting for a writer.
#include "support/outside_wait.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <thread>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

inline bool makeNamedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs `call`, which opens the named pipe `fifo`, and watches it instead of timing it: as long
// as the call runs, the kernel is asked whether its thread sleeps waiting for a partner on a
// pipe. When it does, the pipe gets a writer so that the call ends, and the result is empty. A
// slow machine only makes the call take longer; a call that has neither ended nor waited on the
// pipe at the deadline of the outside waits fails the test, and the pipe gets a partner at both
// ends so that a call blocked on it ends.
template <class Call>
std::optional<std::invoke_result_t<Call>> resultWithoutWaitingOnPipe(const QString& fifo, Call call)
{
    std::promise<pid_t> threadId;
    std::future<pid_t> threadIdKnown = threadId.get_future();
    auto running = std::async(std::launch::async, [&] {
        threadId.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
        return call();
    });
    const QString wchan = QStringLiteral("/proc/self/task/%1/wchan").arg(threadIdKnown.get());
    const QDeadlineTimer deadline = testsupport::outsideWaitDeadline();
    while (running.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the call on the named pipe " << fifo.toStdString()
                          << " neither ended nor waited on the pipe within "
                          << testsupport::outsideWaitText().toStdString();
            const int both = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
            if (both >= 0)
                ::close(both);
            running.wait();
            return std::nullopt;
        }
        QFile f(wchan);
        const QByteArray where = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (where == "wait_for_partner" || where == "fifo_open") {
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
            if (writer >= 0)
                ::close(writer);
            running.wait();
            return std::nullopt;
        }
    }
    return running.get();
}

// Watches the thread that creates it while it lives: when that thread sleeps in the open of a
// named pipe (waiting for a partner), the pipe `fifo` gets both ends, so that the open ends, and
// the watch remembers it. A start that waited on a pipe fails its test instead of hanging it.
class PipeWatch {
public:
    explicit PipeWatch(QString fifo)
        : fifo_(std::move(fifo)), wchan_(QStringLiteral("/proc/self/task/%1/wchan").arg(::syscall(SYS_gettid)))
    {
        watcher_ = std::thread([this] {
            while (!stop_) {
                QFile f(wchan_);
                const QByteArray where = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                if (where == "wait_for_partner" || where == "fifo_open") {
                    waited_ = true;
                    const int both = ::open(QFile::encodeName(fifo_).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                    if (both >= 0)
                        ::close(both);
                }
                std::this_thread::yield();
            }
        });
    }
    ~PipeWatch()
    {
        stop_ = true;
        watcher_.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    bool waited() const { return waited_; }

private:
    QString fifo_;
    QString wchan_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waited_{false};
    std::thread watcher_;
};
