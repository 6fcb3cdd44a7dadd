// Start routine, load sequence, end sequence and resume of the main window; the welcome,
// notice and program-information windows.
#include "main_window_fixture.h"

#include "gui/mainwindow/life_cycle.h"
#include "gui/mainwindow/small_windows.h"
#include "gui/mainwindow/start.h"
#include "settings/settings_file.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "gui/mainwindow/progress_window.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"

namespace {

using maintest::MainWindowTest;
using maintest::recordNames;
using maintest::sampleRecord;
using maintest::writeRecordFile;
using mainwindow::HMaske;

// Looks through the top-level widgets by object name. Hidden ones are in that list too, so a
// nullptr result means that no such window exists, not merely that it is out of sight.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// ---- Start -----------------------------------------------------------------------------------

TEST_F(MainWindowTest, WelcomeClosesOnEnterOrEscButTheMainWindowComesAfterTheWaitAndTheNotice)
{
    // A complete start runs for each key, with its own clock, event list and seams. The main
    // window is destroyed at the end of the pass, because the clock of the next pass checks that
    // no HMaske exists.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QStringList events;
        qint64 now = 0;
        mainwindow::StartSeams seams;
        // A clock that runs 300 ms per look; at the third look the user presses the key.
        seams.clockMs = [&] {
            now += 300;
            // The clock moves in steps of 300, so it equals 900 once per start and the key is
            // pressed once. Later looks skip this branch although the wait goes on.
            if (now == 900) {
                QWidget* welcome = topLevel(QStringLiteral("Willkommen"));
                EXPECT_TRUE(welcome && welcome->isVisible());
                auto* w = static_cast<mainwindow::Willkommen*>(welcome);
                EXPECT_TRUE(w->OK->isHidden());
                EXPECT_TRUE(w->Hinweise->isHidden());
                QTest::keyClick(welcome, key);
                EXPECT_FALSE(welcome->isVisible());
                events << QStringLiteral("welcome closed");
            }
            // Checked at every look at the clock: the main window is not even constructed while
            // the wait lasts, whether the welcome window is still open or already closed.
            EXPECT_EQ(topLevel(QStringLiteral("HMaske")), nullptr);
            return now;
        };
        // Stands in for the modal loop, so that nobody has to answer the window. The 1 it returns
        // equals QDialog::Accepted.
        seams.modalShow = [&](QDialog& dialog) {
            // The notice comes at every start, before the main window is visible.
            events << QStringLiteral("modal ") + dialog.objectName() + QStringLiteral(" after ") + QString::number(now)
                          + QStringLiteral(" ms");
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
            EXPECT_FALSE(dialog.parentWidget()->isVisible());
            // The dialog is never shown here, so isVisible() would be false for its button in any
            // case. isHidden() reports the button's own state and therefore still tells something.
            EXPECT_FALSE(static_cast<mainwindow::FHinweis&>(dialog).OK->isHidden());
            return 1;
        };
        window = mainwindow::ProgrammStart(maintest::loggingServices(log), seams);
        // The wait started at 300 ms and ends at the first look at or after 300 + 4320 ms.
        EXPECT_EQ(events, (QStringList{"welcome closed", "modal FHinweis after 4800 ms"}));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(topLevel(QStringLiteral("Willkommen")), nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
        window.reset();
    }
}

TEST_F(MainWindowTest, WelcomeWindowLooksAsDesigned)
{
    // No main window is loaded in this test, so the title that Label8 is expected to repeat is put
    // into the state before the window is constructed.
    records::zustand().HauptfensterTitel = QStringLiteral("NRV-Siltavo 1.6.17");
    mainwindow::Willkommen w(nullptr, kit::standardModalShow());
    // 15 twips make one pixel: 9924 / 15 = 661.6 rounds up to 662, and 5916 / 15 = 394.4 rounds
    // down to 394.
    EXPECT_EQ(w.size(), QSize(662, 394)); // 9924 x 5916 twips
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.Label8->text(), QStringLiteral("Willkommen - NRV-Siltavo 1.6.17"));
    EXPECT_EQ(w.Shape1->fillColour, 0x00D19543);
    EXPECT_EQ(kit::backColour(&w), 0x00FFFFFF);
    EXPECT_EQ(kit::foreColour(w.HInweis), 0x00000080);
    EXPECT_EQ(kit::twipsGeometry(w.OK), (kit::TwipsRect{8400, 5280, 1212, 372}));
    EXPECT_FALSE(w.Image1->pixmap().isNull());
    EXPECT_FALSE(w.Image2->pixmap().isNull());
    w.show();
    EXPECT_TRUE(
        testsupport::savedPictureShows(w, maintest::testOutputFolder() + QStringLiteral("/welcome_window.png")));
}

