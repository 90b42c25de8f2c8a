// The six gradient fills of the button face, painted into plain images: the
// ramp's steps, the shapes of each style and the edge cases of tiny and very
// wide buttons.
#include "controls/GradFill.h"

#include "platform/QtColor.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kUnpainted = 0xFFFF00FF;  // magenta: no ramp in these tests produces it

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kUnpainted);
    return img;
}

QImage Filled(TGradientStyle style, int w, int h, TColor begin, TColor end)
{
    QImage img = Blank(w, h);
    gradfill::Fill(img, style, begin, end);
    return img;
}

int Red(const QImage& img, int x, int y)
{
    return qRed(img.pixel(x, y));
}

QRgb Rgb(TColor c)
{
    return PlainColor(c).rgb();
}

int CountUnpainted(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == kUnpainted;
    return n;
}

constexpr TGradientStyle kAllStyles[] = {gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter,
                                         gsHorizCenter};

}  // namespace

TEST(GradFill, RampTruncatesTowardTheBeginColour)
{
    // Black to red: the red byte of step i is i * 255 / N, truncated.
    struct Case {
        int i, n, red;
    } cases[] = {{1, 255, 1}, {128, 255, 128}, {1, 50, 5}, {25, 50, 127}, {0, 255, 0}, {255, 255, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(qRed(gradfill::RampColor(c.i, c.n, 0, 0, 0, 255, 0, 0)), c.red) << c.i << "/" << c.n;
    // Falling ramps truncate toward zero too, so they stay near the begin value.
    EXPECT_EQ(qRed(gradfill::RampColor(1, 255, 255, 0, 0, -255, 0, 0)), 254);
    EXPECT_EQ(qRed(gradfill::RampColor(254, 255, 0, 0, 0, 1, 0, 0)), 0);
    EXPECT_EQ(gradfill::MulDivTrunc(-7, 3, 2), -10);
    // Grey from black over 50 steps: step 25 is (64, 64, 64).
    EXPECT_EQ(gradfill::RampColor(25, 50, 0, 0, 0, 128, 128, 128), qRgb(64, 64, 64));
}

TEST(GradFill, EqualColoursGiveAFlatFaceInEveryStyle)
{
    const TColor c = RGBColor(12, 200, 77);
    for (TGradientStyle s : kAllStyles) {
        const QImage img = Filled(s, 75, 25, c, c);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 75; ++x)
                ASSERT_EQ(img.pixel(x, y), Rgb(c) | 0xFF000000) << "style " << s << " at " << x << "," << y;
    }
}

TEST(GradFill, EveryStyleCoversEveryPixel)
{
    const QSize sizes[] = {{25, 25}, {75, 25}, {405, 26}, {275, 26}, {3, 3}, {1, 1}, {600, 30}};
    for (TGradientStyle s : kAllStyles)
        for (QSize size : sizes)
            EXPECT_EQ(CountUnpainted(Filled(s, size.width(), size.height(), clBlack, clWhite)), 0)
                << "style " << s << " size " << size.width() << "x" << size.height();
}

TEST(GradFill, HorizontalStripsOnNarrowAndWideButtons)
{
    const QImage narrow = Filled(gsHorizontal, 75, 25, clBlack, clRed);
    EXPECT_EQ(Red(narrow, 0, 0), 3);
    EXPECT_EQ(Red(narrow, 1, 24), 6);
    EXPECT_EQ(Red(narrow, 74, 12), 255);
    // 256 pixels or more: one strip per step.
    const QImage wide = Filled(gsHorizontal, 512, 4, clBlack, clRed);
    EXPECT_EQ(Red(wide, 0, 0), 0);
    EXPECT_EQ(Red(wide, 1, 0), 0);
    EXPECT_EQ(Red(wide, 2, 0), 1);
    EXPECT_EQ(Red(wide, 511, 3), 255);
}

TEST(GradFill, VerticalRowsTopToBottom)
{
    const QImage img = Filled(gsVertical, 25, 75, clBlack, clRed);
    EXPECT_EQ(Red(img, 10, 0), 3);
    EXPECT_EQ(Red(img, 0, 1), 6);
    EXPECT_EQ(Red(img, 24, 74), 255);
    EXPECT_EQ(img.pixel(0, 40), img.pixel(24, 40));
}

TEST(GradFill, EllipticLetterButton)
{
    // 25 x 25, black to grey. Boxes 25 and 26 coincide at (2, 2)-(23, 23), so the
    // ring just inside it shows step 26; the centre is the 1 x 1 box of step 50.
    const QImage img = Filled(gsElliptic, 25, 25, clBlack, clGray);
    // The corners lie inside the first ten ellipses; step 9 is the last over them.
    EXPECT_EQ(img.pixel(0, 0), qRgb(23, 23, 23));
    EXPECT_EQ(img.pixel(24, 24), qRgb(23, 23, 23));
    EXPECT_EQ(img.pixel(12, 12), qRgb(128, 128, 128));
    EXPECT_EQ(img.pixel(12, 2), qRgb(66, 66, 66));
    EXPECT_EQ(img.pixel(2, 12), qRgb(66, 66, 66));
    // Symmetric about the centre of the box.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ(img.pixel(x, y), img.pixel(24 - x, 24 - y)) << x << "," << y;
}

TEST(GradFill, EllipticMatchesPaintingEveryEllipseInTurn)
{
    // The fill writes each pixel once; it must equal drawing all 51 ellipses in order.
    const QSize sizes[] = {{25, 25}, {275, 26}, {75, 25}, {7, 40}, {1, 1}, {2, 3}, {301, 119}};
    for (QSize size : sizes) {
        const int w = size.width(), h = size.height();
        QImage expected = Blank(w, h);
        const int x0 = -(w / 3), x1 = w + w / 3, y0 = -(h / 3), y1 = h + h / 3;
        for (int i = 0; i <= 50; ++i) {
            const int ox = (x1 - x0) * i / 100, oy = (y1 - y0) * i / 100;
            gradfill::FillEllipse(expected, x0 + ox, y0 + oy, x1 - ox, y1 - oy,
                                  gradfill::RampColor(i, 50, 0, 0, 0, 250, 100, 50));
        }
        EXPECT_EQ(Filled(gsElliptic, w, h, clBlack, RGBColor(250, 100, 50)), expected) << w << "x" << h;
    }
}

TEST(GradFill, RectangleSteps)
{
    // Black to red, so each pixel's red byte is the last step drawn over it.
    const QImage img = Filled(gsRectangle, 25, 25, clBlack, clRed);
    struct Case {
        int x, y, step;
    } cases[] = {
        {0, 0, 19},     // left edge reaches 1 only at step 20
        {6, 6, 141},    // inside step 127's (6, 6, 20, 20), still inside until step 141
        {12, 12, 255},  // the last two steps share (12, 12, 14, 14)
        {13, 13, 255},
        {24, 24, 39},   // the centre lies one pixel right of and below the bitmap's
        {24, 0, 19},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Red(img, c.x, c.y), c.step) << c.x << "," << c.y;
    EXPECT_LT(Red(img, 11, 11), 254);
    EXPECT_LT(Red(img, 14, 14), 254);
}

TEST(GradFill, RectangleWiderThan510DrawsNothingForCrossedEdges)
{
    // From 510 pixels on the first rectangle already starts at column 1; the
    // begin colour underneath keeps column 0 from showing stale pixels.
    const QImage img = Filled(gsRectangle, 600, 30, clBlack, clRed);
    EXPECT_EQ(CountUnpainted(img), 0);
    EXPECT_EQ(Red(img, 0, 15), 0);
    // The last steps have crossed edges and leave the centre as the last real step drew it.
    EXPECT_LT(Red(img, 300, 15), 255);
    EXPECT_GT(Red(img, 300, 15), 200);
}

TEST(GradFill, VertCenterRows)
{
    // H = 25: N = 12, red 20 per step. H = 26: N = 13, red 10 per step.
    const QImage odd = Filled(gsVertCenter, 10, 25, clBlack, RGBColor(240, 0, 0));
    for (int y = 0; y < 25; ++y) {
        const int step = y <= 12 ? y : 24 - y;
        EXPECT_EQ(Red(odd, 5, y), 20 * step) << "row " << y;
    }
    const QImage even = Filled(gsVertCenter, 10, 26, clBlack, RGBColor(130, 0, 0));
    for (int y = 0; y < 26; ++y) {
        const int step = y <= 11 ? y : y <= 13 ? 13 : 25 - y;
        EXPECT_EQ(Red(even, 5, y), 10 * step) << "row " << y;
    }
}

TEST(GradFill, HorizCenterCloseButtonIsSymmetricAboutColumn202)
{
    const QImage img = Filled(gsHorizCenter, 405, 26, clMaroon, clRed);
    EXPECT_EQ(img.pixel(202, 0), Rgb(clRed) | 0xFF000000);
    EXPECT_EQ(img.pixel(0, 25), Rgb(clMaroon) | 0xFF000000);
    for (int x = 0; x < 405; ++x)
        ASSERT_EQ(img.pixel(x, 13), img.pixel(404 - x, 13)) << "column " << x;
    EXPECT_NE(img.pixel(201, 13), img.pixel(202, 13));
}

TEST(GradFill, CentreStylesUnderTwoPixelsAreFlatBeginColour)
{
    for (QSize size : {QSize(40, 1), QSize(40, 0)}) {
        const QImage img = Filled(gsVertCenter, size.width(), size.height(), clYellow, clBlue);
        for (int x = 0; x < img.width() && img.height() > 0; ++x)
            EXPECT_EQ(img.pixel(x, 0), Rgb(clYellow) | 0xFF000000);
    }
    const QImage img = Filled(gsHorizCenter, 1, 40, clYellow, clBlue);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(img.pixel(0, y), Rgb(clYellow) | 0xFF000000);
}

TEST(GradFill, GradientColoursAreReadAsPlainRgb)
{
    // A system colour's index byte is taken as red, never resolved.
    const QImage img = Filled(gsHorizontal, 10, 2, clBtnFace, clBtnFace);
    EXPECT_EQ(img.pixel(5, 1), qRgb(15, 0, 0));
}
