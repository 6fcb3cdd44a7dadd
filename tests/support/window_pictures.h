#pragma once
// The pictures of windows that the window tests save for a person to look at (test-output):
// before a picture is saved it is checked to show the window, so that a test that takes one
// also says what it shows.
#include "support/picture_checks.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// A control of the form (it has a name; the unnamed parts Qt builds inside a control are drawn
// with it) that shows something of its own: a label with a text or a picture, a button, a list
// box, a number box, a text box with a frame or a text.
inline bool showsSomething(const QWidget& w)
{
    if (w.objectName().isEmpty())
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return !label->text().trimmed().isEmpty() || !label->pixmap().isNull();
    if (const auto* box = qobject_cast<const QLineEdit*>(&w))
        return box->hasFrame() || !box->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(&w) != nullptr || qobject_cast<const QComboBox*>(&w) != nullptr
           || qobject_cast<const QAbstractSpinBox*>(&w) != nullptr;
}

// Success when `picture` (a grab of `window`) shows the window: it has the window's size, holds a
// drawing, and each control of the window wholly in view that shows something is drawn in its place
// (the part of the picture it covers is not one plain colour). A failure names the controls
// that are missing from the picture.
inline ::testing::AssertionResult showsTheWindow(const QWidget& window, const QImage& picture)
{
    const qreal ratio = picture.devicePixelRatio();
    if (picture.isNull() || picture.size() != window.size() * ratio)
        return ::testing::AssertionFailure()
               << "the picture of " << window.objectName().toStdString() << " does not have the window's size";
    if (!holdsADrawing(picture))
        return ::testing::AssertionFailure()
               << "the picture of " << window.objectName().toStdString() << " is one plain colour";
    QStringList missing;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(&window) || !showsSomething(*control))
            continue;
        // The part of the control that is not hidden by its parents or siblings, in pixels. A
        // control only partly in view (scrolled to the edge of a page that scrolls) may show
        // just its empty margin there: only a control wholly in view is held to showing itself.
        const QRect seen = control->visibleRegion().boundingRect();
        if (seen.isEmpty() || seen != control->rect())
            continue;
        const QRect logical = seen.translated(control->mapTo(&window, QPoint(0, 0)));
        const QRect pixels(QPoint(int(logical.left() * ratio), int(logical.top() * ratio)),
                           QSize(int(logical.width() * ratio), int(logical.height() * ratio)));
        if (!holdsADrawing(picture, pixels))
            missing << control->objectName();
    }
    if (!missing.isEmpty())
        return ::testing::AssertionFailure()
               << "the picture of " << window.objectName().toStdString() << " shows nothing of "
               << missing.join(QStringLiteral(", ")).toStdString();
    return ::testing::AssertionSuccess();
}

// Grabs `window`, saves the picture as a PNG at `path` (for a person to look at, also when the
// check fails) and checks that it shows the window (showsTheWindow).
inline ::testing::AssertionResult savedPictureShows(QWidget& window, const QString& path)
{
    const QImage picture = window.grab().toImage();
    if (!picture.save(path, "PNG"))
        return ::testing::AssertionFailure() << "the picture could not be saved as " << path.toStdString();
    return showsTheWindow(window, picture);
}

} // namespace testsupport
