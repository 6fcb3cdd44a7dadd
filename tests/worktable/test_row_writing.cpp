// Row writing and reload: the whole table refilled from the work file (emptied first, or kept and
// appended to while adding), the progress window with its label and bar, the row of one computed
// record, the row of a new record, one message per failed operation, the busy guard, and a round
// trip of 1,000 records through the database.
#include "work_table_test.h"

#include "calc/progress_service.h"
#include "petrography/compute_pipeline.h"
#include "platform/numbers.h"
#include "support/c_locale.h"
#include "support/computed_records.h"
#include "worktable/row_writing.h"

#include <QDir>
#include <QFile>

#include <bit>
#include <cmath>
#include <deque>

namespace {

using namespace worktable;
using worktable::testing_support::sampleRecord;
using worktable::testing_support::WorkTableTest;

// A computed-looking record: every number column gets a value of its own.
records::ProbenDatensatz resultRecord(int i)
{
    records::ProbenDatensatz r = sampleRecord(
        QStringLiteral("B%1").arg(i), QStringLiteral("%1,0 - %2,5 m").arg(i).arg(i + 1), QStringLiteral("mS, fs, u'"));
    r.Berechnet = records::kTrue;
    r.Vorbehandlung.set(QStringLiteral("mS,fs,u'"));
    r.ErkanntePetrographie.set(QStringLiteral("Mittelsand, feinsandig, schwach schluffig"));
    r.Verfahren.set(QStringLiteral("Beyer (1964)"));
    r.Wasserdurchlaessigkeit.set(QStringLiteral("durchlässig"));
    r.Bodengruppe.set(QStringLiteral("SE"));
    r.kf = 0.000123f * static_cast<float>(i);
    r.kfMin = 0.0000456f;
    r.kfMax = 0.00099951f;
    r.U = 0.0625f + static_cast<float>(i);
    r.p = 0.3456f;
    r.D2 = 0.0125f;
    r.KurtTRASKMax = -1.0625f;
    for (int k = 0; k < records::kClassCount; ++k)
        r.Anteil(k, records::VarianteMittel) = 10.5f + static_cast<float>(k);
    return r;
}

class RowWriting : public WorkTableTest {
public:
    void SetUp() override
    {
        WorkTableTest::SetUp();
        TempDatenbankAnlegen();
    }

    // The table's row of record n read from the file, compared with the values of the record.
    void expectRowShowsRecord(const std::vector<QVariant>& row, const records::ProbenDatensatz& r, int n)
    {
        ASSERT_EQ(row.size(), static_cast<size_t>(kColumnCount));
        EXPECT_EQ(row[0].toInt(), n);
        for (int c = 1; c < kColumnCount; ++c) {
            const QVariant expected = columnValue(r, c);
            if (columns()[static_cast<size_t>(c)].type == ColumnType::Text)
                EXPECT_EQ(row[c].toString(), expected.toString()) << "row " << n << " column " << c;
            else
                EXPECT_EQ(row[c].toDouble(), expected.toDouble()) << "row " << n << " column " << c;
        }
    }
};

TEST_F(RowWriting, ReloadEmptiesTheTableAndAddsOneRowPerRecord)
{
    // Rows left from an earlier run, with numbers the work file does not have.
    for (int n : {4, 9, 2, 2})
        execute(QStringLiteral("INSERT INTO kfTabTemp (\"#\", Name1) VALUES (%1, 'alt')").arg(n));
    ASSERT_TRUE(TabelleBinden());
    writeRecords({resultRecord(1), resultRecord(2), resultRecord(3)});

    TabelleNeuLaden();

    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2, 3}));
    const auto rows = tableRows();
    for (int n = 1; n <= 3; ++n)
        expectRowShowsRecord(rows[static_cast<size_t>(n - 1)], stored(n), n);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 1 von 3"));
    EXPECT_TRUE(workTable().isBound());
    EXPECT_EQ(workTable().rowCount(), 3);
    EXPECT_EQ(workTable().rowOfRecord(2), 1);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(RowWriting, ReloadWithoutRecordsLeavesAnEmptyTable)
{
    execute(QStringLiteral("INSERT INTO kfTabTemp (\"#\") VALUES (1)"));
    TabelleNeuLaden();
    EXPECT_TRUE(numbersInTable().empty());
    EXPECT_EQ(workTable().rowCount(), 0);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 0 von 0"));
    EXPECT_EQ(progress.log.count(QStringLiteral("unload")), 1);
}

