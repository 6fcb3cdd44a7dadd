// Records the user typed are never lost through the main window: an end with no records keeps
// the resume file, records rescued after a crash are replaced only when the user says so, a
// second start in the same program folder touches nothing, a record file that yields no record
// replaces nothing, opening and resuming ask before changed records are replaced, and the start
// removes the scratch files of earlier runs.
#include "main_window_fixture.h"

#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "support/file_bytes.h"
#include "support/outside_wait.h"
#include "support/small_tmpfs.h"

#include "gui/mainwindow/life_cycle.h"
#include "gui/mainwindow/program_services.h"
#include "gui/mainwindow/start.h"
#include "settings/settings_file.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"
#include "worktable/file_dialog.h"
#include "worktable/row_writing.h"
#include "worktable/table_state.h"
#include "worktable/work_table.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSysInfo>
#include <QProcess>
#include <QTableView>
#include <QToolButton>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using maintest::recordNames;
using maintest::sampleRecord;
using maintest::writeRecordFile;
using mainwindow::HMaske;
using A = platform::MessageAnswer;

// Every file of a folder with its size, time and contents: what a start must not touch.
QStringList folderState(const QString& path)
{
    QStringList state;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        QFile f(entry.absoluteFilePath());
        const QByteArray hash = f.open(QIODevice::ReadOnly)
                                    ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                    : QByteArray("<unreadable>");
        state << entry.fileName() + QLatin1Char(' ') + QString::number(entry.size()) + QLatin1Char(' ')
                     + QString::number(entry.lastModified().toMSecsSinceEpoch()) + QLatin1Char(' ')
                     + QString::fromLatin1(hash);
    }
    return state;
}

void setChanged(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

class KeptRecords : public maintest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        worktable::resetTabellenzustand();
    }
    void TearDown() override
    {
        window.reset();
        scopedDialogs.reset();
        worktable::workTable().close();
        worktable::resetTabellenzustand();
        worktable::setSheetRedraw(nullptr);
        MainWindowTest::TearDown();
    }

    // The window gone and the program state forgotten, as between two runs; files stay.
    void endRun()
    {
        window.reset();
        worktable::workTable().close();
        records::resetZustand();
        settings::resetEinstellungen();
        worktable::resetTabellenzustand();
        settings::ProgrammInitialisieren();
        programEnds = 0;
        messages.messages.clear();
        messages.answers.clear();
    }

    // An own record file of `count` records named prefix1, prefix2, ...
    QString ownFile(const QString& name, int count, const QString& prefix)
    {
        QList<records::ProbenDatensatz> list;
        for (int i = 1; i <= count; ++i)
            list << sampleRecord(i, prefix + QString::number(i));
        QString path = folder.file(name);
        QFile::remove(path);
        writeRecordFile(path, list);
        return path;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window.get(), key, modifiers);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages.messages)
            texts << m.text;
        return texts;
    }

    // A start of the whole program with the clock of the start wait running fast.
    std::unique_ptr<HMaske> startProgram()
    {
        auto clock = std::make_shared<qint64>(0);
        mainwindow::StartSeams seams{[clock] { return *clock += 1000; }, [](QDialog&) { return 1; }};
        return mainwindow::ProgrammStart(maintest::loggingServices(log), seams);
    }
};

// ---- An end with no records ------------------------------------------------------------------

// Quit at once, the records of the last run (an ordinary end, or rescued from a crash at this
// start) stay in the resume file, and "Wiederaufnahme" in the next run still brings them back.
TEST_F(KeptRecords, AnEndWithoutRecordsLeavesTheResumeFileAsItIs)
{
    for (const bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "rescued from a crash" : "left by an ordinary end");
        if (crashed)
            writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "K1"), sampleRecord(2, "K2")});
        else
            writeRecordFile(records::WiederaufnahmeDateiPfad(), {sampleRecord(1, "K1"), sampleRecord(2, "K2")});
        openProgram();
        EXPECT_EQ(records::zustand().AnzahlDatensaetze, 0);
        press(Qt::Key_Q);
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), (QStringList{"1:K1", "2:K2"}));
        EXPECT_FALSE(QFileInfo::exists(records::ArbeitsdateiPfad()));

        // Also a second run ended at once keeps them; the third brings them back.
        endRun();
        openProgram();
        window->close();
        EXPECT_EQ(programEnds, 1);
        endRun();
        openProgram();
        press(Qt::Key_W);
        EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:K1", "2:K2"}));
        EXPECT_EQ(window->Adodc1->text(), QStringLiteral("Datensatz 1 von 2"));
        endRun();
        QFile::remove(records::WiederaufnahmeDateiPfad());
        QFile::remove(records::ArbeitsdateiPfad());
    }
}

