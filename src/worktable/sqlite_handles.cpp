#include "worktable/sqlite_handles.h"

namespace worktable {

SqliteStatement sqlitePrepare(sqlite3* db, const QString& sql, bool* moreThanOne)
{
    if (moreThanOne)
        *moreThanOne = false;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, &tail) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return SqliteStatement();
    }
    // What follows the first statement is never run: a text with more is refused whole.
    const char* end = text.constData() + text.size();
    while (tail && tail < end && (*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n'))
        ++tail;
    if (!statement || (tail && tail < end)) {
        sqlite3_finalize(statement);
        if (moreThanOne)
            *moreThanOne = statement != nullptr;
        return SqliteStatement();
    }
    return SqliteStatement(statement);
}

QString sqliteMessage(sqlite3* db)
{
    return QStringLiteral("SQLite meldet: ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace worktable
