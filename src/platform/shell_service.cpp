#include "platform/shell_service.h"

#include "platform/program_folder.h"

namespace platform {

namespace {

class SilentShellService : public ShellService {
public:
    bool open(const QString&) override { return true; }
};

ShellService*& currentService()
{
    static ShellService* service = nullptr;
    return service;
}

} // namespace

ShellService& shellService()
{
    static SilentShellService silent;
    ShellService* service = currentService();
    return service ? *service : silent;
}

void setShellService(ShellService* service)
{
    currentService() = service;
}

QString helpPagePath(const QString& page)
{
    return programFile(QStringLiteral("Hilfe/files/") + page);
}

ScopedShellService::ScopedShellService(ShellService& service)
    : previous_(currentService())
{
    currentService() = &service;
}

ScopedShellService::~ScopedShellService()
{
    currentService() = previous_;
}

} // namespace platform
