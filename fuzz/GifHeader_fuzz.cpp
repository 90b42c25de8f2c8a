// The GIF layout reader on arbitrary bytes: it must neither crash nor read past
// the end, and what it reports must hold together.
#include "controls/GifHeader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<TGifLayout> layout = ReadGifLayout(bytes);
    if (!layout)
        return 0;
    // The canvas holds the screen, and no frame reaches past two 16-bit fields.
    if (layout->Width < layout->ScreenWidth || layout->Height < layout->ScreenHeight)
        std::abort();
    if (layout->Width > 2 * 65535 || layout->Height > 2 * 65535 || layout->ScreenWidth < 0 || layout->ScreenHeight < 0)
        std::abort();
    // Every frame takes at least its ten-byte descriptor after the 13-byte header.
    if (layout->Frames < 0 || std::size_t(layout->Frames) * 10 + 13 > size)
        std::abort();
    // The first bytes alone never tell of more frames than the whole.
    const std::optional<TGifLayout> head = ReadGifLayout(bytes.substr(0, size / 2));
    if (head && head->Frames > layout->Frames)
        std::abort();
    return 0;
}
