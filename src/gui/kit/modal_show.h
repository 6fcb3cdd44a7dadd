#pragma once
// The one way a window shows a dialog modally, which tests replace.
#include <QDialog>

#include <functional>

namespace kit {

// Shows a dialog modally and returns when it is closed. The program uses QDialog::exec; tests
// put in a function that answers the dialog themselves.
using ModalShow = std::function<int(QDialog&)>;
ModalShow standardModalShow();

} // namespace kit
