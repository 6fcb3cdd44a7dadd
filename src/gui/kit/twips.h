#pragma once
// Controls stand at rectangles in twips (1 twip = 1/1440 inch): 15 twips are one pixel at
// 96 dpi, and the pixel size follows the screen's logical dpi. Every window places its controls
// through these helpers. A control keeps the twip rectangle it was given (as widget
// properties), so that reading Left, Top, Width or Height back gives exactly what was set, as
// the layout routines expect; a control never placed here reads back from its pixels.
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace kit {

// Twips per pixel on the primary screen (15 at 96 dpi).
double twipsPerPixel();

// Pixels of a length in twips, rounded to the nearest pixel.
int twipsToPixels(double twips);
// Twips of a length in pixels (logical pixels, whose positions may be fractions on a scaled
// screen).
double pixelsToTwips(double pixels);

// A rectangle in twips.
struct TwipsRect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The pixel rectangle of a twip rectangle.
QRect twipsRectToPixels(const TwipsRect& r);

// Places a control at its twip rectangle. A negative width or height is refused as a window
// system refuses it: nothing changes and the result is false.
bool setTwipsGeometry(QWidget* control, const TwipsRect& r);
bool setTwipsGeometry(QWidget* control, double left, double top, double width, double height);
// The control's twip rectangle (as set, or from its pixels when it was never placed here).
TwipsRect twipsGeometry(const QWidget* control);

// Moves a control (Left and Top) and keeps its size.
bool moveTwips(QWidget* control, double left, double top);
// Sets only the width; a negative value is refused (false).
bool setTwipsWidth(QWidget* control, double width);

// The largest client area a window may have on the screen: the screen's available area (without
// task bars and docks) less the room the window system takes for a border and a title bar.
QSize roomOnScreen(const QScreen& screen);

// A window's frame placed inside the screen's available area: as large as it is where it fits,
// else as large as the area; moved so that no edge lies outside it (the title bar first).
QRect frameInsideScreen(const QRect& rahmen, const QRect& verfuegbar);

} // namespace kit
