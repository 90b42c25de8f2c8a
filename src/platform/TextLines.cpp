#include "TextLines.h"

#include "Errors.h"
#include "Paths.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

std::vector<std::string> SplitTextLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::vector<std::string> LoadTextLines(const std::string& path)
{
    std::ifstream file(NativePath(path), std::ios::binary);
    if (!file)
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        throw Error("Cannot read file \"" + path + "\".");
    return SplitTextLines(text);
}

}  // namespace platform
