#include "exchange/access_query_internal.h"

#include <QDate>
#include <QRegularExpression>

namespace exchange {

namespace accessquery {

QString quoteName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace accessquery

namespace {

using accessquery::fail;
using accessquery::fromClauseItems;
using accessquery::QuerySource;
using accessquery::quoteName;

QString quoteText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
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
    static const QRegularExpression clock(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*(AM|PM)?$)"),
                                          QRegularExpression::CaseInsensitiveOption);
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

// The kinds of query (the flag of a definition's Kind row); only a select query is run.
constexpr int kSelectQuery = 1;
constexpr int kMakeTableQuery = 2;
constexpr int kAppendQuery = 3;
constexpr int kUpdateQuery = 4;
constexpr int kDeleteQuery = 5;
constexpr int kCrosstabQuery = 6;
constexpr int kDataDefinitionQuery = 7;
constexpr int kPassThroughQuery = 8;
constexpr int kUnionQuery = 9;

// The option bits of a query (the flag of its Options row). DISTINCTROW (0x08) needs no bit
// here: rows of the joined tables are unique anyway.
constexpr int kOptionDistinct = 0x02;
constexpr int kOptionTop = 0x10;        // TOP n, n in the row's name1
constexpr int kOptionTopPercent = 0x20; // TOP n PERCENT

// Why a query of another kind than a select query is not run.
QString kindReason(int kind)
{
    switch (kind) {
    case kMakeTableQuery: return QStringLiteral("Sie ist eine Tabellenerstellungsabfrage.");
    case kAppendQuery: return QStringLiteral("Sie ist eine Anfügeabfrage.");
    case kUpdateQuery: return QStringLiteral("Sie ist eine Aktualisierungsabfrage.");
    case kDeleteQuery: return QStringLiteral("Sie ist eine Löschabfrage.");
    case kCrosstabQuery: return QStringLiteral("Sie ist eine Kreuztabellenabfrage.");
    case kDataDefinitionQuery: return QStringLiteral("Sie ist eine Datendefinitionsabfrage.");
    case kPassThroughQuery: return QStringLiteral("Sie ist eine SQL-Pass-Through-Abfrage.");
    case kUnionQuery: return QStringLiteral("Sie ist eine Union-Abfrage.");
    default: return QStringLiteral("Sie ist keine Auswahlabfrage.");
    }
}

} // namespace

namespace {

// One translation of an Access expression into SQLite's, token by token: each reader takes the
// token at `at`, writes its translation and moves `at` past it; false (with the reason) where
// the text cannot be translated.
class ExpressionTranslation {
public:
    ExpressionTranslation(const QString& access, QString& out, QString* reason, QStringList* sources)
        : a_(access), out_(out), reason_(reason), sources_(sources)
    {
    }

    bool run()
    {
        while (at_ < a_.size()) {
            const QChar c = a_[at_];
            bool ok = true;
            if (c.isSpace()) {
                out_ += c;
                ++at_;
            } else if (c == QLatin1Char('[')) {
                ok = bracketName();
            } else if (c == QLatin1Char('`')) {
                ok = backtickName();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                ok = quotedText(c);
            } else if (c == QLatin1Char('#')) {
                ok = dateLiteral();
            } else if (isWordStart(c)) {
                ok = word();
            } else if (c.isDigit()) {
                number();
            } else {
                ok = sign(c);
            }
            if (!ok)
                return false;
        }
        return true;
    }

private:
    // A name in brackets or backticks; after FROM or JOIN it is a source of the query.
    void name(const QString& text)
    {
        out_ += quoteName(text);
        if (afterFrom_ && sources_)
            sources_->append(text);
        afterFrom_ = afterLike_ = false;
    }

    bool bracketName()
    {
        const qsizetype end = a_.indexOf(QLatin1Char(']'), at_ + 1);
        if (end < 0)
            return fail(reason_, QStringLiteral("Eine eckige Klammer ist nicht geschlossen."));
        name(a_.mid(at_ + 1, end - at_ - 1));
        previous_ = QLatin1Char(']');
        at_ = end + 1;
        return true;
    }

