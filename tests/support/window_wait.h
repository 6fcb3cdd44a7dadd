#pragma once
// Waits of the window tests on the window system: a window made active or shown, a state the
// event loop brings about. QTest's own waits give up after 5 seconds, which a busy machine may
// need; these wait for the event itself, at most until the deadline of the outside waits, and
// fail with a message naming what did not come.
#include "support/outside_wait.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace testsupport {

// The deadline of the outside waits in the milliseconds QTest takes.
inline int outsideWaitMs()
{
    return int(std::chrono::milliseconds(kOutsideWaitDeadline).count());
}

inline std::string windowName(const QWidget* window)
{
    return window ? window->objectName().toStdString() : std::string("(none)");
}

// Success once `window` is the active window.
inline ::testing::AssertionResult becomesActive(QWidget* window)
{
    if (window != nullptr && QTest::qWaitForWindowActive(window, outsideWaitMs()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window " << windowName(window) << " did not become active within "
                                         << outsideWaitText().toStdString();
}

// Success once `window` is shown on the screen.
inline ::testing::AssertionResult becomesExposed(QWidget* window)
{
    if (window != nullptr && QTest::qWaitForWindowExposed(window, outsideWaitMs()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window " << windowName(window) << " was not shown within "
                                         << outsideWaitText().toStdString();
}

// Success once `holds` is true; events are processed meanwhile. `what` names the state awaited.
template <class Predicate>
::testing::AssertionResult comesTrue(Predicate holds, const char* what)
{
    if (QTest::qWaitFor(holds, outsideWaitMs()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": not so within " << outsideWaitText().toStdString();
}

// Runs `step` once the event loop turns next, as a test answers a modal window from inside the
// window's own loop. The timer is `owner`'s (the application's when none is named), so `step` does
// not run once the owner is gone. A timer of its own rather than QTimer::singleShot with a
// function: the static analyser does not see Qt take over the function object singleShot makes,
// and reports it as a leak.
template <class Step>
void runInEventLoop(Step step, QObject* owner = QCoreApplication::instance())
{
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)]() mutable {
        timer->deleteLater();
        step();
    });
    timer->start(0);
}

} // namespace testsupport
