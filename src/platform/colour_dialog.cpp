/*
 * Routes colour questions to the dialog in force, with a fallback that cancels at once.
 */
#include "platform/colour_dialog.h"

namespace platform {

namespace {

class SilentColourDialog : public ColourDialog {
public:
    std::optional<int32_t> choose(int32_t) override { return std::nullopt; }
};

} // namespace

ColourDialog& colourDialog()
{
    return serviceInForce<ColourDialog, SilentColourDialog>();
}

void setColourDialog(ColourDialog* dialog)
{
    installService(dialog);
}

std::optional<int32_t> RecordingColourDialog::choose(int32_t initial)
{
    initials.append(initial);
    // takeFirst needs a non-empty list; a queued nullopt is itself a cancel.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return std::nullopt;
}

} // namespace platform
