/*
 * Looks up and changes entries of INI text held in memory, and does the same on files by passing
 * their whole content through the text functions. The text is split into lines that keep their
 * endings, the section's header is located, and the lines after it are scanned up to the next
 * header. An update changes or inserts a line in that vector and joins it again. SectionLines
 * stands apart, with its own exact header match and no use of the key parser.
 */
#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/GccBug105651.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace platform {
namespace {

// Text up to its first zero byte or line break: what a C string on one line holds.
std::string_view oneLine(std::string_view text)
{
    // The length 3 is given because the set begins with a zero byte; taken as a C string it would
    // be empty and match nothing.
    const auto stop = text.find_first_of(std::string_view("\0\r\n", 3));
    return stop == std::string_view::npos ? text : text.substr(0, stop);
}

// The section name of a header line "[name]", or nullopt for any other line.
std::optional<std::string_view> headerName(std::string_view line)
{
    line = TrimSpaces(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimSpaces(line.substr(1, close - 1));
}

// Both views point into the line that was parsed, so they hold only while that text is unchanged.
struct KeyLine {
    std::string_view ident;
    std::string_view value;
};

// Splits at the first "=", so "a=b=c" gives ident "a" and value "b=c". Lines without "=" and lines
// starting with ";" hold no key.
std::optional<KeyLine> keyLine(std::string_view line)
{
    const std::string_view trimmed = TrimSpaces(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::nullopt;
    const auto eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{TrimSpaces(trimmed.substr(0, eq)), TrimSpaces(trimmed.substr(eq + 1))};
}

std::string_view unquote(std::string_view value)
{
    // The size test keeps a lone quote from counting as its own partner; two quotes alone give an
    // empty value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Index of the header line of the first matching section, or npos.
std::size_t findSection(const std::vector<TextLine>& lines, std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = headerName(lines[i].text);
        if (name && SameText(*name, section))
            return i;
    }
    return std::string::npos;
}

// Puts each line back with its own ending, which is how untouched lines keep their bytes even when
// endings are mixed.
std::string join(const std::vector<TextLine>& lines)
{
    std::string out;
    for (const TextLine& line : lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

}  // namespace

std::optional<std::string> ProfileLookup(std::string_view content, std::string_view section,
                                         std::string_view ident)
{
    section = TrimSpaces(oneLine(section));
    ident = TrimSpaces(oneLine(ident));
    const std::vector<TextLine> lines = SplitLinesWithEnds(content);
    const std::size_t header = findSection(lines, section);
    if (header == std::string::npos)
        return std::nullopt;
    // The scan stops at the next header, so a later section of the same name is not searched.
    for (std::size_t i = header + 1; i < lines.size() && !headerName(lines[i].text); ++i) {
        const auto key = keyLine(lines[i].text);
        if (key && SameText(key->ident, ident))
            return std::string(oneLine(unquote(key->value)));
    }
    return std::nullopt;
}

std::string ProfileUpdate(std::string_view content, std::string_view section, std::string_view ident,
                          std::string_view value)
{
    section = TrimSpaces(oneLine(section));
    ident = TrimSpaces(oneLine(ident));
    value = oneLine(value);
    std::vector<TextLine> lines = SplitLinesWithEnds(content);
    const std::string newLine = std::string(ident) + "=" + std::string(value);

    const std::size_t header = findSection(lines, section);
    if (header == std::string::npos) {
        // Without an ending on the old last line the new header would be glued to it.
        if (!lines.empty() && lines.back().end.empty())
            lines.back().end = "\r\n";
        BRINMOR_GCC_BUG_105651_BEGIN
        lines.push_back({"[" + std::string(section) + "]", "\r\n"});
        BRINMOR_GCC_BUG_105651_END
        lines.push_back({newLine, "\r\n"});
        return join(lines);
    }

    // Starting at the header covers a section without lines. With the header at 0, "a=1" at 1, a
    // blank at 2 and the next header at 3, last is 1 and the new line goes in at 2, before the
    // blank.
    std::size_t last = header;  // last non-blank line of the section
    for (std::size_t i = header + 1; i < lines.size() && !headerName(lines[i].text); ++i) {
        const auto key = keyLine(lines[i].text);
        if (key && SameText(key->ident, ident)) {
            // The ident stays as the file spells it. It is a view into the text being replaced,
            // which works because the right side is built completely before the assignment.
            lines[i].text = std::string(key->ident) + "=" + std::string(value);
            return join(lines);
        }
        if (!TrimSpaces(lines[i].text).empty())
            last = i;
    }
    if (lines[last].end.empty())
        lines[last].end = "\r\n";
    lines.insert(lines.begin() + std::ptrdiff_t(last + 1), TextLine{newLine, "\r\n"});
    return join(lines);
}

void SectionLines(std::string_view content, std::string_view section, std::vector<std::string>& target)
{
    BRINMOR_GCC_BUG_105651_BEGIN
    const std::string header = "[" + std::string(section) + "]";
    BRINMOR_GCC_BUG_105651_END
    bool inside = false;
    for (const TextLine& line : SplitLinesWithEnds(content)) {
        const std::string& text = line.text;
        if (text.empty())
            continue;
        const bool opens = text.front() == '[';
        const bool closes = text.back() == ']';
        // A line with just one of the two brackets neither ends the section nor is collected.
        if (opens && closes) {
            if (inside)
                return;  // only the first section of that name counts
            inside = text == header;
        } else if (inside && !opens && !closes) {
            target.push_back(text);
        }
    }
}

std::optional<std::string> ReadProfileString(const std::string& nativePath, std::string_view section,
                                             std::string_view ident)
{
    const auto content = ReadWholeFile(nativePath);
    if (!content)
        return std::nullopt;
    return ProfileLookup(*content, section, ident);
}

bool WriteProfileString(const std::string& nativePath, std::string_view section, std::string_view ident,
                        std::string_view value)
{
    return UpdateFile(nativePath, [&](const std::optional<std::string>& old) -> std::optional<std::string> {
        const std::string content = old.value_or(std::string());
        std::string updated = ProfileUpdate(content, section, ident, value);
        // Unchanged text is answered with nullopt instead of new content; the test on old limits
        // this to a file that had content to compare.
        if (old && updated == content)
            return std::nullopt;
        return updated;
    });
}

}  // namespace platform
