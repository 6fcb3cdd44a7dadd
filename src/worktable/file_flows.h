#pragma once
// The file commands of the main window: open a file in place of the records being worked on,
// add the records of a file to them, save, save under a new name, and the question before the
// program ends. Own record files ".SLV" are copied record by record; the other three types go to
// their importers and exporters (file_exchange.h).
//
// Nothing is lost on the way: a file is read into a new file first, which replaces the work file
// (or is appended to it) only when the whole file was read, and a save writes beside its target
// and renames. A cancelled dialog, an unknown type, or a file that cannot be read or written
// leaves the records, the table, the current record and the saved file as they were, with one
// message where something failed.
#include <cstdint>

namespace worktable {

// The open flow (HinzufuegenModus 0) or the add flow (HinzufuegenModus -1): the open dialog,
// the records read, the caption, the rebuilt table, the current record (the first one after
// opening, 0 when the file held none; the last one added after adding) and the redraw.
// HinzufuegenModus is 0 again afterwards, on every way out. Opening asks first whether changed
// records are to be saved (AenderungenSpeichernFragen; cancelled, nothing happens); a record
// file that yields no record is refused with one message and changes nothing.
void DateiOeffnen();

// Saves the records: flag 0 into AktuelleDatei when it is known, otherwise (and always with
// flag -1) into the file chosen in the save dialog. True when a file was written.
bool DateiSpeichern(int16_t flag);

// Before the program ends: when records were changed since they were last opened or saved, asks
// "Möchten Sie Änderungen speichern?" (Yes, No, Cancel). Cancel, or Yes with a save that did
// not happen, returns -1 (the program does not end); No, a save, or nothing to ask returns 0.
int16_t AenderungenSpeichernFragen();

} // namespace worktable
