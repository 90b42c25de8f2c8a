#include "Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace platform {

QString FromCp1251(std::string_view bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string ToCp1251(QStringView text)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Default);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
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
