#include "platform/Cp1251.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Both directions as tables of the 256 bytes, built once from the C library's
// converter: a call into it per string would cost more than the text (and Qt's
// codec would load ICU, a megabyte of tables for 256 characters).
struct CodePage {
    std::array<char16_t, 256> charOfByte{};
    // Every byte's character with its byte, in character order, for the way back.
    std::array<std::pair<char16_t, unsigned char>, 256> byteOfChar{};
};

[[noreturn]] void noConverter(const char* why)
{
    // Every text of the game is in this code page: without it nothing could be shown.
    std::fprintf(stderr, "brinmor: the C library cannot convert Windows-1251 (%s)\n", why);
    std::exit(EXIT_FAILURE);
}

CodePage buildCodePage()
{
    iconv_t decoder = iconv_open("UTF-16LE", "CP1251");
    if (decoder == iconv_t(-1))
        noConverter(std::strerror(errno));
    CodePage page;
    for (int b = 0; b < 256; ++b) {
        char byte = char(b);
        unsigned char utf16[4] = {};
        char* in = &byte;
        char* out = reinterpret_cast<char*>(utf16);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof utf16;
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);
        const bool decoded = iconv(decoder, &in, &inLeft, &out, &outLeft) != std::size_t(-1)
                             && outLeft == sizeof utf16 - 2;
        // The code page leaves 0x98 unassigned: it stands for U+0098, so that
        // every byte comes back as it went.
        const char16_t ch = decoded ? char16_t(utf16[0] | utf16[1] << 8) : char16_t(b);
        page.charOfByte[std::size_t(b)] = ch;
        page.byteOfChar[std::size_t(b)] = {ch, static_cast<unsigned char>(b)};
    }
    iconv_close(decoder);
    std::sort(page.byteOfChar.begin(), page.byteOfChar.end());
    return page;
}

const CodePage& codePage()
{
    static const CodePage page = buildCodePage();
    return page;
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
char byteOf(const CodePage& page, char32_t ch)
{
    const auto& table = page.byteOfChar;
    const auto found = std::lower_bound(table.begin(), table.end(), ch,
                                        [](const auto& entry, char32_t c) { return entry.first < c; });
    return found != table.end() && found->first == ch ? char(found->second) : '?';
}

}  // namespace

QString FromCp1251(std::string_view bytes)
{
    const CodePage& page = codePage();
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(page.charOfByte[static_cast<unsigned char>(byte)]);
    return text;
}

std::string ToCp1251(QStringView text)
{
    const CodePage& page = codePage();
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        // A character beyond the 16-bit range is one character, not two.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ch = QChar::surrogateToUcs4(char16_t(ch), text[++i].unicode());
        if (!ignorable(ch))
            bytes += byteOf(page, ch);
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
