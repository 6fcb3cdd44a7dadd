#include "exchange/access_query.h"

#include "exchange/access_query_guard.h"
#include "exchange/access_query_internal.h"

#include "platform/numbers.h"
#include "exchange/child_reply.h"
#include "worktable/sqlite_handles.h"

#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace exchange {

namespace {

using accessquery::fail;
using accessquery::Guard;
using accessquery::quoteName;

constexpr QChar kCR = QChar(u'\r');

// Queries that read queries that read queries ...: no deeper than this.
constexpr int kMostNestedQueries = 16;

// The kind of a column by the type the scratch database declares for it.
struct DeclaredKind {
    const char* declared;
    AccessKind kind;
};
constexpr DeclaredKind kDeclaredKinds[] = {
    {"TEXT", AccessKind::Text},       {"INTEGER", AccessKind::Integer}, {"SINGLE", AccessKind::Single},
    {"DOUBLE", AccessKind::Double},   {"MONEY", AccessKind::Money},     {"DATETIME", AccessKind::Date},
    {"BOOLEAN", AccessKind::Boolean}, {"DECIMAL", AccessKind::Double},  {"GUID", AccessKind::Guid},
    {"BLOB", AccessKind::Other},
};

const char* declaredType(AccessKind kind)
{
    for (const DeclaredKind& d : kDeclaredKinds) {
        if (d.kind == kind)
            return d.declared;
    }
    return "BLOB";
}

// ---- The scratch database ---------------------------------------------------------------------

// SQLite's English text in our words; what has no words of its own is named as SQLite's.
QString sqliteSays(sqlite3* db)
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    struct Words {
        const char* english; // a prefix; what follows it is the name it speaks of
        const char* german;  // %1 is that name
    };
    static const Words words[] = {
        // Access has functions of its own (CCur, IIf, Format, ...) that SQLite does not know.
        {"no such function: ", "Sie verwendet die Access-Funktion %1, die SQLite nicht kennt."},
        {"no such table: ", "Sie liest die Tabelle %1, die es nicht gibt."},
        {"no such column: ", "Sie nennt das Feld %1, das es nicht gibt."},
        {"ambiguous column name: ", "Der Feldname %1 ist nicht eindeutig."},
        {"database or disk is full", "Für ihr Ergebnis reicht der Speicher nicht."},
        {"out of memory", "Für ihr Ergebnis reicht der Speicher nicht."},
        {"string or blob too big", "Ein Wert ihres Ergebnisses ist zu groß."},
        {"parser stack overflow", "Ihr Text ist zu tief verschachtelt."},
        {"Expression tree is too large", "Ihr Text ist zu tief verschachtelt."},
        {"too many terms in compound SELECT", "Ihr Text verbindet zu viele Abfragen."},
        {"too many columns", "Sie hat zu viele Felder."},
        {"incomplete input", "Ihr Text ist unvollständig."},
        {"unrecognized token: ", "Ihr Text enthält das unlesbare Zeichen %1."},
    };
    for (const Words& w : words) {
        const QString english = QString::fromLatin1(w.english);
        if (text.startsWith(english, Qt::CaseInsensitive))
            return QString::fromUtf8(w.german).arg(text.mid(english.size()));
    }
    static const QRegularExpression nearSyntax(QStringLiteral(R"(^near (.*): syntax error$)"));
    if (const auto m = nearSyntax.match(text); m.hasMatch())
        return QStringLiteral("Ihr Text ist bei %1 nicht lesbar.").arg(m.captured(1));
    return worktable::sqliteMessage(db);
}

// Runs one statement of our own (never text from the file alone).
bool execute(sqlite3* db, const QString& sql)
{
    worktable::SqliteStatement statement = worktable::sqlitePrepare(db, sql);
    return statement && sqlite3_step(statement.get()) == SQLITE_DONE;
}

