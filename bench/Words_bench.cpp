// Loading a dictionary and taking its word, and reading and decoding one picture
// from the resource library, with the files delivered beside the game.
#include "engine/ClassicSource.h"
#include "engine/Preferences.h"
#include "platform/JpegImage.h"
#include "platform/PeResources.h"
#include "platform/TextLines.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path exeDir()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

std::string largestDictionary()
{
    std::filesystem::path best;
    std::uintmax_t bestSize = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(exeDir() / "DIC", error)) {
        if (entry.path().extension() == ".dic" && entry.file_size() > bestSize) {
            best = entry.path();
            bestSize = entry.file_size();
        }
    }
    return best.string();
}

void BM_LoadLargestDictionaryAndTakeWord(benchmark::State& state)
{
    const std::string path = largestDictionary();
    if (path.empty()) {
        state.SkipWithError("no dictionary beside the benchmark");
        return;
    }
    std::int32_t counter = prefs::kDefaultClassicCounter;
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto dictionary = platform::LoadTextLines(path);
        const auto pick = classic::PickWord(dictionary, counter);
        counter = pick ? pick->nextCounter : 0;
        lines = dictionary.size();
        benchmark::DoNotOptimize(pick);
    }
    state.SetLabel(std::filesystem::path(path).filename().string() + ", " + std::to_string(lines) + " lines");
}
BENCHMARK(BM_LoadLargestDictionaryAndTakeWord)->Unit(benchmark::kMicrosecond);

void BM_ReadAndDecodePicture(benchmark::State& state)
{
    const std::string path = (exeDir() / "brinmor.dll").string();
    const auto stage = std::uint32_t(state.range(0));
    for (auto _ : state) {
        const auto bytes = platform::ReadRcDataResource(path, stage);
        if (!bytes) {
            state.SkipWithError("picture missing from brinmor.dll");
            return;
        }
        const QImage picture = platform::DecodeJpeg(*bytes);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ReadAndDecodePicture)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
