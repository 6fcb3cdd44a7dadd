#pragma once
// The colour-dialog service shown as the real Qt colour dialog.
#include "platform/colour_dialog.h"

class QWidget;

namespace platform {

class QtColourDialog : public ColourDialog {
public:
    // The dialog stands over `parent`, or over the active window when it is null.
    explicit QtColourDialog(QWidget* parent = nullptr) : parent_(parent) { }
    std::optional<int32_t> choose(int32_t initial) override;

private:
    QWidget* parent_;
};

} // namespace platform