TEST_F(MainWindowTest, NoticeClosesOnEnterThroughItsOkButtonAndOnEscOnlyWithoutFocus)
{
    // Enter in the real modal window presses its default button OK.
    {
        mainwindow::FHinweis notice;
        EXPECT_EQ(notice.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
        // The same conversion at 15 twips per pixel: 7488 / 15 = 499.2 gives 499 and 4476 / 15 =
        // 298.4 gives 298.
        EXPECT_EQ(notice.size(), QSize(499, 298)); // 7488 x 4476 twips
        EXPECT_TRUE(notice.OK->isDefault());
        // Has to be arranged before exec(), which does not return until the window is closed. The
        // key press then runs inside the modal loop.
        testsupport::runInEventLoop([] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            // The key goes to the control with the focus, as a real key press would, and to the
            // window itself if no control has it.
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
        });
        EXPECT_EQ(notice.exec(), int(QDialog::Accepted));
        // The end of exec() has hidden the window, so it is shown again for the picture.
        notice.show();
        EXPECT_TRUE(testsupport::savedPictureShows(notice, maintest::testOutputFolder()
                                                               + QStringLiteral("/notice_window.png")));
    }
    // Esc reaches the window itself only while none of its controls has the focus.
    mainwindow::FHinweis notice;
    notice.show();
    notice.activateWindow();
    // Keyboard focus takes effect only in the active window. Without this wait the Esc checks
    // below would not show what the focus changes.
    ASSERT_TRUE(testsupport::becomesActive(&notice));
    notice.OK->setFocus();
    // Esc is sent to the focused button and must leave the window open. After clearFocus() the
    // same key is sent to the window and closes it.
    QTest::keyClick(notice.OK, Qt::Key_Escape);
    EXPECT_TRUE(notice.isVisible());
    notice.OK->clearFocus();
    QTest::keyClick(&notice, Qt::Key_Escape);
    EXPECT_FALSE(notice.isVisible());
}

TEST_F(MainWindowTest, ProgramInformationShowsBothButtonsAndTheNoticeOverIt)
{
    HMaske& w = open();
    QStringList shown;
    // Receives the modal windows of the main window. It is entered a second time while the first
    // call still runs: the click on Hinweise opens the notice from inside the branch below.
    onModal = [&](QDialog& dialog) {
        // Noted on entry, before the nested window can appear, so the outer window stands first in
        // the list. The parent's name shows over which window each one lies.
        shown << dialog.objectName() + QStringLiteral(" over ") + dialog.parentWidget()->objectName();
        // The notice fails this cast, skips the branch and is answered with 1 at once, which
        // brings control back to the click.
        if (auto* info = dynamic_cast<mainwindow::Willkommen*>(&dialog)) {
            EXPECT_EQ(info->Label8->text(), QStringLiteral("Willkommen - NRV-Siltavo 1.6.17"));
            EXPECT_FALSE(info->OK->isHidden());
            EXPECT_FALSE(info->Hinweise->isHidden());
            // The hook takes the place of the modal display, so the window has to be shown by hand
            // for the click and the visibility checks to mean anything.
            info->show();
            QTest::mouseClick(info->Hinweise, Qt::LeftButton); // the notice, then back here
            EXPECT_TRUE(info->isVisible());
            // Enter closes the window even when a button has the focus.
            info->OK->setFocus();
            QTest::keyClick(info->OK, Qt::Key_Return);
            EXPECT_FALSE(info->isVisible());
        }
        return 1;
    };
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(shown, (QStringList{"Willkommen over HMaske", "FHinweis over Willkommen"}));
}

