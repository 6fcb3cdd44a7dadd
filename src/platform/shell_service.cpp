/*
 * Keeps the desktop opener in the shared service slot and builds help page paths; the default's
 * open() reports success although nothing opens, so callers see no failure.
 */
#include "platform/shell_service.h"

#include "platform/program_folder.h"

namespace platform {

namespace {

class SilentShellService : public ShellService {
public:
    bool open(const QString&) override { return true; }
};

} // namespace

ShellService& shellService()
{
    return serviceInForce<ShellService, SilentShellService>();
}

void setShellService(ShellService* service)
{
    installService(service);
}

QString helpPagePath(const QString& page)
{
    return programFile(QStringLiteral("Hilfe/files/") + page);
}

} // namespace platform