TEST_F(RowWriting, ReloadWhileAddingKeepsTheRowsAndAppendsTheRest)
{
    writeNumbered(4);
    TabelleNeuLaden();
    // Rows 1 to 4 show what they showed; the work file now holds 7 records.
    const auto before = tableRows();
    std::vector<records::ProbenDatensatz> list;
    for (int i = 1; i <= 7; ++i)
        list.push_back(resultRecord(i));
    writeRecords(list);
    records::zustand().HinzufuegenModus = -1;

    TabelleNeuLaden();

    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    const auto after = tableRows();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(after[i], before[i]) << "row " << i + 1 << " unchanged";
    for (int n = 5; n <= 7; ++n)
        expectRowShowsRecord(after[static_cast<size_t>(n - 1)], stored(n), n);
    EXPECT_EQ(workTable().rowCount(), 7);
}

TEST_F(RowWriting, ReloadWhileAddingAddsNothingWhenANumberReachesTheCount)
{
    writeNumbered(7);
    for (int n : {1, 2, 9})
        execute(QStringLiteral("INSERT INTO kfTabTemp (\"#\") VALUES (%1)").arg(n));
    // A row without a number does not count.
    execute(QStringLiteral("INSERT INTO kfTabTemp (Name1) VALUES ('ohne Nummer')"));
    ASSERT_TRUE(TabelleBinden());
    records::zustand().HinzufuegenModus = -1;

    TabelleNeuLaden();

    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM kfTabTemp"))[0][0].toInt(), 4);
    EXPECT_TRUE(progress.labels.isEmpty());
}

TEST_F(RowWriting, ProgressWindowShowsRecordShareAndTimeAndTheBarGrows)
{
    writeNumbered(8);
    // The clock: the start, then two seconds later at record 1, then a second per record. Each
    // record's time is read twice: for the pacing of the display and for the label.
    std::deque<qint64> times{100000};
    for (qint64 t : {102200, 103000, 104000, 105000, 106000, 107000, 108000, 109000})
        times.insert(times.end(), {t, t});
    testsupport::FunctionClock fake([&times] {
        const qint64 t = times.front();
        if (times.size() > 1)
            times.pop_front();
        return t;
    });
    platform::ScopedClock clock(fake);
    std::vector<double> shareAtEvents;
    std::vector<bool> boundAtEvents;
    progress.onEvents = [&] {
        shareAtEvents.push_back(progress.share());
        boundAtEvents.push_back(workTable().isBound());
        EXPECT_TRUE(progress.shown && progress.counted);
        EXPECT_FALSE(progress.cancellable);
        EXPECT_EQ(progress.caption, QStringLiteral("NRV-Siltavo lädt Datensätze"));
    };

    TabelleNeuLaden();

    ASSERT_EQ(progress.labels.size(), 8);
    EXPECT_EQ(progress.labels[0], QStringLiteral("Datensatz 1 von 8  (12,5 %)  00:00:02"));
    EXPECT_EQ(progress.labels[7], QStringLiteral("Datensatz 8 von 8  (100,0 %)  00:00:09"));
    ASSERT_EQ(shareAtEvents.size(), 8u);
    EXPECT_EQ(shareAtEvents[0], 1.0 / 8.0);
    EXPECT_EQ(shareAtEvents[7], 1.0);
    EXPECT_EQ(progress.done.front(), (testsupport::ProgressDone{0, 8})) << "nothing is done at the start";
    EXPECT_EQ(progress.busyDuringEvents, std::vector<bool>(8, true));
    EXPECT_EQ(boundAtEvents, std::vector<bool>(8, false)) << "the view does not follow every row";
    EXPECT_FALSE(progress.loaded) << "unloaded at the end";
    EXPECT_FALSE(calc::isBusy());
}

