// The Access import behind the table picker: the picker's list, the field lists, the three
// checks of OK, records from tables and queries of the three fixtures, header rows, and the ways
// it fails (a damaged file, a query that cannot be run, a field the table lacks, a record file
// that cannot be written).
#include "exchange/access_import.h"
#include "exchange/access_picker.h"
#include "exchange/child_process.h"

#include "access_fixtures.h"
#include "exchange_test.h"
#include "calc/driver.h"
#include "support/access_crafting.h"
#include "support/small_tmpfs.h"
#include "worktable/work_table_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using namespace worktable;
using namespace exchange;
using namespace exchange::testing_support;

// The user at the picker: chooses entries and clicks OK with the texts of the four boxes; when
// the script ends with the picker open, the user closes it (cancel).
class ScriptedPicker : public AccessTablePicker {
public:
    struct Step {
        QString choose; // an entry to choose, or
        QStringList ok; // the four texts of an OK click
    };
    std::vector<Step> script;

    int shown = 0;
    QString datei;
    QStringList entries;
    std::vector<std::optional<QStringList>> fieldLists; // one per choice
    std::vector<bool> okClosed;                         // one per OK click

    void zeigen(const QString& d, const QStringList& e, AccessPickerHandlers& handlers) override
    {
        ++shown;
        datei = d;
        entries = e;
        for (const Step& step : script) {
            if (!step.choose.isNull()) {
                fieldLists.push_back(handlers.tabelleGewaehlt(step.choose));
                continue;
            }
            const bool closed = handlers.okGeklickt(step.ok[0], step.ok[1], step.ok[2], step.ok[3]);
            okClosed.push_back(closed);
            if (closed)
                return;
        }
    }
};

ScriptedPicker::Step choose(const QString& entry)
{
    return {entry, {}};
}
ScriptedPicker::Step ok(const QString& table, const QString& n1, const QString& n2, const QString& petro)
{
    return {QString(), {table, n1, n2, petro}};
}

class AccessImportTest : public WorkTableTest {
public:
    void SetUp() override
    {
        WorkTableTest::SetUp();
        ASSERT_TRUE(target.open(folder.file("import.TMP")));
    }
    void TearDown() override
    {
        target.close();
        WorkTableTest::TearDown();
    }

    // The records written, in file order.
    std::vector<records::ProbenDatensatz> written()
    {
        std::vector<records::ProbenDatensatz> list;
        for (int32_t n = 1; n <= target.count(); ++n) {
            records::ProbenDatensatz r;
            EXPECT_TRUE(target.read(n, r));
            list.push_back(r);
        }
        return list;
    }

    // Runs the picker with a script on a file.
    ImportResult pick(const QString& path, std::vector<ScriptedPicker::Step> script)
    {
        picker.script = std::move(script);
        return AccessTabellenWaehlen(path, target);
    }

    records::RecordFile target;
    ScriptedPicker picker;
    ScopedAccessTablePicker scopedPicker{picker};
};

TEST(AccessPickerList, HeadingsTablesAndQueries)
{
    // Three table definitions (system tables counted) and one query give six entries.
    AccessCatalog catalog{{"MSysACEs", "MSysObjects", "Proben"}, {"Auswahl"}};
    EXPECT_EQ(TabellenListe(catalog),
              (QStringList{"*Tabellen*", "MSysACEs", "MSysObjects", "Proben", "*Abfragen*", "Auswahl"}));
    EXPECT_EQ(TabellenListe(AccessCatalog{}), (QStringList{"*Tabellen*", "*Abfragen*"}));
}

