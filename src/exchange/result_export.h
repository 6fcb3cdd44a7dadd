#pragma once
// The result table export: the work table kfTabTemp as it stands, saved as a new table of a
// database file. No library on this platform writes Access files, so the table goes into an
// SQLite database beside the chosen path, with ".sqlite" in place of ".mdb" ("Ergebnisse.mdb"
// gives "Ergebnisse.sqlite"): created when missing, one more table when it exists. The chosen
// Access file itself is never created or written.
#include <QDateTime>
#include <QString>

namespace exchange {

// The SQLite file for a chosen path: ".sqlite" in place of the extension ".mdb" or ".accdb"
// (any letter case), appended to any other name.
QString ergebnisDatenbankPfad(const QString& path);

// The name of the result table: ProgrammTitel & "-" & the date and time in the user's format,
// every ":" and "." of the whole name made "_" ("NRV-Siltavo 1_6_17-10_12_2024 16_09_05").
QString ergebnistabellenName(const QDateTime& zeitpunkt);

// Writes the result table for the chosen path, named by the local time of platform::clock(), and
// says so in a message box that names the SQLite file (exclamation icon, as every message of this
// export). The first failing step ends the export with one message: the database keeps its tables
// and gets none, a new file is not created. True when the table was written; nothing happens for
// an empty path.
bool ErgebnistabelleExportieren(const QString& path);

} // namespace exchange
