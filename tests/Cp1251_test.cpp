#include "Cp1251.h"

#include <gtest/gtest.h>

using platform::FromCp1251;
using platform::ToCp1251;
using platform::UpperCase;

TEST(Cp1251, RoundTripsEveryByteThroughUnicode)
{
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;  // the one byte the code page leaves unassigned
        const std::string byte(1, char(b));
        EXPECT_EQ(ToCp1251(FromCp1251(byte)), byte) << "byte " << b;
    }
}

TEST(Cp1251, LiteralGivesCodePageBytes)
{
    EXPECT_EQ("Ошибка"_cp, std::string("\xCE\xF8\xE8\xE1\xEA\xE0"));
    EXPECT_EQ("ё"_cp, std::string("\xB8"));
}

TEST(Cp1251, UpperCaseFollowsTheCodePage)
{
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"ёлка", "ЁЛКА"},
        {"hello, world 42", "HELLO, WORLD 42"},
        {"ђѓєѕіїјљњћќўџ", "ЂЃЄЅІЇЈЉЊЋЌЎЏ"},
        {"«№»", "«№»"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpperCase(operator""_cp(c.lower, std::strlen(c.lower))),
                  operator""_cp(c.upper, std::strlen(c.upper)))
            << c.lower;
}
