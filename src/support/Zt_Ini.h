#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One-call INI access. A bare file name (no '/') refers to the Windows-directory
// stand-in; anything else is a path. Texts are Windows-1251.

void IniWriteStr(const std::string& fileName, const std::string& section, const std::string& ident,
                 const std::string& value);
std::string IniReadStr(const std::string& fileName, const std::string& section, const std::string& ident,
                       const std::string& def);
void IniWriteInt(const std::string& fileName, const std::string& section, const std::string& ident,
                 std::int32_t value);
std::int32_t IniReadInt(const std::string& fileName, const std::string& section, const std::string& ident,
                        std::int32_t def);
// Appends the raw lines of the first section named exactly so; throws
// "Cannot open file %s" when the file cannot be read.
void IniReadSectionLines(const std::string& fileName, const std::string& section,
                         std::vector<std::string>& target);
