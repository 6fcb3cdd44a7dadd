#pragma once
// Opening a document with the program the desktop chooses for it: the local help pages in the
// browser, web addresses, mail links. Windows ask through this interface; the program installs
// the Qt implementation (gui/platform/qt_shell_service.h), tests install the recording fake.
// The outcome is not examined: a missing page or browser is the desktop's business, and the
// program itself shows nothing then.
#include <QString>
#include <QStringList>

namespace platform {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Hands a local path or an address ("https://...", "mailto:...") to the desktop.
    virtual void open(const QString& document) = 0;
};

// The service in force. Without an installed one, a silent service opens nothing.
ShellService& shellService();

// Installs a service (not owned); nullptr restores the silent default.
void setShellService(ShellService* service);

// The path of a help page: the program folder, "Hilfe/files/" and the page's file name.
QString helpPagePath(const QString& page);

// Test fake: records every document handed over.
class RecordingShellService : public ShellService {
public:
    void open(const QString& document) override { opened.append(document); }
    QStringList opened;
};

// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedShellService {
public:
    explicit ScopedShellService(ShellService& service);
    ~ScopedShellService();
    ScopedShellService(const ScopedShellService&) = delete;
    ScopedShellService& operator=(const ScopedShellService&) = delete;

private:
    ShellService* previous_;
};

} // namespace platform