void bindValue(sqlite3_stmt* s, int index, const QVariant& value, AccessKind kind)
{
    if (value.isNull()) {
        sqlite3_bind_null(s, index);
        return;
    }
    switch (kind) {
    case AccessKind::Integer: sqlite3_bind_int64(s, index, value.toLongLong()); return;
    case AccessKind::Boolean:
        // Access keeps Yes as -1.
        sqlite3_bind_int64(s, index, value.toBool() ? -1 : 0);
        return;
    case AccessKind::Single:
    case AccessKind::Double:
    case AccessKind::Money:
    case AccessKind::Date: sqlite3_bind_double(s, index, value.toDouble()); return;
    case AccessKind::Decimal: {
        double number = 0.0;
        const QByteArray text = value.toString().toLatin1();
        if (platform::parsePlainNumber(std::string_view(text.constData(), static_cast<size_t>(text.size())), number))
            sqlite3_bind_double(s, index, number);
        else
            sqlite3_bind_null(s, index);
        return;
    }
    case AccessKind::Text:
    case AccessKind::Guid: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(s, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case AccessKind::Other: sqlite3_bind_null(s, index); return;
    }
}

// A table of the file as the query child gets it: its name and columns, and its rows as values in
// the reply format's form (child_reply.h), read straight from the input into the scratch database.
struct InputTable {
    QString name;
    std::vector<AccessColumn> columns;
    qint64 rows = 0;
    const char* values = nullptr;
    const char* end = nullptr;
};

// Binds one value of the input. A text of a text column goes to SQLite as the UTF-8 it arrived in
// (the input lives until the copy is done); everything else as the column's kind says.
void bindInputValue(sqlite3_stmt* s, int index, const ReplyValueView& value, AccessKind kind)
{
    if (value.tag == ReplyValue::Null)
        sqlite3_bind_null(s, index);
    else if (value.tag == ReplyValue::Text && (kind == AccessKind::Text || kind == AccessKind::Guid))
        sqlite3_bind_text(s, index, value.text, static_cast<int>(value.size), SQLITE_STATIC);
    else
        bindValue(s, index, replyValueVariant(value), kind);
}

// Copies a table of the file into the scratch database, with its declared kinds.
bool copyTable(sqlite3* db, const InputTable& table, QString* reason)
{
    QString columns, marks;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        const AccessColumn& col = table.columns[c];
        columns += (c ? QStringLiteral(", ") : QString()) + quoteName(col.name) + QLatin1Char(' ')
                   + QLatin1String(declaredType(col.kind));
        // Access compares texts without letter case; so does the copy.
        if (col.kind == AccessKind::Text)
            columns += QStringLiteral(" COLLATE NOCASE");
        marks += (c ? QStringLiteral(", ?") : QStringLiteral("?"));
    }
    if (!execute(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(table.name), columns)))
        return fail(reason, sqliteSays(db));
    worktable::SqliteStatement insert =
        worktable::sqlitePrepare(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoteName(table.name), marks));
    if (!insert || !execute(db, QStringLiteral("BEGIN")))
        return fail(reason, sqliteSays(db));
    const char* at = table.values;
    for (qint64 r = 0; r < table.rows; ++r) {
        for (size_t c = 0; c < table.columns.size(); ++c) {
            ReplyValueView value;
            if (!readReplyValue(at, table.end, value)) {
                execute(db, QStringLiteral("ROLLBACK"));
                return fail(reason, QStringLiteral("Die Tabelle '%1' ist unvollständig angekommen.").arg(table.name));
            }
            bindInputValue(insert.get(), static_cast<int>(c + 1), value, table.columns[c].kind);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            const QString why = sqliteSays(db);
            execute(db, QStringLiteral("ROLLBACK"));
            return fail(reason, why);
        }
        sqlite3_reset(insert.get());
    }
    if (!execute(db, QStringLiteral("COMMIT")))
        return fail(reason, sqliteSays(db));
    return true;
}

// Sends the value of a result column as SQLite holds it: whole numbers, numbers, texts (as the
// UTF-8 SQLite keeps) or Null. A column without a declared kind (an expression) gets its kind
// from these values in the program.
void sendResultValue(ReplyWriter& reply, sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER: reply.integer(sqlite3_column_int64(s, c)); return;
    case SQLITE_FLOAT: reply.real(sqlite3_column_double(s, c)); return;
    case SQLITE_TEXT:
        if (const unsigned char* text = sqlite3_column_text(s, c)) {
            reply.text(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, c));
            return;
        }
        break;
    default: break;
    }
    reply.null();
}

// ---- The query's sources ----------------------------------------------------------------------

