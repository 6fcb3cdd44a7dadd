// Reading Access files: the isolated child that runs libmdb, the catalog and the tables of the
// three real fixtures (Jet 3, Jet 4, ACE 12), the value texts, and damaged or foreign files.
#include "exchange/access_reader.h"
#include "exchange/child_reply.h"
#include "exchange/child_process.h"

#include "access_fixtures.h"
#include "exchange_test.h"
#include "reply_frames.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <mutex>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace worktable;
using namespace exchange;
using namespace exchange::testing_support;

// ---- The isolated child ------------------------------------------------------------------------

// A clock of the test's own: it moves only when the wait asks it, by `step` milliseconds.
struct SteppingClock {
    explicit SteppingClock(qint64 step)
        : step(step), scoped([this](ChildTask, ChildPhase) { return now += this->step; })
    {
    }
    qint64 step;
    qint64 now = 0;
    ScopedChildClock scoped;
};

// The test children's jobs. They are registered by static objects, before main() looks whether
// it was started as a child.
int sendsAndFinishes(const QByteArray&, const platform::ChildSender& send)
{
    return send("abc") && send(QByteArray(70000, 'x')) ? 0 : 2;
}

int echoes(const QByteArray& input, const platform::ChildSender& send)
{
    return send(input) ? 0 : 2;
}

int saysWhyItFailed(const QByteArray&, const platform::ChildSender& send)
{
    return send("kaputt") ? 1 : 2;
}

int crashes(const QByteArray&, const platform::ChildSender& send)
{
    send("vorher");
    (void)std::raise(SIGKILL); // it does not return
    return 0;
}

int throws(const QByteArray&, const platform::ChildSender&)
{
    throw std::runtime_error("x");
}

int waitsWithoutEnd(const QByteArray& input, const platform::ChildSender& send)
{
    if (!input.isEmpty())
        send(input);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    return 0;
}

int sendsOnceThenLoops(const QByteArray&, const platform::ChildSender& send)
{
    send("x");
    volatile unsigned long n = 0;
    for (;;)
        n = n + 1;
    return 0;
}

int takesMemoryWithoutEnd(const QByteArray&, const platform::ChildSender& send)
{
    std::vector<char*> blocks;
    for (;;) {
        char* block = new char[16 << 20];
        std::memset(block, 1, 16 << 20);
        blocks.push_back(block);
        send("m");
    }
    return 0;
}

