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
// that a failure leaves no half layout). False, with the database's error text, when it fails;
// *diskFull then tells whether the disk was full.
bool createTempDatabase(const QString& path, QString* error = nullptr, bool* diskFull = nullptr);

// What became of the database file at start.
enum class DatenbankStand {
    Bereit,           // it has the current layout (kept or created anew)
    NichtLoeschbar,   // outdated or damaged, and it cannot be deleted
    NichtAngelegt,    // it could not be created
    DatentraegerVoll, // it could not be created because the disk is full
};

// Keeps the database when it has the current layout, otherwise deletes it and creates it anew;
// a database that could not be created leaves no file behind. Shows nothing. The start asks it
// before any window, so that a program folder whose disk cannot take the database ends the start.
DatenbankStand TempDatenbankBereitstellen();

// At start: TempDatenbankBereitstellen, saying so once when the old file cannot be deleted; then
// binds the table view to kfTabTemp with the caption "Datensatz".
void TempDatenbankAnlegen();

// Replaces the database, damaged while the program runs, by a new one as the start does and
// opens the work table in it again (empty). False when the old file cannot be deleted or the
// new one cannot be created.
bool TempDatenbankErneuern();

// Binds the table view to kfTabTemp again: the rows are read anew and the caption reads
// "Datensatz". False when the table cannot be read (its rows are then empty).
bool TabelleBinden();

} // namespace worktable