// ---- Load ------------------------------------------------------------------------------------

TEST_F(MainWindowTest, LoadRunsItsStepsInOrderAndStartsWithTheInactiveEditor)
{
    // A value set before the load is back at its factory default: the load initialises again.
    settings::einstellungen().Ansicht = 2;
    // Modal windows write to the same list as the logging services, so one comparison fixes the
    // order across both: the notice comes before the database, table and status bar steps.
    window = std::make_unique<HMaske>(maintest::loggingServices(log), [this](QDialog& d) {
        log << QStringLiteral("modal ") + d.objectName();
        return 1;
    });
    window->Laden();
    EXPECT_EQ(log,
              (QStringList{"modal FHinweis", "TempDatenbankAnlegen", "TabelleNeuLaden", "StatusleisteAktualisieren"}));
    // The 2 was set in memory and not saved, so the load goes back to the default 1. Saved values
    // do survive, as the next test shows.
    EXPECT_EQ(settings::einstellungen().Ansicht, 1);
    EXPECT_TRUE(records::ArbeitsdateiOffen());
    EXPECT_TRUE(QFileInfo::exists(records::ArbeitsdateiPfad()));
    EXPECT_EQ(window->AnzeigeFeldname->text(), QStringLiteral("keine Datensatz erstellt"));
    EXPECT_EQ(kit::foreColour(window->AnzeigeFeldname), 0x000000FF);
    EXPECT_FALSE(window->EditBox->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
    // Showing the window lays it out and draws the sheet.
    log.clear();
    window->show();
    // Painting follows from events after show(), so the test waits for the drawing step instead of
    // checking the log at once.
    EXPECT_TRUE(
        testsupport::comesTrue([this] { return log.contains(QStringLiteral("BlattZeichnen 2")); }, "the sheet drawn"));
}

TEST_F(MainWindowTest, StoredStatusBarSplitAndViewAreAppliedAtLoad)
{
    settings::einstellungen().StatusleisteAnzeige = 2;
    settings::einstellungen().FensterTeilung = 1;
    settings::einstellungen().Ansicht = 2;
    // Saving before open() is essential: the load initialises the settings in memory again, so
    // these three values reach the window through the settings file alone.
    ASSERT_TRUE(settings::EinstellungenSpeichern());
    HMaske& w = open();
    for (QWidget* c : w.statusControls)
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_FALSE(w.action(QStringLiteral("MenueInfoleisteAn"))->isChecked());
    EXPECT_TRUE(w.action(QStringLiteral("MenueFensterVertikal"))->isChecked());
    EXPECT_FALSE(w.action(QStringLiteral("MenueFensterHorizontal"))->isChecked());
    EXPECT_TRUE(w.action(QStringLiteral("Menue_Datenausgabe"))->isChecked());
    // View 2 swaps the two buttons: icon_db is hidden and icon_dia is offered.
    EXPECT_TRUE(w.button(QStringLiteral("icon_db"))->isHidden());
    EXPECT_FALSE(w.button(QStringLiteral("icon_dia"))->isHidden());
    EXPECT_EQ(kit::twipsGeometry(w.Grafik).left, 4278); // split 1
}

// ---- End -------------------------------------------------------------------------------------

TEST_F(MainWindowTest, CloseAndBeendenEndAlike)
{
    // Both ways out go through identical preparation and checks; the name of the way is attached
    // to most checks so that a failure shows which one broke.
    for (const char* how : {"close", "Beenden"}) {
        HMaske& w = open();
        // Record 2 is built with -1 and must not reach the resume file. The others are numbered
        // without a gap, so record 3 with B3 comes back as 2:B3.
        writeRecordFile(records::ArbeitsdateiPfad(),
                        {sampleRecord(1, "B1"), sampleRecord(2, "B2", -1), sampleRecord(3, "B3")});
        records::zustand().AnzahlDatensaetze = 3;
        writeRecordFile(records::KompaktierungsDateiPfad(), {sampleRecord(1, "Z")});
        // The database step of the logging services is only a log entry, so the test creates an
        // empty file at that path. Unlike the work file and the compaction file, it has to outlast
        // the end.
        QFile database(records::zustand().TempDatenbankPfad);
        ASSERT_TRUE(database.open(QIODevice::WriteOnly));
        database.close();
        settings::einstellungen().Ansicht = 2; // changed since the load, not yet saved
        log.clear();

        if (QString::fromLatin1(how) == QLatin1String("close"))
            w.close();
        else
            w.action(QStringLiteral("MenueBeenden"))->trigger();

        EXPECT_FALSE(w.isVisible()) << how;
        // Exactly one call: neither way may signal the end of the program twice.
        EXPECT_EQ(programEnds, 1) << how;
        EXPECT_EQ(log, (QStringList{"TabelleLeeren"})) << how;
        EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), (QStringList{"1:B1", "2:B3"})) << how;
        EXPECT_FALSE(QFileInfo::exists(records::ArbeitsdateiPfad())) << how;
        EXPECT_FALSE(QFileInfo::exists(records::KompaktierungsDateiPfad())) << how;
        EXPECT_TRUE(QFileInfo::exists(records::zustand().TempDatenbankPfad)) << how;
        EXPECT_TRUE(messages.messages.isEmpty()) << how;
        // Clearing the settings in memory first makes sure that the 2 checked below was read from
        // the file and is not the value set above.
        settings::resetEinstellungen();
        settings::EinstellungenLaden();
        EXPECT_EQ(settings::einstellungen().Ansicht, 2) << how;
        // No leftover beside the resume file.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".~Siltavo")),
                  QStringList());

        // Puts everything back for the second pass. An old resume file could make its check pass
        // without a new save, and an uncleared counter would reach 2.
        window.reset();
        programEnds = 0;
        QFile::remove(records::WiederaufnahmeDateiPfad());
        records::resetZustand();
    }
}

