#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1, on a port the system picks. It records every
// request exactly as it arrived and answers from a table of raw responses, one
// connection at a time, closing the connection after each answer. Paths it does
// not know get a 404 without a length.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return FPort; }

    // The exact bytes to send for a request of this path. With holdAfter >= 0,
    // only that many bytes go out, then the connection stays open until the
    // client closes it (or the server ends).
    void setRaw(const std::string& path, const std::string& response, int holdAfter = -1);
    // A 200 answer with a correct Content-Length.
    void setFile(const std::string& path, const std::string& body);
    void remove(const std::string& path);

    std::vector<std::string> requests() const;  // raw request heads, in order
    std::vector<std::string> paths() const;     // the request paths, in order
    int connections() const { return FConnections.load(); }
    void clearLog();
    // True once a held answer has sent its first part.
    bool holding() const { return FHolding.load(); }

private:
    struct Reply {
        std::string bytes;
        int holdAfter = -1;
    };

    void serve();
    void answer(int client);

    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FConnections{0};
    std::atomic<bool> FHolding{false};
    mutable std::mutex FLock;
    std::map<std::string, Reply> FReplies;
    std::vector<std::string> FRequests;
    std::thread FThread;
};
