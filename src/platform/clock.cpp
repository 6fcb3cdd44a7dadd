#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

qint64 SystemClock::steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

void SystemClock::sleepMs(qint64 ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& clock()
{
    return serviceInForce<Clock, SystemClock>();
}

} // namespace platform
