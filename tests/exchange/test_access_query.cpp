// Saved queries: Access expressions in SQLite's words, statements built from the parts of a
// query's definition, and the queries of the fixtures run in a scratch database.
#include "exchange/access_query.h"

#include "access_fixtures.h"
#include "support/access_crafting.h"
#include "worktable/sqlite_handles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace worktable;
using namespace exchange;
using namespace exchange::testing_support;

TEST(AccessExpression, WrittenForSqlite)
{
    struct Case {
        QString access;
        QString sqlite;
    };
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
        // Minus minus is two operators in Access, a comment in SQLite.
        {"[a]--[b]", "\"a\"- -\"b\""},
        // Division never drops the fraction, whatever the operands; its operands stay grouped.
        {"7/2", "7*1.0/2"},
        {"[Menge]*[Preis]/100-1/2", "\"Menge\"*\"Preis\"*1.0/100-1*1.0/2"},
        // SQLite reads `...` as a name: so does the translation, whatever the name holds.
        {"`x;y--z` = 1", "\"x;y--z\" = 1"},
    };
    for (const Case& c : cases) {
        QString sqlite, reason;
        EXPECT_TRUE(sqliteExpression(c.access, sqlite, &reason))
            << c.access.toStdString() << ": " << reason.toStdString();
        EXPECT_EQ(sqlite, c.sqlite) << c.access.toStdString();
    }
}

TEST(AccessExpression, SourcesOfSubqueriesAreNamed)
{
    QString sqlite;
    QStringList sources;
    ASSERT_TRUE(sqliteExpression("x > (SELECT AVG([UnitPrice]) From Products) And y In (SELECT a FROM [Order Details] "
                                 "INNER JOIN Orders ON b = c)",
                                 sqlite, nullptr, &sources));
    EXPECT_EQ(sources, (QStringList{"Products", "Order Details", "Orders"}));
}

TEST(AccessExpression, WhatSqliteCannotTake)
{
    struct Case {
        QString access;
        QString reason;
    };
    const std::vector<Case> cases{
        {"[Forms]![Orders]![OrderID]", "Sie liest Werte aus einem Formular oder Bericht."},
        {"d = #31/12/95#", "Die Datumsangabe #31/12/95# ist nicht lesbar."},
        {"d = #1/1/95", "Die Datumsangabe #1/1/95 ist nicht lesbar."},
        {"d = #1/1/95 25:00#", "Die Datumsangabe #1/1/95 25:00# ist nicht lesbar."},
        {"[Name = 1", "Eine eckige Klammer ist nicht geschlossen."},
        {"x = \"abc", "Ein Text ist nicht geschlossen."},
        // A second statement behind the expression, in any of its forms.
        {"0;ATTACH '/tmp/p' AS p;CREATE TABLE p.t(a);--", "Ihr Text enthält mehr als eine Anweisung."},
        {"x = 1 ; DELETE FROM T", "Ihr Text enthält mehr als eine Anweisung."},
        // A quote inside backticks is no quote: the rest cannot hide behind it as a comment.
        {"1 `'` --'", "Ein Text ist nicht geschlossen."},
        {"`a", "Ein Name in `...` ist nicht geschlossen."},
        // A union, refused as a kind of query, is refused inside a part of one too.
        {"x IN (SELECT a FROM t UNION ALL SELECT b FROM u)", "Ihr Text verbindet Abfragen (UNION)."},
        {"x IN (SELECT a FROM t intersect SELECT b FROM u)", "Ihr Text verbindet Abfragen (INTERSECT)."},
    };
    for (const Case& c : cases) {
        QString sqlite, reason;
        EXPECT_FALSE(sqliteExpression(c.access, sqlite, &reason)) << c.access.toStdString();
        EXPECT_EQ(reason, c.reason) << c.access.toStdString();
    }
}

// A definition row.
AccessQueryPart part(int attribute, const QString& name1 = {}, const QString& name2 = {},
                     const QString& expression = {}, int flag = 0)
{
    return AccessQueryPart{attribute, name1, name2, expression, flag};
}

