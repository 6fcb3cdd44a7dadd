#pragma once
// The operations of the other subsystems as the real program wires them into the main window.
#include "gui/mainwindow/services.h"

namespace mainwindow {

// Every operation that is built, in its place; the others stay empty (their commands say that
// they come later).
MainWindowServices programmDienste();

} // namespace mainwindow
