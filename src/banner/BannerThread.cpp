#include "banner/BannerThread.h"

#include "platform/HttpModule.h"
#include "platform/Modules.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>

#include <chrono>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Completions travel to the user-interface thread through this object. It is
// dropped when the application goes down, under the lock, so a worker that
// finishes late never posts to a dead object; its handler then simply never runs.
std::mutex gMailboxLock;
QObject* gMailbox = nullptr;

// The HTTP module is loaded and libcurl set up by the first fetch, on its
// worker. Leaving the program while that is under way would run the libraries'
// exit handlers (OpenSSL's clean-up) beside their own setting up: the program
// waits for it to finish, and no fetch starts it once the program is leaving.
std::mutex gHttpSetupLock;
bool gLeaving = false;

platform::HttpGet* HttpModule()
{
    const std::lock_guard lock(gHttpSetupLock);
    static platform::HttpGet* get = nullptr;
    static bool tried = false;
    if (gLeaving || tried)
        return get;
    tried = true;
    std::string error;
    auto* init = reinterpret_cast<platform::HttpInit*>(
        platform::ModuleSymbol(platform::kHttpModule, platform::kHttpInitEntry, &error));
    if (init && init())
        get = reinterpret_cast<platform::HttpGet*>(
            platform::ModuleSymbol(platform::kHttpModule, platform::kHttpEntry, &error));
    if (!get)
        qWarning("No banner download: %s", error.empty() ? "libcurl did not start" : error.c_str());
    return get;
}

void CloseMailbox()
{
    {
        const std::lock_guard setup(gHttpSetupLock);
        gLeaving = true;
    }
    const std::lock_guard lock(gMailboxLock);
    delete gMailbox;  // pending completions are discarded, which releases their workers
    gMailbox = nullptr;
}

void OpenMailbox()
{
    const std::lock_guard lock(gMailboxLock);
    if (gMailbox || !QCoreApplication::instance())
        return;
    gMailbox = new QObject;
    qAddPostRoutine(CloseMailbox);
}

// Set when the last reference to it goes: after the handler ran, or when the
// queued call was thrown away unrun.
struct CompletionSignal {
    std::promise<void> done;
    CompletionSignal() = default;
    CompletionSignal(const CompletionSignal&) = delete;
    CompletionSignal& operator=(const CompletionSignal&) = delete;
    ~CompletionSignal() { done.set_value(); }
};

// Host names the program may connect to: anything else (a ":port", user
// information, blanks) would be read by libcurl as more than a host name.
bool PlainHost(const std::string& host)
{
    if (host.empty())
        return false;
    for (const unsigned char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '.' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// Bytes libcurl would refuse in a URL (blanks, controls, 8-bit text) go out
// percent-encoded; everything else, "../" included, is sent as written.
std::string EscapePath(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string TrimBlanks(std::string text)
{
    const auto blank = [](unsigned char c) { return c <= ' '; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    return text.substr(first);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); };
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

// A whole decimal number within signed 32 bits, optionally signed; nothing else.
std::optional<std::int32_t> DecimalValue(const std::string& text)
{
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(1) << 31)
            return std::nullopt;
    }
    if (text[0] == '-')
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return std::int32_t(value);
}

}  // namespace

void SplitUrl(const std::string& url, std::string& host, std::string& objectPath)
{
    std::string rest = StartsWithNoCase(url, "http://") ? url.substr(7) : url;
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) {
        host.clear();
        objectPath = rest;
        return;
    }
    host = rest.substr(0, slash);
    objectPath = rest.substr(slash);
}

// State of one transfer, fed by the HTTP module on the worker thread.
struct TztBannerThread::Transfer final : platform::IHttpSink {
    explicit Transfer(TztBannerThread& owner) : Owner(owner) {}

    TztBannerThread& Owner;
    std::string LengthText;
    bool HaveLength = false;
    bool Informational = false;  // a 1xx response: its headers are not the real ones
    bool HeadersDone = false;
    bool Stopped = false;        // a stop request or a fault ended the transfer
    QFile Target;