TEST(AccessQueryStatement, BuiltFromItsParts)
{
    struct Case {
        const char* what;
        AccessQueryDefinition definition;
        QString sql;
        QStringList sources;
    };
    const std::vector<Case> cases{
        {"one table, all columns", {part(1, {}, {}, {}, 1), part(5, "Proben")}, "SELECT * FROM \"Proben\"", {"Proben"}},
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
         "SELECT * FROM \"A\" INNER JOIN \"B\" ON A.x = B.x, \"C\"",
         {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SqliteQuery query;
        QString reason;
        ASSERT_TRUE(sqliteQueryFromDefinition(c.definition, query, &reason)) << c.what << ": " << reason.toStdString();
        EXPECT_EQ(query.sql, c.sql) << c.what;
        EXPECT_EQ(query.sources, c.sources) << c.what;
    }
}

TEST(AccessQueryStatement, QueriesThatAreNoSelectQueries)
{
    struct Case {
        AccessQueryDefinition definition;
        QString reason;
    };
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
    AccessTable result;
    QString error;
    // Jet 3: a join of two tables with a Yes/No condition and an order; umlauts arrive.
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Products by Category"), result, &error))
        << error.toStdString();
    ASSERT_EQ(result.columns.size(), 5u);
    EXPECT_EQ(result.columns[0].name, QStringLiteral("CategoryName"));
    EXPECT_EQ(result.columns[1].name, QStringLiteral("ProductName"));
    EXPECT_EQ(result.columns[2].name, QStringLiteral("QuantityPerUnit"));
    EXPECT_EQ(result.columns[3].kind, AccessKind::Integer);
    EXPECT_EQ(result.columns[4].kind, AccessKind::Boolean);
    EXPECT_EQ(result.rows.size(), 69u); // 77 products, 8 of them discontinued
    EXPECT_EQ(result.rows.front()[0].toString(), QStringLiteral("Beverages"));
    EXPECT_EQ(result.rows.front()[1].toString(), QStringLiteral("Chai"));
    EXPECT_EQ(result.rows.back()[0].toString(), QStringLiteral("Seafood"));
    QStringList names;
    for (const auto& row : result.rows) {
        names << row[1].toString();
        EXPECT_EQ(accessValueText(row[4], AccessKind::Boolean), QStringLiteral("Falsch"));
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Gumbär Gummibärchen")));
    EXPECT_TRUE(names.contains(QStringLiteral("NuNuCa Nuß-Nougat-Creme")));

    // A top list with a named column, and a subquery in the condition.
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Ten Most Expensive Products"), result, &error));
    ASSERT_EQ(result.rows.size(), 10u);
    EXPECT_EQ(result.columns[0].name, QStringLiteral("TenMostExpensiveProducts"));
    EXPECT_EQ(result.columns[1].kind, AccessKind::Money);
    EXPECT_EQ(result.rows[0][0].toString(), QStringLiteral("Côte de Blaye"));
    EXPECT_EQ(accessValueText(result.rows[0][1], AccessKind::Money), QStringLiteral("263,5"));
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Products Above Average Price"), result, &error));
    EXPECT_EQ(result.rows.size(), 25u);

    // Dates compared with date literals, through a right join.
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("quarterly orders"), result, &error)) << error.toStdString();
    EXPECT_FALSE(result.rows.empty());

    // ACE: a sum over groups, with an expression column.
    ASSERT_TRUE(runAccessQuery(aceFile(), QStringLiteral("qryCostsSummedByOwner"), result, &error));
    EXPECT_EQ(result.rows.size(), 14u);
    EXPECT_EQ(result.columns[2].name, QStringLiteral("SumOfCost"));
}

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
        {"Gibt es nicht", "Sie gibt es in der Datei nicht."},
    };
    for (const Case& c : cases) {
        AccessTable result;
        QString error;
        EXPECT_FALSE(runAccessQuery(jet3File(), c.query, result, &error)) << c.query.toStdString();
        EXPECT_EQ(error, QStringLiteral("Die Abfrage '") + c.query + QStringLiteral("' kann nicht ausgeführt werden:\r")
                             + c.reason)
            << error.toStdString();
        EXPECT_TRUE(result.columns.empty() && result.rows.empty());
    }
}

