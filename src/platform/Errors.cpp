/*
 * Turns text into a 32-bit integer: leading blanks, one optional sign, then decimal digits, or
 * hexadecimal ones after '$'. TryStrToInt does the scan and gives nullopt for bad input, which
 * StrToInt turns into an Error quoting the text.
 */
#include "Errors.h"

#include <cstdint>

namespace platform {
namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hex = i < text.size() && text[i] == '$';
    if (hex)
        ++i;
    // Empty text, blanks alone, "-" and "$" end here, before the loop could take them for 0.
    if (i == text.size())
        return std::nullopt;

    // Hexadecimal accepts the full 32-bit pattern ("$FFFFFFFF" is -1); decimal
    // must fit the signed range.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? hexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + std::uint64_t(digit);
        // Tested after each digit, so value stays far below 64 bits however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    // Unsigned negation cannot overflow: "-2147483648" gives 0x80000000, its own negation, and
    // "-$FFFFFFFF" gives 1.
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::int32_t StrToInt(std::string_view text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace platform
