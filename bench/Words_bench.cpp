// Loading a dictionary and taking its word, and reading and decoding one picture
// from the resource library, with the files delivered beside the game; reading
// a player's own list of the largest size taken.
#include "engine/ClassicSource.h"
#include "engine/Preferences.h"
#include "engine/WordList.h"
#include "platform/JpegImage.h"
#include "platform/PeResources.h"
#include "platform/TextLines.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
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

// A player's own list near the 1 MB limit, read from disk and checked line by
// line on the window's thread, as the import does: 0 every word a new one
// (UTF-8), 1 every line refused (200,000 lines of digits), 2 lines of 10,000
// letters, 3 one line every other of another encoding.
std::string ownList(std::int64_t kind)
{
    std::string text;
    const std::string letters = "\xD0\xB0\xD0\xB1\xD0\xB2\xD0\xB3\xD0\xB4\xD0\xB5\xD0\xB6\xD0\xB7";  // а ... з
    for (std::size_t i = 0; text.size() < words::kMaxListBytes - 10001; ++i) {
        switch (kind) {
        case 0:
            // Six letters from the count: every word differs.
            for (std::size_t n = i, k = 0; k < 6; ++k, n /= 8)
                text += letters.substr(2 * (n % 8), 2);
            text += "\n";
            break;
        case 1: text += "123\n"; break;
        case 2: text += std::string(10000, 'a') + "\n"; break;
        default: text += i % 2 ? "\xEA\xEE\xF2\n" : "\xD0\xBA\xD0\xBE\xD1\x82\n"; break;
        }
    }
    return text;
}

void BM_ReadOwnWordList(benchmark::State& state)
{
    const std::string file = (std::filesystem::temp_directory_path() / "brinmor_bench_words.txt").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << ownList(state.range(0));
    }
    words::ListReport report;
    for (auto _ : state) {
        report = words::ReadWordListFile(file, "f");
        benchmark::DoNotOptimize(words::ReportText(report, "f"));
    }
    std::filesystem::remove(file);
    state.SetLabel(std::to_string(report.words.size()) + " taken, " + std::to_string(report.refused) + " refused");
}
BENCHMARK(BM_ReadOwnWordList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
