#pragma once
// The layer routines of the grain-size diagram, in the order the composition calls them:
//   SaeulenZeichnen           class-fraction columns
//   KopfdatenZeichnen         header data block
//   AchsenZeichnen            axes, grid, labels, titles (axes.h); it calls
//     FraktionierungZeichnen    the labels of the fractionation band
//   KornsummenkurvenZeichnen  cumulative curves (curves.h)
//   BieskeLinieZeichnen, SchrankenwertZeichnen, SchnittpunktlinienZeichnen
//                             reference and guide lines
//   StatistiktabelleZeichnen  statistics table right of the plot (within its box)
//   LegendeZeichnen           legend
// Each draws on k.Zeichenziel, reads the geometry and the record and runs its steps through
// k.Fehler. The routines declared here without a file of their own draw nothing yet
// (layers_pending.cpp); each gets its own file when it is built.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "records/sample_record.h"

#include <cstdint>

namespace diagram {

// The class fractions of the mean estimate as columns; only for a computed record.
void SaeulenZeichnen(Zeichenkontext& k, int16_t darstellungsVariante, const DiagrammGeometrie& g,
                     const records::ProbenDatensatz& r);

// The header data block above the plot: left x, y of its base line, plot width and height, and
// the two row distances (twips).
void KopfdatenZeichnen(Zeichenkontext& k, float x0, float basis, float breite, float hoehe, float zeile1,
                       float zeile2);

// The texts of the fractionation band above a logarithmic plot, rows at Oben minus the four row
// distances (twips). Sets the font size SchriftKopf and leaves it so.
void FraktionierungZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, int16_t zeigeBenennung,
                            float bandzeile1, float bandzeile2, float bandzeile3, float bandzeile4);

// Bieske's line (switches the drawing's report to silent mode when it runs, like the curves),
// the threshold mark and the D-value guide lines of a computed record.
void BieskeLinieZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r);
void SchrankenwertZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r);
void SchnittpunktlinienZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g,
                                const records::ProbenDatensatz& r);

// The statistics table in the box right of the plot, and the legend below the plot. Both show
// single values instead of ranges when nurEinzelwerte is -1.
void StatistiktabelleZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                              int16_t nurEinzelwerte);
void LegendeZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                     int16_t nurEinzelwerte);

} // namespace diagram
