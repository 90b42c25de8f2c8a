#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Splits a banner URL into host and object path. A leading "http://" (any case)
// is dropped; the host runs up to the first "/", the path is the rest including
// that "/". Without a "/" the host is empty and the path is the whole text.
// Nothing else is parsed: "host:8080" stays the host.
void SplitUrl(const std::string& url, std::string& host, std::string& objectPath);

// One HTTP/1.0 GET of one URL into one file, on a worker thread of its own.
//
// The request is "GET <path> HTTP/1.0" with a Host header and nothing else. The
// fetch succeeds when the response has a Content-Length header and exactly that
// many body bytes arrived; the status code does not matter. The body is written
// to the target file as it arrives. A body larger than maxBytes fails: an
// announced length above it ends the transfer before anything is written, and a
// body that runs past it ends the transfer there.
//
// When the worker is done, the completion handler runs on the user-interface
// thread while the worker waits; the object is released once the handler has
// returned and its owner has dropped its reference. The worker shares nothing
// with the user-interface thread but the stop flag.
class TztBannerThread {
public:
    using TNotifyEvent = std::function<void(TztBannerThread& sender)>;

    // Creates the fetch suspended; Resume lets the worker run. Both on the
    // user-interface thread. The port is 80 for the program; only tests point it
    // at their own server.
    static std::shared_ptr<TztBannerThread> Create(const std::string& url, const std::string& targetFile,
                                                   std::int64_t maxBytes, TNotifyEvent onTerminate, int port = 80);
    static std::shared_ptr<TztBannerThread> Start(const std::string& url, const std::string& targetFile,
                                                  std::int64_t maxBytes, TNotifyEvent onTerminate, int port = 80);
    void Resume();

    TztBannerThread(const TztBannerThread&) = delete;
    TztBannerThread& operator=(const TztBannerThread&) = delete;
    ~TztBannerThread();

    // Stop request: the worker ends at its next checkpoint, a transfer in
    // progress within about 50 ms.
    void Terminate() { FTerminated.store(true); }
    bool Terminated() const { return FTerminated.load(); }
    // Waits up to timeoutMs for the worker to be done with the transfer (and the
    // HTTP module): true once it is, or when it never started. Its completion
    // may still be on its way.
    bool WaitUntilDone(int timeoutMs);

    // User-interface thread only. With no handler the completion does nothing.
    void SetOnTerminate(TNotifyEvent handler) { FOnTerminate = std::move(handler); }

    // Valid in the completion handler: the worker has finished writing by then.
    bool Success() const { return FSuccess; }
    const std::string& Url() const { return FUrl; }
    const std::string& TargetFile() const { return FTargetFile; }
    std::int64_t MaxBytes() const { return FMaxBytes; }

private:
    struct Transfer;

    TztBannerThread(const std::string& url, const std::string& targetFile, std::int64_t maxBytes, int port);
    void Execute();
    void Download(const std::string& host, const std::string& objectPath);
    void Complete(const std::shared_ptr<TztBannerThread>& self);

    const std::string FUrl;
    const std::string FTargetFile;
    const std::int64_t FMaxBytes;
    const int FPort;
    bool FSuccess = false;
    std::int32_t FContentLength = 0;
    std::uint32_t FChunkRead = 0;
    std::int64_t FReceived = 0;  // wide, so that no body can wrap it round to the announced length
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FResumed{false};
    std::mutex FDoneLock;
    std::condition_variable FDoneSignal;
    bool FDone = false;
    std::weak_ptr<TztBannerThread> FSelf;
    TNotifyEvent FOnTerminate;
};
