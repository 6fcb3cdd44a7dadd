// The calculation over a range of records of a work file in a temporary program folder: progress
// label and bar, the single record, cancel with its question, the final message, the busy guard.
#include "calc/driver.h"

#include "calc/progress_service.h"
#include "calc/record_calculation.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "settings/settings.h"
#include "support/fake_progress.h"
#include "support/temp_program_folder.h"
#include "test_record_calculation_samples.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using platform::MessageAnswer;
using records::ProbenDatensatz;
using testsupport::FakeProgress;

// Each test gets a fresh instance: its own folder, an empty progress recorder and an empty message
// recorder. Settings, program state and work file are reached through global functions, so SetUp
// and TearDown reset them around the test.
class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both resets come first, so that nothing a previous test put into the settings or the
        // state reaches this one.
        settings::resetEinstellungen();
        records::resetZustand();
        records::ProgrammzustandStandard();
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a work
        // file that could not be opened.
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    }
    // Runs before the members are destroyed, so the state is reset while the temporary folder and
    // the two substitute services still exist.
    void TearDown() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
    }

    // Writes the records into the work file and sets the record count.
    void fill(const std::vector<ProbenDatensatz>& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A copy, so the caller's list keeps its unnumbered input records and can later serve
            // as the starting point for expectEachStoredAsComputedAlone.
            ProbenDatensatz r = list[i];
            // Record numbers start at 1: list index 0 becomes record 1.
            r.Nr = static_cast<int32_t>(i + 1);
            // A failure here ends only this helper, before the record count is set; the calling
            // test goes on.
            ASSERT_TRUE(records::Arbeitsdatei().write(r.Nr, r));
        }
        // This count is kept apart from the length of the file. It gives the total in the label
        // and the number in the final message, and some tests set it to a value the file does not
        // have.
        records::zustand().AnzahlDatensaetze = static_cast<int32_t>(list.size());
    }

    // Alternates the two samples, starting with the sand: odd record numbers hold sandRecord, even
    // ones wideRecord. Neighbouring records therefore differ in their input.
    void fillSands(int count)
    {
        std::vector<ProbenDatensatz> list;
        list.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            list.push_back(i % 2 ? calctest::wideRecord() : calctest::sandRecord());
        fill(list);
    }

    // Every record of `list` (written by fill) is stored as computing it alone in memory gives.
    void expectEachStoredAsComputedAlone(const std::vector<ProbenDatensatz>& list)
    {
        const calc::CalculationSettings s = calc::CalculationSettings::fromSettings();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Starts from the input and not from the stored record, which already holds results
            // that could hide a field left uncomputed.
            ProbenDatensatz alone = list[i];
            // The same numbering as in fill, so the record number cannot make the two differ when
            // whole records are compared.
            alone.Nr = static_cast<int32_t>(i + 1);
            calc::computeRecord(alone, s);
            EXPECT_EQ(stored(alone.Nr), alone) << i;
        }
    }

    // Reads record n back through the open work file. It returns a value, so it can only use
    // EXPECT: after a failed read the test continues with whatever the record then holds.
    ProbenDatensatz stored(int32_t n)
    {
        ProbenDatensatz r;
        EXPECT_TRUE(records::Arbeitsdatei().read(n, r));
        return r;
    }

    // Reads the raw file by its path through a separate handle. Comparing bytes also finds changes
    // that would not show in the fields of a record read back.
    QByteArray fileBytes()
    {
        QFile f(records::ArbeitsdateiPfad());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QByteArray recordBytes(const QByteArray& file, int32_t n)
    {
        // Records lie one after another without a header: record 1 starts at offset 0, record 3 at
        // 2 * kRecordSize. The offset is computed as qsizetype, so it does not overflow a 32-bit
        // int in a long file.
        return file.mid(qsizetype{n - 1} * records::kRecordSize, records::kRecordSize);
    }

    // The order of these members matters. The folder is built first and removed last, and each
    // recorder is declared before the scoped object that refers to it, so it outlives that object.
    TempProgramFolder folder;
    FakeProgress progress;
    calc::ScopedProgressService scopedProgress{progress};
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
};

