#include "exchange/access_query.h"

#include "platform/numbers.h"
#include "exchange/child_reply.h"
#include "worktable/sqlite_handles.h"

#include <QDataStream>
#include <QIODevice>
#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <cmath>
#include <memory>
#include <optional>

namespace worktable {

namespace {

constexpr QChar kCR = QChar(u'\r');

// Queries that read queries that read queries ...: no deeper than this.
constexpr int kMostNestedQueries = 16;

QString quoteName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString quoteText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// A number written for SQL: '.' as decimal point whatever the locale.
QString sqlNumber(double value)
{
    return QString::number(value, 'g', 17);
}

// The day number of an Access date literal (without its #): "12/31/95", "1/1/1995 13:30",
// "1995-12-31", "13:30:00". Two-digit years 30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029.
bool dateLiteralValue(const QString& text, double& value)
{
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{1,4})(?:\s+(.*))?$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(.*))?$)"));
    static const QRegularExpression clock(
        QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(AM|PM)?$)"), QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    int year = 1899, month = 12, day = 30;
    QString timePart = trimmed;
    bool hasDate = false;
    if (const auto m = us.match(trimmed); m.hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() <= 2)
            year += year < 30 ? 2000 : 1900;
        timePart = m.captured(4);
        hasDate = true;
    } else if (const auto m = iso.match(trimmed); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        timePart = m.captured(4);
        hasDate = true;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    double seconds = 0.0;
    if (!timePart.trimmed().isEmpty()) {
        const auto m = clock.match(timePart.trimmed());
        if (!m.hasMatch())
            return false;
        int hour = m.captured(1).toInt();
        const int minute = m.captured(2).toInt();
        const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        const QString half = m.captured(4).toUpper();
        if (!half.isEmpty()) {
            if (hour < 1 || hour > 12)
                return false;
            hour = hour % 12 + (half == QStringLiteral("PM") ? 12 : 0);
        }
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        seconds = hour * 3600.0 + minute * 60.0 + second;
    } else if (!hasDate) {
        return false;
    }
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    // Before day 0 the fraction counts away from zero, as Access keeps it.
    value = days >= 0 ? days + seconds / 86400.0 : days - seconds / 86400.0;
    return true;
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The text of a quoted literal starting at `at` (its opening quote); `at` moves past it.
bool readQuoted(const QString& s, qsizetype& at, QChar quote, QString& text)
{
    text.clear();
    qsizetype i = at + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                text += quote;
                i += 2;
                continue;
            }
            at = i + 1;
            return true;
        }
        text += s[i++];
    }
    return false;
}

// The kind of a column by the type the scratch database declares for it.
struct DeclaredKind {
    const char* declared;
    AccessKind kind;
};
constexpr DeclaredKind kDeclaredKinds[] = {
    {"TEXT", AccessKind::Text},     {"INTEGER", AccessKind::Integer},  {"SINGLE", AccessKind::Single},
    {"DOUBLE", AccessKind::Double}, {"MONEY", AccessKind::Money},      {"DATETIME", AccessKind::Date},
    {"BOOLEAN", AccessKind::Boolean}, {"DECIMAL", AccessKind::Double}, {"GUID", AccessKind::Guid},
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
        const char* english;  // a prefix; what follows it is the name it speaks of
        const char* german;   // %1 is that name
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
    return sqliteMessage(db);
}

// Runs one statement of our own (never text from the file alone).
bool execute(sqlite3* db, const QString& sql)
{
    SqliteStatement statement = sqlitePrepare(db, sql);
    return statement && sqlite3_step(statement.get()) == SQLITE_DONE;
}

void bindValue(sqlite3_stmt* s, int index, const QVariant& value, AccessKind kind)
{
    if (value.isNull()) {
        sqlite3_bind_null(s, index);
        return;
    }
    switch (kind) {
    case AccessKind::Integer:
        sqlite3_bind_int64(s, index, value.toLongLong());
        return;
    case AccessKind::Boolean:
        // Access keeps Yes as -1.
        sqlite3_bind_int64(s, index, value.toBool() ? -1 : 0);
        return;
    case AccessKind::Single:
    case AccessKind::Double:
    case AccessKind::Money:
    case AccessKind::Date:
        sqlite3_bind_double(s, index, value.toDouble());
        return;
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
    case AccessKind::Other:
        sqlite3_bind_null(s, index);
        return;
    }
}

