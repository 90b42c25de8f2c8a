/*
 * Keeps a registry of keys and typed values in a REGEDIT4 text file in the configuration
 * directory. Parse turns the text into a list of lines, each holding its raw text beside what was
 * understood of it; lookups use the parsed part and Serialize writes the raw part, so lines that
 * were not understood survive a rewrite. Changes must therefore set both parts together. The
 * user-level functions parse the file anew on each call and keep no document between calls; the
 * writing ones do their parse and change inside the UpdateFile callback, on the content handed to
 * it.
 */
#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"
#include "platform/GccBug105651.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdio>

#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view kSignature = "REGEDIT4";

// key is the path itself or one of its ancestors.
bool isSameOrAncestor(std::string_view key, std::string_view path)
{
    if (path.size() < key.size() || !SameText(path.substr(0, key.size()), key))
        return false;
    // The match must end at a key boundary: "Software\App" is an ancestor of "Software\App\Main"
    // but not of "Software\Apple", where the character at index 12 is "l" and not a backslash.
    return path.size() == key.size() || path[key.size()] == '\\';
}

// A quoted text with the escapes \\ and \" at pos (on the opening quote); pos
// ends after the closing quote.
std::optional<std::string> readQuoted(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        // The character after a backslash is taken as it stands, whatever it is, so an escaped
        // quote does not end the text.
        if (c == '\\' && pos + 1 < text.size())
            c = text[++pos];
        out += c;
    }
    return std::nullopt;
}

// Refuses empty text and anything that is not a hex digit. Callers pass at most 8 for maxDigits,
// which keeps the result within 32 bits.
std::optional<std::uint32_t> readHexNumber(std::string_view text, std::size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(d);
    }
    return value;
}

// "hex:..." or "hex(n):..." with comma-separated bytes.
std::optional<RegValue> readHexData(std::string_view data)
{
    RegValue value;
    std::size_t colon = data.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view kind = data.substr(0, colon);
    if (SameText(kind, "hex")) {
        value.type = REG_BINARY;
    } else if (kind.size() > 5 && StartsWithNoCase(kind, "hex(") && kind.back() == ')') {
        // For "hex(2)" the kind has 6 characters, so one character from index 4 is read, giving
        // type 2. The size test above rules out "hex()", which has no number.
        const auto type = readHexNumber(kind.substr(4, kind.size() - 5), 8);
        if (!type)
            return std::nullopt;
        value.type = *type;
    } else {
        return std::nullopt;
    }
    std::string_view bytes = TrimSpaces(data.substr(colon + 1));
    // No bytes at all is valid and gives empty data. One comma at the end is accepted, since
    // nothing is left to read after it, but an empty place between two commas makes the whole
    // value unreadable.
    while (!bytes.empty()) {
        const auto comma = bytes.find(',');
        const std::string_view token = TrimSpaces(bytes.substr(0, comma));
        const auto byte = readHexNumber(token, 2);
        if (!byte)
            return std::nullopt;
        value.data += char(*byte);
        if (comma == std::string_view::npos)
            break;
        bytes = bytes.substr(comma + 1);
    }
    return value;
}

std::optional<RegValue> readData(std::string_view data)
{
    data = TrimRightSpaces(data);
    if (!data.empty() && data.front() == '"') {
        std::size_t pos = 0;
        const auto text = readQuoted(data, pos);
        // The closing quote must be the last character; a line with more text after it is not
        // taken as a value.
        if (!text || pos != data.size())
            return std::nullopt;
        return RegValue::String(*text);
    }
    if (StartsWithNoCase(data, "dword:")) {
        const auto number = readHexNumber(data.substr(6), 8);
        if (!number)
            return std::nullopt;
        return RegValue::Dword(*number);
    }
    if (StartsWithNoCase(data, "hex"))
        return readHexData(data);
    return std::nullopt;
}

// An empty name stands for the key's default value, written as "@" in the file.
struct ValueLine {
    std::string name;
    RegValue value;
};

