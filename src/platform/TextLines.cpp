/*
 * Cuts text into lines in one private scan that hands each line and its end to a collector; the
 * public functions differ in what they keep of these. Loading reads the file whole in binary mode,
 * so no line end is translated before the scan sees it.
 */
#include "platform/TextLines.h"

#include "platform/Errors.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Calls take(line, end) for every line of text, in order.
template <typename Take>
void forEachLine(std::string_view text, Take take)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            take(text.substr(start), std::string_view());
            return;
        }
        // compare clips at the end of the text, so a CR as the last byte is an end of length 1.
        // "a\r\nb\r" gives "a" with "\r\n" and "b" with "\r"; start then equals size() and no
        // empty line follows.
        const std::size_t endLength = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
        take(text.substr(start, stop - start), text.substr(stop, endLength));
        start = stop + endLength;
    }
}

}  // namespace

std::vector<TextLine> SplitLinesWithEnds(std::string_view text)
{
    std::vector<TextLine> lines;
    forEachLine(text, [&lines](std::string_view line, std::string_view end) {
        lines.push_back({std::string(line), std::string(end)});
    });
    return lines;
}

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    // Without a NUL, find gives npos and substr takes the whole text.
    forEachLine(text.substr(0, text.find('\0')),
                [&lines](std::string_view line, std::string_view) { lines.emplace_back(line); });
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
