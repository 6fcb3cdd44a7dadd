/*
 * Centred and right-aligned texts are reduced to a left edge from their measured width, then
 * printed through the one routine that sets the position.
 */
#include "diagram/labels.h"

namespace diagram {

void druckeBei(platform::DrawingSurface& z, const QString& text, double x, double oben)
{
    z.setCurrentX(x);
    z.setCurrentY(oben);
    z.print(text);
}

void druckeZentriert(platform::DrawingSurface& z, const QString& text, double x, double oben)
{
    // A text 300 twips wide centred on 1000 starts at 850.
    druckeBei(z, text, x - z.textWidth(text) / 2.0, oben);
}

void druckeRechtsbuendig(platform::DrawingSurface& z, const QString& text, double x, double oben)
{
    // With the same numbers the text starts at 700 and ends at x.
    druckeBei(z, text, x - z.textWidth(text), oben);
}

} // namespace diagram