// ---- Hostile query texts ---------------------------------------------------------------------

TEST(AccessQueryGuard, OneStatementOnly)
{
    struct Case {
        const char* sql;
        bool prepared;
        bool moreThanOne;
    };
    const std::vector<Case> cases{
        {"SELECT 1", true, false},
        {"SELECT 1;", true, false},
        {"SELECT 1;  \n", true, false},
        {"SELECT 1; SELECT 2", false, true},
        {"SELECT 0;ATTACH 'x.db' AS p;CREATE TABLE p.t(a);--", false, true},
        {"SELECT 1;--", false, true},
        {"SELECT FROM", false, false},
    };
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    SqliteDatabase db(raw);
    for (const Case& c : cases) {
        bool more = !c.moreThanOne;
        const SqliteStatement statement = sqlitePrepare(db.get(), QString::fromUtf8(c.sql), &more);
        EXPECT_EQ(statement != nullptr, c.prepared) << c.sql;
        EXPECT_EQ(more, c.moreThanOne) << c.sql;
    }
    // Nothing of the refused texts ran.
    sqlite3_stmt* list = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM pragma_database_list", -1, &list, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(list), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(list, 0), 1);
    sqlite3_finalize(list);
}

// A copy of nwind.mdb whose "Order Subtotals" ends its statement and attaches a database: the
// query that reads it, as picked in the table picker, writes no file and names itself and
// "Order Subtotals" in its one message.
TEST(AccessQueryGuard, AttachInACraftedFileWritesNothing)
{
    access_crafting::ShortTempFolder folder;
    ASSERT_TRUE(folder.valid());
    const QString attached = folder.path() + QStringLiteral("/p");
    const QString crafted = folder.path() + QStringLiteral("/crafted.mdb");
    ASSERT_EQ(access_crafting::writeCraftedCopy(crafted, {access_crafting::attachPatch(attached.toUtf8())}), QString());

    // The crafted text is what the file now says.
    QHash<QString, AccessQueryDefinition> definitions;
    QString error;
    ASSERT_TRUE(readAccessQueryDefinitions(crafted, definitions, &error)) << error.toStdString();
    bool found = false;
    for (const AccessQueryPart& p : definitions.value(QStringLiteral("Order Subtotals")))
        found = found || p.expression.startsWith(QStringLiteral("0;ATTACH '") + attached + QStringLiteral("' AS p;"));
    ASSERT_TRUE(found);

    AccessTable result;
    EXPECT_FALSE(runAccessQuery(crafted, QStringLiteral("Sales Totals by Amount"), result, &error));
    EXPECT_EQ(error,
              QStringLiteral("Die Abfrage 'Sales Totals by Amount' kann nicht ausgeführt werden:\r"
                             "Sie liest die Abfrage 'Order Subtotals': Ihr Text enthält mehr als eine Anweisung."));
    EXPECT_TRUE(result.columns.empty() && result.rows.empty());
    EXPECT_FALSE(QFile::exists(attached));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"crafted.mdb"});

    // The untouched queries of the copy still run.
    EXPECT_TRUE(runAccessQuery(crafted, QStringLiteral("Products by Category"), result, &error)) << error.toStdString();
}

