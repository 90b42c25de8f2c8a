#include "platform/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

// Qt's own codec for the code page is the reference: the same character for every
// byte, and the same byte for every character it can encode.
TEST(Cp1251, AgreesWithQtsCodec)
{
    QStringDecoder decoder("windows-1251");
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        EXPECT_EQ(FromCp1251(std::string_view(&byte, 1)), decoder.decode(QByteArrayView(&byte, 1))) << "byte " << b;
    }
    QStringEncoder encoder("windows-1251");
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QChar ch{char16_t(c)};
        const QByteArray reference = encoder.encode(QStringView(&ch, 1));
        // Qt writes the control character SUB where it has no byte; the game wants '?'.
        const std::string expected =
            reference.size() == 1 && reference[0] == '\x1A' && c != 0x1A ? "?" : reference.toStdString();
        ASSERT_EQ(ToCp1251(QStringView(&ch, 1)), expected) << "U+" << std::hex << unsigned(c);
    }
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(ToCp1251(QString::fromUtf8("é€😀ж")), std::string("?\x88?\xE6"));
    // Invisible formatting characters are left out: a joiner, a byte order mark, a tag.
    EXPECT_EQ(ToCp1251(QString::fromUcs4(U"a\u200D\uFEFFb\U000E0041")), "ab");
    const QChar lone[] = {QChar(0xD800), QChar(u'a'), QChar(0xDC00)};
    EXPECT_EQ(ToCp1251(QStringView(lone, 3)), "?a?");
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