TEST_F(MainWindowTest, CancellingTheSaveQuestionKeepsTheProgramRunning)
{
    mainwindow::MainWindowServices services = maintest::loggingServices(log);
    // The answer -1 cancels the end. The window is built by hand here because the replaced service
    // has to be in place before construction.
    services.AenderungenSpeichernFragen = [] { return int16_t(-1); };
    window = std::make_unique<HMaske>(services, answerModal());
    window->setProgramEnd([this] { ++programEnds; });
    window->Laden();
    show();
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "B1")});
    // QWidget::close() returns false when the window refuses the close event.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->beendet());
    EXPECT_EQ(programEnds, 0);
    // The question comes before any end step: no resume file, no settings file and no emptied
    // table, and the work file still holds its record.
    EXPECT_FALSE(QFileInfo::exists(records::WiederaufnahmeDateiPfad()));
    EXPECT_FALSE(QFileInfo::exists(settings::settingsFilePath()));
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), QStringList{"1:B1"});
    EXPECT_FALSE(log.contains(QStringLiteral("TabelleLeeren")));
}

TEST_F(MainWindowTest, AResumeFileThatCannotBeWrittenKeepsTheRecordsForTheNextStart)
{
    HMaske& w = open();
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "B1"), sampleRecord(2, "B2")});
    // A folder in the resume file's place: no file can be renamed over it.
    ASSERT_TRUE(QDir().mkdir(records::WiederaufnahmeDateiPfad()));
    w.close();
    // A failed save does not stop the end of the program. The records survive because the work
    // file, removed after a good save, is left in place.
    EXPECT_TRUE(w.beendet());
    // The failed save says so once, naming the resume file; the work file stays.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(records::WiederaufnahmeDateiPfad()));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:B1", "2:B2"}));

    // The next start cannot move them either: it says so once, keeps them and works on them.
    window.reset();
    // Together with the destroyed window this imitates a new process: the state in memory is gone
    // and just the files on disk remain.
    records::resetZustand();
    messages.messages.clear();
    open();
    // The count was reset above, so the 2 comes from the work file found at the start.
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 2);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:B1", "2:B2"}));
}

