#pragma once

// Start-up initialisation of the program-wide state.

namespace settings {

// Puts the program-wide state into a known form: creates the global lists
// (FelderDimensionieren), sets every setting and the program title and paths to their
// defaults (StandardEinstellungen), then fills the message table (records::MeldungenLaden),
// which needs the program title. Writes no file and shows no message.
void ProgrammInitialisieren();

} // namespace settings
