/*
 * Paints a two-colour gradient into a QImage by writing its 32-bit pixels directly. Fill splits
 * the begin colour into channels, takes the signed difference of each channel to the end colour,
 * and hands both to the painter for the requested style. The painters cut the image into bands,
 * rings or mirrored lines and take each one's colour from RampColor. Apart from the elliptic
 * painter, which writes its rows itself from spans, they draw through FillRect and leave the
 * clipping to it. Nothing is kept between calls; the image is the only thing changed.
 */
#include "controls/GradFill.h"

#include <algorithm>
#include <cmath>

namespace gradfill {

namespace {

// Columns [x0, x1) of row y inside the ellipse inscribed in the box; x0 >= x1 when none.
struct Span {
    int x0 = 0, x1 = 0;
};

// Solves the ellipse equation at the row's centre, y + 0.5, and keeps the columns whose centres
// lie within the half width found there. For the box (0,0)-(4,4) and y = 0, v is -0.75 and half
// about 1.32, which gives columns 1 and 2. Columns are clipped to the image but y is not, so
// callers must pass only rows that exist.
Span EllipseSpan(int left, int top, int right, int bottom, int y, int width)
{
    if (right <= left || bottom <= top || y < top || y >= bottom)
        return {};
    const double cx = (left + right) / 2.0;
    const double b = (bottom - top) / 2.0;
    const double v = (y + 0.5 - (top + bottom) / 2.0) / b;
    const double rest = 1.0 - v * v;
    if (rest < 0)
        return {};
    const double half = (right - left) / 2.0 * std::sqrt(rest);
    return {std::max(int(std::ceil(cx - half - 0.5)), 0), std::min(int(std::floor(cx + half - 0.5)) + 1, width)};
}

}  // namespace

QRgb RampColor(int i, int n, int R0, int G0, int B0, int dR, int dG, int dB)
{
    // Truncation toward zero leaves a partial step on the begin colour's side: R0 = 200, dR =
    // -100, i = 1, n = 3 gives 200 - 33 = 167. At i = n the end colour comes out exactly. Within 0
    // <= i <= n the mask changes nothing.
    const int r = (R0 + MulDivTrunc(i, dR, n)) & 0xFF;
    const int g = (G0 + MulDivTrunc(i, dG, n)) & 0xFF;
    const int b = (B0 + MulDivTrunc(i, dB, n)) & 0xFF;
    // qRgb sets alpha to 255, so painted pixels are opaque in an ARGB image too.
    return qRgb(r, g, b);
}

void FillRect(QImage& img, const QRect& r, QRgb color)
{
    const int left = std::max(r.left(), 0);
    const int top = std::max(r.top(), 0);
    // QRect::right() is the last column inside, so the exclusive edge is taken from left plus
    // width.
    const int right = std::min(r.left() + r.width(), img.width());
    const int bottom = std::min(r.top() + r.height(), img.height());
    if (left >= right || top >= bottom)
        return;
    // bits() detaches an image that shares its data, so copies held elsewhere keep their pixels.
    // Fetching it after the empty test spares that copy when nothing is drawn.
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right, color);
    }
}

void FillEllipse(QImage& img, int left, int top, int right, int bottom, QRgb color)
{
    const int y0 = std::max(top, 0);
    const int y1 = std::min(bottom, img.height());
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        const Span s = EllipseSpan(left, top, right, bottom, y, img.width());
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        if (s.x0 < s.x1)
            std::fill(line + s.x0, line + s.x1, color);
    }
}

void FillHorizontal(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    for (int i = 0; i <= 255; ++i) {
        // Each band ends where the next begins, so there are no gaps and the last ends at w. Below
        // 256 pixels some bands are empty: with w = 100, steps 0 and 1 draw nothing and column 0
        // gets step 2.
        const int left = MulDivTrunc(i, w, 256);
        const int right = MulDivTrunc(i + 1, w, 256);
        FillRect(img, QRect(QPoint(left, 0), QPoint(right - 1, h - 1)),
                 RampColor(i, 255, R0, G0, B0, dR, dG, dB));
    }
}

void FillVertical(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    for (int i = 0; i <= 255; ++i) {
        const int top = MulDivTrunc(i, h, 256);
        const int bottom = MulDivTrunc(i + 1, h, 256);
        FillRect(img, QRect(QPoint(0, top), QPoint(w - 1, bottom - 1)),
                 RampColor(i, 255, R0, G0, B0, dR, dG, dB));
    }
}