struct Plan {
    QStringList tables;                             // in the order first named
    std::vector<std::pair<QString, QString>> views; // query name and its statement, dependencies first
    QSet<QString> visited;                          // query names in lower case, planned or being planned
    QStringList path;                               // the queries being planned, outermost first
    // Names as a query writes them and as the file spells them, where the two differ beyond
    // ASCII letter case (SQLite matches names only without ASCII case).
    QHash<QString, QString> spellings;
};

// Finds a name among names of the file, letter case not significant.
QString findName(const QStringList& names, const QString& name)
{
    for (const QString& candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return QString();
}

const AccessQueryDefinition* findDefinition(const QHash<QString, AccessQueryDefinition>& definitions,
                                            const QString& name)
{
    for (auto it = definitions.cbegin(); it != definitions.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return &it.value();
    }
    return nullptr;
}

bool planQuery(const QString& name, const AccessCatalog& catalog,
               const QHash<QString, AccessQueryDefinition>& definitions, Plan& plan, SqliteQuery& query, int depth,
               QString* reason)
{
    if (depth > kMostNestedQueries)
        return fail(reason, QStringLiteral("Sie liest Abfragen über mehr als %1 Stufen.").arg(kMostNestedQueries));
    const AccessQueryDefinition* definition = findDefinition(definitions, name);
    if (!definition)
        return fail(reason, QStringLiteral("Ihre Beschreibung fehlt in der Datei."));
    if (!sqliteQueryFromDefinition(*definition, query, reason))
        return false;
    for (const QString& source : query.sources) {
        const QString table = findName(catalog.tables, source);
        if (!table.isEmpty()) {
            if (table != source)
                plan.spellings.insert(source, table);
            if (findName(plan.tables, table).isEmpty())
                plan.tables << table;
            continue;
        }
        const QString inner = findName(catalog.queries, source);
        if (inner.isEmpty())
            return fail(reason, QStringLiteral("Sie liest '%1', das es in der Datei nicht gibt.").arg(source));
        if (inner != source)
            plan.spellings.insert(source, inner);
        if (!findName(plan.path, inner).isEmpty())
            return fail(reason, QStringLiteral("Sie liest Abfragen, die einander im Kreis lesen ('%1').").arg(inner));
        if (plan.visited.contains(inner.toLower()))
            continue;
        plan.visited.insert(inner.toLower());
        plan.path << inner;
        SqliteQuery innerQuery;
        QString why;
        const bool planned = planQuery(inner, catalog, definitions, plan, innerQuery, depth + 1, &why);
        plan.path.removeLast();
        if (!planned)
            return fail(reason, QStringLiteral("Sie liest die Abfrage '%1': %2").arg(inner, why));
        plan.views.emplace_back(inner, innerQuery.sql);
    }
    return true;
}

// ---- In the child: the scratch database and the query ----------------------------------------

// Access's CCur: a number as currency, rounded to four decimals (half to even, as Access rounds).
void currencyFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context, std::nearbyint(sqlite3_value_double(values[0]) * 10000.0) / 10000.0);
}

// The query and the queries it reads as one statement: the first `views` of those as named
// subqueries of a WITH clause (what they read first), then `select`; with `select` empty, all
// rows of the last one named (to find which of them SQLite cannot take).
QString oneStatement(const Plan& plan, size_t views, const QString& select)
{
    QStringList named;
    for (size_t v = 0; v < views && v < plan.views.size(); ++v)
        named << quoteName(plan.views[v].first) + QStringLiteral(" AS (") + plan.views[v].second + QLatin1Char(')');
    const QString body = !select.isEmpty() || named.isEmpty()
                             ? select
                             : QStringLiteral("SELECT * FROM ") + quoteName(plan.views[named.size() - 1].first);
    return named.isEmpty() ? body
                           : QStringLiteral("WITH ") + named.join(QStringLiteral(", ")) + QLatin1Char(' ') + body;
}

// The file's spelling of every name the query writes otherwise, in a statement.
QString withSpellings(const Plan& plan, QString sql)
{
    for (auto it = plan.spellings.cbegin(); it != plan.spellings.cend(); ++it)
        sql.replace(quoteName(it.key()), quoteName(it.value()));
    return sql;
}

