/*
 * Edits a caller's colour in place through the platform dialog.
 */
#include "sheet/colour_choice.h"

#include "platform/colour_dialog.h"

namespace sheet {

void FarbeWaehlen(int32_t& farbe)
{
    // Tests presence, not value, so black (0) is stored too.
    if (const std::optional<int32_t> gewaehlt = platform::colourDialog().choose(farbe))
        farbe = *gewaehlt;
}

} // namespace sheet
