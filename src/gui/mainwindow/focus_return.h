#pragma once
// The keyboard focus comes back to the program's windows. With no window manager nobody gives a
// window the focus: when a window of the program closes (the start notice, a message box, a
// dialog after OK or Escape, the file dialog after a name was typed and its list of matching
// names popped up) the focus would stay on the screen's root window and every key go nowhere until
// a click. So when a window that held the focus (itself or through a list popped up) closes and no
// window of the program has the focus, the focus goes to the modal window still open, else to the window the closed one
// belonged to, else to the main window; and the main window takes it when it first appears.
// With a window manager this is what the manager does anyway.
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace mainwindow {

class FocusReturn : public QObject {
public:
    // Watches every window of the program for the main window `mainWindow`, which owns it.
    explicit FocusReturn(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the window system has had its say: the focus to owner_ (or the modal window, or the
    // main window) when no window of the program holds it.
    void giveBack();
    void giveBackSoon(QWidget* owner);

    QWidget* main_;
    // The window the closed one belonged to, and the wait for the window system's say.
    QPointer<QWidget> owner_;
    QTimer soon_;
};

} // namespace mainwindow