// Records that would replace the ones rescued at this start are written only when the user says
// so; "Nein" keeps the program running and the rescued records where they are. Once they are
// brought back, the end replaces the resume file without that question.
TEST_F(KeptRecords, RecordsThatWouldReplaceRescuedRecordsAskFirst)
{
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "K1"), sampleRecord(2, "K2"), sampleRecord(3, "K3")});
    HMaske& w = openProgram();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("3 Datensätze wurden gesichert")));
    messages.messages.clear();

    dialogs.answers = {ownFile(QStringLiteral("probe.slv"), 2, QStringLiteral("P"))};
    press(Qt::Key_O);
    ASSERT_EQ(w.Adodc1->text(), QStringLiteral("Datensatz 1 von 2"));
    EXPECT_TRUE(messages.messages.isEmpty());

    messages.answers = {A::No};
    press(Qt::Key_Q);
    ASSERT_EQ(messages.messages.size(), 1);
    const auto& question = messages.messages[0];
    EXPECT_TRUE(question.text.contains(QStringLiteral("3 Datensätze"))) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(QStringLiteral("Wiederaufnahme")));
    EXPECT_EQ(question.icon, platform::MessageIcon::Question);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(question.defaultButton, A::No);
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), (QStringList{"1:K1", "2:K2", "3:K3"}));
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:P1", "2:P2"}));

    messages.messages.clear();
    messages.answers = {A::Yes};
    press(Qt::Key_Q);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), (QStringList{"1:P1", "2:P2"}));

    // Rescued, then brought back: the end asks only about the unsaved records.
    endRun();
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "K1")});
    openProgram();
    messages.messages.clear();
    press(Qt::Key_W);
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), QStringList{"1:K1"});
    messages.answers = {A::No};
    press(Qt::Key_Q);
    EXPECT_EQ(messageTexts(), QStringList{"Möchten Sie Änderungen speichern?"});
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), QStringList{"1:K1"});
}

// ---- A crash after a rescue ----------------------------------------------------------------------

// Records named prefix1 ... prefixN, numbered from 1.
QList<records::ProbenDatensatz> namedRecords(int count, const QString& prefix)
{
    QList<records::ProbenDatensatz> list;
    for (int i = 1; i <= count; ++i)
        list << sampleRecord(i, prefix + QString::number(i));
    return list;
}

// "1:prefix1", ... as recordNames gives them, numbered from `from`.
QStringList expectedNames(int count, const QString& prefix, int from = 1)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QString::number(from + i - 1) + QLatin1Char(':') + prefix + QString::number(i);
    return names;
}

// A start rescues k records after a crash, and the machine crashes again before "Wiederaufnahme"
// brought them back, with m new records in the work file. The next start keeps the k records and
// adds the m behind them: every record is in the resume file, as the message says, and the end
// asks before it replaces them.
TEST_F(KeptRecords, ARescueNeverReplacesRecordsAnEarlierRescueKept)
{
    struct Case {
        const char* what;
        int rescued; // k: rescued by an earlier start, not brought back
        int live;    // m: in the work file the second crash left
        QString says;
    };
    const Case cases[] = {
        {"3000 rescued, 1 new", 3000, 1,
         QStringLiteral("Ihr 1 Datensatz wurde gesichert, hinter den 3000 Datensätzen, die ein früherer Start "
                        "gesichert hat und die noch nicht zurückgeholt wurden. \"Wiederaufnahme\" (Strg+W) holt "
                        "alle 3001 Datensätze zurück.")},
        {"5 rescued, 5 new", 5, 5,
         QStringLiteral("Ihre 5 Datensätze wurden gesichert, hinter den 5 Datensätzen, die ein früherer Start")},
        {"none rescued, 3 new", 0, 3,
         QStringLiteral("Ihre 3 Datensätze wurden gesichert und können mit \"Wiederaufnahme\" (Strg+W) "
                        "zurückgeholt werden.")},
    };
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        endRun();
        QFile::remove(resume);
        QFile::remove(mainwindow::rescueNotePath());
        if (c.rescued > 0) {
            // The first crash: its records are rescued at the next start, which crashes in turn.
            writeRecordFile(work, namedRecords(c.rescued, QStringLiteral("R")));
            window = startProgram();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(mainwindow::rescuedRecordsNoted());
            endRun(); // the window goes without its end sequence, as in a crash
        }
        writeRecordFile(work, namedRecords(c.live, QStringLiteral("N")));

        window = startProgram();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(messages.messages[0].text.contains(c.says)) << messages.messages[0].text.toStdString();
        EXPECT_EQ(recordNames(resume), expectedNames(c.rescued, QStringLiteral("R"))
                                           + expectedNames(c.live, QStringLiteral("N"), c.rescued + 1));
        EXPECT_TRUE(recordNames(work).isEmpty());

        // The end asks before records of this run replace them; "Nein" keeps the program running.
        records::ProbenPuffer() = sampleRecord(1, QStringLiteral("neu"));
        ASSERT_TRUE(records::DatensatzSchreiben(1));
        records::zustand().AnzahlDatensaetze = 1;
        window->setProgramEnd([this] { ++programEnds; });
        messages.messages.clear();
        messages.answers = {A::No};
        window->close();
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.contains(
            QStringLiteral("%1 Datensätze, die nach einer nicht regulär beendeten Sitzung gesichert")
                .arg(c.rescued + c.live)))
            << messages.messages[0].text.toStdString();
        EXPECT_EQ(programEnds, 0);
        EXPECT_EQ(recordNames(resume).size(), c.rescued + c.live);
    }
}

