#include "gui/kit/shapes.h"

#include "gui/kit/controls.h"
#include "gui/kit/twips.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace kit {

LineShape::LineShape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineShape::setLine(double ax1, double ay1, double ax2, double ay2)
{
    x1 = ax1;
    y1 = ay1;
    x2 = ax2;
    y2 = ay2;
    const double left = std::min(x1, x2);
    const double top = std::min(y1, y2);
    // At least one pixel across, so that the line has room to be drawn.
    setTwipsGeometry(this, left, top, std::max(std::abs(x2 - x1), twipsPerPixel()),
                     std::max(std::abs(y2 - y1), twipsPerPixel()));
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(colourFromBgr(colour), 1));
    if (std::abs(y2 - y1) < std::abs(x2 - x1))
        painter.drawLine(0, 0, width(), 0);
    else
        painter.drawLine(0, 0, 0, height());
}

RectangleShape::RectangleShape(Style style, QWidget* parent) : QWidget(parent), style_(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RectangleShape::setTwips(float left, float top, float width, float height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    place();
}

void RectangleShape::setLeftTwips(float left)
{
    left_ = left;
    place();
}

void RectangleShape::setWidthTwips(float width)
{
    width_ = width;
    place();
}

void RectangleShape::place()
{
    // A width beyond what a window can hold is drawn at the largest size the window takes.
    const double w = std::isfinite(width_) ? std::clamp(static_cast<double>(width_), 0.0, 1.0e6) : 0.0;
    const double l = std::isfinite(left_) ? std::clamp(static_cast<double>(left_), -1.0e6, 1.0e6) : 0.0;
    setGeometry(twipsRectToPixels(TwipsRect{static_cast<float>(l), top_, static_cast<float>(w), height_}));
}

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    if (style_ == Style::Filled) {
        // Opaque back colour, covered by the solid fill colour; no border.
        painter.fillRect(r, colourFromBgr(backColour));
        painter.fillRect(r, colourFromBgr(fillColour));
    } else {
        // A wide outline lies inside the shape's rectangle.
        QPen pen(colourFromBgr(borderColour), borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const int inset = borderWidth / 2;
        painter.drawRect(r.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

} // namespace kit
