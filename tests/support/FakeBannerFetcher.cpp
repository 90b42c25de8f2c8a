/*
 * Banner downloads that finish only when the test calls for it. Fetch logs the URL and limit,
 * queues a request and returns a handle that shares it; destroying the handle marks the request as
 * dropped. Answering takes the whole queue, skips dropped requests, puts held ones back and runs
 * the callback of the others with success or failure.
 */
#include "FakeBannerFetcher.h"

#include "platform/Paths.h"

#include <QFile>

class FakeBannerFetcher::Download final : public IBannerDownload {
public:
    explicit Download(std::shared_ptr<Request> request) : FRequest(std::move(request)) {}
    // The queue may still hold the request, so only a flag is set here; the next answer() discards
    // it without calling done.
    ~Download() override { FRequest->dropped = true; }

private:
    std::shared_ptr<Request> FRequest;
};

std::unique_ptr<IBannerDownload> FakeBannerFetcher::Fetch(const std::string& url, const std::string& targetFile,
                                                          std::int64_t maxBytes, Done done)
{
    urls.push_back(url);
    limits.push_back(maxBytes);
    auto request = std::make_shared<Request>(Request{url, targetFile, maxBytes, std::move(done)});
    FPending.push_back(request);
    return std::make_unique<Download>(request);
}

int FakeBannerFetcher::answer()
{
    // Answering may start new fetches (the list, then a picture); those wait for
    // the next call.
    std::vector<std::shared_ptr<Request>> now;
    now.swap(FPending);
    int answered = 0;
    for (const std::shared_ptr<Request>& request : now) {
        if (request->dropped)
            continue;
        if (FHeld.count(request->url)) {
            // Queued again behind any fetch that an earlier callback in this same pass has
            // started.
            FPending.push_back(request);
            continue;
        }
        const auto file = FFiles.find(request->url);
        bool success = false;
        // The limit is inclusive: with maxBytes 10 a file of 10 bytes is written, while one of 11
        // fails before the target is opened and truncated.
        if (file != FFiles.end() && std::int64_t(file->second.size()) <= request->maxBytes) {
            // The file closes at the end of this block, so the bytes are written out before done
            // runs and may read them.
            QFile target(QFile::decodeName(QByteArray::fromStdString(platform::NativePath(request->target))));
            success = target.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      target.write(file->second.data(), qint64(file->second.size())) == qint64(file->second.size());
        }
        ++answered;
        const Done done = request->done;  // the owner may drop the download while it runs
        done(success);
    }
    return answered;
}

int FakeBannerFetcher::underWay() const
{
    int count = 0;
    for (const std::shared_ptr<Request>& request : FPending)
        count += !request->dropped;
    return count;
}
