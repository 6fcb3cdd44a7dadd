#pragma once
// The plot geometry of the grain-size diagram and its coordinate mappings. Every layer places
// what it draws through these: a diameter d (mm) lies at x = Links + xoff(d), a passing p (%)
// at y = Oben + Hoehe - yoff(p); residue curves run mirrored from the top edge.
#include "diagram/drawing_context.h"

#include <cstdint>

namespace settings {
struct Einstellungen;
}

namespace diagram {

struct DiagrammGeometrie {
    float Links = 0;       // X0, twips: the plot's left edge
    float Oben = 0;        // Y0, twips: the plot's top edge
    float Breite = 0;      // W, twips
    float Hoehe = 0;       // H, twips
    float SkalaMin = 0;    // mm at the left end of the logarithmic abscissa
    float SkalaMax = 0;    // mm at the right end
    float Dekaden = 0;     // D: decades shown, log10 SkalaMax - log10 SkalaMin
    float Versatz = 0;     // o: -log10 SkalaMin
    float ErsteDekade = 0; // F0, mm: 10 to the power floor(log10 SkalaMin)
};

// The geometry of one drawing from the settings and the context (origin, scale, twips per cm).
// Throws DrawingError when a value is not a finite number (a scale end at or below 0).
DiagrammGeometrie berechneGeometrie(const Zeichenkontext& k, const settings::Einstellungen& e);

// The logarithmic scale of a plot from its ends (mm): SkalaMin, SkalaMax, the decades, the
// offset and the first decade. Throws DrawingError when an end is not a positive number.
void skalaSetzen(DiagrammGeometrie& g, float skalaMin, float skalaMax);

// Checked arithmetic of the drawing: a result that is not a finite number, or a float that
// overflows, throws DrawingError with the text the user sees ("Division durch Null", "Überlauf").
double endlich(double v);
float alsSingle(double v);
// log10 of a positive number; throws DrawingError for 0, negative or non-finite arguments.
double log10Geprueft(double v);

// x offset (twips right of Links) of a diameter d (mm) on the logarithmic abscissa:
// log10(d) x W / D + o x W / D.
float xoffLog(const DiagrammGeometrie& g, double d);
// The same from ln(d), as the curve model holds the class boundaries.
float xoffLogAusLn(const DiagrammGeometrie& g, double lnD);
// x offset of d on the linear abscissa 0 ... 10 mm: d / 10 x W.
float xoffLinear(const DiagrammGeometrie& g, double d);
// x offset of d on the abscissa of the settings (AbszSkala 1 logarithmic, 2 linear).
float xoff(const DiagrammGeometrie& g, int16_t abszSkala, double d);

// y offset (twips up from the base line Oben + Hoehe) of a passing p (%): p x H / 100 on the
// linear ordinate (OrdinateSkala 1); log10(p) x H / 2 on the logarithmic one (2), 0 below 1 %.
float yoff(const DiagrammGeometrie& g, int16_t ordinateSkala, double p);

// A line segment in twips.
struct Strecke {
    double x1, y1, x2, y2;
};

// Cuts the segment to the plot rectangle (Links ... Links + Breite, Oben ... Oben + Hoehe).
// Returns false when no part of it lies inside.
bool aufPlotBeschneiden(const DiagrammGeometrie& g, Strecke& s);

// True when the point lies inside the plot rectangle or on its edge.
bool imPlot(const DiagrammGeometrie& g, double x, double y);

} // namespace diagram