TEST_F(RowWriting, ReloadSetsLabelAndBarForTheFirstAndLastRowAndAtMostEveryThirtyMilliseconds)
{
    writeNumbered(8);
    // Each row takes 20 ms by this clock (it moves on as the row lets events through): rows 1, 3,
    // 5, 7 and the last are shown; events are still offered around every row (the progress window
    // itself paces them).
    qint64 now = 0;
    testsupport::FunctionClock fake([&now] { return now; });
    platform::ScopedClock clock(fake);
    progress.onEvents = [&now] { now += 20; };
    TabelleNeuLaden();

    QStringList shown;
    for (const QString& label : progress.labels)
        shown << label.section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(shown, (QStringList{"1", "3", "5", "7", "8"}));
    EXPECT_EQ(progress.done.back(), (testsupport::ProgressDone{8, 8}));
    EXPECT_EQ(progress.busyDuringEvents.size(), 8u);
    EXPECT_EQ(workTable().storedRows(), 8);
}

TEST_F(RowWriting, RowsOfComputedRecordsHoldTheirValuesBitForBitInMemoryAndAfterARefresh)
{
    const QStringList descriptions{"mS, fs", "G, s', u*", "U, t, fs", "fS, ms, u'", "gG, mg, x", "T, u"};
    std::vector<records::ProbenDatensatz> list;
    list.reserve(size_t(descriptions.size()));
    for (int i = 0; i < descriptions.size(); ++i)
        list.push_back(
            sampleRecord(QStringLiteral("Bohrung Süd %1").arg(i), QStringLiteral("%1,0 m").arg(i), descriptions[i]));
    writeRecords(list);
    petrography::DatensaetzeVollstaendigBerechnen(1, static_cast<int32_t>(list.size()));
    TabelleNeuLaden();
    ASSERT_EQ(workTable().storedRows(), static_cast<int>(list.size()));

    auto expectRows = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int row = 0; row < workTable().storedRows(); ++row) {
            const int32_t n = row + 1;
            const RowValues want = rowValues(stored(n), n);
            for (int c = 0; c < kColumnCount; ++c) {
                const QVariant got = workTable().value(row, c);
                const QVariant& expected = want[static_cast<size_t>(c)];
                ASSERT_EQ(got.isNull(), expected.isNull()) << row << " " << c;
                if (columns()[static_cast<size_t>(c)].type == ColumnType::Real && !expected.isNull())
                    EXPECT_EQ(std::bit_cast<quint64>(got.toDouble()), std::bit_cast<quint64>(expected.toDouble()))
                        << row << " " << c;
                else
                    EXPECT_EQ(got, expected) << row << " " << c;
            }
        }
    };
    expectRows("after the reload");
    ASSERT_TRUE(workTable().refresh());
    expectRows("read anew from the database");

    // An edit of one input cell changes that cell alone.
    const QString before = workTable().cellText(2, 5);
    ASSERT_TRUE(workTable().setCell(2, 1, QVariant(QStringLiteral("neu"))));
    EXPECT_EQ(workTable().cellText(2, 1), QStringLiteral("neu"));
    EXPECT_EQ(workTable().cellText(2, 5), before);
    EXPECT_EQ(workTable().cellText(3, 1), QStringLiteral("Bohrung Süd 3"));
}

