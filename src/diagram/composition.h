#pragma once
// The grain-size diagram ("Körnungslinie") of the current record, drawn on the target of the
// drawing context: the record is read from the work file again, the plot geometry computed, and
// the layers drawn in their fixed order (later over earlier): frame, statistics box, band lines,
// columns, header, axes with the band labels, curves, reference and guide lines, legend.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "records/sample_record.h"

#include <cstdint>

namespace diagram {

// Draws the diagram. Reads record AktuellerDatensatz of the work file into the record buffer
// when a work file was opened and a record is current; a record that cannot be read draws the
// empty sheet (the buffer then holds an empty record) and the failure is noted once. Failures of
// single steps are noted in k.Fehler and the drawing goes on; the caller shows the note.
// Leaves the font size SchriftBasis and the line width 1.
void KoernungslinieZeichnen(Zeichenkontext& k);

// Reads record AktuellerDatensatz of the work file into the record buffer when a work file was
// opened and a record is current. A record that cannot be read leaves an empty record in the
// buffer (never the one it held before) and notes the failure in k.Fehler.
void AktuellenDatensatzLesen(Zeichenkontext& k);

// "Keine Berechnung" in bold, twice the diagram's heading size at the sheet's scale, in `farbe`:
// centred over the middle of the plot, its top at half the plot's height. Bold off and the fore
// colour black again afterwards.
void KeineBerechnungZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, platform::Farbe farbe);

// -1 when the record shows single values only, else 0: when one of the nine class fractions of
// the mean estimate is exactly 100 %, and when the lower or the upper estimate holds no class
// fraction (as with description key 7), whose values would make a range of what was never
// estimated.
int16_t NurEinzelwerte(const records::ProbenDatensatz& r);

} // namespace diagram
