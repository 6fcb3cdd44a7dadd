#pragma once
// The shell service through the desktop's URL handlers (QDesktopServices): local paths open as
// files, everything else as an address.
#include "platform/shell_service.h"

namespace platform {

class QtShellService : public ShellService {
public:
    bool open(const QString& document) override;
};

} // namespace platform
