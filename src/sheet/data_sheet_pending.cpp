/*
 * Satisfies calls to draw the sheet while leaving the context untouched.
 */
#include "sheet/data_sheet.h"

namespace sheet {

void DatenblattZeichnen(diagram::Zeichenkontext&) {}

} // namespace sheet
