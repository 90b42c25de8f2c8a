/*
 * A small HTTP server on the loopback address, run by one background thread that handles one
 * connection at a time. The test registers replies by path; the thread reads a request head, logs
 * it, looks up the reply and sends it, then closes the connection or holds it open. The replies
 * and the request log are shared between the threads under one lock. Waits on sockets are short
 * polls, so the stop flag set by the destructor is soon noticed.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

LoopbackHttpServer::LoopbackHttpServer()
{
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListener < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel test runs do not collide; getsockname
    // below reads back the one chosen.
    address.sin_port = 0;
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListener, 8) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t size = sizeof address;
    ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size);
    FPort = ntohs(address.sin_port);
    // Started last, since the thread uses the listener at once.
    FThread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The flag must be set before the join, or the thread would never leave its loop. The listener
    // is closed only after the join because the thread polls it until then.
    FStop = true;
    FThread.join();
    ::close(FListener);
}

void LoopbackHttpServer::setRaw(const std::string& path, const std::string& response, int holdAfter)
{
    // A negative holdAfter sends the whole response and closes. Zero or more sends at most that
    // many bytes and then keeps the connection open, as a stalled server would.
    const std::lock_guard lock(FLock);
    FReplies[path] = Reply{response, holdAfter};
}

void LoopbackHttpServer::setFile(const std::string& path, const std::string& body)
{
    setRaw(path, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nContent-Type: application/octet-stream\r\n\r\n" + body);
}

void LoopbackHttpServer::remove(const std::string& path)
{
    const std::lock_guard lock(FLock);
    FReplies.erase(path);
}

std::vector<std::string> LoopbackHttpServer::requests() const
{
    const std::lock_guard lock(FLock);
    return FRequests;
}

std::vector<std::string> LoopbackHttpServer::paths() const
{
    std::vector<std::string> result;
    // The loop runs over a copy taken under the lock, so parsing does not hold up the server's
    // thread.
    for (const std::string& request : requests()) {
        const std::size_t first = request.find(' ');
        const std::size_t second = request.find(' ', first + 1);
        // For "GET /a.txt HTTP/1.0" the spaces are at 3 and 10, so 6 characters from position 4
        // give "/a.txt".
        result.push_back(first == std::string::npos ? request : request.substr(first + 1, second - first - 1));
    }
    return result;
}

void LoopbackHttpServer::clearLog()
{
    const std::lock_guard lock(FLock);
    FRequests.clear();
    FConnections = 0;
}

namespace {

// Every wait of the server's thread is this short, so that it sees a stop
// request soon and the destructor's join never waits long.
constexpr int kPollMs = 20;

bool ready(int socket, short events)
{
    pollfd fd{socket, events, 0};
    // A hang-up or socket error also counts as ready, and the recv or send that follows then
    // reports it. A timeout gives false, and callers loop to check the stop flag.
    return ::poll(&fd, 1, kPollMs) > 0;
}

}  // namespace

void LoopbackHttpServer::serve()
{
    while (!FStop) {
        if (!ready(FListener, POLLIN))
            continue;
        const int client = ::accept(FListener, nullptr, nullptr);
        if (client < 0)
            continue;
        ++FConnections;
        // While this reply is being held, further clients wait in the listen queue.
        answer(client);
        ::close(client);
    }
}

void LoopbackHttpServer::answer(int client)
{
    // Read the request head; give up on a client that sends nothing for 2 s.
    std::string request;
    char buffer[4096];
    int quietMs = 0;
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!ready(client, POLLIN)) {
            // Only unbroken silence adds up, as received data sets it back to 0: 100 empty polls
            // of 20 ms reach the limit.
            quietMs += kPollMs;
            if (FStop || quietMs >= 2000)
                return;
            continue;
        }
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, std::size_t(got));
        quietMs = 0;
    }
    Reply reply{"HTTP/1.0 404 Not Found\r\n\r\n", -1};
    {
        // The reply is copied out under the lock, so a slow or held answer does not block a test
        // that changes replies or reads the log.
        const std::lock_guard lock(FLock);
        FRequests.push_back(request);
        const std::size_t first = request.find(' ');
        const std::size_t second = request.find(' ', first + 1);
        const std::string path = request.substr(first + 1, second - first - 1);
        if (const auto found = FReplies.find(path); found != FReplies.end())
            reply = found->second;
    }
    // A holdAfter beyond the response's length sends all of it and still holds: 100 for a response
    // of 60 bytes sends 60.
    const std::size_t count =
        reply.holdAfter >= 0 ? std::min(reply.bytes.size(), std::size_t(reply.holdAfter)) : reply.bytes.size();
    // A client that stops reading holds the answer only until the server ends.
    std::size_t sent = 0;
    while (sent < count) {
        if (!ready(client, POLLOUT)) {
            if (FStop)
                return;
            continue;
        }
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the test program. MSG_DONTWAIT sends only what fits, so the loop keeps coming
        // back to the stop check.
        const ssize_t put = ::send(client, reply.bytes.data() + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (put <= 0)
            return;
        sent += std::size_t(put);
    }
    if (reply.holdAfter < 0)
        return;
    // Set only after the last byte has been handed to the socket, so it marks the stall itself and
    // not the sending before it.
    FHolding = true;
    // Keep the connection open until the client gives up on it.
    while (!FStop) {
        // Anything more the client sends is read and thrown away; its closing the connection, or
        // an error, ends the hold.
        if (ready(client, POLLIN) && ::recv(client, buffer, sizeof buffer, 0) <= 0)
            break;
    }
    FHolding = false;
}
