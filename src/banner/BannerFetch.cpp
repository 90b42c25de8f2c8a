#include "banner/BannerFetch.h"

#include "banner/BannerThread.h"

namespace {

class ThreadDownload final : public IBannerDownload {
public:
    explicit ThreadDownload(std::shared_ptr<TztBannerThread> thread) : FThread(std::move(thread)) {}
    // The worker is not waited for: it ends at its next checkpoint and goes by itself.
    ~ThreadDownload() override
    {
        FThread->Terminate();
        FThread->SetOnTerminate(nullptr);
    }

private:
    std::shared_ptr<TztBannerThread> FThread;
};

}  // namespace

std::unique_ptr<IBannerDownload> HttpBannerFetcher::Fetch(const std::string& url, const std::string& targetFile,
                                                          std::int64_t maxBytes, Done done)
{
    auto thread = TztBannerThread::Start(
        url, targetFile, maxBytes, [done = std::move(done)](TztBannerThread& sender) { done(sender.Success()); },
        FPort);
    return std::make_unique<ThreadDownload>(std::move(thread));
}
