#pragma once
// Saved queries of an Access file, run by ourselves: an Access file keeps no SQL text of a query
// but its parts (tables, joins, output columns, conditions, order) in the system table
// MSysQueries. The query's statement is built from these parts, written in SQLite's words, and
// run as one statement in a scratch SQLite database (in memory, in a child process) into which
// the tables it names are copied; a saved query it names becomes a named subquery (WITH) there.
// A query that cannot be run this way (an action, crosstab or union query, one that asks for
// parameters or reads a form, one that uses an Access function SQLite does not know) gives one
// message that names it.
#include "exchange/access_reader.h"
#include "exchange/child_process.h"

#include <QHash>
#include <QString>

#include <vector>

namespace exchange {

// One row of a query's definition in MSysQueries.
struct AccessQueryPart {
    // What the row says, with the fields it fills.
    enum Attribute : int {
        Kind = 1,            // flag: the kind of query (a select query or another)
        Parameter = 2,       // name1: a parameter the query asks for
        Options = 3,         // flag: the option bits; name1: the n of TOP n
        OtherDatabase = 4,   // name1: another database the query reads
        Source = 5,          // name1: a table or query, name2: its alias, expression: a subquery
        OutputColumn = 6,    // expression: the column, name1: its alias
        Join = 7,            // name1, name2: the tables, expression: the condition, flag: the kind
        Condition = 8,       // expression: the condition of the rows (WHERE)
        Grouping = 9,        // expression: one item of GROUP BY
        GroupCondition = 10, // expression: the condition of the groups (HAVING)
        Order = 11,          // expression: one item of ORDER BY, name1 "D" for descending
    };
    int attribute = 0; // an Attribute; others are left alone
    QString name1;
    QString name2;
    QString expression;
    int flag = 0;
};
using AccessQueryDefinition = std::vector<AccessQueryPart>;

// The definitions of every saved query of a file, by query name. False, with a message text,
// when the system tables cannot be read.
bool readAccessQueryDefinitions(const QString& path, QHash<QString, AccessQueryDefinition>& definitions, QString* error,
                                const ChildWait& waiting = {});

// The statement of a select query in SQLite's words, and the tables and queries it reads
// (its sources, as named in the file). False, with the reason in *reason, when the query is no
// select query or cannot be written for SQLite.
struct SqliteQuery {
    QString sql;
    QStringList sources;
};
bool sqliteQueryFromDefinition(const AccessQueryDefinition& definition, SqliteQuery& query, QString* reason);

// An Access expression in SQLite's words: [names] and "texts" quoted the SQLite way, #dates# as
// day numbers, Yes/No/True/False as -1/0, & as ||, Mod as %, the wildcards * and ? of a Like
// pattern as % and _. Names that follow FROM or JOIN (in a subquery) are added to *sources.
// False, with the reason, for what SQLite cannot take (a reference to a form, an unreadable date).
bool sqliteExpression(const QString& access, QString& sqlite, QString* reason, QStringList* sources = nullptr);

// Runs the saved query `name` of the file: its columns and rows as a table. The rows are in the
// order the query gives them. False, with one message text that names the query, when it cannot
// be run, gives more than kMostAccessRows rows or breaks a limit. The query is one statement, run
// in a child process with the limits of child_process.h on copies of the tables it reads, which
// are all it may read (and its own WITH names): no other database, no writes, no settings, only
// a short list of functions. `waiting` runs while the caller waits, also while the tables are
// read; when it asks to stop, everything ends at once and the message text is empty. With
// `only` given, just those result columns (found by name, letter case not significant, in the
// order given; a name the result lacks is left out); without `withRows`, the columns alone (the
// statement is prepared, not run).
bool runAccessQuery(const QString& path, const QString& name, AccessTable& result, QString* error,
                    const ChildWait& waiting = {}, const QStringList& only = {}, bool withRows = true);

} // namespace exchange
