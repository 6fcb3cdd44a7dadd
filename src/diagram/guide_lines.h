#pragma once
// Reference and guide lines of a computed record on the logarithmic abscissa:
// - Bieske's characteristic-grain line, with guide lines from the axes to the sample's
//   characteristic grain dk and the label "(X: dkMin - dkMaxmm / Y: passing %)", its numbers in
//   the patterns "0.00" and "0.0" by the rule of result_texts.h (never a 0 for a value that is
//   not 0, "–" for an end that was not computed);
// - the threshold mark: a red horizontal line at SchrankenwertProzent and a red vertical line at
//   the threshold diameter DX across the plot, with its label;
// - the D-value guide lines from the ordinate to D80, D60, D50, D30, D20, D17 and D10 and down
//   to the abscissa.
// Everything is cut to the plot area (the D-value lines keep their 50 s stubs left of the
// ordinate and below the abscissa); a label is printed only when the point it names lies in the
// plot, and is moved inside it where it would run over an edge.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "diagram/result_texts.h"
#include "records/sample_record.h"

#include <QString>

namespace diagram {

// Draws Bieske's line when ZeigeBieske is -1 on the logarithmic abscissa; from then on the
// drawing's failures are skipped without a note. Leaves the line width 1 and the font size
// SchriftBasis; prints the dk label in the fore colour the curves left.
// The label shows the range of dk.
void BieskeLinieZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r);
// Draws the threshold mark. Leaves the font size SchriftBasis and the fore colour black.
void SchrankenwertZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r);
// Draws the D-value guide lines of the values from 0.002 mm on, in line width 1.
void SchnittpunktlinienZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r);

// The passing (%) on the parabola on which the characteristic grain dk (mm) lies:
// 90.674 - 2.0589 dk - 4.5511 dk^2, in single precision.
float bieskeDurchgang(float dk);

// "(X: 0,20 - 0,30mm / Y: 89,5 %)": the range of dk and the passing at dk, in the user's locale.
QString bieskeLabel(float dkMin, float dkMax, float passing);
// "(X: 0,20mm / Y: 43,0 %)": the threshold diameter and the threshold percentage.
QString thresholdLabel(float dx, float percent);

} // namespace diagram
