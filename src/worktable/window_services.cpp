/*
 * Connects the work table to the window layer: each getter asks the platform for the service of
 * its interface type, with the silent class as fallback, and the setter for that type decides what
 * the getter returns from then on.
 */
#include "worktable/window_services.h"

#include "platform/message_service.h"
#include "records/program_state.h"

namespace worktable {

TableControls& tableControls()
{
    return platform::serviceInForce<TableControls, SilentTableControls>();
}

SheetRedraw& sheetRedraw()
{
    return platform::serviceInForce<SheetRedraw, SilentSheetRedraw>();
}

MainWindowFrame& mainWindowFrame()
{
    return platform::serviceInForce<MainWindowFrame, SilentMainWindowFrame>();
}

void setMainWindowFrame(MainWindowFrame* frame)
{
    platform::installService<MainWindowFrame>(frame);
}

void setTableControls(TableControls* controls)
{
    platform::installService<TableControls>(controls);
}

void setSheetRedraw(SheetRedraw* redraw)
{
    platform::installService<SheetRedraw>(redraw);
}

void showError(const QString& text)
{
    // OK is the only button, so the answer is not looked at.
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

} // namespace worktable