// Texts that pass for one expression but ask the scratch database for more than reading the
// copied tables: refused when the statement is prepared, with the reason named.
TEST(AccessQueryGuard, ScratchDatabaseAllowsOnlyReadingTheCopies)
{
    struct Case {
        QByteArray expression;
        QString reason;
    };
    const std::vector<Case> cases{
        // An Access function SQLite does not know at all, and one it knows by another meaning.
        {"Sum(DatePart(\"q\",[OrderID]))", "Sie verwendet die Access-Funktion DatePart, die SQLite nicht kennt."},
        {"Sum(Format([Quantity],\"0\"))", "Sie verwendet die Funktion format, die hier nicht erlaubt ist."},
        {"zeroblob(2000000000)", "Sie verwendet die Funktion zeroblob, die hier nicht erlaubt ist."},
        {"sqlite_version()", "Sie verwendet die Funktion sqlite_version, die hier nicht erlaubt ist."},
        {"(SELECT COUNT(*) FROM Products, sqlite_master)", "Sie liest 'sqlite_master', das keine ihrer Tabellen ist."},
        {"(SELECT name FROM Products, pragma_database_list)", "Sie verlangt mehr als das Lesen ihrer Tabellen."},
    };
    access_crafting::ShortTempFolder folder;
    ASSERT_TRUE(folder.valid());
    for (const Case& c : cases) {
        const QString crafted = folder.path() + QStringLiteral("/crafted.mdb");
        ASSERT_EQ(
            access_crafting::writeCraftedCopy(crafted, {{access_crafting::kOrderSubtotalExpression, c.expression}}),
            QString());
        AccessTable result;
        QString error;
        EXPECT_FALSE(runAccessQuery(crafted, QStringLiteral("Order Subtotals"), result, &error))
            << c.expression.constData();
        EXPECT_EQ(error, QStringLiteral("Die Abfrage 'Order Subtotals' kann nicht ausgeführt werden:\r") + c.reason)
            << c.expression.constData() << ": " << error.toStdString();
    }
}

// Crafted copies: queries that must run, and queries whose refusal must say what is wrong in
// German words.
TEST(AccessQueryRun, CraftedQueriesRunOrSayWhy)
{
    // The condition of "Products Above Average Price" and an output column of "Product Sales for 1995".
    const QByteArray aboveAverage = "(((Products.UnitPrice)>(SELECT AVG([UnitPrice]) From Products)))";
    const QByteArray productSales = "Sum(CCur([Order Details].[UnitPrice]*[Quantity]*(1-[Discount])/100)*100)";
    struct Case {
        const char* what;
        QString query;
        access_crafting::TextPatch patch;
        QString reason; // empty: the query runs and gives rows
    };
    const std::vector<Case> cases{
        {"one saved query read twice",
         "Product Sales for 1995",
         {productSales, "(SELECT 1 FROM[Order Subtotals])+(SELECT 2 FROM[Order Subtotals])"},
         {}},
        {"a table named with other non-ASCII letter case",
         "Products Above Average Price",
         {aboveAverage, "(SELECT count(*) FROM [ums\xc4tze])>0"},
         {}},
        {"a field the tables lack",
         "Products Above Average Price",
         {aboveAverage, "[Gibtsnicht] > 0"},
         "Sie nennt das Feld Gibtsnicht, das es nicht gibt."},
    };
    access_crafting::ShortTempFolder folder;
    ASSERT_TRUE(folder.valid());
    const QString crafted = folder.path() + QStringLiteral("/crafted.mdb");
    for (const Case& c : cases) {
        ASSERT_EQ(access_crafting::writeCraftedCopy(crafted, {c.patch}), QString()) << c.what;
        AccessTable result;
        QString error;
        const bool ran = runAccessQuery(crafted, c.query, result, &error);
        EXPECT_EQ(ran, c.reason.isEmpty()) << c.what;
        if (ran) {
            EXPECT_FALSE(result.rows.empty()) << c.what;
        } else {
            EXPECT_EQ(error, QStringLiteral("Die Abfrage '") + c.query
                                 + QStringLiteral("' kann nicht ausgeführt werden:\r") + c.reason)
                << c.what << ": " << error.toStdString();
        }
    }
}

