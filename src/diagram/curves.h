#pragma once
// The cumulative grain-size curves of a computed record: the mean curve (estimate 2), the lower
// and upper envelope curves (1 and 3), a mirrored residue curve for each curve drawn and, on the
// logarithmic abscissa, markers at fixed diameters and a grey line through the support points.
// Every point comes from the curve model of the calculation (calc/curve.h), sampled along
// d = d + d / 10 from the curve's start diameter.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "records/sample_record.h"

#include <cstdint>

namespace diagram {

// Draws the curves when ZeigeKornsummenkurve is -1; from then on the drawing's failures are
// skipped without a message. Only the mean curve when nurEinzelwerte is -1 or the description
// key is key 7. Leaves the line width 1 and the fore colour of the last step.
void KornsummenkurvenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                              int16_t nurEinzelwerte);

// The next diameter (mm) of the march along a curve: d + d / 10, rounded to single precision.
float naechsterKurvenpunkt(float d);

// True when a sampled diameter lies in one of the windows that carry a marker (mm, both ends
// included): 0.0018-0.0021, 0.06-0.064, 0.19-0.2, 0.62-0.64, 1.93-2.08, 6.1-6.5, 19.99-20.02,
// 62.95-63.05.
bool imMarkenfenster(float d);

} // namespace diagram
