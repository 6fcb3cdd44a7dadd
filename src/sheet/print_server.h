#pragma once
// Whether the print server answers. Qt's printer support asks the CUPS server in the window's
// thread and waits for its answer for a minute and more; a server that accepts connections and
// never answers (a hung network print server) would hold every window that long. The program
// therefore asks the server itself first, with a short deadline, and asks Qt only when it answered.

namespace sheet {

// How long the print server has to take the connection and to answer (milliseconds).
inline constexpr int kPrintServerDeadlineMs = 2500;

// Asks the print server the program's printing system names (CUPS_SERVER, client.conf, the local
// socket) for its default printer, waiting at most `deadlineMs` for the connection and as long for
// the answer. True when it answered, whatever it said, or when nobody takes the connection (then
// the printing system reports no printer at once); false when it did not answer in time.
bool printServerAnswers(int deadlineMs = kPrintServerDeadlineMs);

} // namespace sheet
