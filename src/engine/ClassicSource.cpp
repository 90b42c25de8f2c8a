/*
 * Names dictionaries and picks a game's word by scanning circularly from the counter's line.
 */
#include "engine/ClassicSource.h"

#include "platform/Cp1251.h"

namespace classic {

std::string DictionaryLabel(std::int32_t category)
{
    return "DIC\\" + std::to_string(category) + ".dic";
}

std::optional<Pick> PickWord(const std::vector<std::string>& lines, std::int32_t counter)
{
    if (lines.empty())
        return std::nullopt;
    // After the last of 5 lines the stored counter is 5, past the end, so the next game restarts
    // at 0.
    std::size_t i = counter < 0 || std::size_t(counter) >= lines.size() ? 0 : std::size_t(counter);
    for (std::size_t tried = 0; tried < lines.size(); ++tried, i = (i + 1) % lines.size()) {
        if (!lines[i].empty())
            return Pick{i, std::int32_t(i + 1), platform::UpperCase(lines[i])};
    }
    return std::nullopt;
}

}  // namespace classic
