/*
 * Asks the user for a colour with Qt's colour picker, unpacking the start value into a QColor and
 * packing the choice the same way.
 */
#include "gui/platform/qt_colour_dialog.h"

#include <QApplication>
#include <QColorDialog>

namespace platform {

std::optional<int32_t> QtColourDialog::choose(int32_t initial)
{
    // 0x00BBGGRR as red, green and blue.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    QWidget* parent = parent_ ? parent_ : QApplication::activeWindow();
    const QColor chosen = QColorDialog::getColor(start, parent);
    // Cancelling the picker returns an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

} // namespace platform