TEST_F(AccessImportTest, ThePickerListsTheFileAndItsFields)
{
    const ImportResult result =
        pick(jet3File(), {choose("*Tabellen*"), choose("Customers"), choose("*Abfragen*"),
                          choose("Products by Category"), choose(""), choose("Quarterly Orders by Product")});
    EXPECT_EQ(result, ImportResult::Cancelled);
    EXPECT_EQ(picker.shown, 1);
    EXPECT_EQ(picker.datei, jet3File());

    AccessCatalog catalog;
    ASSERT_TRUE(readAccessCatalog(jet3File(), catalog, nullptr));
    EXPECT_EQ(picker.entries, TabellenListe(catalog));
    EXPECT_EQ(picker.entries.size(), catalog.tables.size() + catalog.queries.size() + 2);
    EXPECT_TRUE(picker.entries.contains(QStringLiteral("Umsätze")));

    ASSERT_EQ(picker.fieldLists.size(), 6u);
    // Headings and an empty choice leave the field lists as they are.
    EXPECT_FALSE(picker.fieldLists[0].has_value());
    EXPECT_FALSE(picker.fieldLists[2].has_value());
    EXPECT_FALSE(picker.fieldLists[4].has_value());
    ASSERT_TRUE(picker.fieldLists[1].has_value() && picker.fieldLists[3].has_value()
                && picker.fieldLists[5].has_value());
    EXPECT_EQ(*picker.fieldLists[1], (QStringList{"CustomerID", "CompanyName", "ContactName", "ContactTitle", "Address",
                                                  "City", "Region", "PostalCode", "Country", "Phone", "Fax"}));
    EXPECT_EQ(*picker.fieldLists[3],
              (QStringList{"CategoryName", "ProductName", "QuantityPerUnit", "UnitsInStock", "Discontinued"}));
    // A query that cannot be run: empty lists and one message that names it.
    EXPECT_EQ(*picker.fieldLists[5], QStringList{});
    EXPECT_EQ(messageTexts(), QStringList{"Die Abfrage 'Quarterly Orders by Product' kann nicht ausgeführt werden:\r"
                                          "Sie ist eine Kreuztabellenabfrage."});
    EXPECT_EQ(target.count(), 0);
}

