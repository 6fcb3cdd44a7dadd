#pragma once
// A clock for tests, made of two functions: the steady milliseconds and the local date and time.
// Either may be left empty, and then answers as the system's clock does. Install it with
// platform::ScopedClock.
#include "platform/clock.h"

#include <functional>
#include <utility>

namespace testsupport {

class FunctionClock : public platform::Clock {
public:
    explicit FunctionClock(std::function<qint64()> steadyMs, std::function<QDateTime()> now = {})
        : steadyMs_(std::move(steadyMs)), now_(std::move(now))
    {
    }

    qint64 steadyMs() override { return steadyMs_ ? steadyMs_() : system_.steadyMs(); }
    QDateTime now() override { return now_ ? now_() : system_.now(); }

private:
    std::function<qint64()> steadyMs_;
    std::function<QDateTime()> now_;
    platform::SystemClock system_;
};

} // namespace testsupport
