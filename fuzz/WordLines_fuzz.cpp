// A dictionary or the question file as it may be found on disk: cut into
// lines, a word picked from them at any counter, every quiz section's entries
// taken, unscrambled and parsed, and a draw planned at any stored position.
// Nothing may crash, and every result must lie within what it was drawn from.
#include "engine/ClassicSource.h"
#include "engine/Preferences.h"
#include "engine/QuizSource.h"
#include "platform/Cp1251.h"
#include "platform/TextLines.h"
#include "support/Zt_tools.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void checkPick(const std::vector<std::string>& lines, std::int32_t counter)
{
    const auto pick = classic::PickWord(lines, counter);
    const bool anyWord = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
    if (pick.has_value() != anyWord)
        std::abort();
    if (pick && (pick->line >= lines.size() || lines[pick->line].empty()
                 || pick->word != platform::UpperCase(lines[pick->line])
                 || pick->nextCounter != std::int32_t(pick->line + 1)))
        std::abort();
}

void checkSection(const std::vector<std::string>& lines, std::int32_t level, std::int32_t section,
                  std::int32_t stored)
{
    const std::vector<std::string> entries = quiz::SectionEntries(lines, quiz::SectionHeader(level, section));
    bool playable = false;
    for (const std::string& line : entries) {
        if (line.starts_with('[') || line.ends_with(']'))
            std::abort();
        if (const auto entry = quiz::ParseEntry(ScrambleText(line, kScrambleKey))) {
            playable = true;
            if (entry->answer().empty() || entry->answer().find_first_of(" .\"-0123456789") != std::string::npos)
                std::abort();
        }
    }
    if (quiz::AnyPlayable(entries) != playable || entries.size() > lines.size())
        std::abort();
    if (entries.empty())
        return;
    for (const std::int32_t position : {stored, prefs::kNeverDrawn}) {
        for (const bool followingPlayable : {false, true}) {
            const quiz::DrawPlan plan = quiz::PlanDraw(section, position, entries.size(), followingPlayable);
            if (plan.position >= entries.size() || plan.storedPosition != std::int32_t(plan.position + 1)
                || plan.storedSection < 1 || plan.storedSection > quiz::kSectionsPerLevel)
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first four bytes are the stored counter; the rest is the file.
    std::int32_t counter = 0;
    if (size >= sizeof counter) {
        std::memcpy(&counter, data, sizeof counter);
        data += sizeof counter;
        size -= sizeof counter;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> lines = platform::SplitTextLines(text);
    for (const std::string& line : lines) {
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            std::abort();
    }
    checkPick(lines, counter);
    for (std::int32_t level = 1; level <= 3; ++level) {
        for (std::int32_t section = 1; section <= quiz::kSectionsPerLevel; ++section)
            checkSection(lines, level, section, counter);
    }
    return 0;
}