TEST_F(RowWriting, ComputedRecordRewritesItsRowAndNoOther)
{
    writeNumbered(12);
    TabelleNeuLaden();
    const auto before = tableRows();
    ASSERT_TRUE(records::Arbeitsdatei().write(5, resultRecord(5)));
    records::zustand().AktuellerDatensatz = 5;

    ErgebnisseInTabelle();

    const auto after = tableRows();
    ASSERT_EQ(after.size(), 12u);
    expectRowShowsRecord(after[4], resultRecord(5), 5);
    EXPECT_EQ(after[4][columnIndex(QStringLiteral("kf"))].toDouble(), 0.000615); // 615e-6
    EXPECT_EQ(after[4][columnIndex(QStringLiteral("kf max"))].toDouble(), 0.001);
    EXPECT_EQ(after[4][columnIndex(QStringLiteral("U"))].toDouble(), 5.063);
    EXPECT_EQ(after[4][columnIndex(QStringLiteral("kurt TRASK max"))].toDouble(), -1.063);
    EXPECT_EQ(after[4][columnIndex(QStringLiteral("D2"))].toDouble(), 0.013);
    EXPECT_EQ(after[4][columnIndex(QStringLiteral("> 2 mm (%)"))].toDouble(), 13.5);
    for (size_t i = 0; i < 12; ++i) {
        if (i != 4) {
            EXPECT_EQ(after[i], before[i]) << "row " << i + 1;
        }
    }
    // The view's copy shows the same.
    EXPECT_EQ(workTable().cellText(4, columnIndex(QStringLiteral("U"))), QStringLiteral("5,063"));
    EXPECT_EQ(workTable().cellText(4, columnIndex(QStringLiteral("kf"))), QStringLiteral("0,000615"));
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 5 von 12"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(RowWriting, KfAndRoundedValuesAreStoredAsTheirPatternsShowThem)
{
    SILTAVO_GERMAN_C_LOCALE(german);
    records::ProbenDatensatz r = sampleRecord(QStringLiteral("P"), QString(), QString());
    r.kf = 0.000123f;
    r.U = 0.0625f;
    writeRecords({r});
    TabelleNeuLaden();
    const auto row = query(QStringLiteral("SELECT kf, U, typeof(kf), typeof(U) FROM kfTabTemp"));
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].toDouble(), 0.000123);
    EXPECT_EQ(row[0][1].toDouble(), 0.063);
    EXPECT_EQ(row[0][2].toString(), QStringLiteral("real"));
    EXPECT_EQ(row[0][3].toString(), QStringLiteral("real"));
    // The view shows them in the general number text of the user's locale.
    EXPECT_EQ(workTable().cellText(0, columnIndex(QStringLiteral("kf"))), QStringLiteral("0,000123"));
    EXPECT_EQ(workTable().cellText(0, columnIndex(QStringLiteral("U"))), QStringLiteral("0,063"));
}

TEST_F(RowWriting, NeverComputedRecordShowsZerosAndEmptyTexts)
{
    writeNumbered(2);
    TabelleNeuLaden();
    const auto rows = tableRows();
    for (int c : {7, 8, 9, 13, 41, 62, 72})
        EXPECT_EQ(rows[1][c], QVariant(0.0)) << c;
    for (int c : {4, 5, 6, 10, 11, 28, 29, 30, 31}) {
        EXPECT_FALSE(rows[1][c].isNull()) << c;
        EXPECT_EQ(rows[1][c].toString(), QString()) << c;
    }
}

TEST_F(RowWriting, NewRecordRowHasOnlyItsNumberAndBecomesCurrent)
{
    writeNumbered(12);
    TabelleNeuLaden();
    const auto before = tableRows();
    std::vector<records::ProbenDatensatz> list;
    for (int i = 1; i <= 13; ++i)
        list.push_back(stored(i));
    list[12] = sampleRecord(QString(), QString(), QString());
    writeRecords(list);
    tabellenzustand().TabelleWirdGeaendert = -1;

    TabellenZeileAnhaengen();

    const auto after = tableRows();
    ASSERT_EQ(after.size(), 13u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(after[i], before[i]);
    EXPECT_EQ(after[12][0].toInt(), 13);
    for (int c = 1; c < kColumnCount; ++c)
        EXPECT_TRUE(after[12][c].isNull()) << c;
    EXPECT_EQ(controls.row, 12);
    EXPECT_EQ(controls.moves, 1);
    EXPECT_EQ(controls.caption, QStringLiteral("Datensatz 13 von 13"));
    EXPECT_EQ(controls.recordLabel, QStringLiteral("Datensatz 13:  /  / "));
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 13);
    EXPECT_TRUE(redraw.calls.isEmpty()) << "no redraw while the table is reshaped";
    EXPECT_EQ(workTable().rowCount(), 13);
}

