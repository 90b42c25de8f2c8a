/*
 * Trims, compares and parses text one byte at a time. The trimming functions copy nothing: they
 * return views into the caller's text, which must outlive them. The integer functions share one
 * parser and differ in whether they skip leading blanks, accept hexadecimal and throw on failure.
 */
#include "platform/Text.h"

#include "platform/Cp1251.h"
#include "platform/Errors.h"

#include <string>

namespace platform {
namespace {

template <typename Strip>
std::string_view trimLeft(std::string_view text, Strip strip)
{
    while (!text.empty() && strip(text.front()))
        text.remove_prefix(1);
    return text;
}

template <typename Strip>
std::string_view trimRight(std::string_view text, Strip strip)
{
    while (!text.empty() && strip(text.back()))
        text.remove_suffix(1);
    return text;
}

// An optional sign, then decimal digits or (where allowed) "$" and hexadecimal
// digits, to the end of the text. Hexadecimal accepts the full 32-bit pattern
// ("$FFFFFFFF" is -1); decimal must fit the signed range.
std::optional<std::int32_t> signedNumber(std::string_view text, bool hexAllowed)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The sign comes before the "$": "-$10" gives -16.
    const bool hex = hexAllowed && i < text.size() && text[i] == '$';
    if (hex)
        ++i;
    // Empty text, a lone sign or a bare "$" is no number.
    if (i == text.size())
        return std::nullopt;

    // The limit applies to the magnitude, so decimal 2147483648 passes only with a minus.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        // Checked after each digit, the value stays below 2^36 however long the text is, so 64
        // bits cannot overflow.
        value = value * (hex ? 16 : 10) + std::uint64_t(digit);
        if (value > limit)
            return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    // Negated as unsigned, which wraps where a signed negation could overflow: 0x80000000 stays
    // itself and reads as -2147483648.
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::string_view Trim(std::string_view text)
{
    return trimRight(trimLeft(text, IsBlankOrControl), IsBlankOrControl);
}

std::string_view TrimSpaces(std::string_view text)
{
    return trimRight(trimLeft(text, IsSpaceOrTab), IsSpaceOrTab);
}

std::string_view TrimLeftSpaces(std::string_view text)
{
    return trimLeft(text, IsSpaceOrTab);
}

std::string_view TrimRightSpaces(std::string_view text)
{
    return trimRight(text, IsSpaceOrTab);
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size test keeps substr from yielding a shorter piece; an empty prefix matches any text.
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text)
{
    // Only leading blanks are skipped: " 12" gives 12, "12 " gives nullopt.
    return signedNumber(TrimLeftSpaces(text), true);
}

std::int32_t StrToInt(std::string_view text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

std::optional<std::int32_t> DecimalToInt(std::string_view text)
{
    // Stricter than TryStrToInt: " 12" and "$1F" both give nullopt, though "+5" is accepted.
    return signedNumber(text, false);
}

}  // namespace platform
