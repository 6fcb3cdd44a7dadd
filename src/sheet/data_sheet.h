#pragma once
// The data sheet ("Datenblatt") of the current record: the second view of the sheet.
#include "diagram/drawing_context.h"

namespace sheet {

// Draws the data sheet on the target of the drawing context. It draws nothing yet
// (data_sheet_pending.cpp); the redraw already calls it for Ansicht 2.
void DatenblattZeichnen(diagram::Zeichenkontext& k);

} // namespace sheet