// "Wiederaufnahme" copies the rescued records into the work file, but they cannot be read back
// there (a disk with a bad spot): one message says so and names both files, the count is the
// file's, so that a new record goes behind them and replaces none, and the rescued records stay
// noted, so that the end asks before it replaces the resume file.
TEST_F(KeptRecords, ResumedRecordsThatCannotBeReadBackStayRescued)
{
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    writeRecordFile(work, namedRecords(5, QStringLiteral("K")));
    HMaske& w = openProgram();
    ASSERT_EQ(messages.messages.size(), 1);
    ASSERT_TRUE(mainwindow::rescuedRecordsNoted());
    messages.messages.clear();
    {
        const records::ScopedReadFaults badSpot({work});
        press(Qt::Key_W);
    }
    ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Die Datei kann nicht gelesen werden:\r") + work + QLatin1Char('\r')
                  + platform::systemErrorText(EIO)
                  + QStringLiteral("\rDie Datensätze bleiben in der Wiederaufnahme-Datei erhalten:\r") + resume);
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 5);
    EXPECT_TRUE(mainwindow::rescuedRecordsNoted());

    // A new record goes behind the five.
    press(Qt::Key_N);
    EXPECT_EQ(recordNames(work).mid(0, 5), expectedNames(5, QStringLiteral("K")));
    EXPECT_EQ(w.Adodc1->text(), QStringLiteral("Datensatz 6 von 6"));

    // The end asks before the resume file's five records are replaced; "Nein" keeps them.
    messages.messages.clear();
    messages.answers = {A::No, A::No};
    press(Qt::Key_Q);
    EXPECT_EQ(programEnds, 0);
    ASSERT_FALSE(messages.messages.isEmpty());
    EXPECT_TRUE(messages.messages.back().text.contains(QStringLiteral("noch die 5 Datensätze")))
        << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(recordNames(resume), expectedNames(5, QStringLiteral("K")));
}

// A folder holding a file under the note's name "~Siltavo.RSM.gerettet" is no note: the resume
// file's records, brought back with "Wiederaufnahme", are replaced at the end without a question
// about rescued records. A rescue cannot write its note there: the records stay in the work file
// and the message names the note's name. The folder keeps its file.
TEST_F(KeptRecords, AFolderUnderTheNotesNameIsSaidOnceAndLosesNothing)
{
    const QString note = mainwindow::rescueNotePath();
    const QString resume = records::WiederaufnahmeDateiPfad();
    const QString work = records::ArbeitsdateiPfad();
    ASSERT_TRUE(QDir().mkpath(note));
    testsupport::putFile(note + QStringLiteral("/notiz.txt"), "Notiz");
    writeRecordFile(resume, namedRecords(5, QStringLiteral("K")));
    openProgram();
    EXPECT_TRUE(messages.messages.isEmpty()) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    // Whatever lies under the note's name counts: the records it may note are never replaced
    // without a question.
    EXPECT_TRUE(mainwindow::rescuedRecordsNoted());
    press(Qt::Key_W);
    EXPECT_EQ(recordNames(work), expectedNames(5, QStringLiteral("K")));
    // The records are back, and the folder cannot be removed: said once, naming it.
    ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages.messages[0].text.contains(QLatin1Char('\r') + note + QLatin1Char('\r')))
        << messages.messages[0].text.toStdString();
    EXPECT_FALSE(mainwindow::rescuedRecordsNoted());
    messages.messages.clear();
    messages.answers = {A::No};
    press(Qt::Key_Q);
    EXPECT_EQ(messageTexts(), QStringList{"Möchten Sie Änderungen speichern?"});
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(recordNames(resume), expectedNames(5, QStringLiteral("K")));

    // A leftover work file: its records stay there, and the message names the note's name.
    endRun();
    writeRecordFile(work, namedRecords(3, QStringLiteral("N")));
    openProgram();
    ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        QStringLiteral("Die Datensätze der letzten Sitzung können nicht gesichert werden:\r") + note
        + QLatin1Char('\r')))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 3);
    EXPECT_EQ(recordNames(work), expectedNames(3, QStringLiteral("N")));
    EXPECT_EQ(recordNames(resume), expectedNames(5, QStringLiteral("K")));
    EXPECT_EQ(testsupport::fileBytes(note + QStringLiteral("/notiz.txt")), "Notiz");
}

