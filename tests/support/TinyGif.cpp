/*
 * Assembles GIF files in a string, header first, then the colour table, the frames and the closing
 * 3B byte. Both builders send pixels through PixelCodes, which packs them into LZW codes, and
 * PutCodes, which cuts the result into blocks.
 */
#include "TinyGif.h"

#include <cstdint>

namespace {

// Low byte first, as GIF stores its numbers: 300 goes out as 2C 01. Bits above the sixteenth are
// dropped.
void PutWord(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// LZW codes of 3 bits, least significant bit first. A clear code after every
// two pixels keeps the code table from growing, so the width never changes.
std::string PixelCodes(long pixels, int colour = 0)
{
    // A minimum code size of 2 leaves codes 0 to 3 for colours, so clear is 4 and end is 5.
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    const auto put = [&](int code) {
        buffer |= std::uint32_t(code) << bits;
        bits += 3;
        // One pixel of colour 0 gives the codes 4, 0, 5, nine bits in all: 44 goes out here and
        // the last bit follows as 01.
        while (bits >= 8) {
            bytes += char(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (long i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            put(kClear);
        put(colour);
    }
    put(kEnd);
    if (bits > 0)
        bytes += char(buffer & 0xFF);
    return bytes;
}

// A block's length must fit in one byte, hence at most 255 bytes each; the zero length after them
// ends the picture data.
void PutCodes(std::string& gif, const std::string& codes)
{
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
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
    PutCodes(gif, PixelCodes(long(width) * height));
    gif += char(0x3B);
    return gif;
}

std::string MakeAnimatedGif(int screenWidth, int screenHeight, const std::vector<TGifFrame>& frames)
{
    std::string gif = "GIF89a";
    PutWord(gif, screenWidth);
    PutWord(gif, screenHeight);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    gif += std::string("\x80\0\0", 3);
    gif += std::string("\xFF\x00\x00\x00\x00\xFF", 6);  // red and blue
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
    for (const TGifFrame& frame : frames) {
        gif += std::string("\x21\xF9\x04\x00", 4);
        PutWord(gif, frame.Hundredths);
        gif += std::string("\x00\x00", 2);
        gif += char(0x2C);
        PutWord(gif, frame.Left);
        PutWord(gif, frame.Top);
        PutWord(gif, frame.Width);
        PutWord(gif, frame.Height);
        gif += char(0);
        gif += char(2);
        const long pixels = long(frame.Width) * frame.Height;
        // A frame of 256 by 256, exactly 65536 pixels, still gets all its codes.
        PutCodes(gif, PixelCodes(pixels <= 65536 ? pixels : 0, frame.Colour));
    }
    gif += char(0x3B);
    return gif;
}
