#pragma once

#include <string>
#include <vector>

// A one-colour GIF89a picture of the given size, built byte by byte, for tests
// that need real pictures of exact sizes.
std::string MakeGif(int width, int height);

// One frame of MakeAnimatedGif: its rectangle and its colour (0 or 1).
struct TGifFrame {
    int Left = 0;
    int Top = 0;
    int Width = 1;
    int Height = 1;
    int Colour = 0;
    int Hundredths = 2;  // how long it shows
};

// A looping GIF89a with a logical screen of its own and the frames given, each
// shown for its time (20 ms unless told). A frame of more than 65536 pixels holds only a clear and an
// end code: a decoder still sets up its whole canvas, which is what the
// "canvas bomb" pictures need.
std::string MakeAnimatedGif(int screenWidth, int screenHeight, const std::vector<TGifFrame>& frames);
