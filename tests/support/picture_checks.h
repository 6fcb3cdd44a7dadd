#pragma once
// Checks of a rendered picture that say what it shows, for the tests that save pictures for a
// person to look at: a saved PNG proves only that a file was written.
#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

// Whether the part `region` of `picture` (in pixels) holds at least two colours: something is
// drawn there, not one plain surface. An empty region holds nothing.
inline bool holdsADrawing(const QImage& picture, const QRect& region)
{
    const QRect inside = region.intersected(picture.rect());
    if (inside.isEmpty())
        return false;
    const QRgb first = picture.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) != first)
                return true;
    return false;
}

// Whether the whole picture holds a drawing.
inline bool holdsADrawing(const QImage& picture)
{
    return holdsADrawing(picture, picture.rect());
}

// Whether every pixel of `region` has the colour `colour`.
inline bool allOfColour(const QImage& picture, const QRect& region, QColor colour)
{
    const QRect inside = region.intersected(picture.rect());
    if (inside.isEmpty())
        return false;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixelColor(x, y).rgb() != colour.rgb())
                return false;
    return true;
}

} // namespace testsupport
