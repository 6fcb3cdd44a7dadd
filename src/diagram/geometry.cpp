/*
 * Turns the settings and the drawing context into a plot rectangle with its scale, maps diameters
 * and percentages to twips within it, and cuts segments to it. berechneGeometrie fills the
 * rectangle and then calls skalaSetzen, whose Dekaden and Versatz the logarithmic x mapping needs.
 * Results pass through the checked conversions, so a value that cannot be drawn ends in a
 * DrawingError instead of reaching the surface.
 */
#include "diagram/geometry.h"

#include "platform/drawing_surface.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <cmath>
#include <limits>

namespace diagram {

namespace {

[[noreturn]] void fehler(const QString& text)
{
    throw platform::DrawingError(text.toStdString());
}

} // namespace

double endlich(double v)
{
    if (std::isnan(v))
        fehler(platform::invalidArgumentText());
    // Floating-point division by zero gives infinity without a trap, so it is reported here; 0 / 0
    // gives NaN and is caught above.
    if (std::isinf(v))
        fehler(platform::divisionByZeroText());
    return v;
}

float alsSingle(double v)
{
    endlich(v);
    // Tested before the cast, because converting a double beyond the float range is undefined.
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        fehler(platform::overflowText());
    return float(v);
}

double log10Geprueft(double v)
{
    // The negated comparison also refuses NaN, which v <= 0.0 would let through.
    if (!(v > 0.0) || !std::isfinite(v))
        fehler(platform::invalidArgumentText());
    return std::log(v) / std::log(10.0);
}

DiagrammGeometrie berechneGeometrie(const Zeichenkontext& k, const settings::Einstellungen& e)
{
    DiagrammGeometrie g;
    // The statistics table on the right moves the plot 1.5 cm to the left.
    const bool statistikRechts = e.StatistikRechts == -1 && e.DarstellungsVariante == 1;
    g.Links = alsSingle(k.AnfangX + k.cm(statistikRechts ? 2.5 : 4.0));
    // Room for the fractionation band exists on the logarithmic abscissa only.
    const bool band = e.ZeigeFraktionierung == -1 && e.AbszSkala == 1;
    g.Oben = alsSingle(k.AnfangY + k.cm(band ? 4.0 : 2.7));
    g.Breite = alsSingle(k.cm(e.DiagBreite));
    g.Hoehe = alsSingle(k.cm(e.DiagHoehe));
    // Shifts the plot down by 1 % of its height; the base line Oben + Hoehe moves with it.
    g.Oben = alsSingle(double(g.Oben) + double(g.Hoehe) / 100.0);
    skalaSetzen(g, e.SkalaMin, e.SkalaMax);
    return g;
}

void skalaSetzen(DiagrammGeometrie& g, float skalaMin, float skalaMax)
{
    g.SkalaMin = skalaMin;
    g.SkalaMax = skalaMax;
    const double logMin = log10Geprueft(g.SkalaMin);
    g.Dekaden = alsSingle(log10Geprueft(g.SkalaMax) - logMin);
    // log10(1) is 0, so this is -logMin. For 0.001 to 100 mm Versatz is 3 and Dekaden 5, which
    // puts 1 mm at 3/5 of the width.
    g.Versatz = alsSingle(std::log(1.0) / std::log(10.0) - logMin);
    // 10 to the power of the whole decade below SkalaMin: the single 0.01 lies just below
    // 0.01, so both offered minima start their decades at 0.001.
    g.ErsteDekade = alsSingle(std::pow(10.0, std::floor(logMin)));
}

float xoffLogAusLn(const DiagrammGeometrie& g, double lnD)
{
    const double w = g.Breite;
    const double dek = g.Dekaden;
    const double a = endlich(lnD / std::log(10.0) * w / dek);
    const double b = endlich(double(g.Versatz) * w / dek);
    return alsSingle(a + b);
}

float xoffLog(const DiagrammGeometrie& g, double d)
{
    if (!(d > 0.0))
        fehler(platform::invalidArgumentText());
    return xoffLogAusLn(g, std::log(d));
}

float xoffLinear(const DiagrammGeometrie& g, double d)
{
    return alsSingle(d / 10.0 * double(g.Breite));
}

float xoff(const DiagrammGeometrie& g, int16_t abszSkala, double d)
{
    return abszSkala == 2 ? xoffLinear(g, d) : xoffLog(g, d);
}

float yoff(const DiagrammGeometrie& g, int16_t ordinateSkala, double p)
{
    // Two decades fill the height: 10 % lies at half of it, 100 % at the top. Values below 1 %
    // stay on the base line.
    if (ordinateSkala == 2)
        return p >= 1.0 ? alsSingle(log10Geprueft(p) * double(g.Hoehe) / 2.0) : 0.0f;
    return alsSingle(p * double(g.Hoehe) / 100.0);
}

bool imPlot(const DiagrammGeometrie& g, double x, double y)
{
    return x >= g.Links && x <= double(g.Links) + g.Breite && y >= g.Oben && y <= double(g.Oben) + g.Hoehe;
}

// Example in x: from -50 to 150 on a plot from 0 to 100, t0 becomes 0.25 and t1 0.75, which gives
// 0 to 100.
bool aufPlotBeschneiden(const DiagrammGeometrie& g, Strecke& s)
{
    // Liang-Barsky: the part of the segment with parameter t0 ... t1 lies inside.
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const double links = g.Links;
    const double rechts = double(g.Links) + g.Breite;
    const double oben = g.Oben;
    const double unten = double(g.Oben) + g.Hoehe;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - links, rechts - s.x1, s.y1 - oben, unten - s.y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: dividing would fail, and a negative q means the segment lies
        // wholly outside it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    // Both ends are computed from the uncut start point, which the first block may overwrite.
    const Strecke original = s;
    if (t0 > 0.0) {
        s.x1 = original.x1 + t0 * dx;
        s.y1 = original.y1 + t0 * dy;
    }
    if (t1 < 1.0) {
        s.x2 = original.x1 + t1 * dx;
        s.y2 = original.y1 + t1 * dy;
    }
    return true;
}

} // namespace diagram
