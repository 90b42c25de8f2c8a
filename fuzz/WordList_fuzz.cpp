// A player's word list as any file may hold it: read, reported, and every word
// taken checked again. Nothing may crash, and what is taken must be playable:
// each word once, of the list's one alphabet, as the word check takes it.
#include "engine/WordCheck.h"
#include "engine/WordList.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkWord(std::string_view line)
{
    const words::Checked checked = words::CheckWord(line, std::nullopt);
    check(checked.word.empty() != checked.refusal.empty());
    if (checked.word.empty())
        return;
    check(checked.word.size() >= words::kMinLetters && checked.word.size() <= words::kMaxLetters);
    check(words::CheckWord(checked.word, checked.alphabet).word == checked.word);
    check(words::IsEnglishWord(checked.word) == (checked.alphabet == words::Alphabet::English));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkWord(bytes.substr(0, 64));

    const words::ListReport report = words::ReadWordList(bytes);
    check(report.failure.empty() || (report.words.empty() && report.refused == 0));
    check(report.firstRefusals.size() <= words::kRefusalsListed && report.firstRefusals.size() <= report.refused);
    std::size_t lastLine = 0;
    for (const words::Refusal& refusal : report.firstRefusals) {
        check(refusal.line > lastLine && !refusal.reason.empty());
        lastLine = refusal.line;
    }
    std::set<std::string> seen;
    for (const std::string& word : report.words) {
        check(seen.insert(word).second);
        const words::Checked again = words::CheckWord(word, report.alphabet);
        check(again.word == word && again.alphabet == report.alphabet);
    }
    check(report.words.size() + report.refused + report.duplicates <= size);
    check(!words::ReportText(report, "f").empty());
    return 0;
}
