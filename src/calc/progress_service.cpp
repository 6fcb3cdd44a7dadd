#include "calc/progress_service.h"

namespace calc {

namespace {

SilentProgressService& silentProgress()
{
    static SilentProgressService silent;
    return silent;
}

ProgressService*& installedProgress()
{
    static ProgressService* service = nullptr;
    return service;
}

SilentMainWindowService& silentMainWindow()
{
    static SilentMainWindowService silent;
    return silent;
}

MainWindowService*& installedMainWindow()
{
    static MainWindowService* service = nullptr;
    return service;
}

int& busyDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

ProgressService& progressService()
{
    ProgressService* service = installedProgress();
    return service ? *service : silentProgress();
}

void setProgressService(ProgressService* service)
{
    installedProgress() = service;
}

ScopedProgressService::ScopedProgressService(ProgressService& service)
    : previous_(installedProgress())
{
    installedProgress() = &service;
}

ScopedProgressService::~ScopedProgressService()
{
    installedProgress() = previous_;
}

MainWindowService& mainWindowService()
{
    MainWindowService* service = installedMainWindow();
    return service ? *service : silentMainWindow();
}

void setMainWindowService(MainWindowService* service)
{
    installedMainWindow() = service;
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