TEST_F(AccessImportTest, TheChecksOfOkKeepThePickerOpen)
{
    struct Case {
        QStringList texts;
        QString message;
    };
    const std::vector<Case> cases{
        {{"", "CompanyName", "City", "Address"}, "Keine Tabelle ausgewählt."},
        {{"*Tabellen*", "CompanyName", "City", "Address"}, "Keine Tabelle ausgewählt."},
        {{"Suppliers", "CompanyName", "", "Address"}, "Namensfelder wurden nicht vollständig zugewiesen."},
        {{"Suppliers", "", "City", "Address"}, "Namensfelder wurden nicht vollständig zugewiesen."},
        {{"Suppliers", "CompanyName", "City", ""}, "Kein Petrographiefeld zugewiesen."},
        {{"Lieferanten", "CompanyName", "City", "Address"},
         "Die Tabelle oder Abfrage 'Lieferanten' gibt es in der Datei nicht."},
        {{"Suppliers", "Firma", "City", "Strasse"}, "Die Felder 'Firma', 'Strasse' gibt es in 'Suppliers' nicht."},
        {{"Suppliers", "CompanyName", "Ort", "Address"}, "Das Feld 'Ort' gibt es in 'Suppliers' nicht."},
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        picker.okClosed.clear();
        EXPECT_EQ(pick(jet3File(), {ok(c.texts[0], c.texts[1], c.texts[2], c.texts[3])}), ImportResult::Cancelled);
        EXPECT_EQ(picker.okClosed, std::vector<bool>{false}) << c.message.toStdString();
        ASSERT_EQ(messages.messages.size(), 1) << c.message.toStdString();
        EXPECT_EQ(messages.messages[0].text, c.message);
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(messages.messages[0].buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(messages.messages[0].title, records::ProgrammTitel());
        EXPECT_EQ(target.count(), 0);
    }
    // After a failed check the user corrects the choice: the import runs and the picker closes.
    messages.messages.clear();
    picker.okClosed.clear();
    EXPECT_EQ(pick(jet3File(),
                   {ok("Suppliers", "CompanyName", "", "Address"), ok("suppliers", "companyname", "CITY", "Address")}),
              ImportResult::Read);
    EXPECT_EQ(picker.okClosed, (std::vector<bool>{false, true}));
    EXPECT_EQ(target.count(), 29);
}

// From each fixture a table with three of its text columns: one record per row, texts intact.
TEST_F(AccessImportTest, TablesOfTheThreeFormats)
{
    struct Case {
        QString path;
        QString table;
        QStringList fields;
        int rows;
        int record; // a record to look at
        QString name1, name2, petrographie;
    };
    const std::vector<Case> cases{
        {jet3File(),
         "Suppliers",
         {"CompanyName", "City", "Address"},
         29,
         11,
         "Heli Süßwaren GmbH & Co. KG",
         "Berlin",
         "Tiergartenstraße 5"},
        {jet3File(),
         "Umsätze",
         {"ShipName", "ShipCity", "ShipCountry"},
         830,
         8,
         "Frankenversand",
         "München",
         "Germany"},
        // Two text columns and a date, which arrives as the text of the date.
        {jet4File(),
         "DateTest",
         {"ShortTextCol", "DateCol", "LongTextCol"},
         6,
         2,
         "Year 1999",
         "01.01.9999",
         "Year 9999"},
        {aceFile(), "Asset Items", {"Make", "Model", "Description"}, 65, 1, "GEO Rocket", "220ZX", "Computer"},
    };
    for (const Case& c : cases) {
        target.close();
        QFile::resize(folder.file("import.TMP"), 0);
        ASSERT_TRUE(target.open(folder.file("import.TMP")));
        messages.messages.clear();
        EXPECT_EQ(pick(c.path, {choose(c.table), ok(c.table, c.fields[0], c.fields[1], c.fields[2])}),
                  ImportResult::Read)
            << c.table.toStdString();
        EXPECT_TRUE(messages.messages.isEmpty()) << messageTexts().join('\n').toStdString();
        const auto records = written();
        ASSERT_EQ(static_cast<int>(records.size()), c.rows) << c.table.toStdString();

        // Every record holds the texts of its row, as the reader gives them, each on a single line.
        AccessTable table;
        ASSERT_TRUE(readAccessTable(c.path, c.table, table, nullptr, true, c.fields));
        for (size_t i = 0; i < records.size(); ++i) {
            const records::ProbenDatensatz& r = records[i];
            EXPECT_EQ(r.Nr, static_cast<int32_t>(i + 1));
            EXPECT_EQ(r.Berechnet, 0);
            EXPECT_EQ(r.Geloescht, 0);
            EXPECT_EQ(r.Datenart, 1);
            EXPECT_EQ(r.Name1.clean(),
                      singleLineText(accessValueText(table.rows[i][0], table.columns[0].kind)).trimmed().left(255));
            EXPECT_EQ(r.Name2.clean(),
                      singleLineText(accessValueText(table.rows[i][1], table.columns[1].kind)).trimmed().left(255));
            EXPECT_EQ(r.Petrographie.clean(),
                      singleLineText(accessValueText(table.rows[i][2], table.columns[2].kind)).trimmed().left(255));
        }
        const records::ProbenDatensatz& r = records[static_cast<size_t>(c.record - 1)];
        EXPECT_EQ(r.Name1.clean(), c.name1);
        EXPECT_EQ(r.Name2.clean(), c.name2);
        EXPECT_EQ(r.Petrographie.clean(), c.petrographie);
    }
}

// A saved query of the Jet 3 file is run and its rows taken over.
TEST_F(AccessImportTest, AQueryIsImportedByRunningIt)
{
    EXPECT_EQ(pick(jet3File(), {choose("Products by Category"),
                                ok("Products by Category", "ProductName", "CategoryName", "QuantityPerUnit")}),
              ImportResult::Read);
    EXPECT_TRUE(messages.messages.isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(tabellenzustand().ImportErfolgt, -1);
    const auto records = written();
    ASSERT_EQ(records.size(), 69u);
    EXPECT_EQ(records[0].Name1.clean(), QStringLiteral("Chai"));
    EXPECT_EQ(records[0].Name2.clean(), QStringLiteral("Beverages"));
    EXPECT_EQ(records[0].Petrographie.clean(), QStringLiteral("10 boxes x 20 bags"));
    QStringList names;
    for (const auto& r : records)
        names << r.Name1.clean();
    EXPECT_TRUE(names.contains(QStringLiteral("Gumbär Gummibärchen")));
    EXPECT_TRUE(names.contains(QStringLiteral("NuNuCa Nuß-Nougat-Creme")));
}

TEST_F(AccessImportTest, FailuresLeaveTheRecordFileEmptyAndSayWhyOnce)
{
    // A query that cannot be run, chosen by typing its name.
    EXPECT_EQ(pick(jet3File(), {ok("Quarterly Orders by Product", "a", "b", "c")}), ImportResult::Failed);
    EXPECT_EQ(messageTexts(), QStringList{"Die Abfrage 'Quarterly Orders by Product' kann nicht ausgeführt werden:\r"
                                          "Sie ist eine Kreuztabellenabfrage."});
    EXPECT_EQ(target.count(), 0);

    // A damaged file: one message, no picker.
    messages.messages.clear();
    picker.shown = 0;
    ScopedChildLimits limits({5.0, int64_t{512} << 20, int64_t{1} << 30});
    // A clock that stands still: only the child's own end gives the message.
    ScopedChildClock still([](ChildTask, ChildPhase) { return qint64(0); });
    QByteArray bytes = readBytes(jet4File()).left(qsizetype{3} * 4096);
    const QString damaged = folder.file("kaputt.mdb");
    writeBytes(damaged, bytes);
    const ImportResult result = pick(damaged, {ok("DateTest", "ShortTextCol", "LongTextCol", "LongTextCol")});
    EXPECT_EQ(result, ImportResult::Failed);
    EXPECT_EQ(picker.shown, 0);
    EXPECT_EQ(messageTexts(), QStringList{"Die Access-Datenbank kann nicht gelesen werden:\r" + damaged
                                          + "\rDie Datei ist keine Access-Datenbank oder sie ist beschädigt."});
    EXPECT_EQ(target.count(), 0);

    // A record file that cannot be written: the row is named once.
    messages.messages.clear();
    target.close();
    ASSERT_TRUE(target.open(folder.file("import.TMP"), records::RecordFile::Mode::ReadOnly));
    EXPECT_EQ(pick(aceFile(), {ok("Asset Items", "Make", "Model", "Description")}), ImportResult::Failed);
    EXPECT_EQ(messageTexts(), QStringList{"Zeile 1 aus 'Asset Items' kann nicht übernommen werden:\rDie Datei "
                                          + folder.file("import.TMP") + " kann nicht geschrieben werden."});
}

// A query whose name begins with "*" is no heading: it can be chosen and imported.
TEST_F(AccessImportTest, ANameBeginningWithAStarIsNoHeading)
{
    access_crafting::ShortTempFolder tmp;
    ASSERT_TRUE(tmp.valid());
    const QString crafted = tmp.path() + QStringLiteral("/star.mdb");
    ASSERT_EQ(
        access_crafting::writeCraftedCopy(crafted, {{"Ten Most Expensive Products", "*en Most Expensive Products"}}),
        QString());
    const QString star = QStringLiteral("*en Most Expensive Products");
    EXPECT_EQ(pick(crafted, {choose(star), ok(star, "TenMostExpensiveProducts", "UnitPrice", "UnitPrice")}),
              ImportResult::Read);
    EXPECT_TRUE(picker.entries.contains(star));
    ASSERT_EQ(picker.fieldLists.size(), 1u);
    ASSERT_TRUE(picker.fieldLists[0].has_value());
    EXPECT_EQ(*picker.fieldLists[0], (QStringList{"TenMostExpensiveProducts", "UnitPrice"}));
    EXPECT_TRUE(messages.messages.isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(written().size(), 10u);
}

TEST_F(AccessImportTest, CancelWritesNothing)
{
    tabellenzustand().ImportErfolgt = -1;
    EXPECT_EQ(pick(jet3File(), {choose("Suppliers")}), ImportResult::Cancelled);
    EXPECT_EQ(tabellenzustand().ImportErfolgt, 0);
    EXPECT_EQ(target.count(), 0);
    EXPECT_TRUE(messages.messages.isEmpty());
    // Without a picker window the import is cancelled as well.
    SilentAccessTablePicker silent;
    ScopedAccessTablePicker none{silent};
    EXPECT_EQ(AccessTabellenWaehlen(jet3File(), target), ImportResult::Cancelled);
    EXPECT_EQ(target.count(), 0);
}

// ---- Rows to records ---------------------------------------------------------------------------

AccessTable rowsOf(std::vector<std::vector<QVariant>> rows)
{
    AccessTable t;
    t.columns = {{"A", AccessKind::Text}, {"B", AccessKind::Text}, {"C", AccessKind::Text}, {"D", AccessKind::Integer}};
    t.rows = std::move(rows);
    return t;
}

TEST_F(AccessImportTest, HeaderRowsGiveNoRecordAndTakeNoNumber)
{
    const QVariant null;
    struct Case {
        const char* what;
        std::vector<std::vector<QVariant>> rows;
        std::vector<QStringList> records; // Name1, Name2, Petrographie
    };
    const std::vector<Case> cases{
        {"a title row first",
         {{"Name1", "Name2", "Petrographie", 0}, {"P1", "0-1 m", "mS, fs", 1}, {"P2", "1-2 m", "fS", 2}},
         {{"P1", "0-1 m", "mS, fs"}, {"P2", "1-2 m", "fS"}}},
        {"a header word in any of the three fields, at the start, letter case significant",
         {{"Name12", "x", "y", 0},
          {"a", "Name2 (Tiefe)", "y", 0},
          {"b", "c", "PetroIn", 0},
          {"name1", "c", "d", 0},
          {"e", "NAME2", "petroin", 0},
          {"Probe Name1", "f", "g", 0}},
         {{"name1", "c", "d"}, {"e", "NAME2", "petroin"}, {"Probe Name1", "f", "g"}}},
        {"the last row a header row", {{"P1", "a", "b", 0}, {"Name1", "", "", 0}}, {{"P1", "a", "b"}}},
        {"Null gives blank texts without a message",
         {{"P1", null, null, 0}, {null, "T", "mS", 0}},
         {{"P1", "", ""}, {"", "T", "mS"}}},
        {"an empty table", {}, {}},
    };
    for (const Case& c : cases) {
        target.close();
        QFile::resize(folder.file("import.TMP"), 0);
        ASSERT_TRUE(target.open(folder.file("import.TMP")));
        // Whatever the record buffer held before does not reach the records.
        records::ProbenPuffer().Geloescht = records::kTrue;
        records::ProbenPuffer().Fraktionen[3] = 42.0f;
        records::ProbenPuffer().Anteil(3, records::VarianteMittel) = 42.0f;
        EXPECT_EQ(AccessZeilenUebernehmen(rowsOf(c.rows), 0, 1, 2, target, "T"), AccessImportResult::Imported);
        const auto records = written();
        ASSERT_EQ(records.size(), c.records.size()) << c.what;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].Nr, static_cast<int32_t>(i + 1)) << c.what;
            EXPECT_EQ(records[i].Name1.clean(), c.records[i][0]) << c.what;
            EXPECT_EQ(records[i].Name2.clean(), c.records[i][1]) << c.what;
            EXPECT_EQ(records[i].Petrographie.clean(), c.records[i][2]) << c.what;
            EXPECT_EQ(records[i].Geloescht, 0);
            EXPECT_EQ(records[i].Fraktionen[3], 0.0f);
            EXPECT_EQ(records[i].Anteil(3, records::VarianteMittel), 0.0f);
        }
    }
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(progress.busyDuringEvents.size(), cases.size());
}