TEST_F(RowWriting, EachFailedOperationGivesOneMessage)
{
    writeNumbered(3);
    TabelleNeuLaden();

    // A record without a row: one message, not one per column.
    records::zustand().AnzahlDatensaetze = 4;
    ASSERT_TRUE(records::Arbeitsdatei().write(4, resultRecord(4)));
    records::zustand().AktuellerDatensatz = 4;
    ErgebnisseInTabelle();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Datensatzes 4")));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("NRV-Siltavo"));

    // A work file that cannot be read: the reload gives one message and rows with their
    // numbers only, never the values of another record.
    messages.messages.clear();
    records::ArbeitsdateiSchliessen();
    TabelleNeuLaden();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Arbeitsdatei")));
    const auto rows = tableRows();
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& row : rows) {
        for (int c = 1; c < kColumnCount; ++c)
            EXPECT_TRUE(row[c].isNull());
    }

    // No database, and none can be made (a folder in its place): one message for the whole
    // reload.
    messages.messages.clear();
    ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    workTable().close();
    ASSERT_TRUE(QFile::remove(tempDatabasePath()));
    ASSERT_TRUE(QDir().mkdir(tempDatabasePath()));
    TabelleNeuLaden();
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_FALSE(calc::isBusy());
}

// A database damaged while the program runs (overwritten, or cut to nothing) is rebuilt once by the next
// reload, as the start builds it, and the reload fills it from the work file: no message, every
// row there, and the following reloads work in it as before.
TEST_F(RowWriting, AReloadRebuildsADatabaseDamagedMeanwhile)
{
    writeNumbered(3);
    TabelleNeuLaden();
    for (const bool overwritten : {true, false}) {
        SCOPED_TRACE(overwritten ? "overwritten" : "cut to nothing");
        messages.messages.clear();
        const QString path = tempDatabasePath();
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            if (overwritten)
                ASSERT_EQ(file.write(QByteArray(8192, 'x')), 8192);
            else
                ASSERT_TRUE(file.resize(0));
        }
        TabelleNeuLaden();
        EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
        EXPECT_EQ(tableRows().size(), 3u);
        EXPECT_EQ(workTable().storedRows(), 3);
        EXPECT_TRUE(hasCurrentLayout(path));
        TabelleNeuLaden();
        EXPECT_TRUE(messages.messages.isEmpty());
        EXPECT_EQ(workTable().storedRows(), 3);
    }
}