// A link or a pipe where the note was (planted, or left by a copy) never lets a rescue replace the
// records the resume file holds: the leftover's records go behind them, and a note of its own
// takes the name.
TEST_F(KeptRecords, ALinkOrPipeUnderTheNotesNameNeverLetsARescueReplaceRecords)
{
    const QString note = mainwindow::rescueNotePath();
    const QString resume = records::WiederaufnahmeDateiPfad();
    const QString work = records::ArbeitsdateiPfad();
    const QString target = QFileInfo(note).absolutePath() + QStringLiteral("/notiz.txt");
    struct Case {
        const char* name;
        std::function<bool()> plant;
    };
    const Case cases[] = {
        {"link to a file",
         [&] {
             testsupport::putFile(target, "Notiz");
             return QFile::link(target, note);
         }},
        {"dangling link", [&] { return QFile::link(QStringLiteral("/nirgends/notiz"), note); }},
        {"named pipe", [&] { return ::mkfifo(QFile::encodeName(note).constData(), 0600) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endRun();
        for (const QString& f : {note, resume, work, target})
            QFile::remove(f);
        ASSERT_TRUE(c.plant());
        writeRecordFile(resume, namedRecords(5, QStringLiteral("K")));
        writeRecordFile(work, namedRecords(2, QStringLiteral("M")));
        openProgram();
        ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(recordNames(resume),
                  expectedNames(5, QStringLiteral("K")) + expectedNames(2, QStringLiteral("M"), 6));
        EXPECT_TRUE(mainwindow::rescuedRecordsNoted());
        if (QFileInfo::exists(target)) {
            EXPECT_EQ(testsupport::fileBytes(target), "Notiz");
        }
    }
}

// Something other than a regular file under the note's name at a start without a leftover: the
// end asks before the records of this run replace those of the resume file, as for a note.
TEST_F(KeptRecords, AnEndAsksWhateverLiesUnderTheNotesName)
{
    const QString note = mainwindow::rescueNotePath();
    const QString resume = records::WiederaufnahmeDateiPfad();
    ASSERT_TRUE(QFile::link(QStringLiteral("/nirgends/notiz"), note));
    writeRecordFile(resume, namedRecords(5, QStringLiteral("K")));
    openProgram();
    press(Qt::Key_N);
    messages.messages.clear();
    messages.answers = {A::No, A::No};
    press(Qt::Key_Q);
    ASSERT_FALSE(messages.messages.isEmpty());
    EXPECT_TRUE(messageTexts().join(QStringLiteral(" | ")).contains(QStringLiteral("enthält noch die 5 Datensätze")))
        << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(recordNames(resume), expectedNames(5, QStringLiteral("K")));
}

// The same with a resume file that cannot be read: it is not replaced, the leftover's records
// stay in the work file the message names, and the end asks before it replaces what it cannot
// read.
TEST_F(KeptRecords, ARescueNeverReplacesAResumeFileItCannotRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    writeRecordFile(resume, namedRecords(5, QStringLiteral("R")));
    const QByteArray before = testsupport::fileBytes(resume);
    ASSERT_EQ(::chmod(QFile::encodeName(resume).constData(), 0), 0);
    writeRecordFile(work, namedRecords(5, QStringLiteral("N")));
    window = startProgram();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    const QString text = messages.messages[0].text;
    EXPECT_TRUE(text.contains(resume)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ihre 5 Datensätze bleiben in der Arbeitsdatei\r") + work))
        << text.toStdString();
    EXPECT_EQ(recordNames(work), expectedNames(5, QStringLiteral("N")));
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 5);
    // The end asks before it replaces what it cannot read; "Nein" leaves the file as it was.
    window->setProgramEnd([this] { ++programEnds; });
    messages.messages.clear();
    messages.answers = {A::No};
    window->close();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("Die Wiederaufnahme-Datei kann nicht gelesen")));
    EXPECT_EQ(programEnds, 0);
    ASSERT_EQ(::chmod(QFile::encodeName(resume).constData(), 0600), 0);
    EXPECT_EQ(testsupport::fileBytes(resume), before);
    EXPECT_EQ(recordNames(work), expectedNames(5, QStringLiteral("N")));
}

// Rescued records that "Wiederaufnahme" brought back are no longer noted as rescued: the end
// replaces the resume file without a question, and the next crash's rescue replaces it too.
TEST_F(KeptRecords, BroughtBackRecordsAreNoLongerNotedAsRescued)
{
    writeRecordFile(records::ArbeitsdateiPfad(), namedRecords(2, QStringLiteral("R")));
    window = startProgram();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(mainwindow::rescuedRecordsNoted());
    window->setProgramEnd([this] { ++programEnds; });
    window->activateWindow();
    ASSERT_TRUE(testsupport::becomesActive(window.get()));
    press(Qt::Key_W);
    EXPECT_FALSE(mainwindow::rescuedRecordsNoted());
    endRun(); // a crash after the records came back

    messages.messages.clear();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Ihre 2 Datensätze wurden gesichert und können")))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), expectedNames(2, QStringLiteral("R")));
}