// Many rows are written with the progress window; its Abbrechen stops the writing without a
// message, at once or part of the way.
TEST_F(AccessImportTest, ManyRowsShowTheProgressWindowAndItsAbbrechenStops)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 5000; ++i)
        rows.push_back({QStringLiteral("P%1").arg(i), "T", "mS", i});
    const AccessTable table = rowsOf(rows);
    EXPECT_EQ(AccessZeilenUebernehmen(table, 0, 1, 2, target, "T"), AccessImportResult::Imported);
    EXPECT_EQ(target.count(), 5000);
    EXPECT_EQ(progress.captions.value(0), QStringLiteral("NRV-Siltavo liest die Datei"));
    EXPECT_TRUE(progress.cancellable);
    EXPECT_FALSE(progress.loaded) << "unloaded at the end";
    ASSERT_FALSE(progress.busyDuringEvents.empty());
    EXPECT_TRUE(
        std::all_of(progress.busyDuringEvents.begin(), progress.busyDuringEvents.end() - 1, [](bool b) { return b; }));

    for (int at : {1, 3}) {
        int calls = 0;
        progress.onEvents = [&] {
            if (++calls == at)
                calc::BerechnungAbbrechen();
        };
        EXPECT_EQ(AccessZeilenUebernehmen(table, 0, 1, 2, target, "T"), AccessImportResult::Cancelled) << at;
        EXPECT_EQ(calc::AbbruchAngefordert(), 0) << "the request is cleared afterwards";
    }
    EXPECT_TRUE(messages.messages.isEmpty());

    // A few rows show no progress window.
    progress.captions.clear();
    progress.onEvents = {};
    EXPECT_EQ(AccessZeilenUebernehmen(rowsOf({{"P", "T", "mS", 1}}), 0, 1, 2, target, "T"),
              AccessImportResult::Imported);
    EXPECT_TRUE(progress.captions.isEmpty());
}