// Copies a table of the file into the scratch database, with its declared kinds.
bool copyTable(sqlite3* db, const QString& name, const AccessTable& table, QString* reason)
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
    if (!execute(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(name), columns)))
        return fail(reason, sqliteSays(db));
    SqliteStatement insert = sqlitePrepare(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoteName(name), marks));
    if (!insert || !execute(db, QStringLiteral("BEGIN")))
        return fail(reason, sqliteSays(db));
    for (const auto& row : table.rows) {
        for (size_t c = 0; c < row.size(); ++c)
            bindValue(insert.get(), static_cast<int>(c + 1), row[c], table.columns[c].kind);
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

// The value of a result column, and the kind a column gets from its values when the scratch
// database declares none (an expression): whole numbers, numbers or texts.
QVariant resultValue(sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(s, c));
    case SQLITE_FLOAT: return sqlite3_column_double(s, c);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                 sqlite3_column_bytes(s, c));
    default: return QVariant();
    }
}

// ---- The query's sources ----------------------------------------------------------------------

struct Plan {
    QStringList tables;  // in the order first named
    std::vector<std::pair<QString, QString>> views;  // query name and its statement, dependencies first
    QSet<QString> visited;  // query names in lower case, planned or being planned
    QStringList path;       // the queries being planned, outermost first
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
               const QHash<QString, AccessQueryDefinition>& definitions, Plan& plan, SqliteQuery& query,
               int depth, QString* reason)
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

QString kindReason(int kind)
{
    switch (kind) {
    case 2: return QStringLiteral("Sie ist eine Tabellenerstellungsabfrage.");
    case 3: return QStringLiteral("Sie ist eine Anfügeabfrage.");
    case 4: return QStringLiteral("Sie ist eine Aktualisierungsabfrage.");
    case 5: return QStringLiteral("Sie ist eine Löschabfrage.");
    case 6: return QStringLiteral("Sie ist eine Kreuztabellenabfrage.");
    case 7: return QStringLiteral("Sie ist eine Datendefinitionsabfrage.");
    case 8: return QStringLiteral("Sie ist eine SQL-Pass-Through-Abfrage.");
    case 9: return QStringLiteral("Sie ist eine Union-Abfrage.");
    default: return QStringLiteral("Sie ist keine Auswahlabfrage.");
    }
}

// ---- In the child: the scratch database and the query ----------------------------------------

// What the query may do in the scratch database: read the copied tables and call the functions
// below. Everything else (ATTACH, PRAGMA, writes, other functions, other tables) is refused at
// preparation, and the reason is kept for the message.
struct Guard {
    QSet<QString> tables;  // lower case
    QString refused;
};

constexpr const char* kAllowedFunctions[] = {
    "count", "sum", "total", "avg", "min", "max",                                 // groups
    "abs", "round", "ccur",                                                       // numbers
    "coalesce", "ifnull", "nullif", "iif",                                        // choices
    "length", "lower", "upper", "substr", "trim", "ltrim", "rtrim", "replace", "instr", "like",  // texts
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
    case SQLITE_SELECT:
        return SQLITE_OK;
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
    default:
        return refuse(QStringLiteral("Sie verlangt mehr als das Lesen ihrer Tabellen."));
    }
}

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
    return named.isEmpty() ? body : QStringLiteral("WITH ") + named.join(QStringLiteral(", ")) + QLatin1Char(' ') + body;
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
    std::vector<std::pair<QString, AccessTable>> tables;
    Plan plan;
    QString sql;
    QStringList only;  // the result columns to send (all when empty)
    bool withRows = true;
};

