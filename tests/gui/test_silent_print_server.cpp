// A print server that takes connections and never answers (a hung network print server): the
// printing system is pointed at a listener of the test that accepts and stays silent. The main
// window comes up and a copy is done within seconds, as with no printer; the page setup says that
// the print server does not answer, offers no printer and changes nothing.
#include "program_window_fixture.h"

#include "gui/mainwindow/page_setup_dialog.h"
#include "sheet/page_settings.h"
#include "sheet/page_setup.h"
#include "sheet/print_server.h"
#include "support/window_wait.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

using maintest::ProgramWindowTest;

// Far beyond the deadline of the print server's answer, far below the minute and more that
// Qt's printer support waits on each question.
constexpr qint64 kGenerousMs = 30000;

// A TCP socket on 127.0.0.1 that listens and never reads or answers: the kernel takes the
// connections and the requests, nobody answers them.
class SilentListener {
public:
    SilentListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 64) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~SilentListener()
    {
        for (int c : taken_)
            ::close(c);
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    // 0 when no socket could be made.
    int port() const { return port_; }

    // The connections made since the last call: taken from the queue and kept open, unanswered.
    int takeConnections()
    {
        int count = 0;
        for (int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); c >= 0;
             c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) {
            taken_.push_back(c);
            ++count;
        }
        return count;
    }

private:
    std::vector<int> taken_;
    int fd_ = -1;
    int port_ = 0;
};

class SilentPrintServer : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(listener.port(), 0) << "no listening socket on 127.0.0.1";
        server = QStringLiteral("127.0.0.1:%1").arg(listener.port()).toUtf8();
        cupsSetServer(server.constData());
        // The system's printers, asked for the first time, as at a start.
        sheet::setDruckerdienst(system.get());
        sheet::resetSeiteneinrichtung();
        QElapsedTimer uhr;
        uhr.start();
        ProgramWindowTest::SetUp();
        startMs = uhr.elapsed();
    }

    void TearDown() override
    {
        ProgramWindowTest::TearDown();
        sheet::setDruckerdienst(nullptr);
        sheet::resetSeiteneinrichtung();
        cupsSetServer(nullptr);
        QGuiApplication::clipboard()->clear();
    }

    SilentListener listener;
    QByteArray server;
    std::unique_ptr<sheet::Druckerdienst> system = sheet::systemDruckerdienst();
    qint64 startMs = 0;
};

} // namespace

TEST_F(SilentPrintServer, TheWindowComesUpACopyIsDoneAndThePageSetupSaysTheServerDoesNotAnswer)
{
    ASSERT_FALSE(sheet::printServerAnswers()) << "the listener answered";
    EXPECT_LT(startMs, kGenerousMs) << "the main window waited on the print server";
    EXPECT_TRUE(window->isVisible());
    // The picture shows the page of a start, as with no printer.
    EXPECT_FLOAT_EQ(settings::einstellungen().SeiteBreiteCm, 29.7f);

    // Whether a step waited on the server is told by the connections it made: the server that
    // did not answer is asked no more by a copy, and once by the page setup's own check with its
    // deadline; a question to Qt's printer support would be one more.
    listener.takeConnections();
    window->action(QStringLiteral("Kopieren"))->trigger();
    EXPECT_EQ(listener.takeConnections(), 0) << "the copy asked the print server";
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // The window opens with empty lists and is cancelled while it waits.
    QString titel;
    testsupport::runInEventLoop([&] {
        auto* fenster = dynamic_cast<mainwindow::FSeiteneinrichtung*>(QApplication::activeModalWidget());
        if (fenster == nullptr)
            return;
        titel = fenster->windowTitle();
        EXPECT_EQ(fenster->Drucker->count(), 0);
        QTest::mouseClick(fenster->CancelButton, Qt::LeftButton);
    });
    press(Qt::Key_E);
    EXPECT_EQ(titel, "Seite einrichten");
    EXPECT_EQ(listener.takeConnections(), 1) << "the page setup asked the print server more than once";
    EXPECT_EQ(
        messageTexts(),
        QStringList{"Der Druckserver antwortet nicht.\rDie Seite bleibt, wie sie ist, und gedruckt wird nichts."});
    EXPECT_TRUE(sheet::DruckerListe().isEmpty());
    EXPECT_EQ(sheet::seiteneinrichtung().DruckerGeprueft, 0);
    EXPECT_FLOAT_EQ(settings::einstellungen().SeiteBreiteCm, 29.7f);
    EXPECT_FLOAT_EQ(settings::einstellungen().SeiteHoeheCm, 21.0f);
}
