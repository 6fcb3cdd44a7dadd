// A print server that takes connections and never answers (a hung network print server), and one
// that answers the program's check and then no further request: the printing system is pointed at
// a server of the test. The main window comes up and a copy is done within seconds, as with no
// printer; the page setup says that the print server does not answer, opens no window and
// changes nothing.
#include "program_window_fixture.h"

#include "gui/mainwindow/page_setup_dialog.h"
#include "sheet/page_settings.h"
#include "sheet/page_setup.h"
#include "sheet/print_server.h"
#include "support/fake_print_server.h"
#include "support/window_wait.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QClipboard>
#include <QGuiApplication>

#include <cups/cups.h>

#include <memory>

namespace {

using maintest::ProgramWindowTest;

class SilentPrintServer : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(listener.port(), 0) << "no listening socket on 127.0.0.1";
        cupsSetServer(listener.address().constData());
        // The system's printers, asked for the first time, as at a start.
        sheet::setDruckerdienst(system.get());
        sheet::resetSeiteneinrichtung();
        ProgramWindowTest::SetUp();
    }

    void TearDown() override
    {
        ProgramWindowTest::TearDown();
        sheet::setDruckerdienst(nullptr);
        sheet::resetSeiteneinrichtung();
        cupsSetServer(nullptr);
        QGuiApplication::clipboard()->clear();
    }

    testsupport::FakePrintServer listener;
    std::unique_ptr<sheet::Druckerdienst> system = sheet::systemDruckerdienst();

    // The program came back while a question it sent the print server is still unanswered and
    // still waited for by its client: it did not wait for the answer (nor for the client's own
    // time-out). The server's thread may still be reading the question: waited for.
    // `before`: the questions open before the step.
    ::testing::AssertionResult cameBackWhileTheServerOwesAnAnswer(int before = 0)
    {
        return testsupport::comesTrue([&] { return listener.openQuestions() > before; },
                                      "a question to the print server still unanswered and waited for");
    }

    // Ctrl+E, the page setup: whether a window opened (it is cancelled).
    bool pageSetupOpensAWindow()
    {
        bool opened = false;
        testsupport::runInEventLoop([&] {
            auto* fenster = dynamic_cast<mainwindow::FSeiteneinrichtung*>(QApplication::activeModalWidget());
            if (fenster == nullptr)
                return;
            opened = true;
            QTest::mouseClick(fenster->CancelButton, Qt::LeftButton);
        });
        press(Qt::Key_E);
        return opened;
    }

    // The copy is made without a question to the print server.
    void copyAsksNothing()
    {
        listener.takeConnections();
        QGuiApplication::clipboard()->clear();
        window->action(QStringLiteral("Kopieren"))->trigger();
        EXPECT_EQ(listener.takeConnections(), 0) << "the copy asked the print server";
        EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    }

    // The page setup said that the server does not answer, and nothing of the page changed.
    void thePageSetupSaidTheServerDoesNotAnswer()
    {
        EXPECT_EQ(messageTexts(), QStringList{"Der Druckserver antwortet nicht.\rDie Seite bleibt, wie sie ist."});
        EXPECT_TRUE(sheet::DruckerListe().isEmpty());
        EXPECT_EQ(sheet::seiteneinrichtung().DruckerGeprueft, 0);
        EXPECT_FLOAT_EQ(settings::einstellungen().SeiteBreiteCm, 29.7f);
        EXPECT_FLOAT_EQ(settings::einstellungen().SeiteHoeheCm, 21.0f);
    }
};

// A server that answers the first request of its first connection (the start's first question
// to the printer support) and then no request more; at the page setup it answers the program's
// check and then again no question.
class PrintServerSilentAfterItsFirstAnswer : public SilentPrintServer {
protected:
    PrintServerSilentAfterItsFirstAnswer() { listener.answerNext(1); }
    // Generous for an answer over the loopback; each question left unanswered waits this long.
    sheet::ScopedPrintServerDeadline deadline{sheet::PrintServerDeadline{5000}};
};

} // namespace

TEST_F(SilentPrintServer, TheWindowComesUpACopyIsDoneAndThePageSetupSaysTheServerDoesNotAnswer)
{
    // Before the test asks the server a question of its own.
    EXPECT_TRUE(cameBackWhileTheServerOwesAnAnswer()) << "the main window waited on the print server";
    ASSERT_FALSE(sheet::printServerAnswers()) << "the listener answered";
    EXPECT_TRUE(window->isVisible());
    // The picture shows the page of a start, as with no printer.
    EXPECT_FLOAT_EQ(settings::einstellungen().SeiteBreiteCm, 29.7f);

    // Whether a step waited on the server is told by the connections it made: the server that
    // did not answer is asked no more by a copy, and once by the page setup's own check with its
    // deadline; a question to Qt's printer support would be one more.
    copyAsksNothing();
    EXPECT_FALSE(pageSetupOpensAWindow()) << "a page setup that can change nothing opened its window";
    EXPECT_EQ(listener.takeConnections(), 1) << "the page setup asked the print server more than once";
    thePageSetupSaidTheServerDoesNotAnswer();
}

TEST_F(PrintServerSilentAfterItsFirstAnswer, TheWindowComesUpACopyIsDoneAndThePageSetupSaysTheServerDoesNotAnswer)
{
    EXPECT_TRUE(cameBackWhileTheServerOwesAnAnswer()) << "the main window waited on the print server";
    EXPECT_TRUE(window->isVisible());
    EXPECT_FLOAT_EQ(settings::einstellungen().SeiteBreiteCm, 29.7f);
    copyAsksNothing();

    // The check answers, the question to the printer support that follows does not.
    listener.answerNext(1);
    const int openBefore = listener.openQuestions();
    EXPECT_FALSE(pageSetupOpensAWindow()) << "a page setup that can change nothing opened its window";
    EXPECT_TRUE(cameBackWhileTheServerOwesAnAnswer(openBefore)) << "the page setup waited on the print server";
    EXPECT_GE(listener.takeConnections(), 2) << "the page setup asked no question after the check";
    thePageSetupSaidTheServerDoesNotAnswer();

    // The server is taken as silent: a copy asks it nothing.
    copyAsksNothing();
}