    // SQLite reads `...` as a name; so does the translation, so that nothing in it can pass for
    // a quote, a semicolon or a comment.
    bool backtickName()
    {
        QString text;
        if (!readQuoted(a_, at_, QLatin1Char('`'), text))
            return fail(reason_, QStringLiteral("Ein Name in `...` ist nicht geschlossen."));
        name(text);
        previous_ = QLatin1Char('`');
        return true;
    }

    // A text in single or double quotes; after Like its wildcards become SQLite's.
    bool quotedText(QChar quote)
    {
        QString text;
        if (!readQuoted(a_, at_, quote, text))
            return fail(reason_, QStringLiteral("Ein Text ist nicht geschlossen."));
        if (afterLike_) {
            text.replace(QLatin1Char('*'), QLatin1Char('%'));
            text.replace(QLatin1Char('?'), QLatin1Char('_'));
        }
        out_ += quoteText(text);
        afterFrom_ = afterLike_ = false;
        previous_ = quote;
        return true;
    }

    // A date between # becomes its day number.
    bool dateLiteral()
    {
        const qsizetype end = a_.indexOf(QLatin1Char('#'), at_ + 1);
        double day = 0.0;
        if (end < 0 || !dateLiteralValue(a_.mid(at_ + 1, end - at_ - 1), day))
            return fail(
                reason_,
                QStringLiteral("Die Datumsangabe %1 ist nicht lesbar.").arg(a_.mid(at_, end < 0 ? -1 : end - at_ + 1)));
        out_ += sqlNumber(day);
        afterFrom_ = afterLike_ = false;
        previous_ = QLatin1Char('#');
        at_ = end + 1;
        return true;
    }

    // A word: Access's constants and Mod become SQLite's, a union is refused, anything else
    // stands as it is.
    bool word()
    {
        qsizetype end = at_ + 1;
        while (end < a_.size() && isWordChar(a_[end]))
            ++end;
        const QString text = a_.mid(at_, end - at_);
        const QString upper = text.toUpper();
        if (previous_ == QLatin1Char('.')) {
            out_ += text; // a column of a table: never a constant
        } else if (upper == QStringLiteral("YES") || upper == QStringLiteral("TRUE")) {
            out_ += QStringLiteral("-1");
        } else if (upper == QStringLiteral("NO") || upper == QStringLiteral("FALSE")) {
            out_ += QStringLiteral("0");
        } else if (upper == QStringLiteral("UNION") || upper == QStringLiteral("INTERSECT")
                   || upper == QStringLiteral("EXCEPT")) {
            // A union is a query of its own kind, refused as such; written into a part of a
            // query it is refused the same.
            return fail(reason_, QStringLiteral("Ihr Text verbindet Abfragen (%1).").arg(upper));
        } else if (upper == QStringLiteral("MOD")) {
            out_ += QLatin1Char('%');
        } else {
            out_ += text;
            if (afterFrom_ && sources_)
                sources_->append(text);
        }
        afterLike_ = upper == QStringLiteral("LIKE");
        afterFrom_ = upper == QStringLiteral("FROM") || upper == QStringLiteral("JOIN");
        previous_ = a_[end - 1];
        at_ = end;
        return true;
    }

    void number()
    {
        qsizetype end = at_ + 1;
        while (end < a_.size() && (a_[end].isLetterOrNumber() || a_[end] == QLatin1Char('.')))
            ++end;
        out_ += a_.mid(at_, end - at_);
        previous_ = a_[end - 1];
        afterFrom_ = afterLike_ = false;
        at_ = end;
    }

