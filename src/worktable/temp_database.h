#pragma once
// The temporary database "_NRV_Siltavo.tmp" in the program folder: an SQLite file with the
// version table "SLVversion16A15b" (column "Version", one row 'registered') and the work table
// kfTabTemp. It outlives the program run; a start keeps it when it has the current layout and
// replaces it otherwise.
#include <QString>

namespace worktable {

// Name of the version table; a database that holds it (and a kfTabTemp of the current columns)
// has the current layout.
inline constexpr char16_t kVersionTable[] = u"SLVversion16A15b";

// ProgrammPfad + TempDatenbankName.
QString tempDatabasePath();

// True when the file is an undamaged SQLite database of 64 KB pages holding the version table
// (name compared exactly) and a table kfTabTemp with exactly the 73 columns in order, names and
// types.
bool hasCurrentLayout(const QString& path);

// Creates the database with its two tables at a path where no file is (in one transaction, so
// that a failure leaves no half layout). False, with the database's error text, when it fails.
bool createTempDatabase(const QString& path, QString* error = nullptr);

// At start: keeps the database when it has the current layout, otherwise deletes it (saying so
// once when it cannot be deleted) and creates it anew; then binds the table view to kfTabTemp
// with the caption "Datensatz".
void TempDatenbankAnlegen();

// Replaces the database, damaged while the program runs, by a new one as the start does and
// opens the work table in it again (empty). False when the old file cannot be deleted or the
// new one cannot be created.
bool TempDatenbankErneuern();

// Binds the table view to kfTabTemp again: the rows are read anew and the caption reads
// "Datensatz". False when the table cannot be read (its rows are then empty).
bool TabelleBinden();

} // namespace worktable
