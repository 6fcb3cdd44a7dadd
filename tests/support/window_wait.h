#pragma once
// Waits of the window tests on the window system: a window made active or shown, a state the
// event loop brings about. QTest's own waits give up after 5 seconds, which a busy machine may
// need; these wait for the event itself, at most until the deadline of the outside waits, and
// fail with a message naming what did not come.
#include "support/outside_wait.h"

#include <QTest>
#include <QWidget>

#include <chrono>
#include <string>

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

} // namespace testsupport
