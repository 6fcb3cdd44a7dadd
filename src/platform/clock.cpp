/*
 * Reads steady time, cut to whole milliseconds, and Qt's local time, behind whichever clock
 * serviceInForce picks for callers.
 */
#include "platform/clock.h"

#include <chrono>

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

Clock& clock()
{
    return serviceInForce<Clock, SystemClock>();
}

} // namespace platform
