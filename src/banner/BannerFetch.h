#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TztBannerThread;

// One banner download under way. Dropping it stops the download: its completion
// does not run after that.
class IBannerDownload {
public:
    virtual ~IBannerDownload() = default;
};

// Downloads the banner cycle's files. The program's fetcher is an HTTP GET on a
// thread of its own (TztBannerThread); tests put in one that answers when they
// say so, or never.
class IBannerFetcher {
public:
    // Whether the whole file arrived.
    using Done = std::function<void(bool success)>;

    virtual ~IBannerFetcher() = default;
    // Starts fetching url into targetFile. A body larger than maxBytes fails, and
    // no more than maxBytes of it are written. done runs later on the
    // user-interface thread, never within this call.
    virtual std::unique_ptr<IBannerDownload> Fetch(const std::string& url, const std::string& targetFile,
                                                   std::int64_t maxBytes, Done done) = 0;
};

// The HTTP fetcher. The program fetches from port 80; tests point it at a server
// of their own.
//
// It owns its workers: destroying it stops those still running and waits up to
// kStopWaitMs for them to leave the HTTP module (a stopped transfer ends within
// about 50 ms), so that the program's exit never runs beside a transfer. One
// that takes longer (a name lookup that does not return) is left to end by
// itself. Its owner goes before the application: the banner, in the main window.
class HttpBannerFetcher final : public IBannerFetcher {
public:
    static constexpr int kStopWaitMs = 1000;

    explicit HttpBannerFetcher(int port = 80);
    ~HttpBannerFetcher() override;
    HttpBannerFetcher(const HttpBannerFetcher&) = delete;
    HttpBannerFetcher& operator=(const HttpBannerFetcher&) = delete;

    std::unique_ptr<IBannerDownload> Fetch(const std::string& url, const std::string& targetFile,
                                           std::int64_t maxBytes, Done done) override;

private:
    int FPort;
    std::vector<std::shared_ptr<TztBannerThread>> FWorkers;  // those not yet seen done
};