// A disk that runs full is named as the reason, with the row that could not be written.
TEST_F(AccessImportTest, AFullDiskIsNamed)
{
    SILTAVO_SMALL_TMPFS(disk, qint64{256} * 1024);
    records::RecordFile small;
    ASSERT_TRUE(small.open(disk.file("import.TMP")));
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= 100; ++i)
        rows.push_back({QStringLiteral("P%1").arg(i), "T", "mS", i});
    EXPECT_EQ(AccessZeilenUebernehmen(rowsOf(rows), 0, 1, 2, small, "Proben"), AccessImportResult::Failed);
    ASSERT_EQ(messages.messages.size(), 1);
    const QString text = messages.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Zeile "))) << text.toStdString();
    EXPECT_TRUE(
        text.endsWith(QStringLiteral(" kann nicht geschrieben werden. Auf dem Datenträger ist kein Platz mehr.")))
        << text.toStdString();
    // The row named is one the disk could not take.
    const int row = text.section(QLatin1Char(' '), 1, 1).toInt();
    EXPECT_GT(row, small.count());
    EXPECT_LE(row, 100);
    small.close();
}

TEST_F(AccessImportTest, LongTextsAreCutAndNumbersComeInTheUsersLocale)
{
    AccessTable t = rowsOf({{QString(300, QChar(u'ä')), "x", "y", 7}});
    t.columns[1].kind = AccessKind::Double;
    t.rows[0][1] = 0.063;
    EXPECT_EQ(AccessZeilenUebernehmen(t, 0, 1, 3, target, "T"), AccessImportResult::Imported);
    const auto records = written();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Name1.clean(), QString(255, QChar(u'ä')));
    EXPECT_EQ(records[0].Name2.clean(), QStringLiteral("0,063"));
    EXPECT_EQ(records[0].Petrographie.clean(), QStringLiteral("7"));
}

} // namespace
