#pragma once
// The small grain-size chart of the data sheet, below the header block and beside the tables:
// a logarithmic abscissa in mm with decade labels, the linear ordinate "< d in %" from 0 to
// 100 %, the fractionation band above the plot, the class fractions of the mean estimate as
// columns behind the grid, and the cumulative curves of the estimates. It takes its scale ends,
// colours, line width, stop percentage and band standard from the diagram settings, and has a
// layout of its own: 0.6 of the diagram's width, 0.45 of its height.
#include "diagram/geometry.h"
#include "records/sample_record.h"
#include "sheet/data_sheet.h"

#include <cstdint>

namespace sheet {

// The chart's plot on the target: left edge 2.5 cm right of the sheet's (also written to
// k.BlattDiagrammLinks), top 12.5 cm plus a hundredth of the sheet height below the sheet's top,
// width 0.6 x DiagBreite cm, height 0.45 x DiagHoehe cm, and the logarithmic scale SkalaMin ...
// SkalaMax. Throws DrawingError when a scale end is not a positive number.
diagram::DiagrammGeometrie datenblattDiagramm(Zeichenkontext& k, const Datenblattgeometrie& g,
                                              const settings::Einstellungen& e);

// The y of the chart's topmost line, the top of its band (800 s above the plot): the texts of
// the tables beside and above it end there.
double diagrammBandOben(const Zeichenkontext& k, const Datenblattgeometrie& g);

// Draws the chart of the record on the plot `c`. `einzelwert` is -1 for a single-class sample
// (only the mean curve then); `berechnet` false adds the notice "Keine Berechnung" when the
// data-sheet settings ask for it. The frame's failures are noted in k.Fehler; from the columns
// on, failures are skipped without a note. Leaves the font size SchriftBasis and line width 1.
void DatenblattDiagrammZeichnen(Zeichenkontext& k, const diagram::DiagrammGeometrie& c,
                                const records::ProbenDatensatz& r, int16_t einzelwert, bool berechnet);

} // namespace sheet
