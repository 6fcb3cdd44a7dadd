/*
 * Converts between twips and pixels and places widgets by twip rectangles. The pixel geometry is
 * rounded, so setTwipsGeometry also stores the exact values as dynamic properties, and
 * twipsGeometry reads those back in preference to the pixels. Moving and resizing read the stored
 * rectangle, change part of it and go through setTwipsGeometry again, which keeps its checks in
 * one place. Two further helpers fit window sizes and frames to a screen.
 */
#include "gui/kit/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr char kLeft[] = "twipsLeft";
constexpr char kTop[] = "twipsTop";
constexpr char kWidth[] = "twipsWidth";
constexpr char kHeight[] = "twipsHeight";
} // namespace

double twipsPerPixel()
{
    // Stays at 96 when there is no primary screen or its dpi is unusable, which gives 1440 / 96 =
    // 15 twips per pixel; 120 dpi gives 12.
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double logical = screen->logicalDotsPerInch();
        if (std::isfinite(logical) && logical > 0.0)
            dpi = logical;
    }
    return kTwipsPerInch / dpi;
}

int twipsToPixels(double twips)
{
    // NaN would pass through the clamp, and its conversion to int has no defined result.
    if (!std::isfinite(twips))
        return 0;
    // Far beyond any screen: kept inside what a widget geometry can hold.
    const double px = std::clamp(twips / twipsPerPixel(), -1.0e6, 1.0e6);
    return static_cast<int>(std::lround(px));
}

QSize roomOnScreen(const QScreen& screen)
{
    // Room for the border left and right, and for the title bar and border top and bottom.
    constexpr int kRahmenX = 16;
    constexpr int kRahmenY = 40;
    const QRect frei = screen.availableGeometry();
    // At least 1 x 1 on a tiny screen; an available area of 1920 x 1040 gives 1904 x 1000.
    return QSize(std::max(1, frei.width() - kRahmenX), std::max(1, frei.height() - kRahmenY));
}

QRect frameInsideScreen(const QRect& rahmen, const QRect& verfuegbar)
{
    // Shrinking comes before moving: std::clamp needs its lower bound not above its upper one,
    // which holds only once the frame is no larger than the area. QRect::right() is left + width -
    // 1, hence the + 1: in an area from 0 to 1919, a frame 800 wide at 1500 moves to 1919 + 1 -
    // 800 = 1120.
    QRect r = rahmen;
    r.setWidth(std::min(r.width(), verfuegbar.width()));
    r.setHeight(std::min(r.height(), verfuegbar.height()));
    r.moveLeft(std::clamp(r.left(), verfuegbar.left(), verfuegbar.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), verfuegbar.top(), verfuegbar.bottom() + 1 - r.height()));
    return r;
}

double pixelsToTwips(double pixels)
{
    return pixels * twipsPerPixel();
}

QRect twipsRectToPixels(const TwipsRect& r)
{
    return QRect(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height));
}

bool setTwipsGeometry(QWidget* control, const TwipsRect& r)
{
    // The negated comparisons refuse NaN along with negative sizes. All checks precede the first
    // setProperty, so a refused call leaves the control untouched.
    if (!control || !(r.width >= 0.0) || !(r.height >= 0.0) || !std::isfinite(r.left) || !std::isfinite(r.top)
        || !std::isfinite(r.width) || !std::isfinite(r.height))
        return false;
    control->setProperty(kLeft, r.left);
    control->setProperty(kTop, r.top);
    control->setProperty(kWidth, r.width);
    control->setProperty(kHeight, r.height);
    control->setGeometry(twipsRectToPixels(r));
    return true;
}

bool setTwipsGeometry(QWidget* control, double left, double top, double width, double height)
{
    return setTwipsGeometry(control, TwipsRect{left, top, width, height});
}

TwipsRect twipsGeometry(const QWidget* control)
{
    if (!control)
        return {};
    // The left property stands for all four, since setTwipsGeometry writes them together.
    const QVariant left = control->property(kLeft);
    if (!left.isValid()) {
        const QRect g = control->geometry();
        return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()), pixelsToTwips(g.height())};
    }
    return {left.toDouble(), control->property(kTop).toDouble(), control->property(kWidth).toDouble(),
            control->property(kHeight).toDouble()};
}

bool moveTwips(QWidget* control, double left, double top)
{
    // A null control reads as an empty rectangle here and is then refused with false.
    const TwipsRect r = twipsGeometry(control);
    return setTwipsGeometry(control, left, top, r.width, r.height);
}

bool setTwipsWidth(QWidget* control, double width)
{
    const TwipsRect r = twipsGeometry(control);
    return setTwipsGeometry(control, r.left, r.top, width, r.height);
}

} // namespace kit