// `"name"=data` or `@=data`; nullopt for anything else (a deletion "=-" included).
std::optional<ValueLine> readValueLine(std::string_view line)
{
    line = TrimLeftSpaces(line);
    ValueLine result;
    std::size_t pos = 0;
    if (!line.empty() && line.front() == '@') {
        pos = 1;
    } else {
        auto name = readQuoted(line, pos);
        if (!name)
            return std::nullopt;
        result.name = std::move(*name);
    }
    while (pos < line.size() && IsSpaceOrTab(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    auto value = readData(TrimLeftSpaces(line.substr(pos + 1)));
    if (!value)
        return std::nullopt;
    result.value = std::move(*value);
    return result;
}

// A hex value may go on over several lines, each but the last ending in "\".
bool isHexValueLine(std::string_view line)
{
    line = TrimLeftSpaces(line);
    if (line.empty() || (line.front() != '"' && line.front() != '@'))
        return false;
    const auto eq = line.find('=');
    return eq != std::string_view::npos && StartsWithNoCase(TrimLeftSpaces(line.substr(eq + 1)), "hex");
}

// A line that regedit wrapped ends in ",\" (or ":\" right after the type).
bool continues(std::string_view logical)
{
    // The comma or colon is required so that a backslash ending a line for another reason does not
    // pull in the next line.
    logical = TrimRightSpaces(logical);
    if (logical.empty() || logical.back() != '\\')
        return false;
    logical = TrimRightSpaces(logical.substr(0, logical.size() - 1));
    return !logical.empty() && (logical.back() == ',' || logical.back() == ':');
}

// Drops the trailing "\" (and blanks) of a continued line.
void cutContinuation(std::string& logical)
{
    // Call this only after continues() returned true: the last non-blank character is then the
    // backslash, and the size is at least 1.
    logical.resize(TrimRightSpaces(logical).size() - 1);
}

// The counterpart of readQuoted: these are the two characters that would otherwise end the text or
// start an escape there.
std::string escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Builds the whole line for a value, choosing the readable form only where reading it back gives
// the same bytes, and hex otherwise. Hex data is written on one line, without wrapping.
std::string formatValue(std::string_view name, const RegValue& value)
{
    BRINMOR_GCC_BUG_105651_BEGIN
    std::string line = name.empty() ? std::string("@") : "\"" + escape(name) + "\"";
    BRINMOR_GCC_BUG_105651_END
    line += '=';
    const std::string_view data = value.data;
    // The quoted form drops the final zero and RegValue::String adds it again, so exactly one
    // zero, at the end, is required. REG_SZ data that is empty, unterminated or contains line
    // breaks goes out as hex(1) instead.
    const bool plainText = value.type == REG_SZ && !data.empty() && data.back() == '\0'
        && data.substr(0, data.size() - 1).find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
    // The longest pieces, "dword:" with 8 digits and "hex(ffffffff):", take 14 characters plus the
    // terminating zero.
    char buffer[16];
    if (plainText) {
        BRINMOR_GCC_BUG_105651_BEGIN
        line += "\"" + escape(data.substr(0, data.size() - 1)) + "\"";
        BRINMOR_GCC_BUG_105651_END
    } else if (value.type == REG_DWORD && data.size() == 4) {
        std::snprintf(buffer, sizeof buffer, "dword:%08x", value.Number());
        line += buffer;
    } else {
        if (value.type == REG_BINARY) {
            line += "hex:";
        } else {
            std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
            line += buffer;
        }
        for (std::size_t i = 0; i < data.size(); ++i) {
            // The cast prevents sign extension: where char is signed, byte FF would otherwise
            // print as ffffffff.
            std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", static_cast<unsigned char>(data[i]));
            line += buffer;
        }
    }
    return line;
}

bool hasLineBreakOrZero(std::string_view text)
{
    return text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

std::string nativeRegistryPath()
{
    return NativePath(RegistryFilePath());
}

}  // namespace

// The terminating zero is part of the stored data, and formatValue depends on it to choose the
// quoted form.
RegValue RegValue::String(std::string_view text)
{
    RegValue value;
    value.type = REG_SZ;
    value.data = std::string(text) + '\0';
    return value;
}

RegValue RegValue::Dword(std::uint32_t number)
{
    RegValue value;
    value.type = REG_DWORD;
    // Lowest byte first, whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        value.data += char((number >> (8 * i)) & 0xFF);
    return value;
}

// Reads at most the first four bytes, lowest first, for any type. Shorter data counts as having
// zero high bytes: 34 12 gives 0x1234, and empty data gives 0.
std::uint32_t RegValue::Number() const
{
    std::uint32_t number = 0;
    for (std::size_t i = std::min<std::size_t>(data.size(), 4); i > 0; --i)
        number = number * 256 + static_cast<unsigned char>(data[i - 1]);
    return number;
}

// Does not fail on bad input: a line that is neither a header nor a readable value just keeps its
// raw text. Afterwards the document has at least the signature line.
RegistryDocument RegistryDocument::Parse(std::string_view text)
{
    RegistryDocument doc;
    const std::vector<TextLine> lines = SplitLinesWithEnds(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line line;
        line.raw = lines[i].text;
        std::string logical = lines[i].text;
        if (isHexValueLine(logical)) {
            // Joins a wrapped value into one logical line for reading, while raw collects the same
            // lines with their breaks and backslashes for writing. "hex:01,\" followed by "  02"
            // becomes "hex:01,02". Advancing i here also makes the outer loop skip the lines taken
            // in.
            while (continues(logical) && i + 1 < lines.size()) {
                cutContinuation(logical);
                line.raw += lines[i].end;
                line.raw += lines[i + 1].text;
                logical += TrimLeftSpaces(lines[++i].text);
            }
            // Set when the text ends while the value still asks for another line; SetValue looks
            // at it before placing something below.
            line.dangling = continues(logical);
        }
        const std::string_view trimmed = TrimSpaces(logical);
        if (!trimmed.empty() && trimmed.front() == '[') {
            // Searching from the right lets a key name contain "]". A close above 1 demands at
            // least one character between the brackets.
            const auto close = trimmed.rfind(']');
            if (close != std::string_view::npos && close > 1) {
                // A deletion "[-key]" names no key but still ends the block above it.
                line.kind = Kind::Header;
                if (trimmed[1] != '-')
                    line.key = std::string(trimmed.substr(1, close - 1));
            }
        } else if (auto value = readValueLine(logical)) {
            line.kind = Kind::Value;
            line.name = std::move(value->name);
            line.value = std::move(value->value);
        }
        doc.FLines.push_back(std::move(line));
    }
    const bool signed_ = !doc.FLines.empty() && TrimRightSpaces(doc.FLines.front().raw) == kSignature;
    // A text without the signature, an empty one included, gets it together with a blank line on
    // top, and what was there stays below.
    if (!signed_) {
        doc.FLines.insert(doc.FLines.begin(), {Line::Other(std::string(kSignature)), Line{}});
    }
    return doc;
}

// Line ends between entries become CR LF, while breaks inside a wrapped value come out of raw as
// they were read.
std::string RegistryDocument::Serialize() const
{
    std::string out;
    for (const Line& line : FLines) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

bool RegistryDocument::ValidKey(std::string_view key)
{
    // A leading "-" is refused because the header "[-key]" would be read back as a deletion, and a
    // line break would split the header in two.
    if (key.empty() || hasLineBreakOrZero(key) || key.front() == '-')
        return false;
    for (std::size_t start = 0;;) {
        const auto slash = key.find('\\', start);
        // Both ways to an empty part are caught here. In "A\\B" the second backslash is found
        // right at start; in "A\" start is 2, the size of the key, and no further backslash is
        // found.
        if (slash == start || (slash == std::string_view::npos && start >= key.size()))
            return false;  // an empty part
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

bool RegistryDocument::ValidName(std::string_view name)
{
    return !hasLineBreakOrZero(name);
}

// A key needs no header of its own: a header for "A\B" also makes "A" exist.
bool RegistryDocument::KeyExists(std::string_view key) const
{
    for (const Line& line : FLines)
        if (line.kind == Kind::Header && isSameOrAncestor(key, line.key))
            return true;
    return false;
}

// A key that already exists counts as success and changes nothing; false means the name is not
// valid.
bool RegistryDocument::CreateKey(std::string_view key)
{
    if (!ValidKey(key))
        return false;
    if (!KeyExists(key))
        appendHeader(key);
    return true;
}

void RegistryDocument::appendHeader(std::string_view key)
{
    // One blank line separates the new block from what precedes it, and none is added if the last
    // line is blank already.
    if (!FLines.empty() && !TrimLeftSpaces(FLines.back().raw).empty())
        FLines.push_back(Line{});
    BRINMOR_GCC_BUG_105651_BEGIN
    Line header = Line::Other("[" + std::string(key) + "]");
    BRINMOR_GCC_BUG_105651_END
    header.kind = Kind::Header;
    header.key = std::string(key);
    FLines.push_back(std::move(header));
    // This closing blank makes the header the second line from the end, which SetValue relies on
    // to find it.
    FLines.push_back(Line{});
}

// Searches each block whose header is this key, so a key split over several blocks works as one;
// the first value of that name wins.
std::size_t RegistryDocument::findValue(std::string_view key, std::string_view name) const
{
    bool inKey = false;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const Line& line = FLines[i];
        if (line.kind == Kind::Header)
            inKey = SameText(line.key, key);
        else if (inKey && line.kind == Kind::Value && SameText(line.name, name))
            return i;
    }
    return std::string::npos;
}

std::optional<RegValue> RegistryDocument::Value(std::string_view key, std::string_view name) const
{
    const std::size_t i = findValue(key, name);
    if (i == std::string::npos)
        return std::nullopt;
    return FLines[i].value;
}

bool RegistryDocument::SetValue(std::string_view key, std::string_view name, const RegValue& value)
{
    // The name is tested first, so that a bad one does not leave a newly created key behind.
    if (!ValidName(name) || !CreateKey(key))
        return false;
    const std::size_t found = findValue(key, name);
    if (found != std::string::npos) {
        Line& line = FLines[found];
        line.value = value;
        line.raw = formatValue(line.name, value);  // keeps the name's case as created
        return true;
    }
    // After the last line of the key's first block, before its trailing blank lines.
    // A key that exists only through its subkeys gets a block of its own.
    std::size_t header = 0;
    while (header < FLines.size() && !(FLines[header].kind == Kind::Header && SameText(FLines[header].key, key)))
        ++header;
    if (header == FLines.size()) {
        appendHeader(key);
        header = FLines.size() - 2;
    }
    // Starting at the header serves an empty block. With the header at 2, a value at 3 and a blank
    // at 4, last becomes 3 and the new value goes in at 4, which keeps the blank below it.
    std::size_t last = header;
    for (std::size_t i = header + 1; i < FLines.size() && FLines[i].kind != Kind::Header; ++i)
        if (!TrimLeftSpaces(FLines[i].raw).empty())
            last = i;
    Line line = Line::Other(formatValue(name, value));
    line.kind = Kind::Value;
    line.name = std::string(name);
    line.value = value;
    FLines.insert(FLines.begin() + std::ptrdiff_t(last + 1), std::move(line));
    if (FLines[last].dangling)  // a blank line takes the continuation, not the new value
        FLines.insert(FLines.begin() + std::ptrdiff_t(last + 1), Line{});
    return true;
}

std::string RegistryFilePath()
{
    return ConfigDir() + "registry.reg";
}

// A file that cannot be read counts as an empty registry. The optional keyExists tells a missing
// value in an existing key from a missing key, as both return nullopt.
std::optional<RegValue> ReadUserValue(const std::string& key, const std::string& name, bool* keyExists)
{
    const auto content = ReadWholeFile(nativeRegistryPath());
    const RegistryDocument doc = RegistryDocument::Parse(content.value_or(std::string()));
    if (keyExists)
        *keyExists = doc.KeyExists(key);
    return doc.Value(key, name);
}

bool CreateUserKey(const std::string& key)
{
    QDir().mkpath(FromCp1251(ConfigDir()));
    // The callback returns nullopt both for a key that is already there and for a name it refuses;
    // this flag tells the two apart afterwards.
    bool valid = true;
    const bool written = UpdateFile(nativeRegistryPath(), [&](const std::optional<std::string>& old)
                                                              -> std::optional<std::string> {
        RegistryDocument doc = RegistryDocument::Parse(old.value_or(std::string()));
        if (doc.KeyExists(key))
            return std::nullopt;
        valid = doc.CreateKey(key);
        if (!valid)
            return std::nullopt;
        return doc.Serialize();
    });
    return valid && written;
}

RegWriteResult WriteUserValue(const std::string& key, const std::string& name, const RegValue& value)
{
    // Key and name are checked before the directory or file is touched, so bad input has no effect
    // on disk. It also means that SetValue below cannot refuse them, which is why its result is
    // not looked at.
    if (!RegistryDocument::ValidKey(key))
        return RegWriteResult::BadKey;
    if (!RegistryDocument::ValidName(name))
        return RegWriteResult::BadName;
    QDir().mkpath(FromCp1251(ConfigDir()));
    const bool written = UpdateFile(nativeRegistryPath(), [&](const std::optional<std::string>& old)
                                                              -> std::optional<std::string> {
        RegistryDocument doc = RegistryDocument::Parse(old.value_or(std::string()));
        // A value that is already stored as asked is not written again.
        if (old && doc.Value(key, name) == value)
            return std::nullopt;
        doc.SetValue(key, name, value);
        return doc.Serialize();
    });
    return written ? RegWriteResult::Ok : RegWriteResult::Failed;
}

std::string RegisteredOwner()
{
    std::string owner;
    std::string login;
    // The strings that entry points to live in this buffer, so they are copied into owner and
    // login while it exists.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then only the null found shows it.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        const std::string_view gecos = found->pw_gecos ? found->pw_gecos : "";
        // The full name is the part before the first comma: "Full Name,Room 1" gives "Full Name".
        // Without a comma the whole field is taken, and an empty one falls back to the login name.
        owner = std::string(gecos.substr(0, gecos.find(',')));
        login = found->pw_name ? found->pw_name : "";
    }
    if (owner.empty())
        owner = login;
    return ToCp1251(QString::fromUtf8(owner.data(), qsizetype(owner.size())));
}

}  // namespace platform
