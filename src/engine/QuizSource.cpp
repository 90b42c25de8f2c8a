/*
 * Picks a question from the lines of the question file and judges whether it can be played.
 * SectionEntries cuts out one section, PlanDraw chooses the entry and what to store for the next
 * draw, and ParseEntry splits the unscrambled text. The settings are not touched here: the caller
 * passes stored values in and writes the plan back.
 */
#include "engine/QuizSource.h"

#include "platform/Cp1251.h"
#include "platform/GccBug105651.h"
#include "support/Zt_tools.h"

#include <algorithm>

namespace quiz {
namespace {

// Cuts the text before the first "|" off line and gives it; without a "|" the
// whole line is the field and line stays as it is, so an entry without a bar
// is its own question and answer.
std::string nextField(std::string& line)
{
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos)
        return line;
    std::string field = line.substr(0, bar);
    line.erase(0, bar + 1);
    return field;
}

}  // namespace

std::string SectionHeader(std::int32_t level, std::int32_t section)
{
    // Level 2, section 3 gives "[8]"; the 64-bit arithmetic keeps an extreme stored level from
    // overflowing.
    BRINMOR_GCC_BUG_105651_BEGIN
    return "[" + std::to_string((std::int64_t(level) - 1) * kSectionsPerLevel + section) + "]";
    BRINMOR_GCC_BUG_105651_END
}

bool IsHeader(std::string_view line)
{
    return line.starts_with('[') && line.ends_with(']');
}

std::vector<std::string> SectionEntries(const std::vector<std::string>& file, std::string_view header)
{
    std::vector<std::string> entries;
    bool inSection = false;
    for (const std::string& line : file) {
        if (IsHeader(line)) {
            if (inSection)
                break;
            inSection = line == header;
        }
        // Keeps out the header itself and also lines with just one of the brackets. An empty line
        // passes and counts as an entry.
        if (inSection && !line.starts_with('[') && !line.ends_with(']'))
            entries.push_back(line);
    }
    return entries;
}

std::int32_t NormalSection(std::int32_t stored)
{
    return stored >= 1 && stored <= kSectionsPerLevel ? stored : 1;
}

std::int32_t FollowingSection(std::int32_t section)
{
    return section % kSectionsPerLevel + 1;
}

DrawPlan PlanDraw(std::int32_t section, std::int32_t storedPosition, std::size_t entryCount,
                  bool followingPlayable)
{
    std::size_t p = 0;
    if (storedPosition == prefs::kNeverDrawn)
        p = entryCount > 1 ? 1 : 0;
    else if (storedPosition > 0 && std::size_t(storedPosition) < entryCount)
        p = std::size_t(storedPosition);
    // With 4 entries, a stored 3 takes the last one and stores 4, which the next draw here finds
    // past the end and turns into 0.
    const bool moveOn = p + 1 == entryCount && followingPlayable;
    return {p, std::int32_t(p + 1), moveOn ? FollowingSection(section) : section};
}

std::optional<Entry> ParseEntry(std::string line)
{
    if (line.find("из этих"_cp) != std::string::npos)
        return std::nullopt;
    // The question must be cut first, as that leaves the answer at the front of line; text after a
    // second bar is ignored.
    std::string question = nextField(line);
    std::string answer = platform::UpperCase(nextField(line));
    if (answer.empty() || answer.find_first_of(" .\"-0123456789") != std::string::npos)
        return std::nullopt;
    return Entry(std::move(question), std::move(answer));
}

bool AnyPlayable(const std::vector<std::string>& storedEntries)
{
    return std::any_of(storedEntries.begin(), storedEntries.end(), [](const std::string& stored) {
        return ParseEntry(ScrambleText(stored, kScrambleKey)).has_value();
    });
}

}  // namespace quiz
