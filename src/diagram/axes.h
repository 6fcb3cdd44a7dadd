#pragma once
// The axes layer of the grain-size diagram: the boundary lines of the fractionation band, the
// abscissa (logarithmic in mm, µm or Phi, or linear 0 to 10 mm) with grid, ticks and labels,
// the secondary abscissa below it, the abscissa titles, the band labels, and both ordinates
// with grid, ticks, labels and titles. Grid lines lie over the columns and under the curves.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "diagram/text_fit.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace settings {
struct Einstellungen;
}

namespace diagram {

struct Fraktionierungstabelle;

// The whole layer, in its order: band boundary lines, abscissa, titles, band labels, ordinates.
// Leaves the font size SchriftBasis and the fore colour black.
void AchsenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g);

// Steps of the layer (ordinates.cpp):
// the vertical lines of the fractionation band between Oben - 800 s and Oben;
void BandgrenzenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g);
// the same lines from the boundary list of a standard's table: each boundary inside the scale
// 400 s high, and with `langeLinien` the sieve boundary 800 s and the group boundaries 600 s
// high as a second line.
void BandgrenzenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const Fraktionierungstabelle& tabelle,
                         bool langeLinien);
// the left (passing) ordinate with its titles, and the right (residue) ordinate with its titles
// when it is shown.
void OrdinatenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g);

// How a plot draws its left (passing) ordinate: the grain-size diagram by its settings, the data
// sheet's chart with a fixed look of its own.
struct Ordinatenbild {
    int16_t skala = 1;       // 1 linear 0 ... 100 %, 2 logarithmic 1 ... 100 %
    bool gitter = true;      // grid lines across the plot
    bool ticks = true;       // ticks left of the axis
    double tickLaenge = 420; // twips at scale 1, of the ticks on the linear scale
    bool farbig = false;     // labels and titles in `farbe`, else black
    platform::Farbe farbe = platform::kSchwarz;
    QString titel1; // title row 800 s above the plot; empty: none
    QString titel2; // title row 600 s above the plot; empty: none
};

// The left ordinate of the grain-size diagram by its settings (OrdinateSkala, ZeigeGitter,
// ZeigeTickmarken, OrdinateLinksFarbig with FarbeKornsumme) with its two title rows.
Ordinatenbild diagrammOrdinate(const settings::Einstellungen& e);

// The left ordinate of the plot g as `bild` says: grid lines, ticks and labels every 10 % (or at
// 1, 10 and 100 % with a decade grid on the logarithmic scale), on the linear scale each label
// right-aligned 150 s left of the axis, 100 s higher with ticks; the title rows right-aligned
// 100 twips left of the axis. Leaves the fore colour black.
void OrdinateLinksZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const Ordinatenbild& bild);

// The marks of the value d = J x F of the decade F on a logarithmic abscissa in mm (einheit 1)
// or µm (2), along the plot's base line: the minor ticks after J = 1 and 2 (decades from 0.01 mm
// to 10 mm), and a grid line up to the top edge when `gitter` is set; at J = 1, 2, 6 and 10 the
// grid line starts 100 s below the base line as a tick and the label floor(1000 J x F) / 1000
// (mm) or floor(1000 J x F) (µm) stands centred under it, one text height down.
// With `beschriftungen` the label is not printed but added there, for the caller to print the
// labels of the whole scale without those that would overlap a neighbour.
void LogAbszissenMarke(Zeichenkontext& k, const DiagrammGeometrie& g, int16_t einheit, bool gitter, int j, float dekade,
                       float d, std::vector<Achsenbeschriftung>* beschriftungen = nullptr);

// True when the diameter d (mm) lies inside the chosen abscissa limits of the plot: from
// SkalaMin to SkalaMax, with a millionth-fold margin for the drift of the decade value. Marks
// and labels of the logarithmic abscissa are drawn only there, whatever limits the settings
// hold (the minor ticks of LogAbszissenMarke test their own diameters).
bool imSkalenbereich(double d, const DiagrammGeometrie& g);

// The least gap between two neighbouring scale or band labels, twips at the drawing's scale.
double beschriftungsAbstand(const Zeichenkontext& k);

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
