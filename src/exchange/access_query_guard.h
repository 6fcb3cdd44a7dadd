#pragma once
// The guard of a saved query's scratch database: what a query may do there. It may read the
// tables copied into the database (and its own WITH names) and call a short list of functions;
// everything else (ATTACH, PRAGMA, writes, other functions, other tables) is refused when the
// statement is prepared, and the first reason is kept for the message.
#include <QSet>
#include <QString>

#include <sqlite3.h>

namespace exchange::accessquery {

struct Guard {
    QSet<QString> tables; // the names it may read, lower case
    QString refused;      // why the first refused statement was refused
};

// Settings of the scratch database set before anything is copied in: no other database can be
// attached, and a name in double quotes is always a name, never a text.
void closeOffScratchDatabase(sqlite3* db);

// Lets `guard` judge every statement prepared on `db` from now on; `guard` outlives them.
void installGuard(sqlite3* db, Guard& guard);

} // namespace exchange::accessquery
