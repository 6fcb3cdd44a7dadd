#pragma once
// Keeping the main window in step with the table view's current cell, carrying the user's edits
// of the three input columns back into the work file, and keeping the column widths across
// operations that refill the table.
namespace worktable {

// Runs on every change of the view's current row or column: the row's record becomes the current
// record and is read into the record buffer, the labels and the caption name it, EditBox opens
// for the input columns and closes for all others, and the screen picture is redrawn unless
// TabelleWirdGeaendert is -1.
void TabellenPositionGeaendert();

// Takes the text of EditBox into the current cell, when that is an input column, and writes the
// row's Name1, Name2 and Petrographie into the current record of the work file (and marks the
// records changed, DatenGeaendert = -1). True when the text was taken (or there is no input cell
// to take it). False when it was refused: while a long operation holds the busy guard (silently),
// or when the cell or the record cannot be written (with one message); the cell and the record
// then hold what they held, and the cell shows the text as still typed and not taken.
bool ZellEingabeUebernehmen();

// True while a text typed for the current cell and not yet taken would change it: the text, as
// the record would hold it, differs from the cell's stored text.
bool EingabeAusstehend();

// Remembers the width of every column of the view (twips).
void SpaltenbreitenMerken();
// Gives every column its remembered width; nothing before the first SpaltenbreitenMerken.
void SpaltenbreitenWiederherstellen();

} // namespace worktable
