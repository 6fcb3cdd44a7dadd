#pragma once
// The colour dialog as a service: core code asks through this interface; the window layer
// installs the Qt colour dialog, tests install the recording fake. Colours are 0x00BBGGRR.
#include "platform/service_slot.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace platform {

class ColourDialog {
public:
    virtual ~ColourDialog() = default;
    // Shows the dialog modally with `initial` chosen; the colour chosen, or nothing when the
    // user cancelled.
    virtual std::optional<int32_t> choose(int32_t initial) = 0;
};

// The dialog in force. Without an installed one, a silent dialog cancels.
ColourDialog& colourDialog();

// Installs a dialog (not owned); nullptr restores the silent default.
void setColourDialog(ColourDialog* dialog);

// Test fake: records the initial colour of every call and answers from a queue (a cancel when
// the queue is empty).
class RecordingColourDialog : public ColourDialog {
public:
    std::optional<int32_t> choose(int32_t initial) override;

    QList<int32_t> initials;
    QList<std::optional<int32_t>> answers; // taken from the front
};

// Installs a dialog for the lifetime of this object and restores the previous one after.
using ScopedColourDialog = ScopedService<ColourDialog>;

} // namespace platform