const QString kQuestion = QStringLiteral("Möchten Sie die Berechnung abbrechen?");

// Checks text, icon, button and title. `count` is the record count of the program state, not the
// number of records computed: a run over record 5 alone in a file of 12 still reports 12.
bool isFinalMessage(const platform::RecordingMessageService::Message& m, int count)
{
    // The duration depends on the machine, so only its form is checked, two digits each for hours,
    // minutes and seconds. The anchors keep additional text from passing.
    const QRegularExpression text(QStringLiteral("^Berechnung abgeschlossen!\r\rAnzahl: %1 Datensätze\rDauer: "
                                                 "\\d\\d:\\d\\d:\\d\\d \\(hh:mm:ss\\)$")
                                      .arg(count));
    return text.match(m.text).hasMatch() && m.icon == platform::MessageIcon::None
           && m.buttons == platform::MessageButtons::Ok && m.title == records::ProgrammTitel();
}

TEST(ProgressTexts, LabelAndElapsedTime)
{
    EXPECT_EQ(calc::elapsedText(0.0), QStringLiteral("00:00:00"));
    EXPECT_EQ(calc::elapsedText(67.0), QStringLiteral("00:01:07"));
    // 25 h and 61.4 s are 90061.4 s; less one day of 86400 s that leaves 3661.4 s, and the
    // fraction is dropped.
    EXPECT_EQ(calc::elapsedText(3600.0 * 25 + 61.4), QStringLiteral("01:01:01")); // a day wraps
    // With the third argument true the label names only the record, without total, share or time.
    EXPECT_EQ(calc::progressLabel(7, 12, true, 67.0), QStringLiteral("Datensatz 7"));
    EXPECT_EQ(calc::progressLabel(3, 12, false, 67.0), QStringLiteral("Datensatz 3 von 12  (25,0 %)  00:01:07"));
    // The share is rounded to one decimal and written with a comma: 1/3 gives 33,3 and 2/3 gives
    // 66,7.
    EXPECT_EQ(calc::progressLabel(1, 3, false, 0.0), QStringLiteral("Datensatz 1 von 3  (33,3 %)  00:00:00"));
    EXPECT_EQ(calc::progressLabel(2, 3, false, 0.0), QStringLiteral("Datensatz 2 von 3  (66,7 %)  00:00:00"));
    EXPECT_EQ(calc::progressLabel(1, 8, false, 0.0), QStringLiteral("Datensatz 1 von 8  (12,5 %)  00:00:00"));
    EXPECT_EQ(calc::progressLabel(12345, 12345, false, 0.0),
              QStringLiteral("Datensatz 12345 von 12345  (100,0 %)  00:00:00"));
    // With a total of 0 there is no share to compute, so the label is empty.
    // NoRecordCountLeavesLabelAndBarAlone relies on the same rule in a whole run.
    EXPECT_TRUE(calc::progressLabel(1, 0, false, 0.0).isEmpty());
}

TEST_F(Driver, OneRecordRunsWithoutBarAndCancelButton)
{
    fillSands(12);
    const QByteArray before = fileBytes();
    calc::BerechneDatensaetze(5, 5);

    // First and last record are equal, which selects the short label.
    EXPECT_EQ(progress.labels, QStringList{QStringLiteral("Datensatz 5")});
    EXPECT_FALSE(progress.counted);
    EXPECT_FALSE(progress.cancellable);
    EXPECT_TRUE(progress.done.empty());
    // A run that ends normally unloads the progress window last; after a cancel answered with yes
    // it stays loaded.
    EXPECT_EQ(progress.log.last(), QStringLiteral("unload"));

    // The final message counts all records of the work file.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(isFinalMessage(messages.messages[0], 12)) << messages.messages[0].text.toStdString();

    const QByteArray after = fileBytes();
    // Equal size shows that the result was written in place and no record was appended; only then
    // do the offsets compare the same records.
    ASSERT_EQ(after.size(), before.size());
    for (int32_t n = 1; n <= 12; ++n) {
        if (n == 5)
            EXPECT_NE(recordBytes(after, n), recordBytes(before, n));
        else
            EXPECT_EQ(recordBytes(after, n), recordBytes(before, n)) << n;
    }
    EXPECT_EQ(stored(5).Berechnet, -1);
}

