// The banner cycle's steps on the user-interface thread with files at their
// limits: taking a fetched list (copy, parse, handing the old names to the
// pruner), reading a cached list, and loading a cached picture. Each should stay
// well under 50 ms.
#include "banner/BannerGet.h"
#include "controls/RxGIFAnimator.h"
#include "platform/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

void WriteAll(const std::string& path, const std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes.data(), qint64(bytes.size()));
}

// A list just under its limit, of short lines (the most entries), each naming
// its own picture.
std::string ListAtTheLimit(const std::string& prefix)
{
    std::string list = "[banner]\r\n";
    for (int i = 0;; ++i) {
        const std::string line = "http://h/" + prefix + std::to_string(i) + ".gif|#\r\n";
        if (std::int64_t(list.size() + line.size()) > kMaxListBytes)
            return list;
        list += line;
    }
}

// The game's logo padded after its end to the limit: the most bytes a cached
// picture can make the cycle read.
std::string PictureAtTheLimit()
{
    QFile logo(QCoreApplication::applicationDirPath() + QStringLiteral("/logo.gif"));
    logo.open(QIODevice::ReadOnly);
    std::string bytes = logo.readAll().toStdString();
    bytes.resize(std::size_t(kMaxPictureBytes), '\0');
    return bytes;
}

// Answers when the bench says so; the download file is written beforehand, as
// the worker would have.
class ReadyFetcher final : public IBannerFetcher {
public:
    Done pending;
    std::unique_ptr<IBannerDownload> Fetch(const std::string&, const std::string&, std::int64_t, Done done) override
    {
        pending = std::move(done);
        return std::make_unique<IBannerDownload>();
    }
};

struct Cycle {
    QTemporaryDir dir;
    QWidget host;
    TRxGIFAnimator* animator = new TRxGIFAnimator(&host);
    ReadyFetcher fetcher;
    std::unique_ptr<TztBanner> banner;

    Cycle()
    {
        banner = std::make_unique<TztBanner>();
        banner->SetWorkDir(work());
        banner->SetFileName(work() + "banner.tmp");
        banner->SetWebSite("http://h/");
        banner->SetFetcher(&fetcher);
        banner->SetBForm(false);
        banner->SetRxGifAnimator(animator);
    }
    std::string work() const { return dir.path().toStdString() + "/"; }
};

void BM_TakeAFetchedListAtTheLimit(benchmark::State& state)
{
    Cycle cycle;
    const std::string oldList = ListAtTheLimit("old");
    WriteAll(cycle.work() + "banner.tmp", ListAtTheLimit("new"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QString::fromStdString(cycle.work() + "banner.ini"));
        cycle.banner->LinksStr().clear();
        cycle.banner->SetActive(false);
        cycle.banner->NextBanner();  // the list is missing: its fetch starts
        WriteAll(cycle.work() + "banner.ini", oldList);
        state.ResumeTiming();
        cycle.fetcher.pending(true);
        state.PauseTiming();
        while (cycle.banner->Pruning())
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TakeAFetchedListAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_ReadACachedListAtTheLimit(benchmark::State& state)
{
    Cycle cycle;
    WriteAll(cycle.work() + "banner.ini", ListAtTheLimit("p"));
    for (auto _ : state) {
        cycle.banner->LinksStr().clear();
        cycle.banner->SetActive(false);
        cycle.banner->NextBanner();  // reads the list, then starts the entry's picture
        state.PauseTiming();
        cycle.fetcher.pending(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadACachedListAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_LoadACachedPictureAtTheLimit(benchmark::State& state)
{
    Cycle cycle;
    WriteAll(cycle.work() + "banner.ini", "[banner]\r\nhttp://h/big.gif|#big\r\n");
    WriteAll(cycle.work() + "big.gif", PictureAtTheLimit());
    for (auto _ : state) {
        cycle.banner->SetActive(false);
        cycle.banner->NextBanner();
        if (cycle.banner->Active() || cycle.animator->toolTip() != QStringLiteral("#big")) {
            state.SkipWithError("the picture was not shown");
            return;
        }
    }
}
BENCHMARK(BM_LoadACachedPictureAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Private folders, so the bench leaves the player's banner state alone.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
