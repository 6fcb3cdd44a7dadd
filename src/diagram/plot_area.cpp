/*
 * Clips lines and shifts labels to the plot rectangle before drawing; a label is accepted or
 * dropped by its anchor point, not its text box.
 */
#include "diagram/plot_area.h"

#include "diagram/labels.h"

#include <algorithm>

namespace diagram {

DiagrammGeometrie erweitert(const DiagrammGeometrie& g, double links, double unten)
{
    DiagrammGeometrie e = g;
    e.Links = float(double(g.Links) - links);
    // Grows by what Links loses, so the right edge stays put: 1000 + 5000 widened by 100 becomes
    // 900 + 5100.
    e.Breite = float(double(g.Breite) + links);
    e.Hoehe = float(double(g.Hoehe) + unten);
    return e;
}

bool linieImPlot(platform::DrawingSurface& z, const DiagrammGeometrie& g, double x1, double y1, double x2, double y2,
                 std::optional<platform::Farbe> farbe)
{
    Strecke s{x1, y1, x2, y2};
    if (!aufPlotBeschneiden(g, s))
        return false;
    // A line that only touches the edge from outside leaves a dot on it: not drawn.
    const bool punkt = s.x1 == s.x2 && s.y1 == s.y2;
    // Input that was already a single point is still drawn; only a line that clipping shrank to
    // one is dropped.
    if (punkt && !(x1 == x2 && y1 == y2))
        return false;
    z.line(s.x1, s.y1, s.x2, s.y2, farbe);
    return true;
}

bool beschriftungImPlot(platform::DrawingSurface& z, const DiagrammGeometrie& g, const QString& text, double x,
                        double y, double ankerX, double ankerY)
{
    if (!imPlot(g, ankerX, ankerY))
        return false;
    const double links = g.Links;
    const double rechts = double(g.Links) + g.Breite;
    const double oben = g.Oben;
    const double unten = double(g.Oben) + g.Hoehe;
    const double breite = z.textWidth(text);
    const double hoehe = z.textHeight(text);
    // The left limit applies last, so text wider than the plot starts at the left edge.
    x = std::max(std::min(x, rechts - breite), links);
    y = std::max(std::min(y, unten - hoehe), oben);
    druckeBei(z, text, x, y);
    return true;
}

} // namespace diagram
