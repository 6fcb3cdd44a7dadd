#pragma once
// A print server on 127.0.0.1 for the tests of a server that does not answer: it takes every
// connection and keeps it open; the first request of the connections it is told to answer gets
// the answer of a CUPS server that names no default printer, everything else gets no answer at
// all (a hung network print server, or one that answered a first request and then went silent).
// It counts the connections made to it, so that a test tells a step that asked the server from
// one that did not without measuring any time.
//
// Told so, it plays a CUPS server with one printer, "P1" (A4 and A3 paper), that answers a
// number of requests and then none, or none that sends a print job, or one that asks for a
// password at every request, or for chosen requests only, or one that refuses print jobs.
#include <QByteArray>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <thread>
#include <vector>

namespace testsupport {

class FakePrintServer {
public:
    FakePrintServer()
    {
        listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(listening_, 64) != 0
            || ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0
            || ::pipe2(stop_, O_CLOEXEC) != 0)
            return;
        port_ = ntohs(address.sin_port);
        server_ = std::thread([this] { serve(); });
    }
    ~FakePrintServer()
    {
        if (server_.joinable()) {
            const char end = 0;
            (void)!::write(stop_[1], &end, 1);
            server_.join();
        }
        for (std::thread& t : serving_)
            t.join();
        // Closing the connections ends every wait of a client on them.
        for (int c : taken_)
            ::close(c);
        for (int fd : {listening_, stop_[0], stop_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    FakePrintServer(const FakePrintServer&) = delete;
    FakePrintServer& operator=(const FakePrintServer&) = delete;

    // 0 when no socket could be made.
    int port() const { return port_; }
    // The address to give the printing system (cupsSetServer).
    QByteArray address() const { return QByteArray("127.0.0.1:") + QByteArray::number(port_); }

    // The next `count` connections get their first request answered.
    void answerNext(int count)
    {
        const std::lock_guard lock(mutex_);
        toAnswer_ = count;
    }

    // The next `count` requests, on whatever connection, are answered as by a server with the
    // printer "P1"; the requests after them get no answer.
    void answerRequests(int count)
    {
        const std::lock_guard lock(mutex_);
        requestsToAnswer_ = count;
    }

    // Requests that send a print job get no answer (also among those to be answered).
    void silentOnPrintJobs()
    {
        const std::lock_guard lock(mutex_);
        silentOnJobs_ = true;
    }

    // Every request is answered with "401 Unauthorized": the server wants a password.
    void askForPasswords()
    {
        const std::lock_guard lock(mutex_);
        password_ = true;
    }

    // Requests that send a print job are answered with "401 Unauthorized" (a server that wants
    // a password for printing only).
    void askForPasswordsOnPrintJobs()
    {
        const std::lock_guard lock(mutex_);
        passwordOnJobs_ = true;
    }

    // These IPP operations are answered with "401 Unauthorized", and so is the printer's
    // description (its PPD) when `description` is set.
    void askForPasswordsOn(std::vector<int> operations, bool description)
    {
        const std::lock_guard lock(mutex_);
        passwordOperations_ = std::move(operations);
        passwordOnDescription_ = description;
    }

    // Requests that send a print job are answered with this IPP status instead of success.
    void refusePrintJobs(unsigned short status)
    {
        const std::lock_guard lock(mutex_);
        jobStatus_ = status;
    }

    // The requests that send a print job, answered or not.
    int printJobRequests()
    {
        const std::lock_guard lock(mutex_);
        return jobRequests_;
    }

    // The requests that came, answered or not.
    int requests()
    {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    // The requests left unanswered whose client still waits for the answer (its end of the
    // connection is open): a caller that comes back while this is above 0 did not wait for the
    // server. Whether the client closed is asked of the connection itself at the call, so a close
    // the serving thread has not read yet is not counted as waiting.
    int openQuestions()
    {
        const std::lock_guard lock(mutex_);
        int open = 0;
        for (const auto& [c, owed] : owed_) {
            char byte = 0;
            const ssize_t n = ::recv(c, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
                open += owed;
        }
        return open;
    }

    // The connections made since the last call, answered or not.
    int takeConnections()
    {
        const std::lock_guard lock(mutex_);
        acceptPending();
        return std::exchange(made_, 0);
    }

private:
    void serve()
    {
        for (;;) {
            pollfd fds[2] = {{listening_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents != 0)
                return;
            const std::lock_guard lock(mutex_);
            acceptPending();
        }
    }

    // Takes the connections waiting in the queue (the kernel has made them already), so that a
    // count is complete whichever thread takes them. Each is served on a thread of its own.
    void acceptPending()
    {
        for (int c = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC); c >= 0;
             c = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC)) {
            taken_.push_back(c);
            ++made_;
            const bool answerFirst = toAnswer_ > 0;
            if (answerFirst)
                --toAnswer_;
            serving_.emplace_back([this, c, answerFirst] { serveConnection(c, answerFirst); });
        }
    }

    enum class Reply { None, NoDefaultPrinter, Printer, Password };

    // Reads the connection's requests and answers each as the server is told, until the client
    // goes or the server ends.
    void serveConnection(int c, bool answerFirst)
    {
        QByteArray pending; // what came and is not read as a request yet
        for (bool first = true;; first = false) {
            Request request;
            if (!readRequest(c, pending, request)) {
                // The client went (or the server ends): it waits for nothing more here.
                const std::lock_guard lock(mutex_);
                owed_.erase(c);
                return;
            }
            Reply reply = Reply::None;
            unsigned short jobStatus = 0;
            {
                const std::lock_guard lock(mutex_);
                ++requests_;
                const bool job =
                    request.post
                    && (request.operation == 0x0002 || request.operation == 0x0005 || request.operation == 0x0006);
                if (job)
                    ++jobRequests_;
                jobStatus = jobStatus_;
                const bool passwordHere =
                    request.post ? std::find(passwordOperations_.begin(), passwordOperations_.end(), request.operation)
                                       != passwordOperations_.end()
                                 : passwordOnDescription_ && request.line.contains(".ppd");
                if (first && answerFirst)
                    reply = Reply::NoDefaultPrinter;
                else if (password_ || passwordHere || (job && passwordOnJobs_))
                    reply = Reply::Password;
                else if (requestsToAnswer_ > 0 && !(job && silentOnJobs_)) {
                    --requestsToAnswer_;
                    reply = Reply::Printer;
                }
            }
            if (reply == Reply::None) {
                const std::lock_guard lock(mutex_);
                ++owed_[c];
                continue; // read on, answer nothing
            }
            if (!send(c, answer(reply, request, jobStatus)))
                return;
        }
    }

    struct Request {
        QByteArray line; // "POST / HTTP/1.1"
        QByteArray body;
        bool post = false;
        int operation = 0; // the IPP operation of a POST
    };

    // Bytes from the connection: false when the client went away or the server ends (a client
    // that stays silent is waited for).
    bool readMore(int c, QByteArray& into)
    {
        pollfd fds[2] = {{c, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || fds[1].revents != 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(c, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        into.append(buffer, n);
        return true;
    }

    static bool send(int c, const QByteArray& bytes)
    {
        return ::write(c, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Reads one HTTP request whole, its chunked or counted body unwrapped.
    bool readRequest(int c, QByteArray& pending, Request& request)
    {
        while (!pending.contains("\r\n\r\n"))
            if (!readMore(c, pending))
                return false;
        const qsizetype headerEnd = pending.indexOf("\r\n\r\n") + 4;
        const QByteArray header = pending.left(headerEnd).toLower();
        request.line = pending.left(pending.indexOf("\r\n"));
        request.post = request.line.startsWith("POST");
        if (header.contains("expect: 100-continue") && !send(c, "HTTP/1.1 100 Continue\r\n\r\n"))
            return false;
        QByteArray rest = pending.mid(headerEnd);
        if (header.contains("transfer-encoding: chunked")) {
            for (;;) {
                while (!rest.contains("\r\n"))
                    if (!readMore(c, rest))
                        return false;
                const qsizetype lineEnd = rest.indexOf("\r\n");
                const qsizetype size = rest.left(lineEnd).split(';').first().trimmed().toLongLong(nullptr, 16);
                while (rest.size() < lineEnd + 2 + size + 2)
                    if (!readMore(c, rest))
                        return false;
                request.body += rest.mid(lineEnd + 2, size);
                rest = rest.mid(lineEnd + 2 + size + 2);
                if (size == 0)
                    break;
            }
        } else {
            qsizetype length = 0;
            if (const qsizetype at = header.indexOf("content-length:"); at >= 0)
                length = header.mid(at + 15, header.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            while (rest.size() < length)
                if (!readMore(c, rest))
                    return false;
            request.body = rest.left(length);
            rest = rest.mid(length);
        }
        pending = rest;
        if (request.post && request.body.size() >= 8)
            request.operation = (uchar(request.body[2]) << 8) | uchar(request.body[3]);
        return true;
    }

    static void attribute(QByteArray& ipp, char tag, const QByteArray& name, const QByteArray& value)
    {
        ipp += tag;
        ipp += char(name.size() >> 8);
        ipp += char(name.size() & 0xff);
        ipp += name;
        ipp += char(value.size() >> 8);
        ipp += char(value.size() & 0xff);
        ipp += value;
    }

    static QByteArray integer(int value)
    {
        const quint32 v = quint32(value);
        const char bytes[4] = {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
        return QByteArray(bytes, 4);
    }

    // The attributes of the printer "P1", as a printer group.
    QByteArray printerGroup() const
    {
        QByteArray g("\x04", 1);
        attribute(g, '\x42', "printer-name", "P1");
        attribute(g, '\x45', "printer-uri-supported", "ipp://127.0.0.1:" + QByteArray::number(port_) + "/printers/P1");
        attribute(g, '\x45', "device-uri", "file:///dev/null");
        attribute(g, '\x23', "printer-state", integer(3));
        attribute(g, '\x22', "printer-is-accepting-jobs", QByteArray("\x01", 1));
        attribute(g, '\x22', "printer-is-shared", QByteArray("\x00", 1));
        attribute(g, '\x21', "printer-type", integer(0x800000 | 0x4 | 0x10));
        attribute(g, '\x41', "printer-info", "P1");
        attribute(g, '\x41', "printer-location", "");
        attribute(g, '\x41', "printer-make-and-model", "Fake");
        attribute(g, '\x44', "media-default", "iso_a4_210x297mm");
        attribute(g, '\x44', "media-supported", "iso_a4_210x297mm");
        attribute(g, '\x44', "sides-default", "one-sided");
        attribute(g, '\x49', "document-format-supported", "application/pdf");
        return g;
    }

    // The printer's description: A4 and A3 paper.
    static QByteArray ppd()
    {
        QByteArray p = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                       "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"FAKE.PPD\"\n"
                       "*Manufacturer: \"Fake\"\n*Product: \"(Fake)\"\n*ModelName: \"Fake\"\n"
                       "*ShortNickName: \"Fake\"\n*NickName: \"Fake\"\n*PSVersion: \"(3010.000) 0\"\n"
                       "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                       "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                       "*TTRasterizer: Type42\n";
        for (const char* ui : {"PageSize", "PageRegion"}) {
            p += QByteArray("*OpenUI *") + ui + "/Media Size: PickOne\n*OrderDependency: 10 AnySetup *" + ui
                 + "\n*Default" + ui + ": A4\n*" + ui + " A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*" + ui
                 + " A3/A3: \"<</PageSize[842 1191]>>setpagedevice\"\n*CloseUI: *" + ui + "\n";
        }
        p += "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
             "*ImageableArea A3/A3: \"18 18 824 1173\"\n*DefaultPaperDimension: A4\n"
             "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension A3/A3: \"842 1191\"\n";
        return p;
    }

    // The HTTP answer to a request; a print job gets `jobStatus` when not 0.
    QByteArray answer(Reply reply, const Request& request, unsigned short jobStatus) const
    {
        if (reply == Reply::Password)
            return "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\nContent-Length: 0\r\n\r\n";
        if (!request.post) {
            if (reply == Reply::Printer && request.line.contains(".ppd")) {
                const QByteArray p = ppd();
                return "HTTP/1.1 200 OK\r\nContent-Type: application/vnd.cups-ppd\r\nContent-Length: "
                       + QByteArray::number(p.size()) + "\r\n\r\n" + p;
            }
            return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        }
        // version, status, request number (a body too short for one gets 1).
        QByteArray ipp("\x02\x00", 2);
        const QByteArray number = request.body.size() >= 8 ? request.body.mid(4, 4) : QByteArray("\0\0\0\1", 4);
        QByteArray groups("\x01", 1);
        attribute(groups, '\x47', "attributes-charset", "utf-8");
        attribute(groups, '\x48', "attributes-natural-language", "en");
        QByteArray status("\x04\x06", 2); // client-error-not-found: no default printer
        if (reply == Reply::Printer) {
            switch (request.operation) {
            case 0x4002: // CUPS-Get-Printers
            case 0x4001: // CUPS-Get-Default
            case 0x000b: // Get-Printer-Attributes
                status = QByteArray("\x00\x00", 2);
                groups += printerGroup();
                break;
            case 0x0002: // Print-Job
            case 0x0005: // Create-Job
            case 0x0006: // Send-Document
                status = jobStatus == 0 ? QByteArray("\x00\x00", 2)
                                        : QByteArray({char(jobStatus >> 8), char(jobStatus & 0xff)});
                groups += '\x02';
                attribute(groups, '\x21', "job-id", integer(1));
                attribute(groups, '\x23', "job-state", integer(3));
                break;
            default: status = QByteArray("\x04\x00", 2); // client-error-bad-request
            }
        }
        ipp += status + number + groups + '\x03';
        return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + QByteArray::number(ipp.size())
               + "\r\n\r\n" + ipp;
    }

    std::mutex mutex_;
    std::vector<int> taken_;
    std::vector<std::thread> serving_;
    int made_ = 0;
    int toAnswer_ = 0;
    int requestsToAnswer_ = 0;
    int requests_ = 0;
    std::map<int, int> owed_; // the requests left unanswered, by connection
    bool silentOnJobs_ = false;
    bool password_ = false;
    bool passwordOnJobs_ = false;
    std::vector<int> passwordOperations_;
    bool passwordOnDescription_ = false;
    unsigned short jobStatus_ = 0;
    int jobRequests_ = 0;
    int listening_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread server_;
};

} // namespace testsupport
