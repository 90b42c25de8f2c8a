/*
 * Reads and writes single INI values through the platform's profile functions, after one rule has
 * turned the file name into a native path. The integer functions go through the text ones and so
 * share their path rule and errors. A value that is missing gives the caller's default, while a
 * failed write, or a section read from an unreadable file, throws.
 */
#include "support/Zt_Ini.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {

constexpr std::size_t kReadLimit = 2047;

// A bare file name lives in the Windows-directory stand-in.
std::string nativeIniPath(const std::string& fileName)
{
    // A backslash marks a path as well: "game.ini" goes under WindowsDir, "data\game.ini" does
    // not.
    if (fileName.find_first_of("/\\") == std::string::npos)
        return platform::NativePath(platform::WindowsDir() + fileName);
    return platform::NativePath(fileName);
}

}  // namespace

void IniWriteStr(const std::string& fileName, const std::string& section, const std::string& ident,
                 const std::string& value)
{
    if (!platform::WriteProfileString(nativeIniPath(fileName), section, ident, value))
        throw platform::Error("Unable to write to " + fileName);
}

std::string IniReadStr(const std::string& fileName, const std::string& section, const std::string& ident,
                       const std::string& def)
{
    const auto value = platform::ReadProfileString(nativeIniPath(fileName), section, ident);
    if (!value)
        return def;
    // A longer value is cut to its first 2047 bytes, not refused.
    return value->substr(0, kReadLimit);
}

void IniWriteInt(const std::string& fileName, const std::string& section, const std::string& ident,
                 std::int32_t value)
{
    IniWriteStr(fileName, section, ident, std::to_string(value));
}

std::int32_t IniReadInt(const std::string& fileName, const std::string& section, const std::string& ident,
                        std::int32_t def)
{
    std::string text = IniReadStr(fileName, section, ident, std::string());
    // TryStrToInt takes hexadecimal only after "$": "0x1F" becomes "$1F" and gives 31. A bare "0x"
    // is left as it is and ends as def.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, "$");
    return platform::TryStrToInt(text).value_or(def);
}

void IniReadSectionLines(const std::string& fileName, const std::string& section,
                         std::vector<std::string>& target)
{
    const auto content = platform::ReadWholeFile(nativeIniPath(fileName));
    if (!content)
        throw platform::Error("Cannot open file " + fileName);
    platform::SectionLines(*content, section, target);
}
