// Questions to Qt's printer support on a thread of their own with a deadline, and the system's
// printers over a print server that answers the program's check and then goes silent: the
// question that did not answer makes the server silent, no further question goes out, and a
// later check that answers lifts that.
#include "sheet/page_settings.h"
#include "sheet/page_setup.h"
#include "sheet/painter_surface.h"
#include "sheet/print_server.h"
#include "sheet/redraw.h"
#include "sheet/screen_test_support.h"

#include "support/fake_print_server.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

// Far beyond what starting a thread takes on a busy machine.
constexpr int kGenerousMs = 60000;

// The printing system pointed at a server for one test.
class CupsServer {
public:
    explicit CupsServer(const QByteArray& address) { cupsSetServer(address.constData()); }
    ~CupsServer() { cupsSetServer(nullptr); }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;
};

} // namespace

TEST(PrinterSupportQuestions, RunOnAThreadOfTheirOwnThatAsksTheCallersServer)
{
    const CupsServer server("127.0.0.1:4711");
    const std::thread::id caller = std::this_thread::get_id();
    const std::optional<std::pair<std::string, bool>> answer = askPrinterSupport<std::pair<std::string, bool>>(
        [caller] {
            return std::pair{std::string(cupsServer()) + ":" + std::to_string(ippPort()),
                             std::this_thread::get_id() != caller};
        },
        kGenerousMs);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, "127.0.0.1:4711");
    EXPECT_TRUE(answer->second) << "the question ran in the caller's thread";
}

// The wait ends at the deadline while the question still runs; the question ends later by
// itself and writes its answer where nobody reads it any more.
TEST(PrinterSupportQuestions, AQuestionStillRunningAtTheDeadlineGivesNothingAndEndsByItself)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> questionEnded = ended->get_future();
    const std::optional<int> answer = askPrinterSupport<int>(
        [released, ended] {
            released.wait();
            ended->set_value();
            return 7;
        },
        50);
    EXPECT_FALSE(answer);
    release.set_value();
    EXPECT_EQ(questionEnded.wait_for(std::chrono::milliseconds(kGenerousMs)), std::future_status::ready);
}

TEST(SystemPrinters, AQuestionTheServerLeavesUnansweredMakesItSilentUntilACheckAnswers)
{
    testsupport::FakePrintServer server;
    ASSERT_NE(server.port(), 0) << "no listening socket on 127.0.0.1";
    const CupsServer cups(server.address());
    // Generous for an answer over the loopback; every question left unanswered waits this long.
    const ScopedPrintServerDeadline deadline(PrintServerDeadline{5000});
    std::unique_ptr<Druckerdienst> dienst = systemDruckerdienst();

    server.answerNext(1);
    EXPECT_TRUE(dienst->serverAnswers());
    EXPECT_FALSE(dienst->serverSilent());
    EXPECT_EQ(server.takeConnections(), 1);

    EXPECT_TRUE(dienst->druckerNamen().isEmpty());
    EXPECT_TRUE(dienst->serverSilent());
    EXPECT_GE(server.takeConnections(), 1);

    // Silent: every question is answered as with no printer, and none reaches the server.
    EXPECT_TRUE(dienst->aktuellerDruckerName().isEmpty());
    EXPECT_TRUE(dienst->druckerNamen().isEmpty());
    EXPECT_FALSE(dienst->aktuellMachen(QStringLiteral("Büro")));
    EXPECT_EQ(dienst->drucker(QString()), nullptr);
    EXPECT_FALSE(dienst->setPapierCode(9));
    EXPECT_EQ(server.takeConnections(), 0);

    // A check that answers lets the questions go out again.
    server.answerNext(1);
    EXPECT_TRUE(dienst->serverAnswers());
    EXPECT_FALSE(dienst->serverSilent());
    server.takeConnections();
    EXPECT_TRUE(dienst->aktuellerDruckerName().isEmpty());
    EXPECT_GE(server.takeConnections(), 1);
    EXPECT_TRUE(dienst->serverSilent());
}

