/*
 * Turns each drawing call into a Primitive at the end of one list. The drawing functions take the
 * surface state from current(), add their coordinates and pass the result to record(), which may
 * throw instead of keeping it. Text extents come from the measure functions, and the queries
 * search the same list in drawing order.
 */
#include "platform/recording_surface.h"

namespace platform {

RecordingSurface::RecordingSurface(double breiteTwips, double hoeheTwips) : breite_(breiteTwips), hoehe_(hoeheTwips)
{
}

void RecordingSurface::setTextMetrics(double zeichenbreiteProPunkt, double zeilenhoeheProPunkt)
{
    zeichenbreite_ = zeichenbreiteProPunkt;
    zeilenhoehe_ = zeilenhoeheProPunkt;
}

QList<Primitive> RecordingSurface::of(Primitive::Art art) const
{
    QList<Primitive> result;
    for (const Primitive& p : primitives)
        if (p.art == art)
            result.append(p);
    return result;
}

QList<Primitive> RecordingSurface::of(Primitive::Art art, Farbe farbe) const
{
    QList<Primitive> result;
    for (const Primitive& p : primitives)
        if (p.art == art && p.farbe == farbe)
            result.append(p);
    return result;
}

// The pointer leads into the list itself, so it must not be used after another primitive is
// recorded or the list is cleared.
const Primitive* RecordingSurface::findText(const QString& text) const
{
    for (const Primitive& p : primitives)
        if (p.art == Primitive::Art::Text && p.text == text)
            return &p;
    return nullptr;
}

Primitive RecordingSurface::current(Primitive::Art art) const
{
    Primitive p;
    p.art = art;
    p.farbe = foreColor();
    p.breite = drawWidth();
    p.fuellstil = fillStyle();
    p.schriftgroesse = fontSize();
    p.fett = fontBold();
    return p;
}

void RecordingSurface::record(const Primitive& p)
{
    // Asked before the append, so a refused primitive leaves no trace in the list.
    if (verweigern && verweigern(p))
        throw DrawingError(invalidArgumentText().toStdString());
    primitives.append(p);
}

void RecordingSurface::doClear()
{
    // Earlier primitives stay in the list; only reset() empties it.
    record(current(Primitive::Art::Clear));
}

void RecordingSurface::recordTwoPoints(Primitive::Art art, double x1, double y1, double x2, double y2, Farbe farbe)
{
    Primitive p = current(art);
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    // Replaces the fore colour that current() filled in.
    p.farbe = farbe;
    record(p);
}

void RecordingSurface::doLine(double x1, double y1, double x2, double y2, Farbe farbe)
{
    recordTwoPoints(Primitive::Art::Line, x1, y1, x2, y2, farbe);
}

void RecordingSurface::doBox(double x1, double y1, double x2, double y2, Farbe farbe, bool gefuellt)
{
    recordTwoPoints(gefuellt ? Primitive::Art::FilledBox : Primitive::Art::Box, x1, y1, x2, y2, farbe);
}

void RecordingSurface::doCircle(double x, double y, double radius)
{
    Primitive p = current(Primitive::Art::Circle);
    p.x1 = x;
    p.y1 = y;
    p.x2 = radius;
    record(p);
}

void RecordingSurface::doPrint(const QString& text, double x, double y)
{
    Primitive p = current(Primitive::Art::Text);
    p.x1 = x;
    p.y1 = y;
    p.x2 = x + measureWidth(text);
    p.y2 = y + measureHeight(text);
    p.text = text;
    record(p);
}

void RecordingSurface::doEndDocument()
{
    record(current(Primitive::Art::EndDocument));
}

double RecordingSurface::measureWidth(const QString& text) const
{
    if (schriftmetrik)
        return schriftmetrik(text, fontSize(), fontBold()).width();
    // With the default 10, four characters at 12 points are 4 * 10 * 12 = 480 twips wide.
    return double(text.size()) * zeichenbreite_ * fontSize();
}

double RecordingSurface::measureHeight(const QString& text) const
{
    if (schriftmetrik)
        return schriftmetrik(text, fontSize(), fontBold()).height();
    // The text plays no part, so line breaks add no height: 23 * 12 = 276 twips at 12 points.
    return zeilenhoehe_ * fontSize();
}

} // namespace platform
