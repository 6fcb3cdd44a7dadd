// Saved queries: Access expressions in SQLite's words, statements built from the parts of a
// query's definition, and the queries of the fixtures run in a scratch database.
#include "worktable/access_query.h"

#include "access_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace worktable;
using namespace worktable::testing_support;

// Each Access expression must come out as exactly the given text. Names in brackets get double
// quotes, texts get single quotes with inner ones doubled, and names written without brackets,
// such as Products.Discontinued, stay unquoted.
TEST(AccessExpression, WrittenForSqlite)
{
    struct Case {
        QString access;
        QString sqlite;
    };
    // A date becomes the days since 30 December 1899 with the time as a fraction: 31 December 1995
    // is 35064, and 18:00 adds 0.75. Before that day the fraction counts away from zero, so 29
    // December 1899 06:00 is -1 - 0.25 = -1.25. A time alone is just its fraction, 0.5 for noon.
    // Yes and True are -1, not 1, so that comparisons match Access's own value.
    const std::vector<Case> cases{
        {"[Order Details].[UnitPrice]*[Quantity]", "\"Order Details\".\"UnitPrice\"*\"Quantity\""},
        {"Products.Discontinued=No", "Products.Discontinued=0"},
        {"[Aktiv]<>Yes And x=True Or y=false", "\"Aktiv\"<>-1 And x=-1 Or y=0"},
        // A column named like a constant stays a column.
        {"Geraete.No = 3", "Geraete.No = 3"},
        {"[FirstName] & \" \" & [LastName]", "\"FirstName\" || ' ' || \"LastName\""},
        {"\"Peter's \"\"Probe\"\"\"", "'Peter''s \"Probe\"'"},
        {"'it''s'", "'it''s'"},
        {"[Menge] Mod 7", "\"Menge\" % 7"},
        {"Name Like \"Sch*?\" And Ort Like 'B*'", "Name Like 'Sch%_' And Ort Like 'B%'"},
        // Outside a Like pattern a star is a star.
        {"\"a*b\" = x", "'a*b' = x"},
        {"d Between #1/1/95# And #12/31/95#", "d Between 34700 And 35064"},
        {"#1995-12-31#", "35064"},
        {"#12/31/1995 18:00#", "35064.75"},
        {"#1/1/2029 6:00 PM#", "47119.75"},
        {"#12:00:00#", "0.5"},
        {"#12/29/1899 06:00#", "-1.25"},
        {"Sum(x) > 1.5E3", "Sum(x) > 1.5E3"},
        {"Umsätze.Größe >= 10", "Umsätze.Größe >= 10"},
    };
    for (const Case& c : cases) {
        QString sqlite, reason;
        // EXPECT lets the remaining cases run after a failure, and the printed reason tells why an
        // expression was refused.
        EXPECT_TRUE(sqliteExpression(c.access, sqlite, &reason)) << c.access.toStdString() << ": " << reason.toStdString();
        EXPECT_EQ(sqlite, c.sqlite) << c.access.toStdString();
    }
}

// The tables that subqueries read are gathered in order of appearance, joined ones included, and
// without their brackets: [Order Details] is listed as Order Details.
TEST(AccessExpression, SourcesOfSubqueriesAreNamed)
{
    QString sqlite;
    QStringList sources;
    // The reason is passed as null, which the call has to accept here, where the expression
    // converts.
    ASSERT_TRUE(sqliteExpression("x > (SELECT AVG([UnitPrice]) From Products) And y In (SELECT a FROM [Order Details] "
                                 "INNER JOIN Orders ON b = c)",
                                 sqlite, nullptr, &sources));
    EXPECT_EQ(sources, (QStringList{"Products", "Order Details", "Orders"}));
}