// The printer object asks the server too (the printer's description and paper sizes): it is made
// on the question's thread, and a server that goes silent at any of the requests of making the
// printer current leaves it not current and the server silent, never a printer object made
// without an answer. The server answers the check, then n requests, then none.
TEST(SystemPrinters, APrinterIsMadeCurrentOnlyWhenEveryRequestForItWasAnswered)
{
    // Generous for an answer over the loopback; every request left unanswered waits this long.
    const ScopedPrintServerDeadline deadline(PrintServerDeadline{2000});
    bool current = false;
    for (int n = 0; n <= 12 && !current; ++n) {
        SCOPED_TRACE(::testing::Message() << n << " requests answered");
        testsupport::FakePrintServer server;
        ASSERT_NE(server.port(), 0) << "no listening socket on 127.0.0.1";
        const CupsServer cups(server.address());
        std::unique_ptr<Druckerdienst> dienst = systemDruckerdienst();
        server.answerNext(1);
        ASSERT_TRUE(dienst->serverAnswers());
        const int beforeCheck = server.requests();
        server.answerRequests(n);
        current = dienst->aktuellMachen(QStringLiteral("P1"));
        const int asked = server.requests() - beforeCheck;
        if (current) {
            EXPECT_LE(asked, n) << "the printer was made current although a request for it went unanswered";
            EXPECT_FALSE(dienst->serverSilent());
            // The printer object, from the printer's description: its A3 paper, measured.
            ASSERT_TRUE(dienst->setPapierCode(8));
            double breite = 0, hoehe = 0;
            ASSERT_TRUE(dienst->seiteMessen(breite, hoehe));
            EXPECT_NEAR(std::min(breite, hoehe), 842 * 20.0, 20.0);
            EXPECT_NEAR(std::max(breite, hoehe), 1191 * 20.0, 20.0);
        } else {
            EXPECT_TRUE(dienst->serverSilent());
            EXPECT_GT(asked, 0);
        }
    }
    EXPECT_TRUE(current) << "the printer never became current, also with every request answered";
}

namespace {
class PrintJobs : public BildTest { };

// A server with the printer "P1" that answers every request, asked by the system's printers,
// which are the printers in force.
struct AnsweringServer {
    AnsweringServer() { server.answerRequests(1000); }
    testsupport::FakePrintServer server;
    const CupsServer cups{server.address()};
    std::unique_ptr<Druckerdienst> dienst = systemDruckerdienst();
    const DruckerInstalliert installiert{*dienst};
};
} // namespace

