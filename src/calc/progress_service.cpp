#include "calc/progress_service.h"

#include <chrono>
#include <utility>

namespace calc {

namespace {

int& busyDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

namespace {

std::function<qint64()>& installedClock()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

qint64 progressClockMs()
{
    if (const std::function<qint64()>& clock = installedClock())
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void setProgressClock(std::function<qint64()> clock)
{
    installedClock() = std::move(clock);
}

ScopedProgressClock::ScopedProgressClock(std::function<qint64()> clock)
    : previous_(installedClock())
{
    installedClock() = std::move(clock);
}

ScopedProgressClock::~ScopedProgressClock()
{
    installedClock() = std::move(previous_);
}

bool ProgressPacer::due(bool last)
{
    const qint64 now = progressClockMs();
    if (started_ && !last && now - lastMs_ < kProgressIntervalMs)
        return false;
    started_ = true;
    lastMs_ = now;
    return true;
}

ProgressService& progressService()
{
    return platform::serviceInForce<ProgressService, SilentProgressService>();
}

void setProgressService(ProgressService* service)
{
    platform::installService(service);
}

MainWindowService& mainWindowService()
{
    return platform::serviceInForce<MainWindowService, SilentMainWindowService>();
}

void setMainWindowService(MainWindowService* service)
{
    platform::installService(service);
}

BusyGuard::BusyGuard()
{
    ++busyDepth();
}

BusyGuard::~BusyGuard()
{
    --busyDepth();
}

bool isBusy()
{
    return busyDepth() > 0;
}

} // namespace calc
