#include "controls/GifHeader.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr unsigned char kImage = 0x2C;
constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kTrailer = 0x3B;

// A cursor over the bytes that never reads past their end.
class TReader {
public:
    explicit TReader(std::string_view bytes) : FBytes(bytes) {}

    bool has(std::size_t count) const { return FBytes.size() - FAt >= count; }
    unsigned byte() { return static_cast<unsigned char>(FBytes[FAt++]); }
    int word()
    {
        const unsigned low = byte();
        return int(low | (byte() << 8));
    }
    void skip(std::size_t count) { FAt += count; }

    // Data sub-blocks up to the empty one; false when they run past the end.
    bool skipSubBlocks()
    {
        while (has(1)) {
            const std::size_t size = byte();
            if (size == 0)
                return true;
            if (!has(size))
                return false;
            skip(size);
        }
        return false;
    }

private:
    std::string_view FBytes;
    std::size_t FAt = 0;
};

// A colour table of 2^(n+1) entries follows when the flag's top bit is set.
std::size_t ColourTableSize(unsigned flags)
{
    return (flags & 0x80) ? 3u * (2u << (flags & 0x07)) : 0u;
}

// The frame's rectangle and its colour table; false when cut short.
bool ReadImage(TReader& in, TGifLayout& layout)
{
    if (!in.has(9))
        return false;
    const int left = in.word();
    const int top = in.word();
    const int width = in.word();
    const int height = in.word();
    const std::size_t table = ColourTableSize(in.byte());
    layout.Width = std::max(layout.Width, left + width);
    layout.Height = std::max(layout.Height, top + height);
    ++layout.Frames;
    if (!in.has(table + 1))
        return false;
    in.skip(table + 1);  // the table and the LZW code size
    return in.skipSubBlocks();
}

}  // namespace

std::optional<TGifLayout> ReadGifLayout(std::string_view bytes)
{
    if (bytes.size() < 13 || (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a"))
        return std::nullopt;
    TReader in(bytes);
    in.skip(6);
    TGifLayout layout;
    layout.ScreenWidth = layout.Width = in.word();
    layout.ScreenHeight = layout.Height = in.word();
    const std::size_t table = ColourTableSize(in.byte());
    in.skip(2);  // background colour and aspect ratio
    if (!in.has(table))
        return layout;
    in.skip(table);
    while (in.has(1)) {
        const unsigned introducer = in.byte();
        if (introducer == kTrailer)
            break;
        if (introducer == kImage) {
            if (!ReadImage(in, layout))
                break;
        } else if (introducer == kExtension) {
            if (!in.has(1))
                break;
            in.skip(1);  // the label
            if (!in.skipSubBlocks())
                break;
        } else {
            break;  // a byte no decoder goes past
        }
    }
    return layout;
}
