#pragma once
// Bringing the work table in step with the work file, which stays the master: the row of one
// computed record, the whole table after the work file was filled, compacted, resumed or computed
// as a whole, and the row of a new empty record.
#include <QString>

#include <cstdint>

namespace worktable {

// The data control's caption "Datensatz n von N" (decimal digits, no blanks).
QString recordCaption(int32_t n, int32_t count);

// Rewrites the row of record AktuellerDatensatz from the work file (columns 1..72 by their
// rules) and sets the caption "Datensatz n von N". A record that cannot be read leaves its row
// alone; a failure is reported in one message.
void ErgebnisseInTabelle();

// Empties the table (unless HinzufuegenModus is -1) and adds one row for each work-file record
// numbered after the highest "#" present, in one transaction, with the progress window (bar, no
// cancel button). Holds the busy guard while it lets window events through. The view is unbound
// for the whole reload and bound again at its end, standing on its first row. Failures are
// reported in one message at the end.
void TabelleNeuLaden();

// Adds the row of record AnzahlDatensaetze with only "#" set, makes it the view's current row
// (the row change handling runs) and sets AktuellerDatensatz = AnzahlDatensaetze.
void TabellenZeileAnhaengen();

// Makes the row whose "#" is n the view's current row (the row change handling runs). False when
// no row has that number.
bool moveToRecordRow(int32_t n);

} // namespace worktable
