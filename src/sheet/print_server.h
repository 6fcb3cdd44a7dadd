#pragma once
// Whether the print server answers, and the one way Qt's printer support is asked. Qt's printer
// support asks the CUPS server in the calling thread and waits for its answer for a minute and
// more; a server that accepts connections and never answers (a hung network print server), or
// one that answers a first request and then goes silent, would hold every window that long. The
// program therefore asks the server itself with a short deadline, and puts every question to
// Qt's printer support on a thread of its own, waiting for it no longer than that deadline.
#include "platform/service_slot.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sheet {

// How long the print server has to take the connection and to answer, and how long a question
// to Qt's printer support may take (milliseconds).
inline constexpr int kPrintServerDeadlineMs = 2500;

// The deadline in force: kPrintServerDeadlineMs unless a test set another.
struct PrintServerDeadline {
    int ms = kPrintServerDeadlineMs;
};
int printServerDeadlineMs();
using ScopedPrintServerDeadline = platform::ScopedValue<PrintServerDeadline>;

// Asks the print server the program's printing system names (CUPS_SERVER, client.conf, the local
// socket) for its default printer, waiting at most `deadlineMs` for the connection and as long for
// the answer. True when it answered, whatever it said, or when nobody takes the connection (then
// the printing system reports no printer at once); false when it did not answer in time.
bool printServerAnswers(int deadlineMs = printServerDeadlineMs());

// Runs `question` on a thread of its own, which asks the print server the calling thread asks,
// and waits for it at most `deadlineMs`. True when it finished in time. A question still running
// at the deadline is left to end by itself: nothing waits for it, also not the program's end. It
// may therefore touch only the printing library, Qt's printer information (QPrinterInfo, a value
// over the printer support) and what it owns or shares with the caller (a printer object the
// caller no longer uses once it gave up waiting); never a window or the program's state.
//
// A server that asks for a password is refused, on that thread as on the calling one: Qt's
// printer support would ask the user in a window of its own, made on the thread that asks.
bool finishesWithin(std::function<void()> question, int deadlineMs);

// Whether the print server asked for a password since the last call, which forgets it. Such a
// question is refused: the server's answer then is as if it had no printer.
bool takePasswordRequest();

// How the print server took what the calling thread asked of it so far (the printing library
// keeps its last error per thread): a refused request for a password, a refusal with an IPP
// error status, or neither. Meant for the thread of a question, which is new for each question.
enum class ServerAnswer { Taken, PasswordWanted, Refused };
ServerAnswer serverAnswerOnThisThread();

// The answer of a question to Qt's printer support, asked as finishesWithin() says; nothing when
// the deadline passed first.
template <typename Answer>
std::optional<Answer> askPrinterSupport(std::function<Answer()> question, int deadlineMs = printServerDeadlineMs())
{
    // Shared with the thread, which may write it long after this function returned.
    auto answer = std::make_shared<std::optional<Answer>>();
    if (!finishesWithin([answer, question = std::move(question)] { *answer = question(); }, deadlineMs))
        return std::nullopt;
    return std::move(*answer);
}

} // namespace sheet
