/*
 * Tables of inputs and expected results for the byte-string helpers: trimming, case-blind
 * comparison, hex digits and the conversion of text to 32-bit integers. Texts are single-byte
 * strings, so letters above 0x7F take part in the cases. The integer converters share one table,
 * which shows where the strict decimal form refuses what the wider one accepts.
 */
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "Cp1251Text.h"

#include <gtest/gtest.h>

namespace {

using platform::DecimalToInt;
using platform::StrToInt;
using platform::TryStrToInt;

TEST(Text, TrimmingTakesOnlyItsOwnBlanks)
{
    struct Case {
        std::string_view text;
        std::string_view all;     // Trim: blanks and control characters
        std::string_view spaces;  // TrimSpaces: spaces and tabs
        std::string_view left;
        std::string_view right;
    };
    const Case cases[] = {
        {"", "", "", "", ""},
        {" \t ", "", "", "", ""},
        {" a b\t", "a b", "a b", "a b\t", " a b"},
        {"\r\n x \x01", "x", "\r\n x \x01", "\r\n x \x01", "\r\n x \x01"},
        {"\t\xE0\xA0 ", "\xE0\xA0", "\xE0\xA0", "\xE0\xA0 ", "\t\xE0\xA0"},  // 8-bit letters and the no-break space stay
    };
    // All four trimmers get the same text, so a row shows where they differ: with CR LF in front
    // and 0x01 behind, only Trim removes anything, as the outermost characters are neither spaces
    // nor tabs.
    for (const Case& c : cases) {
        const std::string shown = testing::PrintToString(std::string(c.text));
        EXPECT_EQ(platform::Trim(c.text), c.all) << shown;
        EXPECT_EQ(platform::TrimSpaces(c.text), c.spaces) << shown;
        EXPECT_EQ(platform::TrimLeftSpaces(c.text), c.left) << shown;
        EXPECT_EQ(platform::TrimRightSpaces(c.text), c.right) << shown;
    }
}

TEST(Text, CaseBlindComparisonFollowsTheCodePage)
{
    EXPECT_TRUE(platform::SameText(cp("Классика"), cp("КЛАССИКА")));
    EXPECT_TRUE(platform::SameText("Content-Length", "content-LENGTH"));
    EXPECT_TRUE(platform::SameText(cp("ёж"), cp("ЁЖ")));
    // Only case is folded: these two remain different letters, although each matches its own other
    // case.
    EXPECT_FALSE(platform::SameText(cp("Е"), cp("Ё")));
    EXPECT_FALSE(platform::SameText("ab", "abc"));

    EXPECT_TRUE(platform::StartsWithNoCase("HTTPS://x", "https://"));
    EXPECT_TRUE(platform::StartsWithNoCase(cp("Раздел_2"), cp("раздел_")));
    EXPECT_TRUE(platform::StartsWithNoCase("hex", ""));
    // A text shorter than the prefix must give false without reading past its end.
    EXPECT_FALSE(platform::StartsWithNoCase("http", "http://"));
    EXPECT_FALSE(platform::StartsWithNoCase("dword:1", "hex"));
}

TEST(Text, HexDigits)
{
    const std::string digits = "0123456789abcdefABCDEF";
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(platform::HexDigit(digits[i]), values[i]) << digits[i];
    // These include the direct neighbours of the valid ranges, such as '/' and ':' around the
    // digits, which an off-by-one bound would let in. 0xC0 is negative where char is signed.
    for (const char c : std::string("gG/:@`$ \xC0"))
        EXPECT_EQ(platform::HexDigit(c), -1) << c;
}

TEST(StrToInt, ConvertsWholeNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;    // TryStrToInt
        std::optional<std::int32_t> decimal;  // DecimalToInt
    };
    // Hex after '$' fills all 32 bits, so $FFFFFFFF gives -1, while $100000000 needs a 33rd bit
    // and is refused. A minus applies to the hex value too: -$10 is -16. Blanks may lead but not
    // trail, and DecimalToInt takes neither blanks nor '$'.
    const Case cases[] = {
        {"0", 0, 0},
        {"7", 7, 7},
        {"-10", -10, -10},
        {"+5", 5, 5},
        {"  42", 42, std::nullopt},
        {"\t42", 42, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"$1F", 31, std::nullopt},
        {"$ff", 255, std::nullopt},
        {"-$10", -16, std::nullopt},
        {"$FFFFFFFF", -1, std::nullopt},
        {"2147483648", std::nullopt, std::nullopt},
        {"-2147483649", std::nullopt, std::nullopt},
        {"$100000000", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"$", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"12 ", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"0x1F", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(DecimalToInt(c.text), c.decimal) << '"' << c.text << '"';
    }
}

TEST(StrToInt, ErrorNamesTheText)
{
    EXPECT_EQ(StrToInt("-3"), -3);
    // Caught by hand because the message is checked as well as the type; FAIL covers the case
    // where the call returns.
    try {
        StrToInt("abc");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

}  // namespace
