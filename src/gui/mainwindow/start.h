#pragma once
// The program's start: initialisation, the welcome window for 4.32 seconds, then the main
// window with its load sequence (the notice window included).
#include "gui/mainwindow/main_window.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace mainwindow {

// What the start waits with and how it shows modal windows. Tests put in a clock that runs
// fast and answer the notice themselves, so that the main window comes up in milliseconds.
struct StartSeams {
    // Milliseconds on a steady clock.
    std::function<qint64()> clockMs;
    kit::ModalShow modalShow;
};
StartSeams standardStartSeams();

// How long the welcome window stands: 0.00005 day (ms).
inline constexpr qint64 kStartWarteMs = 4320;

// ProgrammStart: initialises the program, shows "Willkommen" without waiting, lets window
// events through until 4.32 s have passed (also when the welcome window was closed earlier),
// unloads it, loads the main window (its load sequence runs, with the modal notice) and shows
// it. The caller runs the event loop and owns the window, which holds the program folder's lock
// for the run. Returns nullptr, having touched no file, when another run holds that lock (it
// has said so); before the welcome window it removes the scratch files earlier runs left.
std::unique_ptr<HMaske> ProgrammStart(MainWindowServices services, const StartSeams& seams = standardStartSeams());

} // namespace mainwindow