// The query's own WITH names: reading them reads the statement's own subqueries.
void allowViews(const Plan& plan, Guard& guard)
{
    for (const auto& view : plan.views)
        guard.tables.insert(view.first.toLower());
}

struct QueryRequest {
    std::vector<InputTable> tables;
    Plan plan;
    QString sql;
    QStringList only; // the result columns to send (all when empty)
    bool withRows = true;
};

int queryInChild(const QueryRequest& request, const platform::ChildSender& send)
{
    ReplyWriter reply(send);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return reply.fail(QStringLiteral("Die Hilfsdatenbank kann nicht angelegt werden."));
    }
    worktable::SqliteDatabase db(raw);
    accessquery::closeOffScratchDatabase(db.get());
    // Sorting and grouping stay in memory, where the child's memory limit sees them.
    execute(db.get(), QStringLiteral("PRAGMA temp_store = MEMORY"));
    sqlite3_create_function_v2(db.get(), "CCur", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               currencyFunction, nullptr, nullptr, nullptr);
    Guard guard;
    QString why;
    qint64 copied = 0;
    for (const InputTable& table : request.tables) {
        if (!copyTable(db.get(), table, &why))
            return reply.fail(why);
        guard.tables.insert(table.name.toLower());
        copied += table.rows;
        if (!reply.progress(ChildPhase::Reading, copied))
            return 2;
    }
    allowViews(request.plan, guard);
    accessquery::installGuard(db.get(), guard);

    auto refusal = [&](bool moreThanOne) {
        if (moreThanOne)
            return accessquery::moreThanOneStatementText();
        return guard.refused.isEmpty() ? sqliteSays(db.get()) : guard.refused;
    };
    const Plan& plan = request.plan;
    // Each query it reads, alone first: a failure there names that query.
    for (size_t v = 1; v <= plan.views.size(); ++v) {
        bool more = false;
        if (!worktable::sqlitePrepare(db.get(), oneStatement(plan, v, QString()), &more))
            return reply.fail(QStringLiteral("Die Abfrage '%1', die sie liest, ist für SQLite nicht lesbar. ")
                                  .arg(plan.views[v - 1].first)
                              + refusal(more));
    }
    bool more = false;
    worktable::SqliteStatement select =
        worktable::sqlitePrepare(db.get(), oneStatement(plan, plan.views.size(), request.sql), &more);
    if (!select)
        return reply.fail(refusal(more));

    // The columns asked for, by name (letter case not significant), in the order asked.
    const int count = sqlite3_column_count(select.get());
    auto columnName = [&](int c) { return QString::fromUtf8(sqlite3_column_name(select.get(), c)); };
    std::vector<int> chosen;
    if (request.only.isEmpty()) {
        for (int c = 0; c < count; ++c)
            chosen.push_back(c);
    } else {
        for (const QString& wanted : request.only) {
            for (int c = 0; c < count; ++c) {
                if (columnName(c).compare(wanted, Qt::CaseInsensitive) == 0) {
                    chosen.push_back(c);
                    break;
                }
            }
        }
    }
    std::vector<std::pair<QString, quint8>> heads;
    for (int c : chosen) {
        quint8 kind = kKindFromValues; // none declared: found from the values
        if (const char* type = sqlite3_column_decltype(select.get(), c)) {
            for (const DeclaredKind& d : kDeclaredKinds) {
                if (qstricmp(type, d.declared) == 0)
                    kind = quint8(d.kind);
            }
        }
        heads.emplace_back(columnName(c), kind);
    }
    if (!reply.columns(heads))
        return 2;
    if (!request.withRows)
        return reply.end() ? 0 : 2;

    // From here the child is silent until the query gives its first row: the caller's limit
    // on silence is the limit on the query's running time.
    if (!reply.progress(ChildPhase::Querying, 0))
        return 2;
    for (qint64 row = 1;; ++row) {
        const int step = sqlite3_step(select.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            return reply.fail(QStringLiteral("Zeile %1: ").arg(row) + sqliteSays(db.get()));
        reply.beginRow();
        for (int c : chosen)
            sendResultValue(reply, select.get(), c);
        if (!reply.endRow())
            return 2;
    }
    return reply.end() ? 0 : 2;
}

