#pragma once
// Placing a text on the drawing surface: the surface prints a text with its top-left corner at
// the current position; these helpers set that position for a text placed at, centred on or
// right-aligned at an x (twips), with its top at y.
#include "platform/drawing_surface.h"

#include <QString>

namespace diagram {

void druckeBei(platform::DrawingSurface& z, const QString& text, double x, double oben);
void druckeZentriert(platform::DrawingSurface& z, const QString& text, double x, double oben);
void druckeRechtsbuendig(platform::DrawingSurface& z, const QString& text, double x, double oben);

} // namespace diagram
