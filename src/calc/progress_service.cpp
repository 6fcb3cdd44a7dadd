/*
 * Serves long operations with the progress display in force, a pacer for its updates and a
 * program-wide count of live busy guards.
 */
#include "calc/progress_service.h"

#include "platform/clock.h"

namespace calc {

namespace {

int& busyDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

bool ProgressPacer::due(bool last)
{
    const qint64 now = platform::clock().steadyMs();
    // After an update allowed at 1000 ms, 1029 is refused and 1030 passes; a refusal leaves
    // lastMs_ unchanged.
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
