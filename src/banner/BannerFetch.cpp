#include "banner/BannerFetch.h"

#include "banner/BannerThread.h"

#include <QDeadlineTimer>

namespace {

class ThreadDownload final : public IBannerDownload {
public:
    explicit ThreadDownload(std::shared_ptr<TztBannerThread> thread) : FThread(std::move(thread)) {}
    // Not waited for: the worker ends at its next checkpoint, and the fetcher
    // makes sure it has before the program leaves.
    ~ThreadDownload() override
    {
        FThread->Terminate();
        FThread->SetOnTerminate(nullptr);
    }

private:
    std::shared_ptr<TztBannerThread> FThread;
};

}  // namespace

HttpBannerFetcher::HttpBannerFetcher(int port) : FPort(port) {}

HttpBannerFetcher::~HttpBannerFetcher()
{
    for (const auto& worker : FWorkers)
        worker->Terminate();
    // One deadline for them all: kStopWaitMs in all, however many there are.
    const QDeadlineTimer deadline(kStopWaitMs);
    for (const auto& worker : FWorkers)
        worker->WaitUntilDone(int(deadline.remainingTime()));
}

std::unique_ptr<IBannerDownload> HttpBannerFetcher::Fetch(const std::string& url, const std::string& targetFile,
                                                          std::int64_t maxBytes, Done done)
{
    std::erase_if(FWorkers, [](const auto& worker) { return worker->WaitUntilDone(0); });
    auto thread = TztBannerThread::Start(
        url, targetFile, maxBytes, [done = std::move(done)](TztBannerThread& sender) { done(sender.Success()); },
        FPort);
    FWorkers.push_back(thread);
    return std::make_unique<ThreadDownload>(std::move(thread));
}