TEST_F(MainWindowTest, AWorkFileLeftByACrashBecomesTheResumeFileAndTheLoadStartsEmpty)
{
    writeRecordFile(records::WiederaufnahmeDateiPfad(), {sampleRecord(1, "alt")});
    // A normal end removes the work file, so one that is present before the load marks a run that
    // was broken off. Its records replace the older resume file with "alt".
    writeRecordFile(records::ArbeitsdateiPfad(),
                    {sampleRecord(1, "K1"), sampleRecord(2, "K2", -1), sampleRecord(3, "K3")});
    HMaske& w = open();
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 0);
    EXPECT_EQ(records::Arbeitsdatei().count(), 0);
    // Three records were left, but K2 carries -1 and is dropped, so K3 moves up to number 2. The
    // message accordingly speaks of 2 records, not 3.
    EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), (QStringList{"1:K1", "2:K3"}));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("2 Datensätze wurden gesichert")));

    // Ctrl+W fetches the rescued records; the load itself had left the program with none.
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 2);
    EXPECT_EQ(records::ProbenPuffer().Name1.clean(), QStringLiteral("K1"));
}

TEST_F(MainWindowTest, AnEmptyLeftoverWorkFileIsRemovedAndTheResumeFileKept)
{
    writeRecordFile(records::WiederaufnahmeDateiPfad(), {sampleRecord(1, "alt")});
    // Opening for writing creates a file of zero bytes. Turning it into the resume file would wipe
    // out the record "alt", so it is discarded without a message.
    QFile leftover(records::ArbeitsdateiPfad());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    open();
    EXPECT_EQ(recordNames(records::WiederaufnahmeDateiPfad()), QStringList{"1:alt"});
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 0);
}

// ---- Resume ----------------------------------------------------------------------------------

TEST_F(MainWindowTest, ResumeWithoutAFileSaysSoAndChangesNothing)
{
    HMaske& w = open();
    // Gives the program a record that a wrongly continued resume would lose, so that the unchanged
    // count and file below prove something.
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "B1")});
    records::zustand().AnzahlDatensaetze = 1;
    records::zustand().AktuellerDatensatz = 1;
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Es steht keine Wiederaufnahme-Datei zur Verfügung."));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("NRV-Siltavo 1.6.17"));
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 1);
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), QStringList{"1:B1"});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
    // No service was called: without a resume file neither the table nor the sheet is touched.
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(MainWindowTest, ResumeReplacesTheRecordsAndNamesTheResumeFileInTheCaption)
{
    HMaske& w = open();
    writeRecordFile(records::WiederaufnahmeDateiPfad(),
                    {sampleRecord(1, "R1"), sampleRecord(2, "R2", -1), sampleRecord(3, "R3")});
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "B1")});
    records::zustand().AnzahlDatensaetze = 1;
    // An open file is pretended, because the resume has to clear its name. Otherwise saving could
    // go to that file although the records now come from elsewhere.
    records::zustand().AktuelleDatei = QStringLiteral("/daten/bohrung.slv");
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);

    const records::Programmzustand& z = records::zustand();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(z.AnzahlDatensaetze, 2);
    EXPECT_EQ(z.AktuellerDatensatz, 1);
    EXPECT_EQ(records::ProbenPuffer().Name1.clean(), QStringLiteral("R1"));
    // The former record B1 is replaced, not added to, and R3 moves up to number 2 because R2 with
    // -1 is left out.
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:R1", "2:R3"}));
    EXPECT_EQ(z.DateiAnzeige, QStringLiteral("Wiederaufnahme-Datei"));
    EXPECT_TRUE(z.AktuelleDatei.isEmpty()); // "Speichern" asks for a file name
    // The resumed records count as changed data. With an empty resume file, as in the next test,
    // the mark is expected to be 0.
    EXPECT_EQ(z.DatenGeaendert, -1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17 - [Wiederaufnahme-Datei]"));
    // Table reloaded and positioned, then the sheet redrawn; the window is not laid out anew.
    EXPECT_EQ(log, (QStringList{"TabelleNeuLaden", "DatensatzAnzeigen 0", "MauspunkteLoeschen", "BlattZeichnen 2"}));
    EXPECT_TRUE(records::ArbeitsdateiOffen());
}

