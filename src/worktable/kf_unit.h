#pragma once
// A change of the kf unit carried into the records: the stored kf values (value, minimum and
// maximum) are in the unit of the settings, so when the user changes the unit, every record of
// the work file gets its kf values converted by the exact factor between the two units, and the
// table is reloaded. Stored values so always carry the unit the settings name, and every display
// and export that labels them with it is right.
#include <QString>

namespace worktable {

// The kf value `kf` in unit `alt` expressed in unit `neu` (units as KfEinheitFaktor knows them;
// 0 stays 0).
float kfInEinheit(float kf, const QString& alt, const QString& neu);

// Converts kf, kfMin and kfMax of every record 1 ... AnzahlDatensaetze of the work file from
// unit `alt` to unit `neu` (the same factor for both gives nothing to do), and of the record
// buffer, marks the records changed and reloads the table on the current record. A record that
// cannot be read or written is reported once; the result says whether every record was converted.
bool KfEinheitUmrechnen(const QString& alt, const QString& neu);

} // namespace worktable
