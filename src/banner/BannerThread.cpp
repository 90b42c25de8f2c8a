#include "BannerThread.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>

#include <curl/curl.h>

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

void CloseMailbox()
{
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

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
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

// State of one transfer, shared with libcurl's callbacks on the worker thread.
struct TztBannerThread::Transfer {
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
        if (!length)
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

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& self = *static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        try {
            const std::string line(data, length);
            if (StartsWithNoCase(line, "HTTP/")) {
                self.LengthText.clear();
                self.HaveLength = false;
                const std::size_t blank = line.find(' ');
                self.Informational = blank != std::string::npos && blank + 1 < line.size() && line[blank + 1] == '1';
            } else if (TrimBlanks(line).empty()) {
                if (self.Informational)
                    return length;
                return self.HeadersArrived() ? length : 0;
            } else if (!self.HaveLength && StartsWithNoCase(line, "Content-Length:")) {
                self.HaveLength = true;
                self.LengthText = line.substr(15);
            }
            return length;
        } catch (const std::exception&) {
            self.stop();
            return 0;
        }
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& self = *static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        if (!self.HeadersDone)  // a response cut off in its headers
            return 0;
        return self.BodyArrived(data, length) ? length : 0;
    }
};

std::shared_ptr<TztBannerThread> TztBannerThread::Create(const std::string& url, const std::string& targetFile,
                                                         TNotifyEvent onTerminate, int port)
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    OpenMailbox();

    std::shared_ptr<TztBannerThread> thread(new TztBannerThread(url, targetFile, port));
    thread->FOnTerminate = std::move(onTerminate);
    thread->FSelf = thread;
    return thread;
}

std::shared_ptr<TztBannerThread> TztBannerThread::Start(const std::string& url, const std::string& targetFile,
                                                        TNotifyEvent onTerminate, int port)
{
    auto thread = Create(url, targetFile, std::move(onTerminate), port);
    thread->Resume();
    return thread;
}

void TztBannerThread::Resume()
{
    const std::shared_ptr<TztBannerThread> self = FSelf.lock();
    if (!self || FResumed.exchange(true))
        return;
    // The worker keeps the object alive until its completion has been delivered;
    // nobody joins it, so leaving the program never waits for a download.
    std::thread([self] {
        self->Execute();
        self->Complete(self);
    }).detach();
}

TztBannerThread::TztBannerThread(const std::string& url, const std::string& targetFile, int port)
    : FUrl(url), FTargetFile(targetFile), FPort(port)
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
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    // The client would add "Accept: */*", and through a proxy a keep-alive
    // request, on its own; an empty value removes a header. The body is read up
    // to the closed connection, so nothing may ask to keep it open.
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Accept:"));
    if (headers && curl_slist_append(headers.get(), "Proxy-Connection:") == nullptr)
        headers.reset();
    if (!easy || !multi || !headers)
        return;

    Transfer transfer(*this);
    const std::string url = "http://" + host + EscapePath(objectPath);
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PORT, long(FPort));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    // Read to the end of the connection, so that a body longer than announced
    // is noticed instead of being cut to size.
    curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 1025L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);

    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK)
        return;
    int running = 1;
    while (running) {
        if (Terminated()) {
            transfer.stop();
            break;
        }
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        // Short waits, so that a stop request is seen within a fraction of a second.
        if (running)
            curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    curl_multi_remove_handle(multi.get(), e);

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
