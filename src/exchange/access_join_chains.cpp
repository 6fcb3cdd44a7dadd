/*
 * Turns a query's sources and joins into the items of an SQLite FROM clause. Joins are taken in
 * the order given: one that touches no placed source opens a new chain, one with a single placed
 * source extends that source's chain, and placed remembers where each source went. Afterwards each
 * chain is written as one item, followed by the sources that no join names. The names of the
 * tables or queries read are gathered along the way.
 */
#include "exchange/access_query_internal.h"

#include <QHash>

#include <optional>
#include <utility>

namespace exchange::accessquery {

// Both lists are appended to, not cleared, and after a failure they may be partly filled.
bool fromClauseItems(const std::vector<QuerySource>& sources, const std::vector<const AccessQueryPart*>& joins,
                     QStringList& fromItems, QStringList& read, QString* reason)
{
    auto translate = [&](const QString& access, QString& sqlite) {
        return sqliteExpression(access, sqlite, reason, &read);
    };

    // Sources and joins: a chain of joins beginning with the first one; a join between two
    // sources already in the chain adds its condition to the join that brought the later one.
    auto sourceSql = [&](const QuerySource& s, QString& sql) {
        // A source with an expression becomes a subquery in parentheses, and its own name is not
        // added to read.
        if (!s.expression.isEmpty()) {
            QString inner;
            if (!translate(s.expression, inner))
                return false;
            sql = QLatin1Char('(') + inner + QLatin1Char(')');
        } else {
            sql = quoteName(s.name);
            read << s.name;
        }
        if (!s.alias.isEmpty())
            sql += QStringLiteral(" AS ") + quoteName(s.alias);
        return true;
    };
    // The first match wins; the pointer refers into sources, which must stay unchanged while it is
    // used.
    auto findSource = [&](const QString& key) -> const QuerySource* {
        for (const QuerySource& s : sources) {
            if (s.key().compare(key, Qt::CaseInsensitive) == 0)
                return &s;
        }
        return nullptr;
    };
    struct Link {
        QString type, key, sourceSql, condition;
    };
    std::vector<std::vector<Link>> chains;            // each chain: its first source, then its joins
    // Positions are kept as indices because push_back can move the chains and links in memory.
    QHash<QString, std::pair<size_t, size_t>> placed; // key in lower case -> chain, link
    for (const AccessQueryPart* j : joins) {
        static const QString types[] = {QString(), QStringLiteral("INNER"), QStringLiteral("LEFT"),
                                        QStringLiteral("RIGHT")};
        // The flag indexes types below, so it must be checked first: 4 would lie past the array.
        if (j->flag < 1 || j->flag > 3)
            return fail(reason, QStringLiteral("Sie verknüpft Tabellen auf eine unbekannte Art (%1).").arg(j->flag));
        const QuerySource* left = findSource(j->name1);
        const QuerySource* right = findSource(j->name2);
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
        // Both texts are built even when one source is already placed, so read can receive the
        // same name more than once.
        if (!sourceSql(*left, leftSql) || !sourceSql(*right, rightSql))
            return false;
        if (!l && !r) {
            // A LEFT B gives link 0 with A, without type or condition, and link 1 with B, LEFT and
            // the condition.
            chains.push_back(
                {{QString(), left->key(), leftSql, QString()}, {types[j->flag], right->key(), rightSql, condition}});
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
            // With A INNER B placed, C LEFT B (flag 2) appends RIGHT JOIN C, which still keeps
            // every row of C.
            std::vector<Link>& chain = chains[r->first];
            chain.push_back({type, left->key(), leftSql, condition});
            placed.insert(left->key().toLower(), {r->first, chain.size() - 1});
        }
    }
    for (const auto& chain : chains) {
        QString sql = chain.front().sourceSql;
        // Link 0 has already supplied the start of the text, so the joins begin at 1.
        for (size_t k = 1; k < chain.size(); ++k)
            sql += QLatin1Char(' ') + chain[k].type + QStringLiteral(" JOIN ") + chain[k].sourceSql
                   + QStringLiteral(" ON ") + chain[k].condition;
        fromItems << sql;
    }
    // Without joins, this loop alone fills fromItems, in the order of sources.
    for (const QuerySource& s : sources) {
        if (placed.contains(s.key().toLower()))
            continue;
        QString sql;
        if (!sourceSql(s, sql))
            return false;
        fromItems << sql;
    }
    return true;
}

} // namespace exchange::accessquery