// Holds its input while it answers a few times, with pauses in which the parent looks at its memory.
int holdsItsInput(const QByteArray& input, const platform::ChildSender& send)
{
    long sum = 0;
    for (qsizetype i = 0; i < input.size(); i += 4096)
        sum += input[i];
    for (int i = 0; i < 10; ++i) {
        if (!send(QByteArray::number(sum % 10)))
            return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return 0;
}

int sendsWithoutEnd(const QByteArray&, const platform::ChildSender& send)
{
    const QByteArray block(1 << 20, 'f');
    for (;;) {
        if (!send(block))
            return 2;
    }
    return 0;
}

// What the parent set at run time, and a lock another thread of the parent holds while the child
// starts: a copy of the parent would see the one and hang on (or fail to take) the other.
int markOfTheParent = 0;
std::timed_mutex lockOfAnotherThread;

int reportsWhatItInherited(const QByteArray&, const platform::ChildSender& send)
{
    QByteArray answer = QByteArray::number(markOfTheParent);
    const bool locked = lockOfAnotherThread.try_lock_for(std::chrono::milliseconds(1));
    answer += locked ? " frei " : " gesperrt ";
    if (locked)
        lockOfAnotherThread.unlock();
    answer += QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toUtf8();
    answer += ' '
              + QByteArray::number(
                  QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    return send(answer) ? 0 : 2;
}

[[maybe_unused]] const bool testJobs = [] {
    const std::vector<std::pair<const char*, platform::ChildJob>> jobs{
        {"test-sends", sendsAndFinishes},
        {"test-echoes", echoes},
        {"test-fails", saysWhyItFailed},
        {"test-crashes", crashes},
        {"test-throws", throws},
        {"test-waits", waitsWithoutEnd},
        {"test-loops", sendsOnceThenLoops},
        {"test-takes-memory", takesMemoryWithoutEnd},
        {"test-floods", sendsWithoutEnd},
        {"test-inherited", reportsWhatItInherited},
        {"test-holds-input", holdsItsInput},
    };
    for (const auto& [name, job] : jobs)
        platform::registerChildJob(name, job);
    return true;
}();

TEST(ChildCall, OutcomesOfTheChild)
{
    // An input larger than a pipe holds reaches the child whole, while the caller reads.
    QByteArray large(3 << 20, 'i');
    for (qsizetype i = 0; i < large.size(); i += 4093)
        large[i] = char('a' + i % 26);
    struct Case {
        const char* job;
        QByteArray input;
        ChildOutcome outcome;
        QByteArray output;
    };
    const std::vector<Case> cases{
        {"test-sends", {}, ChildOutcome::Finished, QByteArray("abc") + QByteArray(70000, 'x')},
        {"test-echoes", "Eingabe mit \"Anführung\" und\nZeilen", ChildOutcome::Finished,
         "Eingabe mit \"Anführung\" und\nZeilen"},
        {"test-echoes", large, ChildOutcome::Finished, large},
        {"test-fails", {}, ChildOutcome::Failed, "kaputt"},
        {"test-crashes", {}, ChildOutcome::Crashed, "vorher"},
        {"test-throws", {}, ChildOutcome::Failed, ""},
        {"no-such-job", {}, ChildOutcome::Failed, ""},
    };
    for (const Case& c : cases) {
        ChildBytes output;
        EXPECT_EQ(runChild(c.job, c.input, output), c.outcome) << c.job;
        EXPECT_EQ(output.bytes, c.output) << c.job;
    }
}

// Each limit stops the child and is named as what happened; the test's clock decides when the
// child has been silent too long.
TEST(ChildCall, AChildThatBreaksALimitIsStoppedAndSaysWhichLimit)
{
    struct Case {
        const char* job;
        int64_t cpuSeconds; // the processor time limit (0 none)
        qint64 step;        // how far the test's clock moves in a round of the wait
        ChildOutcome outcome;
        QString table; // the sentence of a table read
        QString query; // the sentence of a query
    };
    const std::vector<Case> cases{
        {"test-waits", 0, 1000, ChildOutcome::TooQuiet,
         "Das Lesen wurde abgebrochen, weil 5 Sekunden lang keine Antwort kam.",
         "Sie ist nach 5 Sekunden nicht fertig geworden und wurde abgebrochen."},
        // The clock stands still: only the memory, the flood or the processor time can stop these.
        {"test-loops", 1, 0, ChildOutcome::TooLong,
         "Das Lesen wurde abgebrochen, weil es mehr als 1 Sekunden Rechenzeit brauchte.",
         "Sie wurde abgebrochen, weil sie mehr als 1 Sekunden Rechenzeit brauchte."},
        {"test-takes-memory", 0, 0, ChildOutcome::TooBig,
         "Das Lesen wurde abgebrochen, weil es mehr als 64 MB Speicher brauchte.",
         "Sie wurde abgebrochen, weil sie mehr als 64 MB Speicher brauchte."},
        {"test-floods", 0, 0, ChildOutcome::TooMuchOutput,
         "Das Lesen wurde abgebrochen: mehr als 8 MB Daten sind mehr, als ein Import übernimmt.",
         "Sie wurde abgebrochen: mehr als 8 MB Daten sind mehr, als ein Import übernimmt."},
    };
    for (const Case& c : cases) {
        ScopedChildLimits limits({5.0, int64_t{64} << 20, int64_t{8} << 20, c.cpuSeconds});
        SteppingClock clock(c.step);
        ChildBytes output;
        EXPECT_EQ(runChild(c.job, {}, output), c.outcome) << c.job;
        EXPECT_EQ(limitSentence(c.outcome, false), c.table) << c.job;
        EXPECT_EQ(limitSentence(c.outcome, true), c.query) << c.job;
        // What the program kept of a flood stays within the limit.
        EXPECT_LE(output.bytes.size(), int64_t{8} << 20) << c.job;
    }
    // A child that sends once and then computes without end is silent, which the clock sees.
    SteppingClock clock(1000);
    ScopedChildLimits noProcessorLimit({5.0, int64_t{64} << 20, int64_t{8} << 20, 0});
    ChildBytes output;
    EXPECT_EQ(runChild("test-loops", {}, output), ChildOutcome::TooQuiet);
}

// The memory limit counts what the child takes beyond its input: a job that only holds 96 MB of
// input runs to its end under a limit of 64 MB.
TEST(ChildCall, TheMemoryLimitCountsFromAfterTheInput)
{
    ScopedChildLimits limits({60.0, int64_t{64} << 20, int64_t{8} << 20, 0});
    const QByteArray input(96 << 20, 'e');
    ChildBytes output;
    EXPECT_EQ(runChild("test-holds-input", input, output), ChildOutcome::Finished);
    EXPECT_EQ(output.bytes.size(), 10);
    // Growth beyond the input is still stopped.
    ChildBytes grown;
    EXPECT_EQ(runChild("test-takes-memory", input, grown), ChildOutcome::TooBig);
}

TEST(ChildCall, TheCallerMayStopTheChildWhileItWaits)
{
    int calls = 0;
    ChildBytes output;
    const ChildOutcome outcome = runChild("test-waits", "a", output, ChildTask::Other, [&] { return ++calls < 3; });
    EXPECT_EQ(outcome, ChildOutcome::Cancelled);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(limitSentence(outcome, false), QString());

    // A wait that never asks to stop changes nothing of the answer.
    ChildBytes finished;
    EXPECT_EQ(runChild("test-echoes", "b", finished, ChildTask::Other, [] { return true; }), ChildOutcome::Finished);
    EXPECT_EQ(finished.bytes, QByteArray("b"));
}

// The child is a fresh start of the program, not a copy of it: it sees nothing the parent set,
// and a lock another thread of the parent holds at that moment is free in the child, where a
// copy would find it taken for ever (malloc's, the environment's and libraries' locks alike).
TEST(ChildCall, TheChildIsAFreshStartOfTheProgram)
{
    markOfTheParent = 42;
    std::promise<void> holding;
    std::promise<void> release;
    std::thread other([&] {
        std::lock_guard<std::timed_mutex> hold(lockOfAnotherThread);
        holding.set_value();
        release.get_future().wait();
    });
    holding.get_future().wait();
    ChildBytes output;
    const ChildOutcome outcome = runChild("test-inherited", {}, output);
    release.set_value();
    other.join();
    markOfTheParent = 0;
    EXPECT_EQ(outcome, ChildOutcome::Finished);
    const QByteArray self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toUtf8();
    EXPECT_EQ(output.bytes, "0 frei " + self + " 1");
}

// ---- The reply format --------------------------------------------------------------------------

TEST(ChildReply, OnlyAWellFormedReplyIsTaken)
{
    using State = ReplyReader::State;
    const std::vector<std::pair<QString, quint8>> two{{"A", quint8(AccessKind::Text)},
                                                      {"B", quint8(AccessKind::Integer)}};
    const QList<QVariant> row{QStringLiteral("x"), qlonglong(1)};
    struct Case {
        const char* what;
        QByteArray bytes;
        State state;
        size_t rows;
    };
    const std::vector<Case> cases{
        {"columns, rows, end", framesOf([&](ReplyWriter& w) {
             w.progress(ChildPhase::Reading, 0);
             w.columns(two);
             w.row(row);
             w.row(row);
             w.end();
         }),
         State::Complete, 2},
        {"the child's message", framesOf([&](ReplyWriter& w) {
             w.columns(two);
             w.fail(QStringLiteral("kaputt"));
         }),
         State::Message, 0},
        {"a second column list after rows", framesOf([&](ReplyWriter& w) {
             w.columns(two);
             w.row(row);
             w.columns({{"A", quint8(AccessKind::Text)}});
             w.row({QStringLiteral("y")});
             w.end();
         }),
         State::Broken, 0},
        {"a row shorter than the column list", framesOf([&](ReplyWriter& w) {
             w.columns(two);
             w.row({QStringLiteral("x")});
             w.end();
         }),
         State::Broken, 0},
        {"a row longer than the column list", framesOf([&](ReplyWriter& w) {
             w.columns(two);
             w.row({QStringLiteral("x"), qlonglong(1), qlonglong(2)});
             w.end();
         }),
         State::Broken, 0},
        {"a row before the column list", framesOf([&](ReplyWriter& w) {
             w.row(row);
             w.columns(two);
             w.end();
         }),
         State::Broken, 0},
        {"an unknown column kind", framesOf([&](ReplyWriter& w) {
             w.columns({{"A", quint8(42)}});
             w.end();
         }),
         State::Broken, 0},
        {"bytes after the end", framesOf([&](ReplyWriter& w) {
                                    w.columns(two);
                                    w.end();
                                }) + QByteArray("\0\0\0\1\4", 5),
         State::Broken, 0},
        {"a frame cut short", framesOf([&](ReplyWriter& w) {
                                  w.columns(two);
                                  w.end();
                              }).chopped(1),
         State::Open, 0},
        {"an unknown frame kind", QByteArray("\0\0\0\1\x63", 5), State::Broken, 0},
    };
    for (const Case& c : cases) {
        for (bool byteByByte : {false, true}) {
            ReplyReader reader(1000);
            if (byteByByte) {
                for (qsizetype i = 0; i < c.bytes.size(); ++i)
                    reader.receive(c.bytes.constData() + i, 1);
            } else {
                reader.receive(c.bytes.constData(), c.bytes.size());
            }
            EXPECT_EQ(reader.state(), c.state) << c.what << (byteByByte ? " (byte by byte)" : "");
            const AccessTable table = reader.takeTable();
            EXPECT_EQ(table.rows.size(), c.rows) << c.what;
            for (const auto& r : table.rows)
                EXPECT_EQ(r.size(), table.columns.size()) << c.what;
        }
    }
}

// More rows than the import takes stop the reading, and nothing of them is kept.
TEST(ChildReply, RowsBeyondTheLimitStopTheReading)
{
    const QByteArray bytes = framesOf([](ReplyWriter& w) {
        w.columns({{"A", quint8(AccessKind::Integer)}});
        for (int i = 0; i < 4; ++i)
            w.row({qlonglong(i)});
        w.end();
    });
    ReplyReader exact(4);
    EXPECT_TRUE(exact.receive(bytes.constData(), bytes.size()));
    EXPECT_EQ(exact.state(), ReplyReader::State::Complete);
    ReplyReader fewer(3);
    EXPECT_FALSE(fewer.receive(bytes.constData(), bytes.size()));
    EXPECT_EQ(fewer.state(), ReplyReader::State::TooManyRows);
    EXPECT_TRUE(fewer.takeTable().rows.empty());
}

// ---- Catalog and tables of the fixtures --------------------------------------------------------

TEST(AccessReader, CatalogsOfTheThreeFormats)
{
    struct Case {
        QString path;
        QStringList someTables;
        QStringList someQueries;
        int queryCount;
    };
    const std::vector<Case> cases{
        {jet3File(),
         {"Categories", "Customers", "MSysObjects", "MSysQueries", "Order Details", "Umsätze"},
         {"Alphabetical List of Products", "Products by Category", "Ten Most Expensive Products"},
         22},
        {jet4File(), {"DateTest", "MSysObjects"}, {}, 0},
        {aceFile(), {"Asset Items", "MSysObjects"}, {"qryCostsSummedByOwner", "~sq_ffrmAssetInventory"}, 6},
    };
    for (const Case& c : cases) {
        AccessCatalog catalog;
        QString error;
        ASSERT_TRUE(readAccessCatalog(c.path, catalog, &error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        for (const QString& t : c.someTables)
            EXPECT_TRUE(catalog.tables.contains(t)) << t.toStdString();
        for (const QString& q : c.someQueries)
            EXPECT_TRUE(catalog.queries.contains(q)) << q.toStdString();
        EXPECT_EQ(catalog.queries.size(), c.queryCount) << c.path.toStdString();
        // Tables and queries apart, each in name order without letter case.
        for (const QString& q : catalog.queries)
            EXPECT_FALSE(catalog.tables.contains(q)) << q.toStdString();
        QStringList sorted = catalog.tables;
        sorted.sort(Qt::CaseInsensitive);
        EXPECT_EQ(catalog.tables, sorted);
    }
}

TEST(AccessReader, TablesOfTheThreeFormats)
{
    struct Case {
        QString path;
        QString table;
        int rows;
        int columns;
        QString column;   // a text column
        int row;          // and a row of it
        QString expected; // with its text
    };
    const std::vector<Case> cases{
        {jet3File(), QStringLiteral("Umsätze"), 830, 14, QStringLiteral("ShipName"), 2,
         QStringLiteral("Mère Paillarde")},
        {jet3File(), QStringLiteral("Products"), 77, 10, QStringLiteral("ProductName"), 24,
         QStringLiteral("NuNuCa Nuß-Nougat-Creme")},
        {jet3File(), QStringLiteral("Suppliers"), 29, 12, QStringLiteral("CompanyName"), 10,
         QStringLiteral("Heli Süßwaren GmbH & Co. KG")},
        {jet4File(), QStringLiteral("DateTest"), 6, 6, QStringLiteral("ShortTextCol"), 1, QStringLiteral("Year 1999")},
        {aceFile(), QStringLiteral("Asset Items"), 65, 13, QStringLiteral("Make"), 0, QStringLiteral("GEO Rocket")},
    };
    for (const Case& c : cases) {
        AccessTable table;
        QString error;
        ASSERT_TRUE(readAccessTable(c.path, c.table, table, &error)) << error.toStdString();
        EXPECT_EQ(static_cast<int>(table.rows.size()), c.rows) << c.table.toStdString();
        ASSERT_EQ(static_cast<int>(table.columns.size()), c.columns) << c.table.toStdString();
        const int col = table.columnIndex(c.column);
        ASSERT_GE(col, 0);
        EXPECT_EQ(table.columns[static_cast<size_t>(col)].kind, AccessKind::Text);
        EXPECT_EQ(table.rows[static_cast<size_t>(c.row)][static_cast<size_t>(col)].toString(), c.expected);
    }
}

TEST(AccessReader, ValuesOfEveryKindAsTexts)
{
    AccessTable products;
    ASSERT_TRUE(readAccessTable(jet3File(), QStringLiteral("Products"), products, nullptr));
    // Product 5: "Chef Anton's Gumbo Mix", 21.35 (money), discontinued; product 1 is not.
    const auto& gumbo = products.rows[4];
    const auto& chai = products.rows[0];
    struct Case {
        const std::vector<QVariant>* row;
        const char* column;
        AccessKind kind;
        QString text;
    };
    const std::vector<Case> cases{
        {&gumbo, "ProductID", AccessKind::Integer, QStringLiteral("5")},
        {&gumbo, "ProductName", AccessKind::Text, QStringLiteral("Chef Anton's Gumbo Mix")},
        {&gumbo, "UnitPrice", AccessKind::Money, QStringLiteral("21,35")},
        {&gumbo, "UnitsInStock", AccessKind::Integer, QStringLiteral("0")},
        {&gumbo, "Discontinued", AccessKind::Boolean, QStringLiteral("Wahr")},
        {&chai, "Discontinued", AccessKind::Boolean, QStringLiteral("Falsch")},
    };
    for (const Case& c : cases) {
        const int col = products.columnIndex(QString::fromLatin1(c.column));
        ASSERT_GE(col, 0) << c.column;
        EXPECT_EQ(products.columns[static_cast<size_t>(col)].kind, c.kind) << c.column;
        EXPECT_EQ(accessValueText((*c.row)[static_cast<size_t>(col)], c.kind), c.text) << c.column;
    }
    // Eight products are discontinued.
    const int discontinued = products.columnIndex(QStringLiteral("discontinued"));
    int yes = 0;
    for (const auto& row : products.rows)
        yes += row[static_cast<size_t>(discontinued)].toBool() ? 1 : 0;
    EXPECT_EQ(yes, 8);

    // Dates as day numbers, shown in the user's date format; a Null shows nothing.
    AccessTable dates;
    ASSERT_TRUE(readAccessTable(jet4File(), QStringLiteral("DateTest"), dates, nullptr));
    const int date = dates.columnIndex(QStringLiteral("DateCol"));
    ASSERT_EQ(dates.columns[static_cast<size_t>(date)].kind, AccessKind::Date);
    EXPECT_EQ(accessValueText(dates.rows[0][static_cast<size_t>(date)], AccessKind::Date),
              QStringLiteral("02.12.2021"));
    EXPECT_EQ(accessValueText(QVariant(), AccessKind::Text), QString());
    EXPECT_EQ(accessValueText(QVariant(QStringLiteral("12.5")), AccessKind::Decimal), QStringLiteral("12,5"));
    EXPECT_EQ(accessValueText(QVariant(0.1), AccessKind::Single), QStringLiteral("0,1"));
}

TEST(AccessReader, OnlyTheColumnsAskedFor)
{
    AccessTable table;
    ASSERT_TRUE(readAccessTable(jet3File(), QStringLiteral("Customers"), table, nullptr, true,
                                {QStringLiteral("city"), QStringLiteral("Fehlt"), QStringLiteral("CompanyName")}));
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[0].name, QStringLiteral("City"));
    EXPECT_EQ(table.columns[1].name, QStringLiteral("CompanyName"));
    EXPECT_EQ(table.rows.size(), 91u);
    for (const auto& row : table.rows)
        EXPECT_EQ(row.size(), 2u);

    // Columns without rows, for the field lists of the picker.
    ASSERT_TRUE(readAccessTable(jet3File(), QStringLiteral("customers"), table, nullptr, false));
    EXPECT_EQ(table.columns.size(), 11u);
    EXPECT_TRUE(table.rows.empty());
}

TEST(AccessReader, FilesAndTablesThatCannotBeRead)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notiz.mdb");
    writeBytes(text, "Dies ist keine Datenbank.\r\n");
    const QString empty = dir.filePath("leer.mdb");
    writeBytes(empty, QByteArray());
    const QString folder = dir.filePath("ordner.mdb");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        QString table; // empty: the catalog
        QString reason;
    };
    const std::vector<Case> cases{
        {dir.filePath("fehlt.mdb"), QString(), QStringLiteral("Die Datei gibt es nicht.")},
        {folder, QString(), QStringLiteral("Sie ist keine gewöhnliche Datei.")},
        {text, QString(), QStringLiteral("Die Datei ist keine Access-Datenbank oder sie ist beschädigt.")},
        {empty, QString(), QStringLiteral("Die Datei ist keine Access-Datenbank oder sie ist beschädigt.")},
        {text, QStringLiteral("Kunden"),
         QStringLiteral("Die Datei ist keine Access-Datenbank oder sie ist beschädigt.")},
        {jet3File(), QStringLiteral("Kunden"), QStringLiteral("Die Tabelle 'Kunden' gibt es in der Datei nicht.")},
        {jet3File(), QStringLiteral("Products by Category"),
         QStringLiteral("Die Tabelle 'Products by Category' gibt es in der Datei nicht.")},
    };
    for (const Case& c : cases) {
        QString error;
        bool ok;
        if (c.table.isEmpty()) {
            AccessCatalog catalog;
            ok = readAccessCatalog(c.path, catalog, &error);
            EXPECT_TRUE(catalog.tables.isEmpty());
        } else {
            AccessTable table;
            ok = readAccessTable(c.path, c.table, table, &error);
            EXPECT_TRUE(table.columns.empty());
        }
        EXPECT_FALSE(ok) << c.path.toStdString();
        EXPECT_EQ(error, QStringLiteral("Die Access-Datenbank kann nicht gelesen werden:\r") + c.path
                             + QStringLiteral("\r") + c.reason);
    }
}

TEST(AccessReader, APathWithAnApostropheIsJustAPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Peter's Daten")));
    const QString copy = dir.filePath(QStringLiteral("Peter's Daten/O'Brien's Proben.accdb"));
    writeBytes(copy, readBytes(aceFile()));
    AccessCatalog catalog;
    QString error;
    ASSERT_TRUE(readAccessCatalog(copy, catalog, &error)) << error.toStdString();
    EXPECT_TRUE(catalog.tables.contains(QStringLiteral("Asset Items")));
    AccessTable table;
    ASSERT_TRUE(readAccessTable(copy, QStringLiteral("Asset Items"), table, &error)) << error.toStdString();
    EXPECT_EQ(table.rows.size(), 65u);
}

// Truncated and bit-flipped copies of the fixtures: every read either succeeds or gives one
// message; none crashes the program, hangs or eats the memory (libmdb runs in a child that is
// stopped at the limits set here).
TEST(AccessReader, DamagedCopiesGiveAMessageAndNoCrash)
{
    ScopedChildLimits limits({5.0, int64_t{512} << 20, int64_t{1} << 30});
    QTemporaryDir dir;
    const QString copy = dir.filePath("kopie.mdb");
    struct Fixture {
        QString path;
        QString table;
        qsizetype runaway; // a cut at which libmdb claims memory without end (more than 20 GB)
    };
    const std::vector<Fixture> fixtures{{jet3File(), QStringLiteral("Umsätze"), 1520554},
                                        {jet4File(), QStringLiteral("DateTest"), 149507},
                                        {aceFile(), QStringLiteral("Asset Items"), 0}};
    int failures = 0, reads = 0;
    for (const Fixture& f : fixtures) {
        const QByteArray original = readBytes(f.path);
        ASSERT_FALSE(original.isEmpty());
        std::vector<QByteArray> variants;
        const qsizetype page = f.path == jet3File() ? 2048 : 4096;
        for (qsizetype size : {qsizetype(100), page - 1, page, page * 2 + 1, page * 5, original.size() / 3,
                               original.size() / 2, original.size() - page, original.size() - 1, f.runaway}) {
            if (size > 0)
                variants.push_back(original.left(size));
        }
        std::mt19937 random(20241210u);
        for (int flips : {1, 4, 16, 64, 256}) {
            for (int round = 0; round < 3; ++round) {
                QByteArray damaged = original;
                // Half of the flips in the first pages, where the catalog and the table
                // definitions live; the rest anywhere.
                for (int k = 0; k < flips; ++k) {
                    const qsizetype limit = (k % 2 == 0) ? qMin<qsizetype>(damaged.size(), page * 16) : damaged.size();
                    const qsizetype at = static_cast<qsizetype>(random() % static_cast<unsigned>(limit));
                    damaged[at] = static_cast<char>(damaged[at] ^ (1 << (random() % 8)));
                }
                variants.push_back(damaged);
            }
        }
        for (const QByteArray& bytes : variants) {
            writeBytes(copy, bytes);
            const QString prefix = QStringLiteral("Die Access-Datenbank kann nicht gelesen werden:\r") + copy + '\r';
            AccessCatalog catalog;
            QString error;
            ++reads;
            if (!readAccessCatalog(copy, catalog, &error)) {
                ++failures;
                EXPECT_TRUE(error.startsWith(prefix)) << error.toStdString();
                continue;
            }
            for (const QString& table : {f.table, QStringLiteral("MSysObjects")}) {
                AccessTable data;
                ++reads;
                if (!readAccessTable(copy, table, data, &error)) {
                    ++failures;
                    EXPECT_TRUE(error.startsWith(prefix)) << error.toStdString();
                    EXPECT_TRUE(data.columns.empty() && data.rows.empty());
                } else {
                    for (const auto& row : data.rows)
                        ASSERT_EQ(row.size(), data.columns.size());
                }
            }
        }
    }
    // The damage was noticed often enough to show that the failing ways were taken.
    EXPECT_GT(failures, 10);
    EXPECT_GT(reads, failures);
}

} // namespace
