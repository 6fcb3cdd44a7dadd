#include "gui/mainwindow/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace mainwindow {

FocusReturn::FocusReturn(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow)
{
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &FocusReturn::giveBack);
    QCoreApplication::instance()->installEventFilter(this);
}

void FocusReturn::giveBackSoon(QWidget* owner)
{
    owner_ = owner;
    soon_.start();
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide && event->type() != QEvent::Show)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || !w->isWindow())
        return false;
    if (w == main_) {
        // Shown (after the start notice): the main window takes the focus unless a window has it.
        if (event->type() == QEvent::Show)
            giveBackSoon(main_);
        return false;
    }
    // Menus, lists and tips hand the focus back inside their own window.
    const Qt::WindowType type = w->windowType();
    if (event->type() != QEvent::Hide || type == Qt::Popup || type == Qt::ToolTip)
        return false;
    // Only a window that had the focus: a window closing while the user works in another program
    // (the progress window at the end of a long task) takes nothing from that program. A list that
    // pops up in the window holds the focus for it: the file dialog's list of names that match the
    // name typed is still open when Enter closes the dialog.
    const QWindow* handle = w->windowHandle();
    if (!w->isActiveWindow() && (handle == nullptr || QGuiApplication::focusWindow() != handle)
        && QApplication::activePopupWidget() == nullptr)
        return false;
    // Before the main window is shown (the start notice) it takes the focus when it appears.
    if (!main_->isVisible())
        return false;
    giveBackSoon(w->parentWidget() ? w->parentWidget()->window() : nullptr);
    return false;
}

void FocusReturn::giveBack()
{
    // A window that is still shown has the focus (the window manager gave it): nothing to do.
    if (const QWindow* focus = QGuiApplication::focusWindow(); focus != nullptr && focus->isVisible())
        return;
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr || !target->isVisible())
        target = owner_ && owner_->isVisible() ? owner_.data() : main_;
    if (target->isVisible())
        target->activateWindow();
}

} // namespace mainwindow