// The query child's input: the tables it reads (each its name, its columns, its count of rows and
// the rows' values in the reply format's form), the plan of its saved queries, the statement.
QByteArray queryInput(const std::vector<std::pair<QString, AccessTable>>& tables, const Plan& plan, const QString& sql,
                      const QStringList& only, bool withRows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(tables.size());
    QByteArray values;
    for (const auto& [name, table] : tables) {
        out << name << qint64(table.columns.size());
        for (const AccessColumn& column : table.columns)
            out << column.name << qint32(column.kind);
        out << qint64(table.rows.size());
        values.clear();
        for (const auto& row : table.rows) {
            for (size_t c = 0; c < table.columns.size(); ++c)
                appendReplyValue(values, c < row.size() ? row[c] : QVariant());
        }
        out << qint64(values.size());
        // Straight to the buffer under the stream, which adds nothing to raw bytes (and whose own
        // raw writes take no more than 2 GB).
        out.device()->write(values);
    }
    out << qint64(plan.views.size());
    for (const auto& [name, statement] : plan.views)
        out << name << statement;
    out << plan.tables << plan.visited << plan.path << plan.spellings << sql << only << withRows;
    return bytes;
}

// Takes the input apart; the tables' values stay where they are in `bytes`.
bool takeQueryInput(const QByteArray& bytes, QueryRequest& request)
{
    QDataStream in(bytes);
    auto count = [&](qint64& n) {
        in >> n;
        return in.status() == QDataStream::Ok && n >= 0 && n <= bytes.size();
    };
    qint64 tables = 0;
    if (!count(tables))
        return false;
    for (qint64 t = 0; t < tables; ++t) {
        InputTable table;
        qint64 columns = 0, size = 0;
        in >> table.name;
        if (!count(columns))
            return false;
        for (qint64 c = 0; c < columns; ++c) {
            AccessColumn column;
            qint32 kind = 0;
            in >> column.name >> kind;
            if (kind < 0 || kind > qint32(AccessKind::Other))
                return false;
            column.kind = static_cast<AccessKind>(kind);
            table.columns.push_back(column);
        }
        if (!count(table.rows) || !count(size))
            return false;
        const qint64 at = in.device()->pos();
        if (size > bytes.size() - at)
            return false;
        table.values = bytes.constData() + at;
        table.end = table.values + size;
        in.device()->seek(at + size);
        request.tables.push_back(std::move(table));
    }
    qint64 views = 0;
    if (!count(views))
        return false;
    for (qint64 v = 0; v < views; ++v) {
        QString name, statement;
        in >> name >> statement;
        request.plan.views.emplace_back(name, statement);
    }
    in >> request.plan.tables >> request.plan.visited >> request.plan.path >> request.plan.spellings >> request.sql
        >> request.only >> request.withRows;
    return in.status() == QDataStream::Ok;
}

[[maybe_unused]] const bool queryJob =
    platform::registerChildJob("access-query", [](const QByteArray& input, const platform::ChildSender& send) {
        QueryRequest request;
        if (!takeQueryInput(input, request))
            return 3;
        return queryInChild(request, send);
    });

} // namespace

QByteArray accessquery::queryChildInput(const std::vector<std::pair<QString, AccessTable>>& tables, const QString& sql,
                                        bool withRows)
{
    return queryInput(tables, Plan{}, sql, {}, withRows);
}