    // Any other character: an operator or a parenthesis.
    bool sign(QChar c)
    {
        if (c == QLatin1Char('!'))
            return fail(reason_, QStringLiteral("Sie liest Werte aus einem Formular oder Bericht."));
        // An expression is never more than one statement: a semicolon would end it and let the
        // text go on with a statement of its own.
        if (c == QLatin1Char(';'))
            return fail(reason_, QStringLiteral("Ihr Text enthält mehr als eine Anweisung."));
        // "--" and "/*" begin comments in SQLite, not in Access: kept apart.
        if ((c == QLatin1Char('-') && out_.endsWith(QLatin1Char('-')))
            || (c == QLatin1Char('*') && out_.endsWith(QLatin1Char('/'))))
            out_ += QLatin1Char(' ');
        if (c == QLatin1Char('&'))
            out_ += QStringLiteral("||");
        else if (c == QLatin1Char('/'))
            out_ += QStringLiteral("*1.0/"); // Access divides as numbers with fractions, 7 / 2 is 3.5
        else
            out_ += c;
        afterFrom_ = afterLike_ = false;
        previous_ = c;
        ++at_;
        return true;
    }

    const QString& a_;
    QString& out_;
    QString* reason_;
    QStringList* sources_;
    qsizetype at_ = 0;
    bool afterLike_ = false; // the next text is a Like pattern
    bool afterFrom_ = false; // the next name is a source
    QChar previous_;         // the last character that was no blank
};

} // namespace

bool sqliteExpression(const QString& a, QString& out, QString* reason, QStringList* sources)
{
    out.clear();
    return ExpressionTranslation(a, out, reason, sources).run();
}

namespace {

// What the rows of a query's definition say, gathered by their attribute.
struct QueryParts {
    int kind = kSelectQuery;
    QStringList parameters;
    int options = 0;
    QString top;
    std::vector<QuerySource> sources;
    std::vector<const AccessQueryPart*> joins, columns, groups, orders;
    QString where, having;
};

// The statement of a select query, clause by clause, in the order of SQLite's SELECT. Each clause
// translates its parts and adds the names a subquery in them reads to the query's sources; false,
// with the reason, where a part cannot be translated.
class StatementBuilder {
public:
    StatementBuilder(const QueryParts& parts, SqliteQuery& query, QString* reason)
        : parts_(parts), query_(query), reason_(reason)
    {
    }

    // Gathers the rows of `definition`; false for a query that reads another database.
    static bool gather(const AccessQueryDefinition& definition, QueryParts& parts, QString* reason)
    {
        for (const AccessQueryPart& part : definition) {
            switch (part.attribute) {
            case AccessQueryPart::Kind: parts.kind = part.flag; break;
            case AccessQueryPart::Parameter: parts.parameters << part.name1; break;
            case AccessQueryPart::Options:
                parts.options = part.flag;
                parts.top = part.name1;
                break;
            case AccessQueryPart::OtherDatabase:
                return fail(reason, QStringLiteral("Sie liest aus einer anderen Datenbank."));
            case AccessQueryPart::Source: parts.sources.push_back({part.name1, part.name2, part.expression}); break;
            case AccessQueryPart::OutputColumn: parts.columns.push_back(&part); break;
            case AccessQueryPart::Join: parts.joins.push_back(&part); break;
            case AccessQueryPart::Condition: parts.where = part.expression; break;
            case AccessQueryPart::Grouping: parts.groups.push_back(&part); break;
            case AccessQueryPart::GroupCondition: parts.having = part.expression; break;
            case AccessQueryPart::Order: parts.orders.push_back(&part); break;
            default: break;
            }
        }
        return true;
    }

    // False, with the reason, for a query that is no plain select query: another kind, one that
    // asks for parameters, one that gives a percentage of its rows.
    bool isPlainSelect() const
    {
        if (parts_.kind != kSelectQuery)
            return fail(reason_, kindReason(parts_.kind));
        if (!parts_.parameters.isEmpty())
            return fail(
                reason_,
                QStringLiteral("Sie fragt nach Parametern (%1).").arg(parts_.parameters.join(QStringLiteral(", "))));
        if (parts_.options & kOptionTopPercent)
            return fail(reason_, QStringLiteral("Sie liefert einen Anteil der Zeilen in Prozent (TOP ... PERCENT)."));
        return true;
    }