void FillElliptic(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    // The outermost box reaches a third beyond every edge so that it covers the corners.
    const int x0 = -(w / 3);
    const int x1 = w + w / 3;
    const int y0 = -(h / 3);
    const int y1 = h + h / 3;
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    constexpr int kSteps = 51;
    QRgb colors[kSteps];
    QRect boxes[kSteps];
    for (int i = 0; i < kSteps; ++i) {
        // Each step moves every edge inward by one percent of the box. At step 50 an even extent
        // has shrunk to nothing and an odd one to a single pixel, so the end colour itself appears
        // only when both w and h are odd.
        const int ox = dx * i / 100;
        const int oy = dy * i / 100;
        boxes[i] = QRect(QPoint(x0 + ox, y0 + oy), QPoint(x1 - ox - 1, y1 - oy - 1));
        colors[i] = RampColor(i, 50, R0, G0, B0, dR, dG, dB);
    }
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    // Later ellipses cover earlier ones. Where a row's spans nest, each pixel is
    // written once with the last ellipse over it; otherwise the row is painted
    // ellipse by ellipse. The picture is the same either way.
    Span spans[kSteps];
    int owner[kSteps];
    for (int y = 0; y < h; ++y) {
        int n = 0;
        bool nested = true;
        for (int i = 0; i < kSteps; ++i) {
            const QRect& r = boxes[i];
            const Span s = EllipseSpan(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), y, w);
            if (s.x0 >= s.x1)
                continue;
            if (n > 0 && (s.x0 < spans[n - 1].x0 || s.x1 > spans[n - 1].x1))
                nested = false;
            spans[n] = s;
            // Steps that miss this row are skipped, so a span's index can differ from its step;
            // owner keeps the step for the colour lookup.
            owner[n] = i;
            ++n;
        }
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        if (!nested) {
            for (int k = 0; k < n; ++k)
                std::fill(line + spans[k].x0, line + spans[k].x1, colors[owner[k]]);
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const QRgb c = colors[owner[k]];
            if (k + 1 == n) {
                std::fill(line + spans[k].x0, line + spans[k].x1, c);
            } else {
                std::fill(line + spans[k].x0, line + spans[k + 1].x0, c);
                std::fill(line + spans[k + 1].x1, line + spans[k].x1, c);
            }
        }
    }
}

void FillRectangle(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    double left = 0;
    double top = 0;
    // The two extra pixels keep the innermost rectangle from vanishing at ordinary sizes, since
    // the edges move before each draw, 256 times in all. For w = 100 the last one runs from 50 to
    // 51, one column in the end colour.
    double right = w + 2;
    double bottom = h + 2;
    const double sx = double(w) / 2 / 255;
    const double sy = double(h) / 2 / 255;
    // From 510 pixels on even the first rectangle leaves the outer column (row)
    // uncovered; give it the begin colour rather than whatever the bitmap held.
    if (sx >= 1 || sy >= 1)
        FillRect(img, QRect(0, 0, w, h), RampColor(0, 255, R0, G0, B0, dR, dG, dB));
    for (int i = 0; i <= 255; ++i) {
        left += sx;
        right -= sx;
        top += sy;
        bottom -= sy;
        const int l = int(std::trunc(left));
        const int t = int(std::trunc(top));
        const int r = int(std::trunc(right));
        const int b = int(std::trunc(bottom));
        // Past 510 pixels the last edges cross; such empty rectangles draw nothing.
        if (l < r && t < b)
            FillRect(img, QRect(QPoint(l, t), QPoint(r - 1, b - 1)), RampColor(i, 255, R0, G0, B0, dR, dG, dB));
    }
}

void FillVertCenter(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    const int h2 = h / 2;
    if (h2 == 0) {
        // Too low for a ramp: no middle to run to.
        FillRect(img, QRect(0, 0, w, h), RampColor(0, 1, R0, G0, B0, dR, dG, dB));
        return;
    }
    for (int i = 0; i <= h2; ++i) {
        const QRgb c = RampColor(i, h2, R0, G0, B0, dR, dG, dB);
        const int top = MulDivTrunc(i, h2, h2);
        FillRect(img, QRect(0, top, w, 1), c);
        // The mirrored line meets the upper one in the middle. With h = 5, step 2 hits row 2
        // twice; with h = 4, step 2 paints rows 2 and 1 over step 1, so both middle rows get the
        // end colour.
        FillRect(img, QRect(0, h - 1 - i, w, 1), c);
    }
}

void FillHorizCenter(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    const int w2 = w / 2;
    // A width of 0 or 1 would make the ramp's divisor zero, so it gets the begin colour alone.
    if (w2 == 0) {
        FillRect(img, QRect(0, 0, w, h), RampColor(0, 1, R0, G0, B0, dR, dG, dB));
        return;
    }
    for (int i = 0; i <= w2; ++i) {
        const QRgb c = RampColor(i, w2, R0, G0, B0, dR, dG, dB);
        const int left = MulDivTrunc(i, w2, w2);
        FillRect(img, QRect(left, 0, 1, h), c);
        FillRect(img, QRect(w - 1 - i, 0, 1, h), c);
    }
}

void Fill(QImage& img, TGradientStyle style, TColor begin, TColor end)
{
    // Red sits in the lowest byte here, the reverse of QRgb, so the channels are taken apart and
    // reassembled by qRgb. The masks drop anything above the three colour bytes.
    const int R0 = int(begin & 0xFF);
    const int G0 = int((begin >> 8) & 0xFF);
    const int B0 = int((begin >> 16) & 0xFF);
    const int dR = int(end & 0xFF) - R0;
    const int dG = int((end >> 8) & 0xFF) - G0;
    const int dB = int((end >> 16) & 0xFF) - B0;
    switch (style) {
    case gsHorizontal: FillHorizontal(img, R0, G0, B0, dR, dG, dB); break;
    case gsVertical: FillVertical(img, R0, G0, B0, dR, dG, dB); break;
    case gsElliptic: FillElliptic(img, R0, G0, B0, dR, dG, dB); break;
    case gsRectangle: FillRectangle(img, R0, G0, B0, dR, dG, dB); break;
    case gsVertCenter: FillVertCenter(img, R0, G0, B0, dR, dG, dB); break;
    case gsHorizCenter: FillHorizCenter(img, R0, G0, B0, dR, dG, dB); break;
    }
}

}  // namespace gradfill
