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
    QCoreApplication::instance()->installEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide && event->type() != QEvent::Show)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || !w->isWindow())
        return false;
    if (w == main_) {
        if (event->type() == QEvent::Show && (pending_ || QGuiApplication::focusWindow() == nullptr)) {
            pending_ = false;
            QTimer::singleShot(0, this, [this] { giveBack(main_); });
        }
        return false;
    }
    // Menus, lists and tips hand the focus back inside their own window.
    const Qt::WindowType type = w->windowType();
    if (event->type() != QEvent::Hide || type == Qt::Popup || type == Qt::ToolTip)
        return false;
    // Only a window that had the focus: a window closing while the user works in another program
    // (the progress window at the end of a long task) takes nothing from that program.
    const QWindow* handle = w->windowHandle();
    if (!w->isActiveWindow() && (handle == nullptr || QGuiApplication::focusWindow() != handle))
        return false;
    if (!main_->isVisible()) {
        pending_ = true;
        return false;
    }
    const QPointer<QWidget> owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    QTimer::singleShot(0, this, [this, owner] { giveBack(owner); });
    return false;
}

void FocusReturn::giveBack(const QPointer<QWidget>& owner)
{
    if (QGuiApplication::focusWindow() != nullptr)
        return;
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr || !target->isVisible())
        target = owner && owner->isVisible() ? owner.data() : main_;
    if (target->isVisible())
        target->activateWindow();
}

} // namespace mainwindow
