#include "worktable/sqlite_handles.h"

namespace worktable {

SqliteStatement sqlitePrepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return SqliteStatement();
    }
    return SqliteStatement(statement);
}

QString sqliteMessage(sqlite3* db)
{
    return QStringLiteral("SQLite meldet: ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace worktable
