#pragma once
// The colour chooser of the colour buttons in the settings dialogs.
#include <cstdint>

namespace sheet {

// Shows the colour dialog with `farbe` (0x00BBGGRR) chosen; afterwards `farbe` holds the colour
// chosen, or is unchanged when the user cancelled.
void FarbeWaehlen(int32_t& farbe);

} // namespace sheet