// ---- A second start ----------------------------------------------------------------------------

// While one run works in the program folder, a second start says so in one message and ends
// before it touches a file; the first run's records reach its resume file. The lock of a run
// that was killed does not stop the next start.
TEST_F(KeptRecords, ASecondStartInTheSameFolderSaysSoAndTouchesNoFile)
{
    window = startProgram();
    ASSERT_NE(window, nullptr);
    window->setProgramEnd([this] { ++programEnds; });
    records::ProbenPuffer() = sampleRecord(1, "GWM 1");
    ASSERT_TRUE(records::DatensatzSchreiben(1));
    records::ProbenPuffer() = sampleRecord(2, "GWM 2");
    ASSERT_TRUE(records::DatensatzSchreiben(2));
    records::zustand().AnzahlDatensaetze = 2;
    writeRecordFile(records::WiederaufnahmeDateiPfad(), {sampleRecord(1, "alt")});
    messages.messages.clear();
    const QStringList before = folderState(folder.path());

    // The second start is a process of its own: its message comes before the initialisation has
    // set the title, and carries the program's title all the same.
    const records::Programmzustand ersterLauf = records::zustand();
    records::zustand().ProgrammTitel.clear();
    records::zustand().HauptfensterTitel.clear();
    std::unique_ptr<HMaske> second = startProgram();
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("NRV-Siltavo 1.6.17"));
    records::zustand().ProgrammTitel = ersterLauf.ProgrammTitel;
    records::zustand().HauptfensterTitel = ersterLauf.HauptfensterTitel;
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("läuft bereits")));
    EXPECT_TRUE(messages.messages[0].text.contains(folder.path()));
    EXPECT_TRUE(messages.messages[0].text.contains(folder.file(QStringLiteral("~Siltavo.LCK"))));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(folderState(folder.path()), before);
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 2);
    EXPECT_TRUE(records::ArbeitsdateiOffen());

    window->activateWindow();
    ASSERT_TRUE(testsupport::becomesActive(window.get()));
    press(Qt::Key_Q);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), (QStringList{"1:GWM 1", "2:GWM 2"}));

    // The lock file of a run that is gone: it names its process, which nobody holds the file for.
    window.reset();
    records::resetZustand();
    settings::resetEinstellungen();
    {
        QProcess gone;
        const QDeadlineTimer deadline = testsupport::outsideWaitDeadline();
        gone.start(QStringLiteral("true"), {});
        ASSERT_TRUE(gone.waitForStarted(int(deadline.remainingTime())))
            << "the process \"true\" did not start within " << testsupport::outsideWaitText().toStdString();
        const qint64 pid = gone.processId();
        ASSERT_TRUE(testsupport::endsBefore(gone, deadline))
            << "the process \"true\" did not end within " << testsupport::outsideWaitText().toStdString();
        QFile f(folder.file(QStringLiteral("~Siltavo.LCK")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(pid) + "\nNRV-Siltavo 1.6.17\n" + QSysInfo::machineHostName().toUtf8()
                + "\n2024-03-01T08:00:00\n");
    }
    messages.messages.clear();
    window = startProgram();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
}

// A lock file no running program holds is taken over without a word, whatever it says (nothing,
// noise, a cut content, a process that is gone, a live process that does not hold it); only one
// written on another computer is named with it and taken over after the user agreed. The content
// is then this run's; a start that is refused leaves the file as it was.
TEST_F(KeptRecords, ALeftoverLockFileDoesNotLockTheUserOut)
{
    const QString lockPath = folder.file(QStringLiteral("~Siltavo.LCK"));
    struct Case {
        const char* what;
        QByteArray content;
        QList<A> answers;
        bool starts;
        int questions;
    };
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray foreign = "4242\nsiltavo\nmessrechner-07\n";
    const Case cases[] = {
        {"empty", QByteArray(), {}, true, 0},
        {"noise", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), {}, true, 0},
        {"cut after the process number", "12", {}, true, 0},
        {"a process that is gone", "2147483000\nNRV-Siltavo 1.6.17\n" + host + "\n2024-03-01T08:00:00\n", {}, true, 0},
        {"a live process that does not hold it",
         QByteArray::number(::getppid()) + "\nsiltavo\n" + host + "\n",
         {},
         true,
         0},
        {"another computer's, taken over", foreign, {A::Yes}, true, 1},
        {"another computer's, left alone", foreign, {A::No}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        endRun();
        {
            QFile f(lockPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.content), c.content.size());
        }
        messages.answers = c.answers;
        window = startProgram();
        EXPECT_EQ(window != nullptr, c.starts);
        ASSERT_EQ(messages.messages.size(), c.questions) << messageTexts().join(QStringLiteral(" | ")).toStdString();
        if (c.questions > 0) {
            const auto& question = messages.messages[0];
            EXPECT_EQ(question.icon, platform::MessageIcon::Question);
            EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
            EXPECT_EQ(question.defaultButton, A::No);
            EXPECT_TRUE(question.text.contains(QStringLiteral("messrechner-07")));
            EXPECT_TRUE(question.text.contains(lockPath));
        }
        QFile f(lockPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        if (c.starts) {
            // The lock and the content are this run's now: a second start is refused.
            EXPECT_TRUE(now.startsWith(QByteArray::number(::getpid()) + "\nNRV-Siltavo")) << now.toStdString();
            EXPECT_TRUE(now.contains("\n" + host + "\n"));
            messages.messages.clear();
            std::unique_ptr<mainwindow::ProgramFolderLock> second;
            EXPECT_FALSE(mainwindow::lockProgramFolder(second));
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("läuft bereits mit diesem Programmordner:")));
        } else {
            EXPECT_EQ(now, c.content);
        }
    }
}

