// Questions to Qt's printer support on a thread of their own with a deadline, and the system's
// printers over a print server that answers the program's check and then goes silent: the
// question that did not answer makes the server silent, no further question goes out, and a
// later check that answers lifts that.
#include "sheet/page_settings.h"
#include "sheet/print_server.h"

#include "support/fake_print_server.h"

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <utility>

using namespace sheet;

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