int queryInChild(const QueryRequest& request, const IsolatedSender& send)
{
    ReplyWriter reply(send);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return reply.fail(QStringLiteral("Die Hilfsdatenbank kann nicht angelegt werden."));
    }
    SqliteDatabase db(raw);
    // No other database can be attached to this one, whatever a statement asks; sorting and
    // grouping stay in memory, where the child's memory limit sees them.
    sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
    // A name in double quotes is a name: one the tables lack is an error, never a text.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    execute(db.get(), QStringLiteral("PRAGMA temp_store = MEMORY"));
    sqlite3_create_function_v2(db.get(), "CCur", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               currencyFunction, nullptr, nullptr, nullptr);
    Guard guard;
    QString why;
    qint64 copied = 0;
    for (const auto& [name, data] : request.tables) {
        if (!copyTable(db.get(), name, data, &why))
            return reply.fail(why);
        guard.tables.insert(name.toLower());
        copied += static_cast<qint64>(data.rows.size());
        if (!reply.progress(ChildPhase::Reading, copied))
            return 2;
    }
    allowViews(request.plan, guard);
    sqlite3_set_authorizer(db.get(), authorize, &guard);

    auto refusal = [&](bool moreThanOne) {
        if (moreThanOne)
            return QStringLiteral("Ihr Text enthält mehr als eine Anweisung.");
        return guard.refused.isEmpty() ? sqliteSays(db.get()) : guard.refused;
    };
    const Plan& plan = request.plan;
    // Each query it reads, alone first: a failure there names that query.
    for (size_t v = 1; v <= plan.views.size(); ++v) {
        bool more = false;
        if (!sqlitePrepare(db.get(), oneStatement(plan, v, QString()), &more))
            return reply.fail(QStringLiteral("Die Abfrage '%1', die sie liest, ist für SQLite nicht lesbar. ")
                                  .arg(plan.views[v - 1].first)
                              + refusal(more));
    }
    bool more = false;
    SqliteStatement select = sqlitePrepare(db.get(), oneStatement(plan, plan.views.size(), request.sql), &more);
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
        quint8 kind = kKindFromValues;  // none declared: found from the values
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
    QList<QVariant> values(static_cast<qsizetype>(chosen.size()));
    for (qint64 row = 1;; ++row) {
        const int step = sqlite3_step(select.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            return reply.fail(QStringLiteral("Zeile %1: ").arg(row) + sqliteSays(db.get()));
        for (size_t i = 0; i < chosen.size(); ++i)
            values[static_cast<qsizetype>(i)] = resultValue(select.get(), chosen[i]);
        if (!reply.row(values))
            return 2;
    }
    return reply.end() ? 0 : 2;
}

// The query child's input: the tables it reads, the plan of its saved queries, the statement.
QByteArray queryInput(const std::vector<std::pair<QString, AccessTable>>& tables, const Plan& plan, const QString& sql,
                      const QStringList& only, bool withRows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(tables.size());
    for (const auto& [name, table] : tables) {
        out << name << qint64(table.columns.size());
        for (const AccessColumn& column : table.columns)
            out << column.name << qint32(column.kind);
        out << qint64(table.rows.size());
        for (const auto& row : table.rows) {
            out << qint64(row.size());
            for (const QVariant& value : row)
                out << value;
        }
    }
    out << qint64(plan.views.size());
    for (const auto& [name, statement] : plan.views)
        out << name << statement;
    out << plan.tables << plan.visited << plan.path << plan.spellings << sql << only << withRows;
    return bytes;
}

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
        QString name;
        AccessTable table;
        qint64 columns = 0, rows = 0;
        in >> name;
        if (!count(columns))
            return false;
        for (qint64 c = 0; c < columns; ++c) {
            AccessColumn column;
            qint32 kind = 0;
            in >> column.name >> kind;
            column.kind = static_cast<AccessKind>(kind);
            table.columns.push_back(column);
        }
        if (!count(rows))
            return false;
        for (qint64 r = 0; r < rows; ++r) {
            qint64 size = 0;
            if (!count(size))
                return false;
            std::vector<QVariant> row(static_cast<size_t>(size));
            for (QVariant& value : row)
                in >> value;
            table.rows.push_back(std::move(row));
        }
        request.tables.emplace_back(name, std::move(table));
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