    // The response headers are complete: what the client would learn from
    // sending the request and asking for the length. False ends the transfer.
    bool HeadersArrived()
    {
        HeadersDone = true;
        if (Owner.Terminated())
            return stop();
        Owner.FSuccess = HaveLength;
        if (Owner.Terminated())
            return stop();
        if (!HaveLength)
            return false;
        const std::optional<std::int32_t> length = DecimalValue(TrimBlanks(LengthText));
        if (!length || *length > Owner.FMaxBytes)
            return stop();
        Owner.FContentLength = *length;
        Owner.FReceived = 0;
        Target.setFileName(QFile::decodeName(QByteArray::fromStdString(platform::NativePath(Owner.FTargetFile))));
        if (!Target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return stop();
        return true;
    }

    bool BodyArrived(const char* data, std::size_t size)
    {
        if (Owner.Terminated())
            return stop();
        Owner.FChunkRead = std::uint32_t(size);
        // Whatever the length said: nothing past the limit reaches the disk.
        if (std::int64_t(size) > Owner.FMaxBytes - Owner.FReceived)
            return stop();
        if (Target.write(data, qint64(size)) != qint64(size))
            return stop();
        Owner.FReceived += std::int64_t(size);
        return true;
    }

    bool stop()
    {
        Stopped = true;
        Owner.FSuccess = false;
        return false;
    }

    bool header(const char* data, std::size_t length) override
    {
        try {
            const std::string line(data, length);
            if (StartsWithNoCase(line, "HTTP/")) {
                LengthText.clear();
                HaveLength = false;
                const std::size_t blank = line.find(' ');
                Informational = blank != std::string::npos && blank + 1 < line.size() && line[blank + 1] == '1';
            } else if (TrimBlanks(line).empty()) {
                return Informational || HeadersArrived();
            } else if (!HaveLength && StartsWithNoCase(line, "Content-Length:")) {
                HaveLength = true;
                LengthText = line.substr(15);
            }
            return true;
        } catch (const std::exception&) {
            return stop();
        }
    }

    bool body(const char* data, std::size_t length) override
    {
        if (!HeadersDone)  // a response cut off in its headers
            return false;
        return BodyArrived(data, length);
    }

    bool stopRequested() const override { return Owner.Terminated(); }
};

std::shared_ptr<TztBannerThread> TztBannerThread::Create(const std::string& url, const std::string& targetFile,
                                                         std::int64_t maxBytes, TNotifyEvent onTerminate, int port)
{
    OpenMailbox();

    std::shared_ptr<TztBannerThread> thread(new TztBannerThread(url, targetFile, maxBytes, port));
    thread->FOnTerminate = std::move(onTerminate);
    thread->FSelf = thread;
    return thread;
}

std::shared_ptr<TztBannerThread> TztBannerThread::Start(const std::string& url, const std::string& targetFile,
                                                        std::int64_t maxBytes, TNotifyEvent onTerminate, int port)
{
    auto thread = Create(url, targetFile, maxBytes, std::move(onTerminate), port);
    thread->Resume();
    return thread;
}

void TztBannerThread::Resume()
{
    const std::shared_ptr<TztBannerThread> self = FSelf.lock();
    if (!self || FResumed.exchange(true))
        return;
    // The worker keeps the object alive until its completion has been delivered.
    // Nobody joins it: an owner waits, within bounds, only for a stopped transfer
    // to end (HttpBannerFetcher), never for a download.
    std::thread([self] {
        self->Execute();
        {
            const std::lock_guard lock(self->FDoneLock);
            self->FDone = true;
        }
        self->FDoneSignal.notify_all();
        self->Complete(self);
    }).detach();
}

bool TztBannerThread::WaitUntilDone(int timeoutMs)
{
    if (!FResumed.load())
        return true;
    std::unique_lock lock(FDoneLock);
    return FDoneSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return FDone; });
}

TztBannerThread::TztBannerThread(const std::string& url, const std::string& targetFile, std::int64_t maxBytes,
                                 int port)
    : FUrl(url), FTargetFile(targetFile), FMaxBytes(maxBytes), FPort(port)
{
}

TztBannerThread::~TztBannerThread() = default;

void TztBannerThread::Execute()
{
    FSuccess = false;
    try {
        std::string host;
        std::string objectPath;
        SplitUrl(FUrl, host, objectPath);
        if (Terminated())
            return;
        // Without a host there is nobody to send the request to.
        if (!PlainHost(host))
            return;
        Download(host, objectPath);
    } catch (const std::exception&) {
        FSuccess = false;
    }
}

void TztBannerThread::Download(const std::string& host, const std::string& objectPath)
{
    // libcurl and what it brings are loaded here, on the worker, at the first fetch.
    platform::HttpGet* get = HttpModule();
    if (!get)
        return;
    Transfer transfer(*this);
    const std::string url = "http://" + host + EscapePath(objectPath);
    get(url.c_str(), long(FPort), &transfer);
    if (Terminated())
        transfer.stop();

    // However the body ended (closed connection, network error), the count decides.
    if (transfer.HeadersDone && !transfer.Stopped && transfer.Target.isOpen())
        FSuccess = std::int64_t(FContentLength) == FReceived;
    else if (!transfer.HeadersDone)
        FSuccess = false;
    transfer.Target.close();
}

void TztBannerThread::Complete(const std::shared_ptr<TztBannerThread>& self)
{
    auto signal = std::make_shared<CompletionSignal>();
    std::future<void> delivered = signal->done.get_future();
    {
        const std::lock_guard lock(gMailboxLock);
        if (gMailbox) {
            QMetaObject::invokeMethod(
                gMailbox,
                [self, signal] {
                    // Qt's event queue already orders this after everything the
                    // worker did before posting, under locks of its own that
                    // ThreadSanitizer cannot see; the mailbox's lock, which the
                    // worker held while posting, says the same where it can.
                    { const std::lock_guard posted(gMailboxLock); }
                    // A copy: the handler may detach itself while it runs.
                    const TNotifyEvent handler = self->FOnTerminate;
                    if (handler)
                        handler(*self);
                },
                Qt::QueuedConnection);
        }
    }
    signal.reset();
    delivered.wait();
}
