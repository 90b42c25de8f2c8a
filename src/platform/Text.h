#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The small text helpers of the whole program, on 8-bit (Windows-1251) text.
// Case-blind means by the code page's own upper case (UpperChar), so Cyrillic
// names match as Latin ones do.
namespace platform {

// What the settings files strip around names and values.
constexpr bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// What the game strips around text a player typed or a server sent: the blank
// and every control character below it.
constexpr bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 0 ... 15 for a hexadecimal digit of either case, -1 for anything else.
constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Blanks and control characters off both ends.
std::string_view Trim(std::string_view text);
// Spaces and tabs off both ends, or off one.
std::string_view TrimSpaces(std::string_view text);
std::string_view TrimLeftSpaces(std::string_view text);
std::string_view TrimRightSpaces(std::string_view text);

// Equal but for letter case, as the registry and INI names compare.
bool SameText(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Whole-number conversion as the game's stored texts expect it: optional blanks in
// front, an optional sign, decimal digits or "$" followed by hexadecimal digits,
// nothing after, within signed 32 bits. nullopt for anything else.
std::optional<std::int32_t> TryStrToInt(std::string_view text);
// As TryStrToInt, but throws Error("'<text>' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);
// Stricter, for what a server sends: an optional sign and decimal digits, within
// signed 32 bits, and nothing else (no blanks, no "$").
std::optional<std::int32_t> DecimalToInt(std::string_view text);

}  // namespace platform
