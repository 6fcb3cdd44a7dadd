/*
 * Draws three kinds of guide lines on the logarithmic abscissa: the Bieske line with the point of
 * the characteristic grain, the red threshold cross, and the lines from the axes to the D values.
 * Each routine checks its settings, turns diameter and percentage into a point through plotpunkt,
 * and draws in separate steps of k.Fehler, so one failing step does not stop the next. Line width,
 * font size and fore colour are state of the shared surface, which is why the routines that change
 * them set them back.
 */
#include "diagram/guide_lines.h"

#include "diagram/plot_area.h"
#include "diagram/result_texts.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <array>

namespace diagram {

namespace {

// Red RGB(255, 0, 0) of the threshold mark.
constexpr platform::Farbe kRot = 0x0000FF;

struct Punkt {
    double d;       // mm
    double prozent; // passing, %
};

// Bieske's characteristic-grain line, in drawing order.
constexpr std::array<Punkt, 22> kBieskeKennkornlinie{{
    {0.1, 90},   {0.15, 90}, {0.18, 90},  {0.2, 90}, {0.3, 90}, {0.4, 89.5}, {0.5, 89},    {0.63, 88},
    {0.8, 86.5}, {1.0, 84},  {1.1, 82.5}, {1.2, 81}, {1.5, 77}, {1.7, 73.5}, {1.85, 71.5}, {2.0, 68.5},
    {2.2, 64.5}, {2.4, 59},  {2.6, 55},   {2.8, 50}, {3.0, 44}, {3.15, 38},
}};

// The D-value guide lines: passing (%) and the record's diameter, in drawing order.
struct Schnittpunkt {
    float prozent;
    // Pointer to a member, so one loop can read a different field of the record for each
    // percentage.
    float records::ProbenDatensatz::*feld;
};

constexpr std::array<Schnittpunkt, 7> kSchnittpunkte{{
    {80, &records::ProbenDatensatz::D80},
    {60, &records::ProbenDatensatz::D60},
    {50, &records::ProbenDatensatz::D50},
    {30, &records::ProbenDatensatz::D30},
    {20, &records::ProbenDatensatz::D20},
    {17, &records::ProbenDatensatz::D17},
    {10, &records::ProbenDatensatz::D10},
}};

// A point of the plot: x of a diameter (mm) on the logarithmic abscissa, y of a passing (%) on
// the ordinate of the settings.
struct Plotpunkt {
    double x;
    double y;
};

// Percentages count upwards while y grows downwards, hence the subtraction from the base line. On
// a linear ordinate and a scale of 0.001 to 100 mm, 0.2 mm at 60 % lies about 0.46 of the width
// from the left and 0.4 of the height below the top.
Plotpunkt plotpunkt(const DiagrammGeometrie& g, int16_t ordinateSkala, double d, double prozent)
{
    return {double(g.Links) + xoffLog(g, d), double(g.Oben) + g.Hoehe - yoff(g, ordinateSkala, prozent)};
}

} // namespace

// A parabola close to the tabulated line: 1 mm gives 84.06 against 84 in the table, 2 mm gives
// 68.35 against 68.5. The result is not limited and turns negative above about 4.24 mm.
float bieskeDurchgang(float dk)
{
    const double d = dk;
    return float(-4.5511 * d * d - 2.0589 * d + 90.674);
}

// The places of the labels' diameters ("0.00") and percentages ("0.0").
constexpr int kPlacesLabelDiameter = 2;
constexpr int kPlacesLabelPercent = 1;

// The label names the range from dkMin to dkMax, while the caller places its point at the single
// value KennkornDk. The unit is added only to a computed range, so the text for a missing result
// stands without mm.
QString bieskeLabel(float dkMin, float dkMax, float passing)
{
    const QString range = rangeText(dkMin, dkMax, kPlacesLabelDiameter);
    return QStringLiteral("(X: ") + (range == notComputed() ? range : range + QStringLiteral("mm"))
           + QStringLiteral(" / Y: ") + platform::formatPatternNonZero(passing, kPlacesLabelPercent)
           + QStringLiteral(" %)");
}

QString thresholdLabel(float dx, float percent)
{
    return QStringLiteral("(X: ")
           + numberText(resultDisplay(true, dx, 0.0f, 0.0f), kPlacesLabelDiameter, QStringLiteral("mm"))
           + QStringLiteral(" / Y: ") + platform::formatPatternNonZero(percent, kPlacesLabelPercent)
           + QStringLiteral(" %)");
}

void BieskeLinieZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r)
{
    const settings::Einstellungen& e = settings::einstellungen();
    auto& z = k.ziel();
    if (e.ZeigeBieske == -1 && e.AbszSkala == 1) {
        // From here on failures are dropped, also those of later steps, until the report is reset.
        k.Fehler.stillSchalten();
        k.Fehler.schritt([&] { z.setDrawWidth(e.StrichstaerkeKurven); });
        // Starts at 1 because each point is joined to its predecessor: 22 points give 21 segments.
        // Each is its own step, so a failure costs only that segment.
        for (std::size_t i = 1; i < kBieskeKennkornlinie.size(); ++i)
            k.Fehler.schritt([&] {
                const Punkt& a = kBieskeKennkornlinie[i];
                const Punkt& b = kBieskeKennkornlinie[i - 1];
                const Plotpunkt pa = plotpunkt(g, e.OrdinateSkala, a.d, a.prozent);
                const Plotpunkt pb = plotpunkt(g, e.OrdinateSkala, b.d, b.prozent);
                linieImPlot(z, g, pa.x, pa.y, pb.x, pb.y, e.FarbeBieske);
            });
        // The lines to the grain's point below are drawn thin, so the curve width ends here.
        k.Fehler.schritt([&] { z.setDrawWidth(1); });

        const float dk = r.KennkornDk;
        if (dk > 0.0f && e.ZeigeSchnittpunktlinien == -1 && e.SysCalcDk == -1) {
            const float pk = bieskeDurchgang(dk);
            Plotpunkt p{};
            // Stays false when plotpunkt throws; p would then still be 0, 0 and must not be drawn.
            bool punkt = false;
            k.Fehler.schritt([&] {
                p = plotpunkt(g, e.OrdinateSkala, dk, pk);
                punkt = true;
            });
            if (punkt) {
                const double basis = double(g.Oben) + g.Hoehe;
                k.Fehler.schritt([&] { linieImPlot(z, g, g.Links, p.y, p.x, p.y, e.FarbeSchnittpunkte); });
                k.Fehler.schritt([&] { linieImPlot(z, g, p.x, basis, p.x, p.y, e.FarbeSchnittpunkte); });
                k.Fehler.schritt([&] { z.setFontSize(k.SchriftLegende); });
                // 150 twips right of and above the point whatever the scale, in the fore colour
                // the curves left.
                k.Fehler.schritt([&] {
                    beschriftungImPlot(z, g, bieskeLabel(r.KennkornDkMin, r.KennkornDkMax, pk), p.x + 150.0,
                                       p.y - 150.0, p.x, p.y);
                });
                // A separate step, so the base size comes back even when the label fails.
                k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
            }
        }
    }
    // Runs outside the condition too, so the width is set to 1 even when no Bieske line is drawn.
    k.Fehler.schritt([&] { z.setDrawWidth(1); });
}

void SchrankenwertZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r)
{
    const settings::Einstellungen& e = settings::einstellungen();
    // The negated comparisons also turn away NaN. DX has to be above 0 because its logarithm gives
    // the x position.
    if (!(e.SchrankenwertProzent > 0.0f) || e.AbszSkala != 1 || e.ZeigeSchrankenwert != -1 || e.SysCalcDx != -1
        || !(r.DX > 0.0f))
        return;
    auto& z = k.ziel();
    Plotpunkt p{};
    bool punkt = false;
    k.Fehler.schritt([&] {
        p = plotpunkt(g, e.OrdinateSkala, r.DX, e.SchrankenwertProzent);
        punkt = true;
    });
    if (!punkt)
        return;
    const double rechts = double(g.Links) + g.Breite;
    const double basis = double(g.Oben) + g.Hoehe;
    // Both lines cross the whole plot, unlike the Bieske lines, which end at their point.
    k.Fehler.schritt([&] { linieImPlot(z, g, g.Links, p.y, rechts, p.y, kRot); });
    k.Fehler.schritt([&] { linieImPlot(z, g, p.x, basis, p.x, g.Oben, kRot); });
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftLegende); });
    k.Fehler.schritt([&] { z.setForeColor(kRot); });
    // 50 twips right of and below the crossing whatever the scale.
    k.Fehler.schritt([&] {
        beschriftungImPlot(z, g, thresholdLabel(r.DX, e.SchrankenwertProzent), p.x + 50.0, p.y + 50.0, p.x, p.y);
    });
    // Base size and black are restored for whatever is drawn next, each in its own step.
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
    k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });
}

void SchnittpunktlinienZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r)
{
    const settings::Einstellungen& e = settings::einstellungen();
    if (e.ZeigeSchnittpunktlinien != -1 || e.AbszSkala != 1)
        return;
    auto& z = k.ziel();
    // The lines start 50 s left of the ordinate and end 50 s below the abscissa.
    const double stummel = k.s(50);
    // The ends lie outside the plot, so the lines get a widened area; the points themselves are
    // still placed by g. The stub follows the sheet: at a scale of 0.5 it is 25 twips.
    const DiagrammGeometrie bereich = erweitert(g, stummel, stummel);
    const double basis = double(g.Oben) + g.Hoehe;
    for (const Schnittpunkt& s : kSchnittpunkte) {
        const float dv = r.*s.feld;
        // Below the clay boundary, or not found (0).
        if (!(dv >= 0.002f))
            continue;
        // The outer step covers the placing: if that fails, both lines of this value are skipped
        // and the loop goes on. The inner steps catch their own failures, so the vertical line is
        // still tried after the horizontal one failed.
        k.Fehler.schritt([&] {
            const Plotpunkt p = plotpunkt(g, e.OrdinateSkala, dv, s.prozent);
            k.Fehler.schritt(
                [&] { linieImPlot(z, bereich, double(g.Links) - stummel, p.y, p.x, p.y, e.FarbeSchnittpunkte); });
            k.Fehler.schritt([&] { linieImPlot(z, bereich, p.x, p.y, p.x, basis + stummel, e.FarbeSchnittpunkte); });
        });
    }
}

} // namespace diagram
