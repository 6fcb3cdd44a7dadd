#pragma once
// A clock for tests, made of three functions: the steady milliseconds, the local date and time,
// and the pause. Each may be left empty, and then answers (or pauses) as the system's clock does.
// Install it with platform::ScopedClock.
#include "platform/clock.h"

#include <functional>
#include <utility>

namespace testsupport {

class FunctionClock : public platform::Clock {
public:
    explicit FunctionClock(std::function<qint64()> steadyMs, std::function<QDateTime()> now = {},
                           std::function<void(qint64)> sleepMs = {})
        : steadyMs_(std::move(steadyMs)), now_(std::move(now)), sleepMs_(std::move(sleepMs))
    {
    }

    qint64 steadyMs() override { return steadyMs_ ? steadyMs_() : system_.steadyMs(); }
    QDateTime now() override { return now_ ? now_() : system_.now(); }
    void sleepMs(qint64 ms) override
    {
        if (sleepMs_)
            sleepMs_(ms);
        else
            system_.sleepMs(ms);
    }

private:
    std::function<qint64()> steadyMs_;
    std::function<QDateTime()> now_;
    std::function<void(qint64)> sleepMs_;
    platform::SystemClock system_;
};

} // namespace testsupport