[[maybe_unused]] const bool queryJob = platform::registerKindJob(
    "access-query", [](const QByteArray& input, const IsolatedSender& send) {
        QueryRequest request;
        if (!takeQueryInput(input, request))
            return 3;
        return queryInChild(request, send);
    });

} // namespace

bool sqliteExpression(const QString& a, QString& out, QString* reason, QStringList* sources)
{
    out.clear();
    bool afterLike = false;  // the next text is a Like pattern
    bool afterFrom = false;  // the next name is a source
    QChar previous;          // the last character that was no blank
    qsizetype i = 0;
    const qsizetype n = a.size();
    while (i < n) {
        const QChar c = a[i];
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype end = a.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                return fail(reason, QStringLiteral("Eine eckige Klammer ist nicht geschlossen."));
            const QString name = a.mid(i + 1, end - i - 1);
            out += quoteName(name);
            if (afterFrom && sources)
                sources->append(name);
            afterFrom = afterLike = false;
            previous = QLatin1Char(']');
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('`')) {
            // SQLite reads `...` as a name; so does the translation, so that nothing in it can
            // pass for a quote, a semicolon or a comment.
            QString name;
            if (!readQuoted(a, i, c, name))
                return fail(reason, QStringLiteral("Ein Name in `...` ist nicht geschlossen."));
            out += quoteName(name);
            if (afterFrom && sources)
                sources->append(name);
            afterFrom = afterLike = false;
            previous = c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString text;
            if (!readQuoted(a, i, c, text))
                return fail(reason, QStringLiteral("Ein Text ist nicht geschlossen."));
            if (afterLike) {
                text.replace(QLatin1Char('*'), QLatin1Char('%'));
                text.replace(QLatin1Char('?'), QLatin1Char('_'));
            }
            out += quoteText(text);
            afterFrom = afterLike = false;
            previous = c;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype end = a.indexOf(QLatin1Char('#'), i + 1);
            double day = 0.0;
            if (end < 0 || !dateLiteralValue(a.mid(i + 1, end - i - 1), day))
                return fail(reason, QStringLiteral("Die Datumsangabe %1 ist nicht lesbar.").arg(a.mid(i, end < 0 ? -1 : end - i + 1)));
            out += sqlNumber(day);
            afterFrom = afterLike = false;
            previous = c;
            i = end + 1;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype end = i + 1;
            while (end < n && isWordChar(a[end]))
                ++end;
            const QString word = a.mid(i, end - i);
            const QString upper = word.toUpper();
            if (previous == QLatin1Char('.')) {
                out += word;  // a column of a table: never a constant
            } else if (upper == QStringLiteral("YES") || upper == QStringLiteral("TRUE")) {
                out += QStringLiteral("-1");
            } else if (upper == QStringLiteral("NO") || upper == QStringLiteral("FALSE")) {
                out += QStringLiteral("0");
            } else if (upper == QStringLiteral("UNION") || upper == QStringLiteral("INTERSECT")
                       || upper == QStringLiteral("EXCEPT")) {
                // A union is a query of its own kind, refused as such; written into a part of a
                // query it is refused the same.
                return fail(reason, QStringLiteral("Ihr Text verbindet Abfragen (%1).").arg(upper));
            } else if (upper == QStringLiteral("MOD")) {
                out += QLatin1Char('%');
            } else {
                out += word;
                if (afterFrom && sources)
                    sources->append(word);
            }
            afterLike = upper == QStringLiteral("LIKE");
            afterFrom = upper == QStringLiteral("FROM") || upper == QStringLiteral("JOIN");
            previous = a[end - 1];
            i = end;
            continue;
        }
        if (c.isDigit()) {
            qsizetype end = i + 1;
            while (end < n && (a[end].isLetterOrNumber() || a[end] == QLatin1Char('.')))
                ++end;
            out += a.mid(i, end - i);
            previous = a[end - 1];
            afterFrom = afterLike = false;
            i = end;
            continue;
        }
        if (c == QLatin1Char('!'))
            return fail(reason, QStringLiteral("Sie liest Werte aus einem Formular oder Bericht."));
        // An expression is never more than one statement: a semicolon would end it and let the
        // text go on with a statement of its own.
        if (c == QLatin1Char(';'))
            return fail(reason, QStringLiteral("Ihr Text enthält mehr als eine Anweisung."));
        // "--" and "/*" begin comments in SQLite, not in Access: kept apart.
        if ((c == QLatin1Char('-') && out.endsWith(QLatin1Char('-')))
            || (c == QLatin1Char('*') && out.endsWith(QLatin1Char('/'))))
            out += QLatin1Char(' ');
        if (c == QLatin1Char('&'))
            out += QStringLiteral("||");
        else if (c == QLatin1Char('/'))
            out += QStringLiteral("*1.0/");  // Access divides as numbers with fractions, 7 / 2 is 3.5
        else
            out += c;
        afterFrom = afterLike = false;
        previous = c;
        ++i;
    }
    return true;
}

