// Layers of the grain-size diagram that draw nothing yet. Each routine leaves this file when
// its own file is added; the composition already calls it at its place in the drawing order.
#include "diagram/layers.h"

namespace diagram {

void SaeulenZeichnen(Zeichenkontext&, int16_t, const DiagrammGeometrie&, const records::ProbenDatensatz&) {}

void KopfdatenZeichnen(Zeichenkontext&, float, float, float, float, float, float) {}

void FraktionierungZeichnen(Zeichenkontext& k, const DiagrammGeometrie&, int16_t, float, float, float, float)
{
    // The band's font size, which the callers rely on after the call.
    k.Fehler.schritt([&] { k.ziel().setFontSize(k.SchriftKopf); });
}

void BieskeLinieZeichnen(Zeichenkontext&, const DiagrammGeometrie&, const records::ProbenDatensatz&) {}

void SchrankenwertZeichnen(Zeichenkontext&, const DiagrammGeometrie&, const records::ProbenDatensatz&) {}

void SchnittpunktlinienZeichnen(Zeichenkontext&, const DiagrammGeometrie&, const records::ProbenDatensatz&) {}

void StatistiktabelleZeichnen(Zeichenkontext&, const DiagrammGeometrie&, const records::ProbenDatensatz&, int16_t)
{
}

void LegendeZeichnen(Zeichenkontext&, const DiagrammGeometrie&, const records::ProbenDatensatz&, int16_t) {}

} // namespace diagram
