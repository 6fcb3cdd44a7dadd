#pragma once
// The record commands of the main window: a new empty record, deleting the current record, going
// to the first, the last or a typed record number; showing a record in the table; and the
// compaction of the work file. The work file is the master: every command changes the work file
// or the current record first, then brings the work table and the screen picture in step.
#include <QString>

#include <cstdint>

namespace worktable {

// Appends an empty record (Datenart 1, not computed, every text blank, every number 0) as record
// AnzahlDatensaetze + 1, makes it current, adds its row and redraws. A record that cannot be
// written is not counted and says so once.
void DatensatzNeu();

// Asks "Möchten Sie diesen Datensatz löschen?" (OK / Cancel, Cancel the default) when there is a
// current record; on OK flags it deleted and compacts the work file; in both cases shows the
// current record again and redraws. Deleting the only record empties the caption's file name and
// the record label. A compaction that fails leaves the record and the table as they were.
void DatensatzLoeschen();

// Record 1 becomes current (only when a later record is current), is shown and drawn.
void ErsterDatensatz();
// Record AnzahlDatensaetze becomes current (also when it is already), is shown and drawn.
void LetzterDatensatz();

// The "OK" of the go-to window with the text of its box DsNr. An empty text does nothing; a text
// that is no whole number (a fraction is rounded, halves to even) or a number outside 1 ..
// AnzahlDatensaetze shows "Diese Datensatznummer ist nicht vorhanden."; otherwise that record
// becomes current, is shown and drawn. True when the window is to close.
bool GeheZuDatensatzNummer(const QString& text);

// Makes the table's current row the row of record n (0: AktuellerDatensatz) and sets the caption
// "Datensatz n von N". Changes neither AktuellerDatensatz nor the work file; with no such row
// only the caption is set.
void DatensatzAnzeigen(int32_t n);

// Rewrites the work file without its deleted records, renumbered from 1: into the scratch file
// "~Siltavo_Z1.TMP" beside it first, then back over the work file, each written beside its
// target and renamed into place; the scratch file is removed when the compaction ends, whatever
// its outcome. Clamps AktuellerDatensatz to AnzahlDatensaetze and rebuilds the
// table. False when a copy failed: the work file, the counters and the table are then as they
// were. The failing copy says why in a message, or, given `grund`, hands its reason there
// ("Der Datenträger ist voll.") for the caller's own message.
bool ArbeitsdateiKomprimieren(QString* grund = nullptr);

} // namespace worktable
