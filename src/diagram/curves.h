#pragma once
// The cumulative grain-size curves of a computed record: the mean curve (estimate 2), the lower
// and upper envelope curves (1 and 3), a mirrored residue curve for each curve drawn and, on the
// logarithmic abscissa, markers at fixed diameters and a grey line through the support points.
// Every point comes from the curve model of the calculation (calc/curve.h), sampled along
// d = d + d / 10 from the curve's start diameter.
#include "calc/curve.h"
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

// True when only the mean curve (estimate 2) is drawn: a single-class sample (nurEinzelwerte
// -1) or the description key 7, whose percentages have no range.
bool nurMittelkurve(int16_t nurEinzelwerte);

// The curve of estimate v of the record with its tangents, and the diameter (mm) its march
// starts at. False when the estimate holds no grain-size data or the curve has no start above
// 0 mm (the march grows d by tenths of itself and needs one); failures are noted in k.Fehler.
bool kurveMitAnfang(Zeichenkontext& k, const records::ProbenDatensatz& r, int v, calc::Kornsummenkurve& kurve,
                    float& anfang);

// The march along a curve from the diameter d (mm), in steps of a tenth of d, while d is at most
// `ende` mm and the passing of the sample before is below AbbruchProzent: calls
// punkt(d, p) for each sample, p being the passing (%) at d. A failed evaluation keeps the
// passing of the sample before.
template <typename Punkt>
void kurveAbgehen(Zeichenkontext& k, const calc::Kornsummenkurve& kurve, float d, float ende, float abbruchProzent,
                  Punkt&& punkt)
{
    float p = 0, pVor = 0;
    while (d <= ende && pVor < abbruchProzent) {
        k.Fehler.schritt([&] { p = calc::siebdurchgangAmGitterpunkt(kurve, d); });
        punkt(d, p);
        pVor = p;
        d = naechsterKurvenpunkt(d);
    }
}

// True when a sampled diameter lies in one of the windows that carry a marker (mm, both ends
// included): 0.0018-0.0021, 0.06-0.064, 0.19-0.2, 0.62-0.64, 1.93-2.08, 6.1-6.5, 19.99-20.02,
// 62.95-63.05.
bool imMarkenfenster(float d);

} // namespace diagram
