#pragma once
// The class fractions of the mean estimate as columns inside the plot: each class a filled box
// over its diameter range, rising from the base line to its percentage. Three layouts:
// - linear abscissa (0 to 10 mm): clay to medium gravel, 7 columns;
// - logarithmic abscissa in mm or µm: clay to stones, up to 9 columns, each cut to the scale;
// - logarithmic abscissa in Phi: the 16 phi classes, each labelled with its percentage.
// Odd columns, counted from the fine end of the layout's full class list, take FarbeSaeule135,
// even ones FarbeSaeule246; a column left out does not shift the colours of the others.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "records/sample_record.h"

#include <cstdint>

namespace diagram {

// Draws the columns when darstellungsVariante is 1 and ZeigeSaeulen is -1. Nothing of them
// leaves the plot area. A failing step is skipped without a note.
void SaeulenZeichnen(Zeichenkontext& k, int16_t darstellungsVariante, const DiagrammGeometrie& g,
                     const records::ProbenDatensatz& r);

// The nine class columns over a logarithmic abscissa in mm on the linear ordinate 0 ... 100 %,
// whatever the diagram's own scales: each column cut to SkalaMin ... SkalaMax and left out when
// no part of it lies there, only classes above 1 %, filled and then outlined one by one. A
// failing step is skipped without a note.
void KlassensaeulenLogarithmisch(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r);

} // namespace diagram
