#pragma once
// Waits of the tests on the outside world (a PDF file from the CUPS queue, a child process, a
// file) end at a deadline of their own, so that the suite always ends: something that never
// comes fails the test with a message naming what did not come. The deadline is generous, far
// beyond what a busy machine needs: it measures no speed.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/types.h>
#include <sys/wait.h>

namespace testsupport {

inline constexpr std::chrono::minutes kOutsideWaitDeadline{5};

// A deadline of kOutsideWaitDeadline from now.
inline QDeadlineTimer outsideWaitDeadline()
{
    return QDeadlineTimer(kOutsideWaitDeadline);
}

// The wait in words, for the failure messages: "5 minutes".
inline QString outsideWaitText()
{
    return QStringLiteral("%1 minutes").arg(kOutsideWaitDeadline.count());
}

// Waits for the end of `process`, at most until `deadline`; a process still running then is
// killed. True when it ended by itself (or was not running).
inline bool endsBefore(QProcess& process, QDeadlineTimer deadline)
{
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)));
    if (process.state() == QProcess::NotRunning)
        return true;
    process.kill();
    process.waitForFinished();
    return false;
}

// Waits for the end of the forked child `child`, at most until `deadline`, and reaps it; a child
// still running then is killed. True, with its wait status in `status`, when it ended by itself.
inline bool childEndsBefore(pid_t child, int& status, QDeadlineTimer deadline)
{
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return true;
        if (ended < 0 && errno != EINTR)
            return false;
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace testsupport
