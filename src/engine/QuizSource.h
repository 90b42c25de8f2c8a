#pragma once

#include "engine/Preferences.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules by which the quiz trainer draws a question and its answer from the
// question file: sections, positions, the section advance and the answers that
// cannot be played.
namespace quiz {

inline constexpr std::int32_t kSectionsPerLevel = 5;

// "[<(level - 1) * 5 + section>]"
std::string SectionHeader(std::int32_t level, std::int32_t section);
// A line that begins with "[" and ends with "]".
bool IsHeader(std::string_view line);
// The entry lines (as stored) between that header and the next header.
std::vector<std::string> SectionEntries(const std::vector<std::string>& file, std::string_view header);

// A stored section outside 1 … 5 is read as 1.
std::int32_t NormalSection(std::int32_t stored);
// The section after this one, 5 wrapping to 1.
std::int32_t FollowingSection(std::int32_t section);

struct DrawPlan {
    std::size_t position = 0;         // the entry taken
    std::int32_t storedPosition = 0;  // stored for this section's next draw
    std::int32_t storedSection = 0;   // stored as the level's section
};

// Where a draw from a section of entryCount entries (at least one) goes, given
// the position stored for it. A section that has never been drawn from starts at
// its second entry (its only one if it has one); past the end it wraps to 0.
// Taking the last entry moves the level on to the following section when that
// one can be played; otherwise the level stays and its draws start over.
DrawPlan PlanDraw(std::int32_t section, std::int32_t storedPosition, std::size_t entryCount,
                  bool followingPlayable);

class Entry {
public:
    Entry(std::string question, std::string answer)
        : FQuestion(std::move(question)), FAnswer(std::move(answer)) {}
    const std::string& question() const { return FQuestion; }
    const std::string& answer() const { return FAnswer; }  // upper case

private:
    std::string FQuestion;
    std::string FAnswer;
};

// The question and the upper-case answer of a plain entry, or nullopt when the
// entry cannot be played: it mentions "из этих", or its answer is empty or holds
// a blank, ".", a double quote, "-" or a digit.
std::optional<Entry> ParseEntry(std::string line);

// True when one of the entries, as stored (scrambled), can be played.
bool AnyPlayable(const std::vector<std::string>& storedEntries);

}  // namespace quiz
