#pragma once
// The axes layer of the grain-size diagram: the boundary lines of the fractionation band, the
// abscissa (logarithmic in mm, µm or Phi, or linear 0 to 10 mm) with grid, ticks and labels,
// the secondary abscissa below it, the abscissa titles, the band labels, and both ordinates
// with grid, ticks, labels and titles. Grid lines lie over the columns and under the curves.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"

#include <cmath>
#include <cstdint>

namespace diagram {

// The whole layer, in its order: band boundary lines, abscissa, titles, band labels, ordinates.
// Leaves the font size SchriftBasis and the fore colour black.
void AchsenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g);

// Steps of the layer (ordinates.cpp):
// the vertical lines of the fractionation band between Oben - 800 s and Oben;
void BandgrenzenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g);
// the left (passing) ordinate with its titles, and the right (residue) ordinate with its titles
// when it is shown.
void OrdinatenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g);

// The decade grid of a logarithmic scale from `minimum` to `maximum`: for the decades
// floor(log10 minimum) ... floor(log10 maximum + 0.999999) - 1 and J = 1 ... 10 it calls
// f(J, F, J x F), F being the decade's value in single precision, starting at `ersteDekade` and
// multiplied by 10 after J = 10 (so it drifts slightly above the powers of ten).
template <typename F>
void dekadenGitter(double minimum, double maximum, float ersteDekade, F&& f)
{
    const int k0 = int(std::floor(log10Geprueft(minimum)));
    const int k1 = int(std::floor(log10Geprueft(maximum) + 0.999999)) - 1;
    float dekade = ersteDekade;
    for (int k = k0; k <= k1; ++k) {
        for (int j = 1; j <= 10; ++j)
            f(j, dekade, dekade * float(j));
        dekade = dekade * 10.0f;
    }
}

} // namespace diagram