bool sqliteQueryFromDefinition(const AccessQueryDefinition& definition, SqliteQuery& query, QString* reason)
{
    query = SqliteQuery{};
    int kind = 1;
    QStringList parameters;
    int options = 0;
    QString top;
    struct Source {
        QString name, alias, expression;
        QString key() const { return alias.isEmpty() ? name : alias; }
    };
    std::vector<Source> sources;
    std::vector<const AccessQueryPart*> joins, columns, groups, orders;
    QString where, having;
    for (const AccessQueryPart& part : definition) {
        switch (part.attribute) {
        case 1: kind = part.flag; break;
        case 2: parameters << part.name1; break;
        case 3:
            options = part.flag;
            top = part.name1;
            break;
        case 4: return fail(reason, QStringLiteral("Sie liest aus einer anderen Datenbank."));
        case 5: sources.push_back({part.name1, part.name2, part.expression}); break;
        case 6: columns.push_back(&part); break;
        case 7: joins.push_back(&part); break;
        case 8: where = part.expression; break;
        case 9: groups.push_back(&part); break;
        case 10: having = part.expression; break;
        case 11: orders.push_back(&part); break;
        default: break;
        }
    }
    if (kind != 1)
        return fail(reason, kindReason(kind));
    if (!parameters.isEmpty())
        return fail(reason, QStringLiteral("Sie fragt nach Parametern (%1).").arg(parameters.join(QStringLiteral(", "))));
    // Options: 0x02 DISTINCT, 0x08 DISTINCTROW (rows of the joined tables are unique anyway),
    // 0x10 TOP n, 0x20 TOP n PERCENT.
    if (options & 0x20)
        return fail(reason, QStringLiteral("Sie liefert einen Anteil der Zeilen in Prozent (TOP ... PERCENT)."));

    auto translate = [&](const QString& access, QString& sqlite) {
        return sqliteExpression(access, sqlite, reason, &query.sources);
    };

    // Sources and joins: a chain of joins beginning with the first one; a join between two
    // sources already in the chain adds its condition to the join that brought the later one.
    auto sourceSql = [&](const Source& s, QString& sql) {
        if (!s.expression.isEmpty()) {
            QString inner;
            if (!translate(s.expression, inner))
                return false;
            sql = QLatin1Char('(') + inner + QLatin1Char(')');
        } else {
            sql = quoteName(s.name);
            query.sources << s.name;
        }
        if (!s.alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(s.alias);
        return true;
    };
    auto findSource = [&](const QString& key) -> const Source* {
        for (const Source& s : sources) {
            if (s.key().compare(key, Qt::CaseInsensitive) == 0)
                return &s;
        }
        return nullptr;
    };
    struct Link {
        QString type, key, sourceSql, condition;
    };
    std::vector<std::vector<Link>> chains;  // each chain: its first source, then its joins
    QHash<QString, std::pair<size_t, size_t>> placed;  // key in lower case -> chain, link
    for (const AccessQueryPart* j : joins) {
        static const QString types[] = {QString(), QStringLiteral("INNER"), QStringLiteral("LEFT"),
                                        QStringLiteral("RIGHT")};
        if (j->flag < 1 || j->flag > 3)
            return fail(reason, QStringLiteral("Sie verknüpft Tabellen auf eine unbekannte Art (%1).").arg(j->flag));
        const Source* left = findSource(j->name1);
        const Source* right = findSource(j->name2);
        if (!left || !right)
            return fail(reason, QStringLiteral("Sie verknüpft eine Tabelle, die sie nicht liest."));
        QString condition;
        if (!translate(j->expression, condition))
            return false;
        using Place = std::pair<size_t, size_t>;
        const std::optional<Place> l = placed.contains(left->key().toLower())
                                           ? std::optional<Place>(placed.value(left->key().toLower()))
                                           : std::nullopt;
        const std::optional<Place> r = placed.contains(right->key().toLower())
                                           ? std::optional<Place>(placed.value(right->key().toLower()))
                                           : std::nullopt;
        if (l && r) {
            // Both in the chain: the condition belongs to the join of the later one.
            const Place later = *l > *r ? *l : *r;
            chains[later.first][later.second].condition += QStringLiteral(" AND (") + condition + QLatin1Char(')');
            continue;
        }
        QString leftSql, rightSql;
        if (!sourceSql(*left, leftSql) || !sourceSql(*right, rightSql))
            return false;
        if (!l && !r) {
            chains.push_back({{QString(), left->key(), leftSql, QString()},
                              {types[j->flag], right->key(), rightSql, condition}});
            placed.insert(left->key().toLower(), {chains.size() - 1, 0});
            placed.insert(right->key().toLower(), {chains.size() - 1, 1});
        } else if (l) {
            std::vector<Link>& chain = chains[l->first];
            chain.push_back({types[j->flag], right->key(), rightSql, condition});
            placed.insert(right->key().toLower(), {l->first, chain.size() - 1});
        } else {
            // The new source stands on the left of the join: seen from the chain, the join
            // turns round.
            const QString type = j->flag == 2 ? types[3] : j->flag == 3 ? types[2] : types[1];
            std::vector<Link>& chain = chains[r->first];
            chain.push_back({type, left->key(), leftSql, condition});
            placed.insert(left->key().toLower(), {r->first, chain.size() - 1});
        }
    }
    QStringList fromItems;
    for (const auto& chain : chains) {
        QString sql = chain.front().sourceSql;
        for (size_t k = 1; k < chain.size(); ++k)
            sql += QLatin1Char(' ') + chain[k].type + QStringLiteral(" JOIN ") + chain[k].sourceSql
                   + QStringLiteral(" ON ") + chain[k].condition;
        fromItems << sql;
    }
    for (const Source& s : sources) {
        if (placed.contains(s.key().toLower()))
            continue;
        QString sql;
        if (!sourceSql(s, sql))
            return false;
        fromItems << sql;
    }

    // Output columns, named as Access names them: by their alias, by the column they show, or
    // Expr1000, Expr1001, ... for other expressions.
    static const QRegularExpression plainColumn(
        QStringLiteral(R"(^\s*(\[[^\]]*\]|\w+)(\.(\[[^\]]*\]|\w+|\*))?\s*$|^\s*\*\s*$)"));
    QStringList outputs;
    int unnamed = 1000;
    for (const AccessQueryPart* c : columns) {
        QString sql;
        if (!translate(c->expression, sql))
            return false;
        if (!c->name1.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(c->name1);
        else if (!plainColumn.match(c->expression).hasMatch())
            sql += QStringLiteral(" AS ") + quoteName(QStringLiteral("Expr%1").arg(unnamed++));
        outputs << sql;
    }
    if (outputs.isEmpty())
        outputs << QStringLiteral("*");

    QString sql = QStringLiteral("SELECT ");
    if (options & 0x02)
        sql += QStringLiteral("DISTINCT ");
    sql += outputs.join(QStringLiteral(", "));
    if (!fromItems.isEmpty())
        sql += QStringLiteral(" FROM ") + fromItems.join(QStringLiteral(", "));
    auto clause = [&](const QString& keyword, const QString& access) {
        if (access.trimmed().isEmpty())
            return true;
        QString translated;
        if (!translate(access, translated))
            return false;
        sql += keyword + translated;
        return true;
    };
    if (!clause(QStringLiteral(" WHERE "), where))
        return false;
    auto list = [&](const QString& keyword, const std::vector<const AccessQueryPart*>& parts, bool descending) {
        QStringList items;
        for (const AccessQueryPart* p : parts) {
            QString translated;
            if (!translate(p->expression, translated))
                return false;
            if (descending && p->name1.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0)
                translated += QStringLiteral(" DESC");
            items << translated;
        }
        if (!items.isEmpty())
            sql += keyword + items.join(QStringLiteral(", "));
        return true;
    };
    if (!list(QStringLiteral(" GROUP BY "), groups, false) || !clause(QStringLiteral(" HAVING "), having)
        || !list(QStringLiteral(" ORDER BY "), orders, true))
        return false;
    if (options & 0x10) {
        bool ok = false;
        const int count = top.trimmed().toInt(&ok);
        if (!ok || count < 0)
            return fail(reason, QStringLiteral("Die Zahl der Zeilen (TOP %1) ist nicht lesbar.").arg(top));
        sql += QStringLiteral(" LIMIT %1").arg(count);
    }
    query.sql = sql;
    query.sources.removeDuplicates();
    return true;
}

bool readAccessQueryDefinitions(const QString& path, QHash<QString, AccessQueryDefinition>& definitions,
                                QString* error, const IsolatedWait& waiting)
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
            *error = QStringLiteral("Die Access-Datenbank kann nicht gelesen werden:") + kCR + path + kCR
                     + QStringLiteral("Ihre Systemtabellen sind unvollständig.");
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
                    const IsolatedWait& waiting, const QStringList& only, bool withRows)
{
    result = AccessTable{};
    const QString heading = QStringLiteral("Die Abfrage '%1' kann nicht ausgeführt werden:").arg(name) + kCR;
    bool cancelled = false;
    // Every wait of every child lets window events through and hears a request to stop.
    const IsolatedWait wait = [&] {
        if (waiting && !waiting())
            cancelled = true;
        return !cancelled;
    };
    auto failWith = [&](const QString& why) {
        result = AccessTable{};
        if (error)
            *error = cancelled ? QString() : heading + why;  // asked for by the user: nothing to say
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
    const IsolatedOutcome outcome = runIsolated("access-query", input, reply, IsolatedTask::Query, wait);
    input.clear();
    if (outcome == IsolatedOutcome::Finished && reply.state() == ReplyReader::State::Complete) {
        result = reply.takeTable();
        return true;
    }
    if (reply.state() == ReplyReader::State::Message)
        return failWith(reply.message());
    if (reply.state() == ReplyReader::State::TooManyRows)
        return failWith(QStringLiteral("Sie liefert für den Import zu viele Zeilen (mehr als 1.000.000)."));
    switch (outcome) {
    case IsolatedOutcome::TooQuiet:
    case IsolatedOutcome::TooBig:
    case IsolatedOutcome::TooMuchOutput:
    case IsolatedOutcome::TooLong:
        return failWith(limitSentence(outcome, true));
    case IsolatedOutcome::Crashed:
        return failWith(QStringLiteral("Sie hat die Hilfsdatenbank zum Absturz gebracht."));
    case IsolatedOutcome::NotStarted:
        return failWith(QStringLiteral("Sie kann nicht gestartet werden."));
    case IsolatedOutcome::Cancelled:
        cancelled = true;
        return failWith(QString());
    default:
        return failWith(QStringLiteral("Ihr Ergebnis ist unvollständig angekommen."));
    }
}

} // namespace worktable
