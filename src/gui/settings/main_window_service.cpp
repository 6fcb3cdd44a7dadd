/*
 * Both functions delegate to the platform's service slot for this interface type, with the silent
 * class as fallback.
 */
#include "gui/settings/main_window_service.h"

namespace settings::dialogs {

MainWindowService& mainWindowService()
{
    return platform::serviceInForce<MainWindowService, SilentMainWindowService>();
}

void setMainWindowService(MainWindowService* service)
{
    platform::installService(service);
}

} // namespace settings::dialogs
