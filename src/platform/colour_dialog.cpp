#include "platform/colour_dialog.h"

namespace platform {

namespace {

class SilentColourDialog : public ColourDialog {
public:
    std::optional<int32_t> choose(int32_t) override { return std::nullopt; }
};

ColourDialog*& currentDialog()
{
    static ColourDialog* dialog = nullptr;
    return dialog;
}

} // namespace

ColourDialog& colourDialog()
{
    static SilentColourDialog silent;
    ColourDialog* dialog = currentDialog();
    return dialog ? *dialog : silent;
}

void setColourDialog(ColourDialog* dialog)
{
    currentDialog() = dialog;
}

std::optional<int32_t> RecordingColourDialog::choose(int32_t initial)
{
    initials.append(initial);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return std::nullopt;
}

ScopedColourDialog::ScopedColourDialog(ColourDialog& dialog)
    : previous_(currentDialog())
{
    currentDialog() = &dialog;
}

ScopedColourDialog::~ScopedColourDialog()
{
    currentDialog() = previous_;
}

} // namespace platform
