/*
 * Holds two pictures, made on first use and kept until the program ends, and replaces an image
 * with a blank one only when its clamped size or its resolution really changes.
 */
#include "sheet/pictures.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

QImage weissesBild(QSize pixel, double dpi)
{
    // At least one pixel, and no more than a picture could sensibly show.
    QImage bild(pixel.expandedTo(QSize(1, 1)).boundedTo(QSize(30000, 30000)), QImage::Format_RGB32);
    // The image takes whole dots per metre: 96 dpi is 3779.53, stored as 3780.
    const int punkteProMeter = int(std::lround(dpi / 0.0254));
    bild.setDotsPerMeterX(punkteProMeter);
    bild.setDotsPerMeterY(punkteProMeter);
    bild.fill(Qt::white);
    return bild;
}

double gueltigeAufloesung(double dpi)
{
    // NaN, infinity and values below 1 become 96, so that 1440 / dpi stays finite.
    return std::isfinite(dpi) && dpi >= 1.0 ? dpi : 96.0;
}

} // namespace

Bildflaeche::Bildflaeche(QSize pixel, double dpi) : dpi_(gueltigeAufloesung(dpi))
{
    bild_ = weissesBild(pixel, dpi_);
}

void Bildflaeche::setPixelGroesse(QSize pixel, double dpi)
{
    dpi = gueltigeAufloesung(dpi);
    pixel = pixel.expandedTo(QSize(1, 1)).boundedTo(QSize(30000, 30000));
    // Compared after clamping, so repeating an oversized request keeps the drawing.
    if (pixel == bild_.size() && dpi == dpi_)
        return;
    dpi_ = dpi;
    bild_ = weissesBild(pixel, dpi_);
}

void Bildflaeche::setTwipsGroesse(double breite, double hoehe)
{
    const auto pixel = [&](double twips) {
        // 17000 twips at 15 per pixel give 1133; a non-finite size gives 1.
        return std::isfinite(twips) ? int(std::clamp(std::lround(twips / twipsProPixel()), 1L, 30000L)) : 1;
    };
    setPixelGroesse(QSize(pixel(breite), pixel(hoehe)), dpi_);
}

Bildflaeche& Grafik()
{
    static Bildflaeche bild(QSize(1, 1), 96.0);
    return bild;
}

Bildflaeche& GrafikC()
{
    static Bildflaeche bild(QSize(1133, 1000), 96.0);
    return bild;
}

} // namespace sheet
