/*
 * Supplies the default ModalShow, which runs the dialog's exec() and returns its result code.
 */
#include "gui/kit/modal_show.h"

namespace kit {

ModalShow standardModalShow()
{
    return [](QDialog& dialog) { return dialog.exec(); };
}

} // namespace kit
