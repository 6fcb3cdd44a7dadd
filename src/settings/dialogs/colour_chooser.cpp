#include "settings/dialogs/colour_chooser.h"

#include "mainwindow/controls.h"

#include <QColorDialog>

namespace settings::dialogs {

int32_t QtColourChooser::FarbeWaehlen(int32_t farbe, QWidget* owner)
{
    const QColor chosen = QColorDialog::getColor(mainwindow::colourFromBgr(farbe), owner);
    // An invalid colour is the answer of a cancelled dialog: the colour stays.
    return chosen.isValid() ? mainwindow::bgrFromColour(chosen) : farbe;
}

} // namespace settings::dialogs
