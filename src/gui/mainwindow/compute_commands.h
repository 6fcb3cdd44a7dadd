#pragma once
// The two commands that compute records from their descriptions: the current record (menu
// "Datensatz be&rechnen", Ctrl+B) and every record of the work file (menu "&Alle Datensätze
// berechnen", Ctrl+M). Both run the four stages (pre-treatment, component recognition with the
// description from class fractions, calculation), bring the work table up to date, keep the
// user's column widths and have the main window laid out and redrawn.
//
// Each command holds the busy guard from start to end, so that no other command (a second
// Ctrl+M among them) starts while it lets window events through; started while another long
// operation runs, a command does nothing.
namespace mainwindow {

// Computes the current record; its row of the work table is rewritten and it stays current.
// No current record: the message "Sie haben keinen Datensatz zur Berechnung ausgewählt.".
void DatensatzBerechnen();

// Computes records 1 to AnzahlDatensaetze with the stage texts in the progress window
// "Verlauf", then reloads the whole work table and shows the current record again. No current
// record: the message "Sie haben keine Datensätze zur Berechnung ausgewählt.".
void AlleDatensaetzeBerechnen();

} // namespace mainwindow