// Two queries that read each other are a cycle, and are called one; the message names where the
// cycle closes.
TEST(AccessQueryRun, QueriesThatReadEachOtherAreACycle)
{
    access_crafting::ShortTempFolder folder;
    ASSERT_TRUE(folder.valid());
    const QString crafted = folder.path() + QStringLiteral("/crafted.mdb");
    ASSERT_EQ(access_crafting::writeCraftedCopy(
                  crafted, {{access_crafting::kOrderSubtotalExpression, "(SELECT 1 FROM [Sales Totals by Amount])"}}),
              QString());
    AccessTable result;
    QString error;
    EXPECT_FALSE(runAccessQuery(crafted, QStringLiteral("Sales Totals by Amount"), result, &error));
    EXPECT_EQ(error, QStringLiteral("Die Abfrage 'Sales Totals by Amount' kann nicht ausgeführt werden:\r"
                                    "Sie liest die Abfrage 'Order Subtotals': Sie liest Abfragen, die einander im "
                                    "Kreis lesen ('Sales Totals by Amount')."))
        << error.toStdString();
}

// A four-way cross join of some 1.1 billion rows ends at the limit with one message that names
// the query and says what happened; the program goes on. The test's clock moves only once the
// query runs, so copying its tables, however slow, never counts against the limit.
TEST(AccessQueryLimits, CrossJoinEndsAtTheLimit)
{
    access_crafting::ShortTempFolder folder;
    ASSERT_TRUE(folder.valid());
    const QString crafted = folder.path() + QStringLiteral("/crafted.mdb");
    ASSERT_EQ(access_crafting::writeCraftedCopy(crafted, access_crafting::crossJoinPatches()), QString());

    ChildLimits limits;
    limits.quietSeconds = 5.0;
    ScopedChildLimits scoped(limits);
    qint64 now = 0;
    bool querying = false;
    ScopedChildClock clock([&](ChildTask task, ChildPhase phase) {
        querying = task == ChildTask::Query && phase == ChildPhase::Querying;
        if (querying)
            now += 1000;
        return now;
    });
    AccessTable result;
    QString error;
    EXPECT_FALSE(runAccessQuery(crafted, QStringLiteral("Product Sales for 1995"), result, &error));
    EXPECT_EQ(error, QStringLiteral("Die Abfrage 'Product Sales for 1995' kann nicht ausgeführt werden:\r"
                                    "Sie ist nach 5 Sekunden nicht fertig geworden und wurde abgebrochen."))
        << error.toStdString();
    EXPECT_GE(now, 5000);
    EXPECT_TRUE(result.rows.empty());

    // The caller may stop it earlier: the next round of the wait ends it, without a message.
    now = 0;
    EXPECT_FALSE(
        runAccessQuery(crafted, QStringLiteral("Product Sales for 1995"), result, &error, [&] { return !querying; }));
    EXPECT_EQ(error, QString()) << error.toStdString();
    EXPECT_TRUE(querying);
}

// CCur rounds to four decimals: the queries that need it run.
TEST(AccessQueryRun, CurrencyConversion)
{
    AccessTable result;
    QString error;
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Order Subtotals"), result, &error)) << error.toStdString();
    ASSERT_EQ(result.rows.size(), 830u);
    ASSERT_EQ(result.columns.size(), 2u);
    EXPECT_EQ(result.columns[1].name, QStringLiteral("Subtotal"));
    bool seen = false;
    for (const auto& row : result.rows) {
        if (row[0].toLongLong() == 10248) {
            // 14 * 12 + 9.8 * 10 + 34.8 * 5, no discount
            EXPECT_DOUBLE_EQ(row[1].toDouble(), 440.0);
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
    // Through the query it reads, with a condition on its sum.
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Sales Totals by Amount"), result, &error))
        << error.toStdString();
    EXPECT_FALSE(result.rows.empty());
    for (const auto& row : result.rows)
        EXPECT_GT(row[result.columnIndex(QStringLiteral("SaleAmount"))].toDouble(), 2500.0);
    ASSERT_TRUE(runAccessQuery(jet3File(), QStringLiteral("Product Sales for 1995"), result, &error))
        << error.toStdString();
    EXPECT_FALSE(result.rows.empty());
}

} // namespace
