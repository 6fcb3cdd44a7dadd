#pragma once
// The cumulative grain-size curves of a computed record: the mean curve (estimate 2), the lower
// and upper envelope curves (1 and 3), and, where the plot asks for them, a mirrored residue
// curve for each curve drawn and, on the logarithmic abscissa, markers at fixed diameters and a
// grey line through the support points. Every point comes from the curve model of the
// calculation (calc/curve.h), sampled along d = d + d / 10 from the curve's start diameter.
// One drawing serves the grain-size diagram and the data sheet's small chart, each at its own
// plot and with what it shows (Kurvenbild).
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "records/sample_record.h"

#include <cstdint>

namespace diagram {

// What a plot shows of the curves of a record. Colours, line width, the stop percentage and the
// show flags of the envelopes come from the diagram settings for every plot.
struct Kurvenbild {
    bool logarithmisch = true;    // abscissa: logarithmic (up to 100 mm), else linear 0 ... 10 mm
    int16_t ordinateSkala = 1;    // 1 linear, 2 logarithmic
    bool nurMittel = false;       // only the mean curve (estimate 2)
    bool ohneHuellkurven = false; // the envelopes are left out for this record
    bool rueckstand = false;      // a mirrored residue curve beside each curve
    bool einzelpunkte = false;    // markers in the marker windows (logarithmic abscissa only)
    bool stuetzstellen = false;   // the grey line through the support points (logarithmic only)
};

// What the grain-size diagram shows of the record's curves by its settings: the abscissa and
// ordinate scales, the mean curve only for a single class or key 7, no envelopes and no residue
// curves for a record without any class from clay to coarse gravel in its mean estimate.
Kurvenbild diagrammKurvenbild(const records::ProbenDatensatz& r, int16_t nurEinzelwerte);

// Draws the curves of the record on the plot g as `bild` says: the estimates 1, 2 and 3 in this
// order (the mean only with nurMittel), the mean in FarbeKornsumme, the envelopes in
// FarbeHuellkurven when their show flags are -1, each in the width StrichstaerkeKurven, cut to
// the plot. Failures are noted in k.Fehler. Leaves the line width 1 and the fore colour of the
// last step.
void KurvenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                    const Kurvenbild& bild);

// The curves layer of the grain-size diagram: draws the curves when ZeigeKornsummenkurve is -1;
// from then on the drawing's failures are skipped without a message.
void KornsummenkurvenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                              int16_t nurEinzelwerte);

// The next diameter (mm) of the march along a curve: d + d / 10, rounded to single precision.
float naechsterKurvenpunkt(float d);

// True when only the mean curve (estimate 2) is drawn: a single-class sample (nurEinzelwerte
// -1) or the description key 7, whose percentages have no range.
bool nurMittelkurve(int16_t nurEinzelwerte);

// True when a sampled diameter lies in one of the windows that carry a marker (mm, both ends
// included): 0.0018-0.0021, 0.06-0.064, 0.19-0.2, 0.62-0.64, 1.93-2.08, 6.1-6.5, 19.99-20.02,
// 62.95-63.05.
bool imMarkenfenster(float d);

} // namespace diagram
