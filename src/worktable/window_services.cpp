#include "worktable/window_services.h"

#include "platform/message_service.h"
#include "records/program_state.h"

#include <chrono>

namespace worktable {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::function<double()>& clock()
{
    static std::function<double()> current = steadySeconds;
    return current;
}

} // namespace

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
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

double clockSeconds()
{
    return clock()();
}

ScopedClock::ScopedClock(std::function<double()> replacement)
    : previous_(std::move(clock()))
{
    clock() = std::move(replacement);
}

ScopedClock::~ScopedClock()
{
    clock() = std::move(previous_);
}

} // namespace worktable
