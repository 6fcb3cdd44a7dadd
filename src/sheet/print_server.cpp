#include "sheet/print_server.h"

#include "platform/clock.h"

#include <QPrinterInfo>

#include <cups/cups.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace sheet {

namespace {

// The wait for an answer ends at the deadline instead of going on, and says that it ended so.
int stopWaiting(http_t* /*http*/, void* data)
{
    *static_cast<bool*>(data) = true;
    return 0;
}

// Whether a question has finished; shared by the waiting thread and the question's thread, so
// that whichever ends last frees it.
struct Finish {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

std::atomic<bool>& passwordRequested()
{
    static std::atomic<bool> requested{false};
    return requested;
}

// Whether the server asked this thread for a password.
thread_local bool passwordRequestedHere = false;

// The printing library asks for a password through a function kept per thread. The program asks
// no one: the request is noted and refused, and the server answers as to anyone without one.
const char* refusePassword(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/, const char* /*resource*/,
                           void* /*data*/)
{
    passwordRequested() = true;
    passwordRequestedHere = true;
    return nullptr;
}

// Qt's printer support sets its own password function (which opens a window) on the thread that
// first reaches it. It is reached here once, in the calling thread (the window's), while the
// printing library points at a server that cannot be there, so that nothing waits; then the
// program's refusal takes the place of Qt's on this thread too.
void setUpPrinterSupport()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string server = cupsServer();
        const int port = ippPort();
        cupsSetServer("/nonexistent/siltavo-no-print-server");
        (void)QPrinterInfo::defaultPrinterName();
        cupsSetServer(server.c_str());
        ippSetPort(port);
        cupsSetPasswordCB2(refusePassword, nullptr);
    });
}

} // namespace

bool takePasswordRequest()
{
    return passwordRequested().exchange(false);
}

ServerAnswer serverAnswerOnThisThread()
{
    if (passwordRequestedHere)
        return ServerAnswer::PasswordWanted;
    return cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST ? ServerAnswer::Refused : ServerAnswer::Taken;
}

int printServerDeadlineMs()
{
    return platform::valueInForce<PrintServerDeadline>().ms;
}

bool printServerAnswers(int deadlineMs)
{
    setUpPrinterSupport();
    const qint64 start = platform::clock().steadyMs();
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, deadlineMs, nullptr);
    if (http == nullptr) {
        // Refused at once: no server. A connection that was still not taken at the deadline is a
        // server that does not answer.
        return platform::clock().steadyMs() - start < deadlineMs / 2;
    }
    bool timedOut = false;
    httpSetTimeout(http, deadlineMs / 1000.0, stopWaiting, &timedOut);
    // Any answer counts, also a refusal (no default printer, not allowed): the server is there.
    ipp_t* answer = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool answered = answer != nullptr || !timedOut;
    ippDelete(answer);
    httpClose(http);
    return answered;
}

bool finishesWithin(std::function<void()> question, int deadlineMs)
{
    setUpPrinterSupport();
    auto finish = std::make_shared<Finish>();
    // The printing library keeps its server per thread: the question goes to the server this
    // thread asks (the one printServerAnswers() asked).
    std::string server = cupsServer();
    const int port = ippPort();
    const http_encryption_t encryption = cupsEncryption();
    try {
        std::thread([finish, question = std::move(question), server = std::move(server), port, encryption] {
            cupsSetServer(server.c_str());
            ippSetPort(port);
            cupsSetEncryption(encryption);
            cupsSetPasswordCB2(refusePassword, nullptr);
            question();
            {
                const std::lock_guard lock(finish->mutex);
                finish->done = true;
            }
            finish->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the question is not asked, as one that did not finish in time.
        return false;
    }
    std::unique_lock lock(finish->mutex);
    return finish->finished.wait_for(lock, std::chrono::milliseconds(deadlineMs), [&] { return finish->done; });
}

} // namespace sheet