// A program folder that takes no file: one message that names it and says it is read-only, and
// no window that could not hold a record.
TEST_F(KeptRecords, AReadOnlyProgramFolderEndsTheStartWithOneMessage)
{
    SILTAVO_SMALL_TMPFS(drive, 1 << 20);
    ASSERT_TRUE(drive.makeReadOnly());
    platform::setProgramFolder(drive.path());
    settings::ProgrammInitialisieren();
    messages.messages.clear();
    window = startProgram();
    platform::setProgramFolder(folder.path());
    settings::ProgrammInitialisieren();
    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("schreibgeschützt")));
    EXPECT_TRUE(messages.messages[0].text.contains(drive.path()));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
}

// A program folder whose disk is full (nothing free, or too little for the program's files):
// one message that names the full disk and the folder, as for a read-only folder, no window, and
// no empty database left behind.
TEST_F(KeptRecords, AFullProgramFolderEndsTheStartWithOneMessage)
{
    for (const long long leave : {0LL, 512LL << 10}) {
        SCOPED_TRACE(leave);
        SILTAVO_SMALL_TMPFS(drive, 4 << 20);
        ASSERT_TRUE(drive.fillUp(QStringLiteral("voll.bin"), leave));
        platform::setProgramFolder(drive.path());
        settings::ProgrammInitialisieren();
        messages.messages.clear();
        window = startProgram();
        worktable::workTable().close();
        platform::setProgramFolder(folder.path());
        settings::ProgrammInitialisieren();
        EXPECT_EQ(window, nullptr);
        ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Der Datenträger des Programmordners ist voll:\r") + drive.path()
                      + QStringLiteral("\rNRV-Siltavo legt dort seine Arbeitsdatei, die temporäre Datenbank und die "
                                       "Einstellungen an und kann ohne freien Speicherplatz nicht arbeiten. Bitte "
                                       "schaffen Sie dort Platz oder starten Sie das Programm aus einem Ordner auf "
                                       "einem anderen Datenträger."));
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_FALSE(QFileInfo::exists(drive.file(QStringLiteral("_NRV_Siltavo.tmp"))));
    }
}

