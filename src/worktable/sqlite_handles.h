#pragma once
// Owners of SQLite's own handles, for the code that talks to SQLite directly (the scratch
// database of the Access queries, the result table export): the connection is closed and the
// statement finalised when its owner goes.
#include <QSqlError>
#include <QString>

#include <sqlite3.h>

#include <memory>

namespace worktable {

// Makes every SQLite open of this process (this program's own connections, Qt's QSQLITE driver,
// which uses the same library, and every journal, write-ahead or temporary file SQLite opens for
// them) refuse a name under which something other than a regular file lies: a named pipe, a
// socket, a device or a folder, and, for the side files, also a symbolic link. The open fails
// with SQLITE_CANTOPEN instead of waiting on a pipe for ever, and the program shows its usual
// message for a failed database step. Done by a VFS of our own wrapping SQLite's "unix" VFS,
// registered as the default, and one wrapping "unix-none" (no file locks) under
// kSqliteNoLockVfs. Once per process (before main, and again harmlessly by each open of ours).
void guardSqliteOpens();
inline constexpr char kSqliteNoLockVfs[] = "siltavo-unix-none";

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

// The last failure on the connection in German: a full disk, a read or write error, a damaged
// or locked file, no memory in words of our own; any other (a statement's text) as "SQLite
// meldet: ..." with SQLite's words.
QString sqliteMessage(sqlite3* db);
// The same for a failure Qt's SQLite driver reports (its native code is SQLite's).
QString sqliteErrorText(const QSqlError& error);

} // namespace worktable
