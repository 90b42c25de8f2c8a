#pragma once

#include <optional>
#include <string_view>

// What a GIF declares about its size, read from its block structure without
// decoding a single pixel.
struct TGifLayout {
    int ScreenWidth = 0;   // the logical screen
    int ScreenHeight = 0;
    // The logical screen grown to hold every frame rectangle: a decoder may
    // need a canvas that large, whatever the screen says.
    int Width = 0;
    int Height = 0;
    int Frames = 0;  // image descriptors before the trailer or the first fault
};

// Reads the signature and the logical screen, then walks the blocks up to the
// trailer. Nothing when the signature or the screen descriptor is missing; a
// file cut short or a stray byte ends the walk with what was seen so far.
std::optional<TGifLayout> ReadGifLayout(std::string_view bytes);
