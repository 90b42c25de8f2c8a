#include "Cp1251.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// Characters of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are А to я in order, and
// the bytes below 0x80 are ASCII. The code page leaves 0x98 unassigned: it
// stands for U+0098, so that every byte comes back as it went.
constexpr std::array<char16_t, 64> kHighHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t charOf(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return kHighHalf[byte - 0x80];
    return char16_t(0x0410 + (byte - 0xC0));
}

// Invisible formatting characters (Unicode's default ignorables: joiners,
// direction marks, variation selectors, the byte order mark): they have no byte
// and are left out rather than shown as '?'.
bool ignorable(char32_t ch)
{
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},
        {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},
        {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& [first, last] : ranges) {
        if (ch >= first && ch <= last)
            return true;
    }
    return false;
}

// '?' for a character the code page cannot hold.
char byteOf(char32_t ch)
{
    if (ch < 0x80)
        return char(ch);
    if (ch >= 0x0410 && ch <= 0x044F)
        return char(0xC0 + (ch - 0x0410));
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == ch)
            return char(0x80 + i);
    }
    return '?';
}

}  // namespace

// A table, not Qt's codec: that one goes through ICU, which costs a converter
// per call and a megabyte of tables in memory for 256 characters.
QString FromCp1251(std::string_view bytes)
{
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(charOf(static_cast<unsigned char>(byte)));
    return text;
}

std::string ToCp1251(QStringView text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        // A character beyond the 16-bit range is one character, not two.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ch = QChar::surrogateToUcs4(char16_t(ch), text[++i].unicode());
        if (!ignorable(ch))
            bytes += byteOf(ch);
    }
    return bytes;
}

namespace {

// Built once from the codec: a byte maps to the upper case of its character when
// that upper case is itself one byte of the code page.
std::array<char, 256> buildUpperTable()
{
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        table[std::size_t(b)] = byte;
        const QString lower = FromCp1251(std::string_view(&byte, 1));
        const QString upper = lower.toUpper();
        if (upper == lower || upper.size() != 1)
            continue;
        const std::string encoded = ToCp1251(upper);
        if (encoded.size() == 1 && FromCp1251(encoded) == upper)
            table[std::size_t(b)] = encoded[0];
    }
    return table;
}

const std::array<char, 256>& upperTable()
{
    static const std::array<char, 256> table = buildUpperTable();
    return table;
}

}  // namespace

char UpperChar(char c)
{
    return upperTable()[static_cast<unsigned char>(c)];
}

std::string UpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = UpperChar(c);
    return result;
}

}  // namespace platform

std::string operator""_cp(const char* utf8, std::size_t length)
{
    return platform::ToCp1251(QString::fromUtf8(utf8, qsizetype(length)));
}