// The end on a full disk: the resume file cannot be written, and the end says so in one message,
// with the records kept in the work file for the next start. A start while the disk is still full
// ends with its message and keeps everything; once there is room, the start rescues the records
// and says what happened at the end.
TEST_F(KeptRecords, AnEndOnAFullDiskKeepsTheRecordsAndTheNextStartSaysWhatHappened)
{
    SILTAVO_SMALL_TMPFS(drive, 8 << 20);
    const maintest::ProgramFolderElsewhere onTheDrive(drive.path(), folder.path());
    window = startProgram();
    ASSERT_NE(window, nullptr);
    window->setProgramEnd([this] { ++programEnds; });
    for (int n = 1; n <= 3; ++n) {
        records::ProbenPuffer() = sampleRecord(n, QStringLiteral("GWM %1").arg(n));
        ASSERT_TRUE(records::DatensatzSchreiben(n));
    }
    records::zustand().AnzahlDatensaetze = 3;
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    const QString lock = drive.file(QStringLiteral("~Siltavo.LCK"));
    ASSERT_TRUE(drive.fillUp(QStringLiteral("voll.bin")));
    messages.messages.clear();

    window->activateWindow();
    ASSERT_TRUE(testsupport::becomesActive(window.get()));
    press(Qt::Key_Q);
    EXPECT_EQ(programEnds, 1);
    ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    const QString end = messages.messages[0].text;
    EXPECT_TRUE(end.contains(QStringLiteral("Die Datensätze konnten nicht in die Wiederaufnahme-Datei geschrieben "
                                            "werden:\r")
                             + resume + QStringLiteral("\rDer Datenträger ist voll.\rSie bleiben in der Arbeitsdatei\r")
                             + work
                             + QStringLiteral("\rerhalten und stehen beim nächsten Start von NRV-Siltavo wieder zur "
                                              "Verfügung.")))
        << end.toStdString();
    // The settings could not be saved either: in the same message.
    EXPECT_TRUE(end.startsWith(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")));
    EXPECT_EQ(recordNames(work), (QStringList{"1:GWM 1", "2:GWM 2", "3:GWM 3"}));
    EXPECT_FALSE(QFileInfo::exists(resume));
    QFile lockFile(lock);
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    const QByteArray noted = lockFile.readAll();
    lockFile.close();
    EXPECT_TRUE(noted.contains("\nWiederaufnahme-Datei nicht geschrieben: Der Datenträger ist voll.\n"))
        << noted.toStdString();

    // Still full: the start ends at once, and the note stays.
    endRun();
    platform::setProgramFolder(drive.path());
    settings::ProgrammInitialisieren();
    window = startProgram();
    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("Der Datenträger des Programmordners ist voll:")));
    EXPECT_EQ(recordNames(work), (QStringList{"1:GWM 1", "2:GWM 2", "3:GWM 3"}));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(lockFile.readAll(), noted);
    lockFile.close();

    // With room again: the records go to the resume file, and the start says what happened.
    ASSERT_TRUE(QFile::remove(drive.file(QStringLiteral("voll.bin"))));
    endRun();
    platform::setProgramFolder(drive.path());
    settings::ProgrammInitialisieren();
    window = startProgram();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(messages.messages.size(), 1) << messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Beim Beenden der letzten Sitzung konnten die Datensätze nicht in die "
                             "Wiederaufnahme-Datei geschrieben werden:\rDer Datenträger ist voll.\r"
                             "Sie sind in der Arbeitsdatei erhalten geblieben. Ihre 3 Datensätze wurden gesichert "
                             "und können mit \"Wiederaufnahme\" (Strg+W) zurückgeholt werden."));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(recordNames(resume), (QStringList{"1:GWM 1", "2:GWM 2", "3:GWM 3"}));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(lockFile.readAll().contains("Wiederaufnahme-Datei nicht geschrieben"));
    lockFile.close();
    window.reset();
}

// ---- A file that yields no record --------------------------------------------------------------

// Opened or added, a record file that yields no record (empty, or a picture under an own file's
// name) is refused with one message: the records, the table, the current record, the caption,
// the label, the edit box and the picture stay as they were.
TEST_F(KeptRecords, AFileWithoutARecordIsRefusedAndEverythingStaysAsItWas)
{
    const QString empty = folder.file(QStringLiteral("leer.SLV"));
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString picture = folder.file(QStringLiteral("bild.SLV"));
    {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(picture, "PNG"));
    }
    HMaske& w = openProgram();
    const QString probe = ownFile(QStringLiteral("probe.slv"), 3, QStringLiteral("P"));
    dialogs.answers = {probe};
    press(Qt::Key_O);
    ASSERT_TRUE(worktable::moveToRecordRow(2));
    ASSERT_EQ(w.Adodc1->text(), QStringLiteral("Datensatz 2 von 3"));

    struct Shown {
        QStringList work;
        int rows;
        int32_t current;
        QString counter, title, label, edit, aktuelleDatei;
        QImage picture;
        bool operator==(const Shown&) const = default;
    };
    const auto shown = [&] {
        return Shown{recordNames(records::ArbeitsdateiPfad()),
                     w.dbgTabelle->model()->rowCount(),
                     records::zustand().AktuellerDatensatz,
                     w.Adodc1->text(),
                     w.windowTitle(),
                     w.AnzeigeFeldname->text(),
                     w.EditBox->text(),
                     records::zustand().AktuelleDatei,
                     w.Grafik->grab().toImage()};
    };
    const Shown before = shown();
    EXPECT_EQ(before.work, (QStringList{"1:P1", "2:P2", "3:P3"}));
    for (const Qt::Key key : {Qt::Key_O, Qt::Key_H}) {
        for (const QString& path : {empty, picture}) {
            SCOPED_TRACE(path.toStdString() + (key == Qt::Key_O ? " opened" : " added"));
            messages.messages.clear();
            dialogs.answers = {path};
            press(key);
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages[0].text.startsWith(path));
            EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("keinen Datensatz")));
            EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
            EXPECT_TRUE(shown() == before);
            EXPECT_EQ(w.Adodc1->text(), before.counter);
        }
    }
    EXPECT_TRUE(testsupport::savedPictureShows(
        w, maintest::testOutputFolder() + QStringLiteral("/main_window_after_refusing_a_file_without_records.png")));
}

// ---- Changed records before open and resume ----------------------------------------------------

