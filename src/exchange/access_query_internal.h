#pragma once
// What the parts of a saved query's translation share: the quoting of names, the way a failure
// gives its reason, and the rebuilding of the query's sources and joins into FROM items.
#include "exchange/access_query.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace exchange::accessquery {

// A name for SQLite, in double quotes (inner quotes doubled).
QString quoteName(const QString& name);

// Sets *reason (when given) to `text` and gives false.
bool fail(QString* reason, const QString& text);

// The reason for a query text that holds more than one statement.
QString moreThanOneStatementText();

// A table or subquery a query reads, by the name it is known by inside the query.
struct QuerySource {
    QString name, alias, expression;
    QString key() const { return alias.isEmpty() ? name : alias; }
};

// The FROM items of a query in SQLite's words: its joins rebuilt into chains, then the sources
// no join names. Tables read are added to `read`, in the order named. False, with the reason,
// for a join of an unknown kind or of a source the query does not read.
bool fromClauseItems(const std::vector<QuerySource>& sources, const std::vector<const AccessQueryPart*>& joins,
                     QStringList& fromItems, QStringList& read, QString* reason);

// The input of the query child (the job "access-query") for one statement over the tables given,
// copied as they are into its scratch database; no saved query takes part. The benchmark and the
// tests start the child with it.
QByteArray queryChildInput(const std::vector<std::pair<QString, AccessTable>>& tables, const QString& sql,
                           bool withRows = true);

} // namespace exchange::accessquery
