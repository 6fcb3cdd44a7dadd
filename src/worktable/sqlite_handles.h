#pragma once
// Owners of SQLite's own handles, for the code that talks to SQLite directly (the scratch
// database of the Access queries, the result table export): the connection is closed and the
// statement finalised when its owner goes.
#include <QString>

#include <sqlite3.h>

#include <memory>

namespace worktable {

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// One statement, prepared; an empty owner when SQLite refuses it, and also when the text holds
// more than one statement (anything but blanks after the first): then *moreThanOne is true.
SqliteStatement sqlitePrepare(sqlite3* db, const QString& sql, bool* moreThanOne = nullptr);

// SQLite's words about the last failure on the connection: "SQLite meldet: ...".
QString sqliteMessage(sqlite3* db);

} // namespace worktable
