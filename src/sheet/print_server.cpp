#include "sheet/print_server.h"

#include <cups/cups.h>

#include <sys/socket.h>

#include <chrono>

namespace sheet {

namespace {

// The wait for an answer ends at the deadline instead of going on, and says that it ended so.
int stopWaiting(http_t* /*http*/, void* data)
{
    *static_cast<bool*>(data) = true;
    return 0;
}

} // namespace

bool printServerAnswers(int deadlineMs)
{
    const auto start = std::chrono::steady_clock::now();
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, deadlineMs, nullptr);
    if (http == nullptr) {
        // Refused at once: no server. A connection that was still not taken at the deadline is a
        // server that does not answer.
        const auto waited = std::chrono::steady_clock::now() - start;
        return waited < std::chrono::milliseconds(deadlineMs / 2);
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

} // namespace sheet