TEST_F(RowWriting, UnreadableRecordLeavesItsRowAlone)
{
    writeNumbered(2);
    TabelleNeuLaden();
    const auto before = tableRows();
    records::ArbeitsdateiSchliessen();
    records::zustand().AktuellerDatensatz = 2;
    ErgebnisseInTabelle();
    EXPECT_EQ(tableRows(), before);
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(RowWriting, NoCommandChangesTheWorkFileOrTheTableWhileTheReloadLetsEventsThrough)
{
    writeNumbered(3);
    TabelleNeuLaden();
    const records::ProbenDatensatz first = stored(1);
    controls.moveTo(0, 1);
    int nested = 0;
    progress.onEvents = [&] {
        // A confirmation and a second reload arrive among the pending events.
        controls.editText = QStringLiteral("geändert");
        ZellEingabeUebernehmen();
        const size_t labels = static_cast<size_t>(progress.labels.size());
        TabelleNeuLaden();
        nested += static_cast<size_t>(progress.labels.size()) != labels;
    };
    TabelleNeuLaden();
    EXPECT_EQ(stored(1), first);
    EXPECT_EQ(query(QStringLiteral("SELECT Name1 FROM kfTabTemp WHERE \"#\" = 1"))[0][0].toString(),
              QStringLiteral("Probe 1"));
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(numbersInTable(), (std::vector<int>{1, 2, 3}));
}

TEST_F(RowWriting, ThousandRecordsWithUmlautsAndEuroComeBackFromTheDatabase)
{
    std::vector<records::ProbenDatensatz> list;
    for (int i = 1; i <= 1000; ++i) {
        records::ProbenDatensatz r = resultRecord(i);
        r.Name1.set(QStringLiteral("Bohrung Öhringen-Süd %1").arg(i));
        r.Name2.set(QStringLiteral("Kosten %1 € – „Probe“ ß").arg(i));
        r.Petrographie.set(QStringLiteral("mS, fs, ü'; «grau»"));
        r.Programmhinweis.set(QString(300, QChar(u'ä'))); // cut after 255 characters
        r.kf = 1.0e-4f / static_cast<float>(i);
        r.p = static_cast<float>(i) / 3000.0f;
        r.Anteil(3, records::VarianteMittel) = static_cast<float>(i) / 7.0f;
        list.push_back(r);
    }
    writeRecords(list);
    TabelleNeuLaden();

    const auto rows = tableRows();
    ASSERT_EQ(rows.size(), 1000u);
    for (int n = 1; n <= 1000; ++n)
        expectRowShowsRecord(rows[static_cast<size_t>(n - 1)], list[static_cast<size_t>(n - 1)], n);
    EXPECT_EQ(rows[6][2].toString(), QStringLiteral("Kosten 7 € – „Probe“ ß"));
    EXPECT_EQ(rows[0][6].toString(), QString(255, QChar(u'ä')));
    EXPECT_EQ(workTable().cellText(0, 1), QStringLiteral("Bohrung Öhringen-Süd 1"));
}

} // namespace

// The stored 32-bit numbers are shown with the digits of the 32-bit value, in the table and in
// every text made from a stored cell (the exports write storedText).
TEST_F(RowWriting, StoredFloatsShowTheDigitsOfTheir32BitValue)
{
    // A sand computed from its estimates, with fractions that have no exact binary value.
    records::ProbenDatensatz r = diagram::testing_support::berechneterDatensatz(
        {0, 0, 0, 8.28f, 24.83f, 40, 20.89f, 4, 2}, {0, 0, 0, 8.28f, 24.83f, 40, 20.89f, 4, 2},
        {0, 0, 0, 8.28f, 24.83f, 40, 20.89f, 4, 2});
    r.Name1.set(QStringLiteral("B 1"));
    writeRecords({r});
    TabelleNeuLaden();
    struct Case {
        const char* column;
        const char* text;
    };
    const Case cases[] = {
        {"> 2 mm (%)", "8,28"},
        {"> 0,63 mm (%)", "24,83"},
        {"> 0,063 mm (%)", "20,89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const int column = columnIndex(QString::fromUtf8(c.column));
        ASSERT_GE(column, 0);
        EXPECT_EQ(workTable().cellText(0, column), QString::fromUtf8(c.text));
        EXPECT_EQ(workTable().storedText(0, column), QString::fromUtf8(c.text));
    }
    // Every real cell reads as its 32-bit value's text.
    for (int c = 0; c < kColumnCount; ++c) {
        if (columns()[static_cast<size_t>(c)].type != ColumnType::Real)
            continue;
        const QString text = workTable().storedText(0, c);
        EXPECT_EQ(text, platform::formatGeneral(static_cast<float>(workTable().value(0, c).toDouble()))) << c;
        EXPECT_LE(text.size(), 13) << c << " " << text.toStdString();
    }
}
