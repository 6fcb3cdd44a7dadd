#pragma once
// The texts of the fractionation band: the four rows above a logarithmic grain-size plot that
// name the sedimentation and sieve ranges, the fraction groups, the fraction names and their
// symbols for the standard FraktionierungNorm. Each text stands centred between the x positions
// of two diameters. The vertical lines inside the band are drawn by the caller beforehand; only
// standard 1 draws one line itself, at 100 mm through the whole band.
//
// Two callers: the axes layer of the diagram and the small chart of the data sheet. Both
// describe their plot with the same argument structure.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"

#include <array>
#include <cstdint>

namespace diagram {

// The plot the band stands over and the places of its rows.
struct Bandargumente {
    float Links = 0;            // twips: x of the plot's left edge, where SkalaMin lies
    float Oben = 0;             // twips: y of the plot's top edge; the band lies above it
    float Breite = 0;           // twips: plot width
    float Dekaden = 0;          // decades shown, log10 SkalaMax - log10 SkalaMin
    float SkalaMin = 0;         // mm at the left edge
    float SkalaMax = 0;         // mm at the right edge
    int16_t ZeigeBenennung = 0; // -1: names, symbols and group labels of standard 1
    // Twips above Oben of the tops of row 1 (sedimentation / sieve), 2 (groups), 3 (names) and
    // 4 (symbols).
    std::array<float, 4> Bandzeile{};
};

// The arguments for a plot: its rectangle and scale from the geometry, the naming flag, and the
// rows 800, 600, 400 and 200 twips times Massstab above the plot.
Bandargumente bandUeberPlot(const Zeichenkontext& k, const DiagrammGeometrie& g, int16_t zeigeBenennung);

// Prints the band's texts for the standard FraktionierungNorm of the settings, in the font size
// SchriftKopf, and in standard 1 the line at 100 mm. Leaves the font size SchriftKopf (the data
// sheet prints its ordinate labels in it). A failing step is skipped without a note.
void FraktionierungZeichnen(Zeichenkontext& k, const Bandargumente& a);

} // namespace diagram
