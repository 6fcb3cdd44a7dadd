#pragma once
// The temporary database "_NRV_Siltavo.tmp" in the program folder: an SQLite file with the
// version table "SLVversion16A15b" (column "Version", one row 'registered') and the work table
// kfTabTemp. It outlives the program run; a start keeps it when it has the current layout and
// replaces it otherwise. Its rows are a display copy of the work file, made anew at every load.
#include "platform/own_file.h"

#include <QString>

class QSqlDatabase;

namespace worktable {

// Name of the version table; a database that holds it (and a kfTabTemp of the current columns)
// has the current layout.
inline constexpr char16_t kVersionTable[] = u"SLVversion16A15b";

// Whether SQLite locks the database file (the default). Off where the program folder's file
// system refuses locks and the user chose to start without the folder's lock: SQLite could not
// lock the database there either, and opens it without file locking.
void setTempDatabaseFileLocks(bool on);

// Points `db` (a QSQLITE connection) at the database file `path`, read-only when asked, with
// or without file locking as set above.
void pointAtTempDatabase(QSqlDatabase& db, const QString& path, bool readOnly = false);

// ProgrammPfad + TempDatenbankName.
QString tempDatabasePath();

// True when the file is an undamaged SQLite database of 64 KB pages holding the version table
// (name compared exactly) and a table kfTabTemp with exactly the 73 columns in order, names and
// types, made as the program makes them; other tables may stand beside them, but no trigger,
// view or index.
bool hasCurrentLayout(const QString& path);

// Creates the database with its two tables at a path where no file is (in one transaction, so
// that a failure leaves no half layout). The file is made under its own name first, never where
// a link would lead. False, with the database's error text, when it fails;
// *diskFull then tells whether the disk was full.
bool createTempDatabase(const QString& path, QString* error = nullptr, bool* diskFull = nullptr);

// Whether the connection `db`, just opened on `path`, holds the file `checked` (platform::ownFileId
// of `path` before the open): the name is still that regular file of one name, and the file
// SQLite opened is it, not one a link planted meanwhile led to. Asked before anything is
// written through the connection.
bool opensOwnFile(const QSqlDatabase& db, const QString& path, const platform::FileId& checked);

// What became of the database file at start.
enum class DatenbankStand {
    Bereit,                 // it has the current layout (kept or created anew)
    KeineGewoehnlicheDatei, // a folder, a named pipe or a device lies under its name
    NichtLoeschbar,         // outdated or damaged, and it cannot be deleted
    NichtAngelegt,          // it could not be created
    DatentraegerVoll,       // it could not be created because the disk is full
};

// Keeps the database when it has the current layout, otherwise deletes it and creates it anew;
// a database that could not be created leaves no file behind. Shows nothing. The start asks it
// before any window, so that a program folder whose disk cannot take the database ends the start.
// Before anything, the name is made the program's own (platform/own_file.h): a link under it is
// removed and what it names is left alone; a database with a second name (a hard link) loses
// this name and is made anew. Then, before any open, each of SQLite's side names ("-journal",
// "-wal", "-shm") that holds no regular file of one name is cleared (platform::clearOwnName; the
// write-ahead files go in any case): nothing planted there can lead an open elsewhere or make it
// wait. *reason, when given, says why a name cannot be had or why the database could not be
// created (NichtAngelegt); *blocked, for KeineGewoehnlicheDatei, names the file that blocks (the
// database or a side file).
DatenbankStand TempDatenbankBereitstellen(QString* reason = nullptr, QString* blocked = nullptr);

// The one message for a name of the database or of a side file that holds a folder or another
// kind of file (KeineGewoehnlicheDatei): the file (`blocked`; empty: the database), the cause and
// the remedy.
QString tempDatabaseUnusableMessage(const QString& reason, const QString& blocked = QString());

// The one message for a database that could not be created (NichtAngelegt): the file, the
// cause and the remedy.
QString tempDatabaseNotCreatedMessage(const QString& reason);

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
