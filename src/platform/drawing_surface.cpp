/*
 * Checks arguments and keeps the drawing state and current position, while the subclass draws and
 * measures through the do and measure functions. Operations that take coordinates validate first,
 * then call the subclass, and move the position last, so an exception on the way leaves the
 * position where it was. The setters likewise check before they store, so the stored state can go
 * to the subclass unchecked.
 */
#include "platform/drawing_surface.h"

#include <cmath>
#include <initializer_list>

namespace platform {

QString invalidArgumentText()
{
    return QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument");
}

QString invalidPropertyText()
{
    return QStringLiteral("Ungültiger Eigenschaftswert");
}

namespace {

[[noreturn]] void refuse(const QString& text)
{
    throw DrawingError(text.toStdString());
}

void requireFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            refuse(invalidArgumentText());
}

// Negative values and values with a bit above the low 24, such as 0x01000000, are refused; the
// colour is returned so that callers can check it inside an argument list.
Farbe checkedColour(Farbe farbe)
{
    if (farbe < 0 || farbe > kWeiss)
        refuse(invalidPropertyText());
    return farbe;
}

} // namespace

void DrawingSurface::clear()
{
    doClear();
    currentX_ = 0.0;
    currentY_ = 0.0;
}

void DrawingSurface::line(double x1, double y1, double x2, double y2, std::optional<Farbe> farbe)
{
    requireFinite({x1, y1, x2, y2});
    // A bad colour throws while the arguments are evaluated, before doLine is entered.
    doLine(x1, y1, x2, y2, farbe ? checkedColour(*farbe) : foreColor_);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawingSurface::box(double x1, double y1, double x2, double y2, std::optional<Farbe> farbe)
{
    requireFinite({x1, y1, x2, y2});
    doBox(x1, y1, x2, y2, farbe ? checkedColour(*farbe) : foreColor_, false);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawingSurface::filledBox(double x1, double y1, double x2, double y2, std::optional<Farbe> farbe)
{
    requireFinite({x1, y1, x2, y2});
    doBox(x1, y1, x2, y2, farbe ? checkedColour(*farbe) : foreColor_, true);
    currentX_ = x2;
    currentY_ = y2;
}

void DrawingSurface::circle(double x, double y, double radius)
{
    requireFinite({x, y, radius});
    // NaN is already refused above; radius 0 passes on to doCircle.
    if (radius < 0.0)
        refuse(invalidArgumentText());
    doCircle(x, y, radius);
    currentX_ = x;
    currentY_ = y;
}

void DrawingSurface::print(const QString& text)
{
    // With a height of 200 twips, printing at (500, 300) leaves the position at (0, 500); at font
    // size 0 the height is 0, so only x changes.
    const double hoehe = textHeight(text);
    if (fontSize_ > 0.0)
        doPrint(text, currentX_, currentY_);
    currentX_ = 0.0;
    currentY_ += hoehe;
}

double DrawingSurface::textWidth(const QString& text) const
{
    // Size 0 is answered here because measureWidth is promised a size above 0.
    return fontSize_ > 0.0 ? measureWidth(text) : 0.0;
}

double DrawingSurface::textHeight(const QString& text) const
{
    return fontSize_ > 0.0 ? measureHeight(text) : 0.0;
}

void DrawingSurface::endDocument()
{
    doEndDocument();
}

void DrawingSurface::setForeColor(Farbe farbe)
{
    foreColor_ = checkedColour(farbe);
}

void DrawingSurface::setDrawWidth(int breite)
{
    if (breite < 1 || breite > 32767)
        refuse(invalidPropertyText());
    drawWidth_ = breite;
}

void DrawingSurface::setFillStyle(int stil)
{
    if (stil != kFuellungVoll && stil != kFuellungTransparent)
        refuse(invalidPropertyText());
    fillStyle_ = stil;
}

void DrawingSurface::setFontSize(double punkte)
{
    // 2048 points is far beyond any sheet; larger sizes come only from a broken scale.
    if (!std::isfinite(punkte) || punkte < 0.0 || punkte > 2048.0)
        refuse(invalidPropertyText());
    fontSize_ = punkte;
}

void DrawingSurface::setFontBold(bool fett)
{
    fontBold_ = fett;
}

void DrawingSurface::setCurrentX(double x)
{
    requireFinite({x});
    currentX_ = x;
}

void DrawingSurface::setCurrentY(double y)
{
    requireFinite({y});
    currentY_ = y;
}

} // namespace platform