// A refused expression gives false and a German sentence as the reason. The sentences about dates
// repeat the literal as it was written, even when its closing # is missing.
TEST(AccessExpression, WhatSqliteCannotTake)
{
    struct Case {
        QString access;
        QString reason;
    };
    // Dates with slashes are read month first, with no second try as day first: 31 in #31/12/95#
    // is no month, so the literal is refused. Hour 25 is refused too, not carried over into the
    // next day.
    const std::vector<Case> cases{
        {"[Forms]![Orders]![OrderID]", "Sie liest Werte aus einem Formular oder Bericht."},
        {"d = #31/12/95#", "Die Datumsangabe #31/12/95# ist nicht lesbar."},
        {"d = #1/1/95", "Die Datumsangabe #1/1/95 ist nicht lesbar."},
        {"d = #1/1/95 25:00#", "Die Datumsangabe #1/1/95 25:00# ist nicht lesbar."},
        {"[Name = 1", "Eine eckige Klammer ist nicht geschlossen."},
        {"x = \"abc", "Ein Text ist nicht geschlossen."},
    };
    for (const Case& c : cases) {
        QString sqlite, reason;
        // Only the return value and the reason count; what sqlite holds after a refusal is left
        // open.
        EXPECT_FALSE(sqliteExpression(c.access, sqlite, &reason)) << c.access.toStdString();
        EXPECT_EQ(reason, c.reason) << c.access.toStdString();
    }
}

// A definition row.
AccessQueryPart part(int attribute, const QString& name1 = {}, const QString& name2 = {},
                     const QString& expression = {}, int flag = 0)
{
    // Arguments left out give empty texts and flag 0, so a case spells out just the fields its row
    // needs.
    return AccessQueryPart{attribute, name1, name2, expression, flag};
}

