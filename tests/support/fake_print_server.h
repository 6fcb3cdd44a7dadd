#pragma once
// A print server on 127.0.0.1 for the tests of a server that does not answer: it takes every
// connection and keeps it open; the first request of the connections it is told to answer gets
// the answer of a CUPS server that names no default printer, everything else gets no answer at
// all (a hung network print server, or one that answered a first request and then went silent).
// It counts the connections made to it, so that a test tells a step that asked the server from
// one that did not without measuring any time.
#include <QByteArray>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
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
    // count is complete whichever thread takes them.
    void acceptPending()
    {
        for (int c = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC); c >= 0;
             c = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC)) {
            taken_.push_back(c);
            ++made_;
            if (toAnswer_ > 0) {
                --toAnswer_;
                answerFirstRequest(c);
            }
        }
    }

    // Bytes from the connection, waiting at most 30 s for each piece: a client that went away
    // or sends nothing more ends the read.
    static bool readMore(int c, QByteArray& into)
    {
        pollfd fd{c, POLLIN, 0};
        if (::poll(&fd, 1, 30000) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(c, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        into.append(buffer, n);
        return true;
    }

    // Reads one IPP request over HTTP and answers it: status client-error-not-found (no default
    // printer), with the request's number and the two attributes every answer holds.
    static void answerFirstRequest(int c)
    {
        QByteArray request;
        while (!request.contains("\r\n\r\n"))
            if (!readMore(c, request))
                return;
        const qsizetype headerEnd = request.indexOf("\r\n\r\n") + 4;
        const QByteArray header = request.left(headerEnd).toLower();
        if (header.contains("expect: 100-continue")) {
            const QByteArray go("HTTP/1.1 100 Continue\r\n\r\n");
            if (::write(c, go.constData(), size_t(go.size())) != go.size())
                return;
        }
        qsizetype length = 0;
        if (const qsizetype at = header.indexOf("content-length:"); at >= 0)
            length = header.mid(at + 15, header.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        const bool chunked = header.contains("transfer-encoding: chunked");
        while (chunked ? !request.endsWith("\r\n0\r\n\r\n") : request.size() < headerEnd + length)
            if (!readMore(c, request))
                return;
        // version, operation, request number; a chunked body starts with its first chunk's size.
        QByteArray number("\0\0\0\1", 4);
        if (!chunked && length >= 8)
            number = request.mid(headerEnd + 4, 4);

        QByteArray ipp("\x02\x00\x04\x06", 4);
        ipp += number;
        ipp += '\x01';
        const auto attribute = [&](char tag, const QByteArray& name, const QByteArray& value) {
            ipp += tag;
            ipp += char(name.size() >> 8);
            ipp += char(name.size() & 0xff);
            ipp += name;
            ipp += char(value.size() >> 8);
            ipp += char(value.size() & 0xff);
            ipp += value;
        };
        attribute('\x47', "attributes-charset", "utf-8");
        attribute('\x48', "attributes-natural-language", "en");
        ipp += '\x03';
        const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: "
                                  + QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp;
        (void)!::write(c, answer.constData(), size_t(answer.size()));
    }

    std::mutex mutex_;
    std::vector<int> taken_;
    int made_ = 0;
    int toAnswer_ = 0;
    int listening_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread server_;
};

} // namespace testsupport
