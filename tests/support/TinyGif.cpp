#include "TinyGif.h"

#include <cstdint>

namespace {

void PutWord(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// LZW codes of 3 bits, least significant bit first. A clear code after every
// two pixels keeps the code table from growing, so the width never changes.
std::string PixelCodes(long pixels)
{
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    const auto put = [&](int code) {
        buffer |= std::uint32_t(code) << bits;
        bits += 3;
        while (bits >= 8) {
            bytes += char(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (long i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            put(kClear);
        put(0);
    }
    put(kEnd);
    if (bits > 0)
        bytes += char(buffer & 0xFF);
    return bytes;
}

}  // namespace

std::string MakeGif(int width, int height)
{
    std::string gif = "GIF89a";
    PutWord(gif, width);
    PutWord(gif, height);
    gif += char(0x80);  // a global table of two colours
    gif += char(0);
    gif += char(0);
    gif += std::string("\x20\x40\xC0\xFF\xFF\xFF", 6);
    gif += char(0x2C);
    PutWord(gif, 0);
    PutWord(gif, 0);
    PutWord(gif, width);
    PutWord(gif, height);
    gif += char(0);
    gif += char(2);  // minimum code size
    const std::string codes = PixelCodes(long(width) * height);
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += char(0x3B);
    return gif;
}