TEST_F(MainWindowTest, ResumeOfAnEmptyFileLeavesNoCurrentRecord)
{
    HMaske& w = open();
    // A file of zero bytes is a valid resume file holding no records, unlike a missing one. The
    // resume goes through without a message and still replaces the current record.
    QFile empty(records::WiederaufnahmeDateiPfad());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "B1")});
    records::zustand().AnzahlDatensaetze = 1;
    records::zustand().AktuellerDatensatz = 1;
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 0);
    // Records are numbered from 1, so 0 means that there is no current record.
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 0);
    EXPECT_EQ(records::zustand().DatenGeaendert, 0);
}

TEST_F(MainWindowTest, AnUnreadableResumeFileChangesNothingAndSaysSo)
{
    HMaske& w = open();
    // A folder passes a check for existence but fails when read, which leads past the message for
    // a missing file to the one that names the path.
    ASSERT_TRUE(QDir().mkdir(records::WiederaufnahmeDateiPfad())); // exists, cannot be read
    writeRecordFile(records::ArbeitsdateiPfad(), {sampleRecord(1, "B1"), sampleRecord(2, "B2")});
    records::zustand().AnzahlDatensaetze = 2;
    // Record 2 is current on purpose: a successful resume sets 1, so a partly executed one would
    // show here.
    records::zustand().AktuellerDatensatz = 2;
    QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(records::WiederaufnahmeDateiPfad()));
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 2);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:B1", "2:B2"}));
    EXPECT_TRUE(records::ArbeitsdateiOffen());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
}

TEST_F(MainWindowTest, ARunEndedWithoutRecordsLeavesAnEmptyResumeFile)
{
    HMaske& w = open();
    w.close();
    // Created after the close, since QFileInfo may keep the values it has once read.
    const QFileInfo resume(records::WiederaufnahmeDateiPfad());
    EXPECT_TRUE(resume.exists());
    EXPECT_EQ(resume.size(), 0);
}

// ---- The whole program -----------------------------------------------------------------------

TEST_F(MainWindowTest, RecordsOfOneRunComeBackInTheNextThroughResume)
{
    qint64 now = 0;
    // Both starts share this clock, which simply runs on; the wait depends on differences. In the
    // first start it begins at 1000 and ends at the first look at or after 5320, which is 6000.
    mainwindow::StartSeams seams{[&] { return now += 1000; }, [](QDialog&) { return 1; }};

    window = mainwindow::ProgrammStart(maintest::loggingServices(log), seams);
    window->setProgramEnd([this] { ++programEnds; });
    window->activateWindow();
    // Qt matches window shortcuts against the active window, so Ctrl+Q and later Ctrl+W need this
    // wait.
    ASSERT_TRUE(testsupport::becomesActive(window.get()));
    EXPECT_TRUE(testsupport::savedPictureShows(*window, maintest::testOutputFolder()
                                                            + QStringLiteral("/main_window_after_start.png")));
    // Two records typed in during the run.
    records::ProbenPuffer() = sampleRecord(1, "GWM 3/1");
    // The call takes just the record number; the contents come from ProbenPuffer, which is
    // therefore filled anew before each write.
    ASSERT_TRUE(records::DatensatzSchreiben(1));
    records::ProbenPuffer() = sampleRecord(2, "GWM 3/2");
    ASSERT_TRUE(records::DatensatzSchreiben(2));
    records::zustand().AnzahlDatensaetze = 2;
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(programEnds, 1);
    window.reset();

    // The next run of the program.
    records::resetZustand();
    // From here on nothing in memory links the two runs; the records can come back through the
    // resume file alone.
    settings::resetEinstellungen();
    window = mainwindow::ProgrammStart(maintest::loggingServices(log), seams);
    window->activateWindow();
    ASSERT_TRUE(testsupport::becomesActive(window.get()));
    // The start does not fetch the records by itself. They appear after Ctrl+W, with the first one
    // as the current record.
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 0);
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(records::zustand().AnzahlDatensaetze, 2);
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 1);
    EXPECT_EQ(recordNames(records::ArbeitsdateiPfad()), (QStringList{"1:GWM 3/1", "2:GWM 3/2"}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17 - [Wiederaufnahme-Datei]"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

} // namespace
