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
    std::vector<QuerySource> sources;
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

    QStringList fromItems;
    if (!fromClauseItems(sources, joins, fromItems, query.sources, reason))
        return false;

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

} // namespace exchange