// The job is ended and sent on the question's thread, and the server's answer to it is read
// there: only a job the server took passes as printed. A server that does not take it leaves the
// window waiting no longer than the deadline, and the user is told that the sheet may not have
// been printed; one that refuses it (a password wanted, an IPP error) is said to have refused it.
TEST_F(PrintJobs, AJobPassesAsPrintedOnlyWhenTheServerTookIt)
{
    const ScopedPrintServerDeadline deadline(PrintServerDeadline{5000});
    const QString nichtGedruckt = QStringLiteral("\rDas Blatt ist nicht gedruckt worden.");
    enum class Server { TakesJobs, SilentOnJobs, PasswordOnJobs, RefusesJobs };
    struct Case {
        const char* name;
        Server server;
        unsigned short status; // the IPP status a refused job gets
        QString message;       // empty: printed, nothing said
    };
    const Case cases[] = {
        {"server takes jobs", Server::TakesJobs, 0, {}},
        {"server silent on jobs", Server::SilentOnJobs, 0,
         QStringLiteral("Der Druckserver antwortet nicht.\rDas Blatt ist vielleicht nicht gedruckt worden.")},
        {"password on jobs only", Server::PasswordOnJobs, 0,
         QStringLiteral("Der Druckserver verlangt ein Kennwort.") + nichtGedruckt},
        {"not accepting jobs (0x0506)", Server::RefusesJobs, 0x0506,
         QStringLiteral("Der Druckserver hat den Druckauftrag abgelehnt.") + nichtGedruckt},
        {"not authorized (0x0403)", Server::RefusesJobs, 0x0403,
         QStringLiteral("Der Druckserver hat den Druckauftrag abgelehnt.") + nichtGedruckt},
        {"bad request (0x0400)", Server::RefusesJobs, 0x0400,
         QStringLiteral("Der Druckserver hat den Druckauftrag abgelehnt.") + nichtGedruckt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meldungen.messages.clear();
        AnsweringServer answering;
        ASSERT_NE(answering.server.port(), 0) << "no listening socket on 127.0.0.1";
        testsupport::FakePrintServer& server = answering.server;
        Druckerdienst* dienst = answering.dienst.get();
        switch (c.server) {
        case Server::TakesJobs: break;
        case Server::SilentOnJobs: server.silentOnPrintJobs(); break;
        case Server::PasswordOnJobs: server.askForPasswordsOnPrintJobs(); break;
        case Server::RefusesJobs: server.refusePrintJobs(c.status); break;
        }
        ASSERT_TRUE(dienst->serverAnswers());
        ASSERT_TRUE(dienst->aktuellMachen(QStringLiteral("P1")));
        DruckerAktuell() = QStringLiteral("P1");

        const bool printed = c.message.isEmpty();
        EXPECT_EQ(BlattZeichnen(kZielDrucker), printed);
        EXPECT_GE(server.printJobRequests(), 1) << "the job never reached the server";
        EXPECT_EQ(dienst->serverSilent(), c.server == Server::SilentOnJobs);
        if (printed) {
            EXPECT_TRUE(meldungen.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(meldungen.messages.size(), 1);
        EXPECT_EQ(meldungen.messages.first().text, c.message);
        if (c.server == Server::SilentOnJobs) {
            // The printer object stays with the job's thread: the next print makes a new one
            // once the server answers again.
            EXPECT_EQ(dienst->drucker(QStringLiteral("P1")), nullptr);
        } else {
            // A server that answered stays asked: the next print goes out to it again.
            meldungen.messages.clear();
            const int jobsBefore = server.printJobRequests();
            EXPECT_FALSE(BlattZeichnen(kZielDrucker));
            EXPECT_GT(server.printJobRequests(), jobsBefore);
            ASSERT_EQ(meldungen.messages.size(), 1);
            EXPECT_EQ(meldungen.messages.first().text, c.message);
        }
    }
}

// A server that lists its printers to anyone but gives a printer's description (its attributes,
// its paper sizes) only for a password: the printer is not made current without its paper, the
// page setup says why its list is empty, at every opening, and a print is refused with the same
// reason before any job goes out.
TEST_F(PrintJobs, APasswordForAPrintersDescriptionIsSaidInThePageSetupAndWhenPrinting)
{
    const ScopedPrintServerDeadline deadline(PrintServerDeadline{5000});
    struct Case {
        const char* name;
        std::vector<int> operations; // answered with 401
        bool description;            // the PPD answered with 401
    };
    const Case cases[] = {
        {"printer attributes and PPD", {0x000b}, true},
        {"PPD only", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSeiteneinrichtung();
        meldungen.messages.clear();
        AnsweringServer answering;
        ASSERT_NE(answering.server.port(), 0) << "no listening socket on 127.0.0.1";
        testsupport::FakePrintServer& server = answering.server;
        Druckerdienst* dienst = answering.dienst.get();
        server.askForPasswordsOn(c.operations, c.description);

        const QString kennwort = QStringLiteral("Der Druckserver verlangt ein Kennwort.");
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(::testing::Message() << "opening " << opening);
            meldungen.messages.clear();
            EXPECT_FALSE(SeiteneinrichtungVorbereiten(kModusSeiteEinrichten));
            EXPECT_TRUE(DruckerListe().isEmpty());
            ASSERT_EQ(meldungen.messages.size(), 1);
            EXPECT_EQ(meldungen.messages.first().text, kennwort + QStringLiteral("\rDie Seite bleibt, wie sie ist."));
        }
        EXPECT_EQ(dienst->druckerNamen(), QStringList{QStringLiteral("P1")});
        EXPECT_FALSE(dienst->aktuellMachen(QStringLiteral("P1")));
        EXPECT_FALSE(dienst->serverSilent());

        meldungen.messages.clear();
        DruckerAktuell() = QStringLiteral("P1");
        EXPECT_FALSE(BlattZeichnen(kZielDrucker));
        ASSERT_EQ(meldungen.messages.size(), 1);
        EXPECT_EQ(meldungen.messages.first().text, kennwort + QStringLiteral("\rDas Blatt ist nicht gedruckt worden."));
        EXPECT_EQ(server.printJobRequests(), 0);
    }
}

// A server that asks for a password: the questions go out on threads of their own, where Qt's
// printer support would ask the user in a window of its own, made off the window's thread. The
// program refuses the password question instead, and the page setup says why it lists no printer.
TEST_F(PrintJobs, AServerThatAsksForAPasswordIsRefusedWithoutAWindowAndThePageSetupSaysSo)
{
    const ScopedPrintServerDeadline deadline(PrintServerDeadline{5000});
    testsupport::FakePrintServer server;
    ASSERT_NE(server.port(), 0) << "no listening socket on 127.0.0.1";
    const CupsServer cups(server.address());
    std::unique_ptr<Druckerdienst> dienst = systemDruckerdienst();
    const DruckerInstalliert installiert(*dienst);
    server.askForPasswords();
    (void)takePasswordRequest();

    const std::optional<QStringList> namen =
        askPrinterSupport<QStringList>([] { return QPrinterInfo::availablePrinterNames(); }, kGenerousMs);
    ASSERT_TRUE(namen);
    EXPECT_TRUE(namen->isEmpty());
    EXPECT_TRUE(takePasswordRequest());
    EXPECT_FALSE(takePasswordRequest()) << "the request is forgotten once taken";

    EXPECT_FALSE(SeiteneinrichtungVorbereiten(kModusSeiteEinrichten));
    EXPECT_TRUE(DruckerListe().isEmpty());
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages.first().text,
              QStringLiteral("Der Druckserver verlangt ein Kennwort.\rDie Seite bleibt, wie sie ist."));
    EXPECT_GT(server.requests(), 0);
}