// Each case pairs the rows of a definition with the statement they must give. The expected SQL
// shows what a row's attribute does: 5 names a table, 6 an output column, 7 a join, 8 the
// condition, 9 a group, 10 the group condition and 11 the order, descending with "D".
TEST(AccessQueryStatement, BuiltFromItsParts)
{
    // The sources are the tables' own names, not their aliases: Products read as Liste is still
    // listed as Products.
    struct Case {
        const char* what;
        AccessQueryDefinition definition;
        QString sql;
        QStringList sources;
    };
    // In the chain of joins, C LEFT JOIN B (flag 2) becomes B RIGHT JOIN C, because B already
    // stands in the statement. The last row joins A and B again; its condition goes into their
    // existing join as AND (A.w = B.w) instead of opening a second one. Only unnamed expressions
    // use up a number: a*2 becomes Expr1000, the plain column [T].[b c] keeps its name, and
    // Year(d) becomes Expr1001.
    const std::vector<Case> cases{
        {"one table, all columns", {part(1, {}, {}, {}, 1), part(5, "Proben")}, "SELECT * FROM \"Proben\"",
         {"Proben"}},
        {"alias, condition, order, distinct",
         {part(1, {}, {}, {}, 1), part(3, {}, {}, {}, 2), part(5, "Products", "Liste"),
          part(6, {}, {}, "Liste.ProductName"), part(8, {}, {}, "Liste.Discontinued=No"),
          part(11, {}, {}, "Liste.ProductName"), part(11, "D", {}, "Liste.UnitPrice")},
         "SELECT DISTINCT Liste.ProductName FROM \"Products\" AS \"Liste\" WHERE Liste.Discontinued=0 "
         "ORDER BY Liste.ProductName, Liste.UnitPrice DESC",
         {"Products"}},
        {"names of output columns as Access gives them",
         {part(1, {}, {}, {}, 1), part(5, "T"), part(6, {}, {}, "T.a"), part(6, "Summe", {}, "a+b"),
          part(6, {}, {}, "a*2"), part(6, {}, {}, "[T].[b c]"), part(6, {}, {}, "Year(d)")},
         "SELECT T.a, a+b AS \"Summe\", a*2 AS \"Expr1000\", \"T\".\"b c\", Year(d) AS \"Expr1001\" FROM \"T\"",
         {"T"}},
        {"joins in a chain; a join whose new table stands left turns round",
         {part(1, {}, {}, {}, 1), part(5, "A"), part(5, "B"), part(5, "C"), part(5, "D"),
          part(7, "A", "B", "A.x = B.x", 1), part(7, "C", "B", "C.y = B.y", 2), part(7, "A", "D", "A.z = D.z", 3),
          part(7, "A", "B", "A.w = B.w", 1)},
         "SELECT * FROM \"A\" INNER JOIN \"B\" ON A.x = B.x AND (A.w = B.w) RIGHT JOIN \"C\" ON C.y = B.y "
         "RIGHT JOIN \"D\" ON A.z = D.z",
         {"A", "B", "C", "D"}},
        {"grouping, group condition, top",
         {part(1, {}, {}, {}, 1), part(3, "5", {}, {}, 0x18), part(5, "T"), part(6, {}, {}, "T.k"),
          part(6, "n", {}, "Count(*)"), part(9, {}, {}, "T.k"), part(10, {}, {}, "Count(*)>1"),
          part(11, "D", {}, "Count(*)")},
         "SELECT T.k, Count(*) AS \"n\" FROM \"T\" GROUP BY T.k HAVING Count(*)>1 ORDER BY Count(*) DESC LIMIT 5",
         {"T"}},
        {"a table that is not joined stands apart",
         {part(1, {}, {}, {}, 1), part(5, "A"), part(5, "B"), part(5, "C"), part(7, "A", "B", "A.x = B.x", 1)},
         "SELECT * FROM \"A\" INNER JOIN \"B\" ON A.x = B.x, \"C\"", {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SqliteQuery query;
        QString reason;
        // A refused definition ends the test here, since the sql and sources compared below would
        // mean nothing.
        ASSERT_TRUE(sqliteQueryFromDefinition(c.definition, query, &reason)) << c.what << ": " << reason.toStdString();
        EXPECT_EQ(query.sql, c.sql) << c.what;
        EXPECT_EQ(query.sources, c.sources) << c.what;
    }
}

// The flag of the row with attribute 1 gives the kind of query: 6, 9, 4 and 5 are refused for the
// kind itself. The cases with flag 1 get past that and are refused for what another row asks.
TEST(AccessQueryStatement, QueriesThatAreNoSelectQueries)
{
    struct Case {
        AccessQueryDefinition definition;
        QString reason;
    };
    // Parameters are named in the order of their rows, Von before Bis. The row with "10" and flag
    // 0x30 is refused as a percentage, while "5" with 0x18 gives LIMIT 5 in the test above. The
    // join fails because no row with attribute 5 brings in X. The last case passes on the reason
    // found in its condition unchanged.
    const std::vector<Case> cases{
        {{part(1, {}, {}, {}, 6), part(5, "T")}, "Sie ist eine Kreuztabellenabfrage."},
        {{part(1, {}, {}, {}, 9)}, "Sie ist eine Union-Abfrage."},
        {{part(1, {}, {}, {}, 4), part(5, "T")}, "Sie ist eine Aktualisierungsabfrage."},
        {{part(1, {}, {}, {}, 5), part(5, "T")}, "Sie ist eine Löschabfrage."},
        {{part(1, {}, {}, {}, 1), part(2, "Von", {}, {}, 8), part(2, "Bis", {}, {}, 8), part(5, "T")},
         "Sie fragt nach Parametern (Von, Bis)."},
        {{part(1, {}, {}, {}, 1), part(4, "C:\\andere.mdb"), part(5, "T")}, "Sie liest aus einer anderen Datenbank."},
        {{part(1, {}, {}, {}, 1), part(3, "10", {}, {}, 0x30), part(5, "T")},
         "Sie liefert einen Anteil der Zeilen in Prozent (TOP ... PERCENT)."},
        {{part(1, {}, {}, {}, 1), part(5, "A"), part(7, "A", "X", "A.x = X.x", 1)},
         "Sie verknüpft eine Tabelle, die sie nicht liest."},
        {{part(1, {}, {}, {}, 1), part(5, "T"), part(8, {}, {}, "T.id = [Forms]![F]![id]")},
         "Sie liest Werte aus einem Formular oder Bericht."},
    };
    for (const Case& c : cases) {
        SqliteQuery query;
        QString reason;
        EXPECT_FALSE(sqliteQueryFromDefinition(c.definition, query, &reason)) << c.reason.toStdString();
        EXPECT_EQ(reason, c.reason);
    }
}

// ---- Queries of the fixtures, run --------------------------------------------------------------

TEST(AccessQueryRun, SelectQueriesOfTheFixtures)
{
    // Both are reused by the queries below, so each run has to replace the rows of the one before:
    // 69 rows are followed by exactly 10, not 79.
    AccessTable result;
    QString error;
    // Jet 3: a join of two tables with a Yes/No condition and an order; umlauts arrive.
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Products by Category"), result, &error))
        << error.toStdString();
    // Columns up to index 4 are read below, so a wrong count must stop the test here.
    ASSERT_EQ(result.columns.size(), 5u);
    EXPECT_EQ(result.columns[0].name, QStringLiteral("CategoryName"));
    EXPECT_EQ(result.columns[1].name, QStringLiteral("ProductName"));
    EXPECT_EQ(result.columns[2].name, QStringLiteral("QuantityPerUnit"));
    EXPECT_EQ(result.columns[3].kind, AccessKind::Integer);
    EXPECT_EQ(result.columns[4].kind, AccessKind::Boolean);
    EXPECT_EQ(result.rows.size(), 69u);  // 77 products, 8 of them discontinued
    // The first and last rows show that the query's order was applied, from Beverages to Seafood.
    EXPECT_EQ(result.rows.front()[0].toString(), QStringLiteral("Beverages"));
    EXPECT_EQ(result.rows.front()[1].toString(), QStringLiteral("Chai"));
    EXPECT_EQ(result.rows.back()[0].toString(), QStringLiteral("Seafood"));
    QStringList names;
    // The names are collected so that the umlaut checks below do not depend on row positions. The
    // condition keeps only products that are not discontinued, so the Yes/No column must read
    // Falsch in each row.
    for (const auto& row : result.rows) {
        names << row[1].toString();
        EXPECT_EQ(accessValueText(row[4], AccessKind::Boolean), QStringLiteral("Falsch"));
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Gumbär Gummibärchen")));
    EXPECT_TRUE(names.contains(QStringLiteral("NuNuCa Nuß-Nougat-Creme")));

    // A top list with a named column, and a subquery in the condition.
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Ten Most Expensive Products"), result, &error));
    // Stops before rows[0] is read when the result is empty.
    ASSERT_EQ(result.rows.size(), 10u);
    EXPECT_EQ(result.columns[0].name, QStringLiteral("TenMostExpensiveProducts"));
    EXPECT_EQ(result.columns[1].kind, AccessKind::Money);
    EXPECT_EQ(result.rows[0][0].toString(), QStringLiteral("Côte de Blaye"));
    // The amount is written with a decimal comma and without a trailing zero: 263,5, not 263.50.
    EXPECT_EQ(accessValueText(result.rows[0][1], AccessKind::Money), QStringLiteral("263,5"));
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Products Above Average Price"), result, &error));
    // The count hangs on the subquery: its average decides which products are above the limit.
    EXPECT_EQ(result.rows.size(), 25u);

    // Dates compared with date literals, through a right join.
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("quarterly orders"), result, &error)) << error.toStdString();
    // Only the presence of rows is checked, so a wrong selection that still finds some would pass.
    EXPECT_FALSE(result.rows.empty());

    // ACE: a sum over groups, with an expression column.
    ASSERT_TRUE(runAccessQuery(aceFile(), QStringLiteral("qryCostsSummedByOwner"), result, &error));
    EXPECT_EQ(result.rows.size(), 14u);
    EXPECT_EQ(result.columns[2].name, QStringLiteral("SumOfCost"));
}

// Each query is asked for by name in the Jet 3 file and must be refused with a message that gives
// both its name and the reason.
TEST(AccessQueryRun, QueriesThatCannotBeRunNameThemselves)
{
    struct Case {
        QString query;
        QString reason;
    };
    const std::vector<Case> cases{
        {"Quarterly Orders by Product", "Sie ist eine Kreuztabellenabfrage."},
        {"Customers and Suppliers by City", "Sie ist eine Union-Abfrage."},
        {"Employee Sales by Country", "Sie fragt nach Parametern (Beginning Date, Ending Date)."},
        {"Invoices Filter", "Sie liest Werte aus einem Formular oder Bericht."},
        // Through the query it reads, as a view.
        {"Sales by Category", "Sie verwendet die Access-Funktion CCur, die SQLite nicht kennt."},
        {"Order Subtotals", "Sie verwendet die Access-Funktion CCur, die SQLite nicht kennt."},
        {"Gibt es nicht", "Sie gibt es in der Datei nicht."},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so the check for an empty result shows that a refused query fills
        // in nothing, not that it clears older rows.
        AccessTable result;
        QString error;
        EXPECT_FALSE(runAccessQuery(jet3File(), c.query, result, &error)) << c.query.toStdString();
        // The whole message is compared, with a carriage return between the sentence that names
        // the query and the reason.
        EXPECT_EQ(error, QStringLiteral("Die Abfrage '") + c.query + QStringLiteral("' kann nicht ausgeführt werden:\r")
                             + c.reason);
        EXPECT_TRUE(result.columns.empty() && result.rows.empty());
    }
}

} // namespace
