#include "exchange/access_query_guard.h"

namespace exchange::accessquery {

namespace {

constexpr const char* kAllowedFunctions[] = {
    "count",    "sum",    "total",  "avg",    "min",  "max",                                        // groups
    "abs",      "round",  "ccur",                                                                   // numbers
    "coalesce", "ifnull", "nullif", "iif",                                                          // choices
    "length",   "lower",  "upper",  "substr", "trim", "ltrim", "rtrim", "replace", "instr", "like", // texts
};

bool allowedFunction(const char* name)
{
    for (const char* allowed : kAllowedFunctions) {
        if (name && qstricmp(name, allowed) == 0)
            return true;
    }
    return false;
}

int authorize(void* data, int action, const char* third, const char* fourth, const char* database, const char*)
{
    auto* guard = static_cast<Guard*>(data);
    auto refuse = [&](const QString& why) {
        if (guard->refused.isEmpty())
            guard->refused = why;
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_SELECT: return SQLITE_OK;
    case SQLITE_READ:
        // A count of rows reads a table without naming its database.
        if (third && (!database || qstrcmp(database, "main") == 0)
            && guard->tables.contains(QString::fromUtf8(third).toLower()))
            return SQLITE_OK;
        return refuse(QStringLiteral("Sie liest '%1', das keine ihrer Tabellen ist.").arg(QString::fromUtf8(third)));
    case SQLITE_FUNCTION:
        if (allowedFunction(fourth))
            return SQLITE_OK;
        return refuse(QStringLiteral("Sie verwendet die Funktion %1, die hier nicht erlaubt ist.")
                          .arg(QString::fromUtf8(fourth)));
    default: return refuse(QStringLiteral("Sie verlangt mehr als das Lesen ihrer Tabellen."));
    }
}

} // namespace

void closeOffScratchDatabase(sqlite3* db)
{
    // No other database can be attached to this one, whatever a statement asks.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // A name in double quotes is a name: one the tables lack is an error, never a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

void installGuard(sqlite3* db, Guard& guard)
{
    sqlite3_set_authorizer(db, authorize, &guard);
}

} // namespace exchange::accessquery
