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

// -1 when one of the nine class fractions of the mean estimate is exactly 100 %, else 0.
int16_t NurEinzelwerte(const records::ProbenDatensatz& r);

} // namespace diagram
