#pragma once
// Reading Access databases (".mdb" of Jet 3 and Jet 4, ".accdb" of ACE) with mdbtools' libmdb:
// the names of the tables and saved queries, the columns of a table and its rows. Texts arrive
// as Unicode, whatever code page or compression the file uses.
//
// libmdb runs in a child process of its own (child_process.h), so that a damaged or foreign
// file ends in one failure with a message instead of a crash or a program that hangs.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "exchange/child_process.h"
#include "exchange/sample_import.h"

#include <vector>

namespace exchange {

// What a column holds. Values come as: Text, Decimal and Guid a QString (a Decimal with '.' as
// its decimal point), Integer a qlonglong, Single, Double and Money a double, Date a double day
// number counted from 30 December 1899 (the fraction is the time of day), Boolean a bool. Null is
// a null QVariant; so is every value of a column of another kind (pictures, binary data).
enum class AccessKind { Text, Integer, Single, Double, Money, Date, Boolean, Decimal, Guid, Other };

struct AccessColumn {
    QString name;
    AccessKind kind = AccessKind::Other;
};

// A table or the result of a query: columns in order and rows of values in column order.
struct AccessTable {
    std::vector<AccessColumn> columns;
    std::vector<std::vector<QVariant>> rows;

    // Index of the column with this name, letter case not significant (as Access compares
    // names); -1 when there is none.
    int columnIndex(const QString& name) const;
};

// The tables of a file (its system tables and linked tables included) and its saved queries,
// each sorted by name, letter case not significant.
struct AccessCatalog {
    QStringList tables;
    QStringList queries;
};

// An import takes over at most this many rows of a table or query (the text imports' limit).
inline constexpr qsizetype kMostAccessRows = kMaxImportLines;

// Reads the catalog. False, with a message text for the user in *error, when the file is
// missing, is no regular file, is no Access database or is damaged, or when the reading broke a
// limit (said as such). `waiting` runs while the caller waits; when it asks to stop, the read
// ends at once and the message text is empty.
bool readAccessCatalog(const QString& path, AccessCatalog& catalog, QString* error, const ChildWait& waiting = {});

// Reads a table: its columns, and its rows in the order the file holds them when `withRows`.
// With `only` given, just those columns (found by name, letter case not significant, in the
// order given; a name the table lacks is left out). False, with a message text in *error, when
// the file or the table cannot be read, when it has more than kMostAccessRows rows or when the
// reading broke a limit; a row that cannot be read is named by its number. `waiting` as above.
bool readAccessTable(const QString& path, const QString& table, AccessTable& data, QString* error, bool withRows = true,
                     const QStringList& only = {}, const ChildWait& waiting = {});

// The message for an Access database that cannot be read: the file and the cause.
QString accessReadFailure(const QString& path, const QString& reason);

// The text a value shows, as the import takes it over: numbers and dates in the user's locale
// ("12,5", "10.12.2024 16:09:05"), Yes/No as "Wahr"/"Falsch" (German settings) or
// "True"/"False", Null as "".
QString accessValueText(const QVariant& value, AccessKind kind);

} // namespace exchange
