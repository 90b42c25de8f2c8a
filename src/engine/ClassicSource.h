#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rules by which a classic game takes its word from a dictionary: the
// rotation counter names the line, and an empty line is passed over.
namespace classic {

struct Pick {
    std::size_t line = 0;          // the line taken, counted from 0
    std::int32_t nextCounter = 0;  // what the counter stores for the next game
    std::string word;              // that line in upper case
};

// "DIC\<category>.dic": the dictionary's name in the data folder, as the player
// is shown it too (the file layer turns "\" into "/").
std::string DictionaryLabel(std::int32_t category);
// Takes the line the counter names (0 when it is past the end or negative), or
// the first non-empty line after it, wrapping round. nullopt when no line has text.
std::optional<Pick> PickWord(const std::vector<std::string>& lines, std::int32_t counter);

}  // namespace classic
