#pragma once
// Keeping the marks of the content layers (columns, guide lines and their labels) inside the
// plot area, so that nothing of them runs over the axis labels, the band, the header, the
// statistics box or the legend; and the silent step of the layers that report no failure.
#include "diagram/geometry.h"
#include "platform/drawing_surface.h"

#include <optional>

namespace diagram {

// Runs one step of a layer that skips failures without a note.
template <typename Schritt>
void quietly(Schritt&& s)
{
    try {
        s();
    } catch (...) { // NOLINT(bugprone-empty-catch): skipped without a note, as said above
    }
}

// The plot rectangle widened by `links` twips to the left and `unten` twips downwards (the
// short stubs of the D-value lines reach that far out of the plot).
DiagrammGeometrie erweitert(const DiagrammGeometrie& g, double links, double unten);

// Draws the part of the line from (x1, y1) to (x2, y2) that lies inside the rectangle of `g`
// (edges included), in `farbe` or the fore colour. Nothing when no part lies inside or only a
// point of it touches the edge. Returns true when a line was drawn.
bool linieImPlot(platform::DrawingSurface& z, const DiagrammGeometrie& g, double x1, double y1, double x2, double y2,
                 std::optional<platform::Farbe> farbe = std::nullopt);

// Prints a label whose top-left corner is meant to stand at (x, y), next to the point
// (ankerX, ankerY) that it names. Nothing when the point lies outside the plot; otherwise the
// text is moved left or up, right or down as far as needed to lie wholly inside the plot.
// Returns true when the text was printed.
bool beschriftungImPlot(platform::DrawingSurface& z, const DiagrammGeometrie& g, const QString& text, double x,
                        double y, double ankerX, double ankerY);

} // namespace diagram
