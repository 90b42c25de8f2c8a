// The INI engine on arbitrary bytes: lookups, updates and section lines must
// neither crash nor hang; an update keeps every other line and is found again.
#include "platform/Profile.h"
#include "platform/TextLines.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names and values the reader gives back exactly: no blanks or quotes at the
// ends, nothing that would start a comment or a section, no separators.
bool plain(std::string_view text, bool isName)
{
    if (text.empty())
        return !isName;
    for (const char c : text) {
        if (c == '\0' || c == '\r' || c == '\n' || (isName && (c == '=' || c == ']')))
            return false;
    }
    const char front = text.front();
    const char back = text.back();
    return front != ' ' && front != '\t' && back != ' ' && back != '\t' && front != '"' && front != '\'' &&
           !(isName && (front == ';' || front == '['));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Up to the first three "|" are section, ident and value; the rest is the file.
    std::string_view parts[3];
    std::string_view content = input;
    for (std::string_view& part : parts) {
        const std::size_t bar = content.find('|');
        if (bar == std::string_view::npos)
            break;
        part = content.substr(0, bar);
        content.remove_prefix(bar + 1);
    }
    const auto [section, ident, value] = parts;

    (void)platform::ProfileLookup(content, section, ident);
    std::vector<std::string> lines;
    platform::SectionLines(content, section, lines);

    const std::string updated = platform::ProfileUpdate(content, section, ident, value);
    // Nothing is lost: the old lines stay, one line changes or one or two are added.
    const std::size_t before = platform::SplitLinesWithEnds(content).size();
    const std::size_t after = platform::SplitLinesWithEnds(updated).size();
    if (after < before || after > before + 2)
        std::abort();
    if (plain(section, true) && plain(ident, true) && plain(value, false)) {
        if (platform::ProfileLookup(updated, section, ident) != std::string(value))
            std::abort();
    }
    return 0;
}
