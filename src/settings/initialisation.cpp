#include "settings/initialisation.h"

#include "records/program_state.h"
#include "settings/settings.h"

namespace settings {

void ProgrammInitialisieren()
{
    FelderDimensionieren();
    StandardEinstellungen();
    // The messages take the program title as it is now, so they come last.
    records::MeldungenLaden();
}

} // namespace settings