    // The statement, clause by clause. The sources of FROM are named before those of subqueries
    // in the other clauses, whichever clause stands first.
    bool build()
    {
        QString from;
        QString select;
        if (!fromClause(from) || !selectClause(select))
            return false;
        sql_ = select + from;
        if (!conditionClause(QStringLiteral(" WHERE "), parts_.where)
            || !listClause(QStringLiteral(" GROUP BY "), parts_.groups, false)
            || !conditionClause(QStringLiteral(" HAVING "), parts_.having)
            || !listClause(QStringLiteral(" ORDER BY "), parts_.orders, true) || !limitClause())
            return false;
        query_.sql = sql_;
        query_.sources.removeDuplicates();
        return true;
    }

private:
    bool translate(const QString& access, QString& sqlite)
    {
        return sqliteExpression(access, sqlite, reason_, &query_.sources);
    }

    // FROM with the joins rebuilt into chains and the sources no join names; nothing when the
    // query reads no source.
    bool fromClause(QString& from)
    {
        QStringList items;
        if (!fromClauseItems(parts_.sources, parts_.joins, items, query_.sources, reason_))
            return false;
        if (!items.isEmpty())
            from = QStringLiteral(" FROM ") + items.join(QStringLiteral(", "));
        return true;
    }

    // SELECT [DISTINCT] and the output columns, named as Access names them: by their alias, by
    // the column they show, or Expr1000, Expr1001, ... for other expressions; * without any.
    bool selectClause(QString& select)
    {
        static const QRegularExpression plainColumn(
            QStringLiteral(R"(^\s*(\[[^\]]*\]|\w+)(\.(\[[^\]]*\]|\w+|\*))?\s*$|^\s*\*\s*$)"));
        QStringList outputs;
        int unnamed = 1000;
        for (const AccessQueryPart* c : parts_.columns) {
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
        select = QStringLiteral("SELECT ");
        if (parts_.options & kOptionDistinct)
            select += QStringLiteral("DISTINCT ");
        select += outputs.join(QStringLiteral(", "));
        return true;
    }

    // WHERE or HAVING with its condition; nothing for an empty one.
    bool conditionClause(const QString& keyword, const QString& access)
    {
        if (access.trimmed().isEmpty())
            return true;
        QString translated;
        if (!translate(access, translated))
            return false;
        sql_ += keyword + translated;
        return true;
    }

    // GROUP BY or ORDER BY with its items (in ORDER BY an item marked "D" descending); nothing
    // without items.
    bool listClause(const QString& keyword, const std::vector<const AccessQueryPart*>& parts, bool ordered)
    {
        QStringList items;
        for (const AccessQueryPart* p : parts) {
            QString translated;
            if (!translate(p->expression, translated))
                return false;
            if (ordered && p->name1.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0)
                translated += QStringLiteral(" DESC");
            items << translated;
        }
        if (!items.isEmpty())
            sql_ += keyword + items.join(QStringLiteral(", "));
        return true;
    }

    // LIMIT n for TOP n.
    bool limitClause()
    {
        if (!(parts_.options & kOptionTop))
            return true;
        bool ok = false;
        const int count = parts_.top.trimmed().toInt(&ok);
        if (!ok || count < 0)
            return fail(reason_, QStringLiteral("Die Zahl der Zeilen (TOP %1) ist nicht lesbar.").arg(parts_.top));
        sql_ += QStringLiteral(" LIMIT %1").arg(count);
        return true;
    }

    const QueryParts& parts_;
    SqliteQuery& query_;
    QString* reason_;
    QString sql_;
};

} // namespace

bool sqliteQueryFromDefinition(const AccessQueryDefinition& definition, SqliteQuery& query, QString* reason)
{
    query = SqliteQuery{};
    QueryParts parts;
    if (!StatementBuilder::gather(definition, parts, reason))
        return false;
    StatementBuilder builder(parts, query, reason);
    return builder.isPlainSelect() && builder.build();
}

} // namespace exchange
