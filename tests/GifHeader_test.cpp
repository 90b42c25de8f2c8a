/*
 * Feeds ReadGifLayout byte strings, some built by MakeGif and MakeAnimatedGif and some written by
 * hand, and checks the layout that comes back. The tests separate three outcomes: a full layout,
 * no layout at all when the signature or screen block is unusable, and a partial layout when the
 * data ends or breaks off later. No pixels are decoded here; the checks concern sizes and the
 * frame count.
 */
#include "controls/GifHeader.h"

#include "TinyGif.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GifLayout, ScreenFramesAndTheCanvasTheyNeed)
{
    struct Case {
        const char* name;
        std::string gif;
        int screenWidth, screenHeight, width, height, frames;
    };
    std::vector<TGifFrame> dots(300);
    // The dots run down the diagonal, the last at 299 * 5 = 1495, so they end at 1496 and the 1500
    // x 1500 screen need not grow.
    for (int i = 0; i < 300; ++i)
        dots[std::size_t(i)] = {i * 5, i * 5, 1, 1, i % 2};
    // The canvas is the larger of the screen and the furthest frame edge, per axis: a 1 x 1 frame
    // at 30000,200 needs 30001 x 201.
    const Case cases[] = {
        {"one frame", MakeGif(88, 31), 88, 31, 88, 31, 1},
        {"a banner at the limits", MakeGif(468, 100), 468, 100, 468, 100, 1},
        {"a 35-byte 5000 x 5000 screen", MakeAnimatedGif(5000, 5000, {{0, 0, 5000, 5000}}), 5000, 5000, 5000, 5000, 1},
        {"a frame far outside a small screen", MakeAnimatedGif(20, 10, {{0, 0, 20, 10}, {30000, 200, 1, 1}}), 20, 10,
         30001, 201, 2},
        {"a frame rectangle larger than the screen", MakeAnimatedGif(20, 10, {{0, 0, 65535, 65535}}), 20, 10, 65535,
         65535, 1},
        {"an empty screen grows to its frame", MakeAnimatedGif(0, 0, {{3, 4, 10, 10}}), 0, 0, 13, 14, 1},
        {"300 dots on 1500 x 1500", MakeAnimatedGif(1500, 1500, dots), 1500, 1500, 1500, 1500, 300},
        {"no frame at all", std::string("GIF87a\x05\x00\x03\x00\x00\x00\x00\x3B", 14), 5, 3, 5, 3, 0},
    };
    for (const Case& c : cases) {
        const std::optional<TGifLayout> layout = ReadGifLayout(c.gif);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->ScreenWidth, c.screenWidth) << c.name;
        EXPECT_EQ(layout->ScreenHeight, c.screenHeight) << c.name;
        EXPECT_EQ(layout->Width, c.width) << c.name;
        EXPECT_EQ(layout->Height, c.height) << c.name;
        EXPECT_EQ(layout->Frames, c.frames) << c.name;
    }
    EXPECT_LT(MakeAnimatedGif(5000, 5000, {{0, 0, 5000, 5000}}).size(), 64u) << "the bomb is tiny";
}

TEST(GifLayout, NoSignatureOrScreenIsNoGif)
{
    // Explicit lengths keep the zero bytes, at which a plain literal would end.
    for (const std::string& bytes : {std::string(), std::string("GIF89a"), std::string("GIF89a\x05\x00\x03\x00", 10),
                                    std::string("GIF90a\x05\x00\x03\x00\x00\x00\x00\x3B", 14),
                                    std::string("\x89PNG\r\n\x1a\n0000000000", 18)})
        EXPECT_FALSE(ReadGifLayout(bytes)) << bytes.size() << " bytes";
}

// A file cut anywhere, or with a stray byte, gives what was seen before it.
TEST(GifLayout, CutOrDamagedFilesEndTheWalk)
{
    const std::string whole = MakeAnimatedGif(40, 30, {{0, 0, 40, 30}, {0, 0, 40, 30}, {50, 60, 2, 2}});
    int lastFrames = 0;
    // 13 bytes are the 6-byte signature plus the 7-byte screen block, the shortest input with a
    // layout.
    for (std::size_t size = 13; size <= whole.size(); ++size) {
        const std::optional<TGifLayout> layout = ReadGifLayout(std::string_view(whole).substr(0, size));
        ASSERT_TRUE(layout) << size;
        EXPECT_GE(layout->Frames, lastFrames) << size;
        EXPECT_LE(layout->Frames, 3) << size;
        lastFrames = layout->Frames;
    }
    EXPECT_EQ(lastFrames, 3);

    std::string stray = whole;
    // 0x2C introduces a frame, so the walk meets the stray byte first and only the screen size is
    // left.
    stray.insert(stray.find('\x2C'), "Z");  // before the first frame
    const std::optional<TGifLayout> layout = ReadGifLayout(stray);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Frames, 0);
    EXPECT_EQ(layout->Width, 40);
}

}  // namespace