bool readAccessQueryDefinitions(const QString& path, QHash<QString, AccessQueryDefinition>& definitions, QString* error,
                                const ChildWait& waiting)
{
    definitions.clear();
    AccessTable objects, parts;
    if (!readAccessTable(path, QStringLiteral("MSysObjects"), objects, error, true,
                         {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Type")}, waiting)
        || !readAccessTable(path, QStringLiteral("MSysQueries"), parts, error, true,
                            {QStringLiteral("ObjectId"), QStringLiteral("Attribute"), QStringLiteral("Name1"),
                             QStringLiteral("Name2"), QStringLiteral("Expression"), QStringLiteral("Flag")},
                            waiting))
        return false;
    if (objects.columns.size() != 3 || parts.columns.size() != 6) {
        if (error)
            *error = accessReadFailure(path, QStringLiteral("Ihre Systemtabellen sind unvollständig."));
        return false;
    }
    // Saved queries are the objects of type 5.
    QHash<qlonglong, QString> names;
    for (const auto& row : objects.rows) {
        if (row[2].toLongLong() == 5)
            names.insert(row[0].toLongLong(), row[1].toString());
    }
    for (const auto& row : parts.rows) {
        const auto name = names.constFind(row[0].toLongLong());
        if (name == names.constEnd())
            continue;
        AccessQueryPart part;
        part.attribute = static_cast<int>(row[1].toLongLong());
        part.name1 = row[2].toString();
        part.name2 = row[3].toString();
        part.expression = row[4].toString();
        part.flag = static_cast<int>(row[5].toLongLong());
        definitions[name.value()].push_back(part);
    }
    return true;
}

bool runAccessQuery(const QString& path, const QString& name, AccessTable& result, QString* error,
                    const ChildWait& waiting, const QStringList& only, bool withRows)
{
    result = AccessTable{};
    const QString heading = QStringLiteral("Die Abfrage '%1' kann nicht ausgeführt werden:").arg(name) + kCR;
    bool cancelled = false;
    // Every wait of every child lets window events through and hears a request to stop.
    const ChildWait wait = [&] {
        if (waiting && !waiting())
            cancelled = true;
        return !cancelled;
    };
    auto failWith = [&](const QString& why) {
        result = AccessTable{};
        if (error)
            *error = cancelled ? QString() : heading + why; // asked for by the user: nothing to say
        return false;
    };
    AccessCatalog catalog;
    QHash<QString, AccessQueryDefinition> definitions;
    QString why;
    if (!readAccessCatalog(path, catalog, &why, wait) || !readAccessQueryDefinitions(path, definitions, &why, wait))
        return failWith(why);
    if (findName(catalog.queries, name).isEmpty())
        return failWith(QStringLiteral("Sie gibt es in der Datei nicht."));

    Plan plan;
    plan.visited.insert(name.toLower());
    plan.path << findName(catalog.queries, name);
    SqliteQuery query;
    if (!planQuery(name, catalog, definitions, plan, query, 0, &why))
        return failWith(why);
    for (auto& view : plan.views)
        view.second = withSpellings(plan, view.second);
    query.sql = withSpellings(plan, query.sql);

    // The tables are read by libmdb's own children (without their rows when only the columns
    // are asked for); the query runs in one more child with the same limits, so that a query
    // that does not end, or fills the memory, ends only there.
    std::vector<std::pair<QString, AccessTable>> tables;
    for (const QString& table : plan.tables) {
        AccessTable data;
        if (!readAccessTable(path, table, data, &why, withRows, {}, wait))
            return failWith(why);
        tables.emplace_back(table, std::move(data));
    }
    ReplyReader reply(kMostAccessRows);
    QByteArray input = queryInput(tables, plan, query.sql, only, withRows);
    tables.clear();
    const ChildOutcome outcome = runChild("access-query", input, reply, ChildTask::Query, wait);
    input.clear();
    if (outcome == ChildOutcome::Finished && reply.state() == ReplyReader::State::Complete) {
        result = reply.takeTable();
        return true;
    }
    if (reply.state() == ReplyReader::State::Message)
        return failWith(reply.message());
    if (reply.state() == ReplyReader::State::TooManyRows)
        return failWith(QStringLiteral("Sie liefert für den Import zu viele Zeilen (mehr als 1.000.000)."));
    if (const QString limit = replyLimitSentence(reply, true); !limit.isEmpty())
        return failWith(limit);
    switch (outcome) {
    case ChildOutcome::TooQuiet:
    case ChildOutcome::TooBig:
    case ChildOutcome::TooMuchOutput:
    case ChildOutcome::TooLong: return failWith(limitSentence(outcome, true));
    case ChildOutcome::Crashed: return failWith(QStringLiteral("Sie hat die Hilfsdatenbank zum Absturz gebracht."));
    case ChildOutcome::NotStarted: return failWith(QStringLiteral("Sie kann nicht gestartet werden."));
    case ChildOutcome::Cancelled: cancelled = true; return failWith(QString());
    default: return failWith(QStringLiteral("Ihr Ergebnis ist unvollständig angekommen."));
    }
}

} // namespace exchange
