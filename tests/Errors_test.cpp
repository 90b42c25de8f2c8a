/*
 * Pins down which texts convert to a 32-bit integer, through two entry points: TryStrToInt answers
 * a refused text with an empty optional, while StrToInt throws a platform::Error that quotes it.
 */
#include "Errors.h"

#include <gtest/gtest.h>

using platform::StrToInt;
using platform::TryStrToInt;

TEST(StrToInt, ConvertsWholeNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Hexadecimal after $ may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal stops at
    // the signed limits. Leading blanks pass, trailing ones do not.
    const Case cases[] = {
        {"0", 0},
        {"7", 7},
        {"-10", -10},
        {"+5", 5},
        {"  42", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$1F", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"12abc", std::nullopt},
        {"12 ", std::nullopt},
        {"abc", std::nullopt},
        {"0x1F", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToInt, ErrorNamesTheText)
{
    EXPECT_EQ(StrToInt("-3"), -3);
    try {
        StrToInt("abc");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}