// "Öffnen" and "Wiederaufnahme" replace the records: changed ones are offered for saving first.
// "Abbrechen" changes nothing (no dialog either), "Nein" goes on, "Ja" saves into the file of a
// plain "Speichern" and goes on.
TEST_F(KeptRecords, OpenAndResumeAskBeforeChangedRecordsAreReplaced)
{
    struct Case {
        Qt::Key key;
        A answer;
    };
    const Case cases[] = {{Qt::Key_O, A::Cancel}, {Qt::Key_O, A::No}, {Qt::Key_O, A::Yes},
                          {Qt::Key_W, A::Cancel}, {Qt::Key_W, A::No}, {Qt::Key_W, A::Yes}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.key == Qt::Key_O ? std::string("open, ") : std::string("resume, "))
                     + std::to_string(int(c.answer)));
        QFile::remove(records::ArbeitsdateiPfad());
        QFile::remove(records::WiederaufnahmeDateiPfad());
        writeRecordFile(records::WiederaufnahmeDateiPfad(), {sampleRecord(1, "R1")});
        const QString other = ownFile(QStringLiteral("andere.slv"), 1, QStringLiteral("O"));
        openProgram();
        dialogs.answers = {ownFile(QStringLiteral("probe.slv"), 2, QStringLiteral("P"))};
        press(Qt::Key_O);
        // Added records are in no file yet.
        const QString added = ownFile(QStringLiteral("dazu.slv"), 1, QStringLiteral("N"));
        dialogs.answers = {added};
        press(Qt::Key_H);
        ASSERT_EQ(records::zustand().DatenGeaendert, -1);
        const QStringList changed{"1:P1", "2:P2", "3:N1"};
        ASSERT_EQ(recordNames(records::ArbeitsdateiPfad()), changed);
        messages.messages.clear();
        dialogs.modes.clear();

        messages.answers = {c.answer};
        dialogs.answers = {other};
        press(c.key);
        ASSERT_GE(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("Möchten Sie Änderungen speichern?"));
        EXPECT_EQ(messages.messages[0].buttons, platform::MessageButtons::YesNoCancel);
        EXPECT_EQ(messages.messages.size(), 1);
        const QStringList replacedBy = c.key == Qt::Key_O ? QStringList{"1:O1"} : QStringList{"1:R1"};
        if (c.answer == A::Cancel) {
            EXPECT_TRUE(dialogs.modes.isEmpty());
            EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), changed);
            EXPECT_EQ(window->Adodc1->text(), QStringLiteral("Datensatz 3 von 3"));
            EXPECT_EQ(records::zustand().DatenGeaendert, -1);
        } else {
            EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), replacedBy);
        }
        // "Ja" saved the changed records into the added file, the target of "Speichern".
        EXPECT_EQ(recordNames(added), c.answer == A::Yes ? changed : QStringList{"1:N1"});
        endRun();
    }
}

// ---- Scratch files -----------------------------------------------------------------------------

// Scratch files earlier runs left in the program folder (a kill during a save) go at the start,
// by their exact names and only when older than this run's lock; the user's files stay.
TEST_F(KeptRecords, TheStartRemovesTheScratchFilesEarlierRunsLeft)
{
    const QString settingsName = QFileInfo(settings::settingsFilePath()).fileName();
    const QStringList left{QStringLiteral("~Siltavo.TMP.~siltavo-ab12cd.tmp"),
                           QStringLiteral("~Siltavo.RSM.~siltavo-z00000.tmp"),
                           settingsName + QStringLiteral(".~siltavo-0k3abc.tmp"), QStringLiteral("~Siltavo_Z1.TMP"),
                           QStringLiteral("~Siltavo_Z1.TMP.~siltavo-1a2b3c.tmp")};
    const QStringList kept{QStringLiteral("~Siltavo.TMP.~siltavo-AB12CD.tmp"),
                           QStringLiteral("~siltavo.tmp.~siltavo-ab12cd.tmp"),
                           QStringLiteral("~Siltavo.TMP.ab12c.tmp"),
                           QStringLiteral("~Siltavo.TMP.~siltavo-ab12cd.tmp.alt"),
                           QStringLiteral("probe.SLV.~siltavo-ab12cd.tmp"),
                           QStringLiteral("x~Siltavo.RSM.~siltavo-z00000.tmp"),
                           QStringLiteral("~Siltavo.RSM")};
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : left + kept) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("rest");
        f.close();
        setChanged(folder.file(name), hourAgo);
    }
    // Changed after the lock was taken: not a leftover of an earlier run.
    const QString fresh = QStringLiteral("~Siltavo.RSM.~siltavo-fr35h0.tmp");
    {
        QFile f(folder.file(fresh));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    setChanged(folder.file(fresh), QDateTime::currentDateTime().addSecs(3600));

    window = startProgram();
    ASSERT_NE(window, nullptr);
    for (const QString& name : left)
        EXPECT_FALSE(QFileInfo::exists(folder.file(name))) << name.toStdString();
    for (const QString& name : kept + QStringList{fresh})
        EXPECT_TRUE(QFileInfo::exists(folder.file(name))) << name.toStdString();
}

} // namespace