TEST_F(Driver, ProgressOfTheThirdOfTwelveRecords)
{
    fillSands(12);
    calc::BerechneDatensaetze(1, 12);

    // Index 2 is record 3 only if no label was skipped, so the number of labels is checked first.
    ASSERT_EQ(progress.labels.size(), 12);
    const QRegularExpression third(QStringLiteral("^Datensatz 3 von 12  \\(25,0 %\\)  \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(third.match(progress.labels[2]).hasMatch()) << progress.labels[2].toStdString();
    // Nothing is done at the start, a quarter once record 3 is shown, all after the last one.
    ASSERT_GE(progress.done.size(), 4u);
    EXPECT_EQ(progress.done[0], (testsupport::ProgressDone{0, 12}));
    // Entry 0 comes from the opening, so entry n belongs to record n: 3 of 12 is the quarter that
    // the label shows as 25,0 %.
    EXPECT_EQ(progress.done[3], (testsupport::ProgressDone{3, 12}));
    EXPECT_EQ(progress.done.back(), (testsupport::ProgressDone{12, 12}));
    EXPECT_TRUE(progress.counted);
    EXPECT_TRUE(progress.cancellable);

    const QString titel = records::ProgrammTitel();
    ASSERT_GE(progress.captions.size(), 2);
    EXPECT_EQ(progress.captions[0], QStringLiteral("Berechnung der Sedimenteigenschaften - läuft...\r") + titel
                                        + QStringLiteral(" bearbeitet Datensätze"));
    EXPECT_EQ(progress.captions[1], titel + QStringLiteral(" berechnet Daten"));

    for (int32_t n = 1; n <= 12; ++n)
        EXPECT_EQ(stored(n).Berechnet, -1) << n;
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(isFinalMessage(messages.messages[0], 12));
}

TEST_F(Driver, FirstAfterLastChangesNoRecord)
{
    fillSands(4);
    const QByteArray before = fileBytes();
    calc::BerechneDatensaetze(3, 2);

    // The whole log is compared: an empty range still opens and closes the window, but nothing is
    // logged in between. The final message appears as after a normal run.
    EXPECT_EQ(progress.log, (QStringList{"load", "load", "show", "unload"}));
    EXPECT_TRUE(progress.labels.isEmpty());
    EXPECT_EQ(fileBytes(), before);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(isFinalMessage(messages.messages[0], 4));
}

TEST_F(Driver, CancelAnsweredNoIsAskedAgainBeforeEveryFurtherRecord)
{
    fillSands(10);
    progress.onEvents = [this] {
        // The blank after the 3 ties the match to the long label of record 3. Events are let
        // through several times while that label stands, and the check for 0 makes the request
        // only once.
        if (progress.label.startsWith(QStringLiteral("Datensatz 3 ")) && calc::AbbruchAngefordert() == 0)
            calc::BerechnungAbbrechen();
    };
    // One answer for each question before records 4 to 10, so seven. The hook makes no new request
    // after record 3, so the repeated question shows that a No leaves the request pending.
    for (int i = 0; i < 7; ++i)
        messages.answers << MessageAnswer::No;
    calc::BerechneDatensaetze(1, 10);

    // Before records 4 to 10, then the final message.
    ASSERT_EQ(messages.messages.size(), 8);
    for (int i = 0; i < 7; ++i) {
        const auto& m = messages.messages[i];
        EXPECT_EQ(m.text, kQuestion);
        EXPECT_EQ(m.icon, platform::MessageIcon::Question);
        EXPECT_EQ(m.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(m.defaultButton, MessageAnswer::No);
        EXPECT_EQ(m.title, records::ProgrammTitel());
    }
    EXPECT_TRUE(isFinalMessage(messages.messages[7], 10));
    for (int32_t n = 1; n <= 10; ++n)
        EXPECT_EQ(stored(n).Berechnet, -1) << n;
}

TEST_F(Driver, CancelAnsweredYesAfterRecordThreeKeepsRecordsOneToThree)
{
    fillSands(10);
    const QByteArray before = fileBytes();
    progress.onEvents = [this] {
        // No check for 0 here: the hook repeats the request while label 3 stands, and still only
        // one question follows.
        if (progress.label.startsWith(QStringLiteral("Datensatz 3 ")))
            calc::BerechnungAbbrechen();
    };
    messages.answers << MessageAnswer::Yes;
    calc::BerechneDatensaetze(1, 10);

    // One question, no final message; the progress window stays for the caller.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, kQuestion);
    EXPECT_TRUE(progress.loaded);
    EXPECT_TRUE(progress.shown);
    EXPECT_FALSE(progress.log.contains(QStringLiteral("unload")));
    // The request is still set after the return, so a caller can tell a cancelled run from a
    // finished one. The busy guard is released all the same.
    EXPECT_EQ(calc::AbbruchAngefordert(), -1);
    EXPECT_FALSE(calc::isBusy());

    const QByteArray after = fileBytes();
    // The request arrives while record 3 is being worked on, but the question comes only before
    // record 4. Record 3 is therefore completed and stored, and the later ones keep their old
    // bytes.
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(stored(n).Berechnet, -1) << n;
    for (int32_t n = 4; n <= 10; ++n)
        EXPECT_EQ(recordBytes(after, n), recordBytes(before, n)) << n;

    // The next run starts without the request.
    progress.onEvents = nullptr;
    // Emptied so that index 0 below is the message of the second run and not the old question.
    messages.messages.clear();
    calc::BerechneDatensaetze(4, 5);
    EXPECT_EQ(calc::AbbruchAngefordert(), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(isFinalMessage(messages.messages[0], 10));
}

TEST_F(Driver, ComputedRecordHasEveryResultAndOthersStayUnchanged)
{
    fill({calctest::wideRecord(), calctest::sandRecord(), calctest::wideRecord()});
    const QByteArray before = fileBytes();
    calc::BerechneDatensaetze(2, 2);

    const QByteArray after = fileBytes();
    EXPECT_EQ(recordBytes(after, 1), recordBytes(before, 1));
    EXPECT_EQ(recordBytes(after, 3), recordBytes(before, 3));
    const ProbenDatensatz r = stored(2);

    // A result that is never assigned would keep its 0, so this sample must give a non-zero value
    // in each of these fields. The order matters only for the failure text: field 4 is D10, field
    // 10 is D50.
    const float numbers[] = {r.D2,
                             r.D3,
                             r.D4,
                             r.D5,
                             r.D10,
                             r.D16,
                             r.D17,
                             r.D20,
                             r.D25,
                             r.D30,
                             r.D50,
                             r.D60,
                             r.D75,
                             r.D80,
                             r.D84,
                             r.D90,
                             r.D95,
                             r.D99,
                             r.DG,
                             r.DGMin,
                             r.DGMax,
                             r.KennkornDk,
                             r.KennkornDkMin,
                             r.KennkornDkMax,
                             r.DX,
                             r.kf,
                             r.kfMin,
                             r.kfMax,
                             r.U,
                             r.UMin,
                             r.UMax,
                             r.p,
                             r.pMin,
                             r.pMax,
                             r.NP,
                             r.NPMin,
                             r.NPMax,
                             r.DP,
                             r.DPMin,
                             r.DPMax,
                             r.eMin,
                             r.eMax,
                             r.cMin,
                             r.cMax,
                             r.MdTRASK,
                             r.MTRASK,
                             r.SoTRASK,
                             r.SkTRASK,
                             r.KTRASK,
                             r.MedianTRASKMax,
                             r.MedianTRASKMin,
                             r.MeanTRASKMax,
                             r.MeanTRASKMin,
                             r.SortTRASKMax,
                             r.SortTRASKMin,
                             r.SchiTRASKMax,
                             r.SchiTRASKMin,
                             r.KurtTRASKMax,
                             r.KurtTRASKMin};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_NE(numbers[i], 0.0f) << "field " << i;
    // Stored texts are padded to a fixed length, so emptiness is tested on clean() and not on the
    // raw text.
    for (const records::Text255* t :
         {&r.Wasserdurchlaessigkeit, &r.Bodengruppe, &r.Kornkennzahl, &r.Frostsicherheit, &r.Verfahren})
        EXPECT_FALSE(t->clean().isEmpty());
    for (const records::Text255& t : r.PhiKlassen)
        EXPECT_FALSE(t.clean().isEmpty());
    EXPECT_EQ(r.Berechnet, -1);

    // The run computes exactly what the record computed in memory gives.
    ProbenDatensatz inMemory = calctest::sandRecord();
    inMemory.Nr = 2;
    calc::computeRecord(inMemory, calc::CalculationSettings::fromSettings());
    // The stored record has passed through the file, so this also shows that writing and reading
    // back lose nothing.
    EXPECT_EQ(r, inMemory);
}

TEST_F(Driver, PhiClassesOfEmptyClassesAreStoredAsZeroInTheRecordFile)
{
    // A sand with 0.02 % clay and no silt: between 0.063 and 0.002 mm its curve is flat, and the
    // phi classes there hold nothing (the subtraction left 4.6E-07 in one of them). In the
    // record file their texts read "0" (padded with blanks); no share is negative or a rounding
    // residue written with an exponent.
    const calctest::Fractions sand{0, 0, 0, 25.16f, 11.78f, 27.28f, 35.76f, 0, 0.02f};
    fill({calctest::sampleRecord(sand, sand, sand)});
    calc::BerechneDatensaetze(1, 1);
    const ProbenDatensatz r = stored(1);
    for (const records::Text255& t : r.PhiKlassen) {
        EXPECT_FALSE(t.clean().isEmpty());
        EXPECT_FALSE(t.clean().startsWith(QLatin1Char('-'))) << t.clean().toStdString();
    }
    // 0.03125 ... 0.0625 mm, the class of the residue.
    EXPECT_EQ(r.PhiKlassen[11].raw(), QStringLiteral("0").leftJustified(records::kTextSize, QLatin1Char(' ')));
}

TEST_F(Driver, EveryRecordGetsWhatItGivesAloneWhateverCameBefore)
{
    const calctest::Fractions clay100{0, 0, 0, 0, 0, 0, 0, 0, 100};
    const calctest::Fractions clay40{0, 0, 0, 0, 10, 20, 20, 10, 40};
    // The second argument is the mean estimate. Record 2 has only that, pure clay; record 3 has a
    // lower and an upper estimate but no mean, and so counts as having no grain-size data. A value
    // left over from record 2 would show there as a D50 other than 0.
    const std::vector<ProbenDatensatz> list = {
        calctest::wideRecord(),
        calctest::sampleRecord({}, clay100, {}),
        calctest::sampleRecord(calctest::kSandLower, {}, calctest::kSandUpper),
        calctest::sampleRecord(clay40, clay40, clay40),
        calctest::sandRecord(),
    };
    fill(list);
    calc::BerechneDatensaetze(1, static_cast<int32_t>(list.size()));

    // The record without grain-size data (3) is only marked computed and still counted.
    EXPECT_EQ(stored(3).Berechnet, -1);
    EXPECT_EQ(stored(3).D50, 0.0f);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(isFinalMessage(messages.messages[0], 5));

    expectEachStoredAsComputedAlone(list);
}

TEST_F(Driver, ARedrawThatReadsAnotherRecordDoesNotChangeTheRecordComputed)
{
    // While events are let through, a redraw of the main window reads the current record into
    // the record buffer: every record is stored with its own results all the same.
    const std::vector<ProbenDatensatz> list = {calctest::sandRecord(), calctest::wideRecord(), calctest::sandRecord()};
    fill(list);
    ProbenDatensatz current = calctest::wideRecord();
    // Neither this number nor the name below occurs in the list, so a stored record that took
    // anything from the buffer would differ from the expected one.
    current.Nr = 99;
    current.Name1.set(QStringLiteral("aktueller Datensatz"));
    // Overwrites the shared buffer whenever events are let through, also in the middle of a
    // record. The calculation must therefore keep its record somewhere else until it is written.
    progress.onEvents = [&current] { records::ProbenPuffer() = current; };
    calc::BerechneDatensaetze(1, 3);

    expectEachStoredAsComputedAlone(list);
}

TEST_F(Driver, BusyWhileItLetsEventsThrough)
{
    fillSands(3);
    EXPECT_FALSE(calc::isBusy());
    calc::BerechneDatensaetze(1, 3);
    // Without this check the loop below would pass on an empty list, that is, if events had never
    // been let through.
    ASSERT_FALSE(progress.busyDuringEvents.empty());
    for (bool busy : progress.busyDuringEvents)
        EXPECT_TRUE(busy);
    EXPECT_FALSE(calc::isBusy());
}

TEST_F(Driver, RecordsBeyondTheWorkFileAreNotCreated)
{
    fillSands(3);
    // The state now claims two records more than the file holds. Records 4 and 5 must not be
    // written, or the file would grow; the final message still reports the 5 of the state.
    records::zustand().AnzahlDatensaetze = 5;
    calc::BerechneDatensaetze(1, 5);
    EXPECT_EQ(records::Arbeitsdatei().count(), 3);
    EXPECT_EQ(stored(3).Berechnet, -1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(isFinalMessage(messages.messages[0], 5));
}

TEST_F(Driver, NoRecordCountLeavesLabelAndBarAlone)
{
    fillSands(2);
    // The file still holds two records. The count governs only the display, so both are computed
    // although no label can be formed.
    records::zustand().AnzahlDatensaetze = 0;
    calc::BerechneDatensaetze(1, 2);
    EXPECT_TRUE(progress.labels.isEmpty());
    // Only the opening reports nothing done, of no records.
    EXPECT_EQ(progress.done, (std::vector<testsupport::ProgressDone>{{0, 0}}));
    EXPECT_EQ(stored(2).Berechnet, -1);
}

TEST_F(Driver, EventsAreLetThroughAroundEachRecord)
{
    fillSands(2);
    int count = 0;
    progress.onEvents = [&count] { ++count; };
    calc::BerechneDatensaetze(1, 2);
    // Per record: before it, twice in the progress display, six times inside, once before writing.
    EXPECT_EQ(count, 2 * 10);
}

} // namespace

namespace {

TEST_F(Driver, LabelAndBarAreSetForTheFirstAndLastRecordAndAtMostEveryThirtyMilliseconds)
{
    fillSands(12);
    // Each record takes 10 ms by this clock: label and bar for records 1, 4, 7, 10 and the last
    // one; every record is computed all the same.
    qint64 now = 0;
    // Time moves only when the clock is read, by 10 ms a reading, so the result does not depend on
    // the speed of the machine. `now` and `fake` are declared before the scoped clock because they
    // must outlive it.
    testsupport::FunctionClock fake([&now] { return now += 10; });
    platform::ScopedClock clock(fake);
    calc::BerechneDatensaetze(1, 12);

    QStringList shown;
    // Takes the second word of the label, the record number: "Datensatz 4 von 12 ..." gives "4".
    for (const QString& label : progress.labels)
        shown << label.section(QLatin1Char(' '), 1, 1);
    // From record 1 it takes three steps of 10 ms to reach the 30 ms, hence 4, 7 and 10. Record 12
    // comes only 20 ms after record 10 and is shown because it is the last.
    EXPECT_EQ(shown, (QStringList{"1", "4", "7", "10", "12"}));
    EXPECT_TRUE(progress.labels.back().startsWith(QStringLiteral("Datensatz 12 von 12  (100,0 %)")));
    EXPECT_EQ(progress.done.back(), (testsupport::ProgressDone{12, 12}));
    for (int32_t n = 1; n <= 12; ++n)
        EXPECT_EQ(stored(n).Berechnet, -1) << n;
}

} // namespace
