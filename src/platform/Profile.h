#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The INI engine: the profile-file rules of the Windows desktop on plain text.
// Section and ident names match without regard to case, blanks around names and
// values are dropped, a value in one pair of matching quotes loses them, the
// first of duplicate idents wins. A write keeps every other line byte for byte.
namespace platform {

// The value of ident in section, or nullopt when either is missing.
std::optional<std::string> ProfileLookup(std::string_view content, std::string_view section,
                                         std::string_view ident);
// The content with ident's value set: the first matching ident of the first
// matching section is replaced; a missing ident goes after the last line of its
// section, a missing section at the end. New lines end in CR LF. A value (and a
// name) ends at its first zero byte or line break, so a write never adds lines.
std::string ProfileUpdate(std::string_view content, std::string_view section, std::string_view ident,
                          std::string_view value);

// Appends the raw lines of the first section whose header line is exactly
// "[section]" (case and blanks count): no empty lines, none that begins with "["
// or ends with "]"; the next header ends the scan.
void SectionLines(std::string_view content, std::string_view section, std::vector<std::string>& target);

// The same on files (native paths). A missing or unreadable file reads as empty;
// the write is atomic (see UpdateFile) and false when the file cannot be written.
std::optional<std::string> ReadProfileString(const std::string& nativePath, std::string_view section,
                                             std::string_view ident);
bool WriteProfileString(const std::string& nativePath, std::string_view section, std::string_view ident,
                        std::string_view value);

}  // namespace platform
