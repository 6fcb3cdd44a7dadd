#pragma once
// Opening a document with the program the desktop chooses for it: the local help pages in the
// browser, web addresses, mail links. Windows ask through this interface; the program installs
// the Qt implementation (gui/platform/qt_shell_service.h), tests install the recording fake.
// Whether the desktop took the document is told back, so that a failure can be named in a
// message (gui/kit/help_links.h does that for every help page, web address and mail link).
#include "platform/service_slot.h"

#include <QString>
#include <QStringList>

namespace platform {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Hands a local path or an address ("https://...", "mailto:...") to the desktop. False when
    // no program could be started to open it.
    virtual bool open(const QString& document) = 0;
};

// The service in force. Without an installed one, a silent service opens nothing.
ShellService& shellService();

// Installs a service (not owned); nullptr restores the silent default.
void setShellService(ShellService* service);

// The path of a help page: the program folder, "Hilfe/files/" and the page's file name.
QString helpPagePath(const QString& page);

// Test fake: records every document handed over and answers `succeeds`.
class RecordingShellService : public ShellService {
public:
    bool open(const QString& document) override
    {
        opened.append(document);
        return succeeds;
    }
    QStringList opened;
    bool succeeds = true;
};

// Installs a service for the lifetime of this object and restores the previous one after.
using ScopedShellService = ScopedService<ShellService>;

} // namespace platform
