#pragma once
// Small helpers shared by the windows: colours in 0x00BBGGRR, the fonts the windows name, and
// labels and pictures placed at their twip rectangles.
#include "gui/kit/twips.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;
class QPushButton;
class QWidget;

namespace kit {

// 0x00BBGGRR as a colour, and back.
QColor colourFromBgr(int32_t bgr);
int32_t bgrFromColour(const QColor& colour);

// A font by its Windows name with the metric-compatible free font as fallback ("Arial" ->
// Liberation Sans, "Times New Roman" -> Liberation Serif, "MS Sans Serif" -> Liberation Sans).
QFont windowFont(const QString& family, double points, bool bold = false, bool underline = false);

// A transparent label named `name` at its twip rectangle.
// Gives a label its font, fore colour and alignment, with a see-through background.
void styleLabel(QLabel* label, const QFont& font, int32_t colour = 0x00000000,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, const TwipsRect& at, const QFont& font,
                   int32_t colour = 0x00000000, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// A picture from the program's resources (":/pictures/<file>") scaled into its twip rectangle.
QLabel* placePicture(QWidget* parent, const QString& name, const QString& file, const TwipsRect& at);

// A push button named `name` at its twip rectangle.
QPushButton* placeButton(QWidget* parent, const QString& name, const QString& text, const TwipsRect& at);

// An editable drop-down combo box named `name` at its twip rectangle: the user picks an entry or
// types a text, and a typed text is never added to the list. The wheel changes it only while it
// has the focus (installWheelGuard).
QComboBox* placeCombo(QWidget* parent, const QString& name, const TwipsRect& at);

// A window whose controls stand at fixed places and that is larger than `platz` (the room on its
// screen, see roomOnScreen) is made smaller as a whole: the places and sizes of its
// controls, their fonts and pictures shrink by one factor, so that everything stays in view and
// in proportion. A window that fits stays as it is. Returns the factor (1 where it fits).
double fitWindowToRoom(QWidget* fenster, const QSize& platz);
// The room for a window on the screen of `owner` (the primary screen without one): the screen's
// available area, less the window system's border and title bar unless the window has none.
QSize roomForWindow(const QWidget* owner, bool mitRahmen = true);

// The wheel changes a list box (QComboBox) or a number box (QAbstractSpinBox) only while the box
// has the keyboard focus and the user put it there (a click into the box, Tab or Backtab, or a
// shortcut), in every window of the program: the focus a window gives its first box when it opens,
// or that comes back to a box when a message box closes, does not count. Over any other box the
// wheel goes on to the box's parent (a page that scrolls scrolls), and the wheel never gives a box
// the focus. One filter on the application does it; every window that holds such boxes installs it
// (once for the run; later calls do nothing).
void installWheelGuard();

// A page that scrolls inside its window. Where it can scroll only sideways (a page only too wide
// shows its whole height), the plain wheel turned up or down scrolls it sideways, as a wheel
// turned sideways does; also where the wheel comes from a box that does not take it.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Sets the text colour of a label or another control (0x00BBGGRR).
void setForeColour(QWidget* control, int32_t bgr);
// The text colour of a control (0x00BBGGRR).
int32_t foreColour(const QWidget* control);
// Sets the background of a control and lets it fill it (0x00BBGGRR).
void setBackColour(QWidget* control, int32_t bgr);
int32_t backColour(const QWidget* control);

// The colours of a link label (0x00BBGGRR): blue, and light blue under the mouse.
inline constexpr int32_t kLinkFarbe = 0x00FF0000;
inline constexpr int32_t kLinkFarbeMarkiert = 0x00FF8080;

// A link in a window: a label in the link colour that calls its action when the left button is
// released over it. A link that lights up turns light blue and takes the "what's this" pointer
// when the mouse comes over it; its window turns it blue again (`dim`) when the mouse moves on.
class LinkLabel : public QLabel {
public:
    LinkLabel(QWidget* parent, const QString& name, const QString& text, const TwipsRect& at, const QFont& font,
              std::function<void()> click, bool lightsUp = true);
    void lightUp();
    void dim();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> click_;
    bool lightsUp_;
};

} // namespace kit
