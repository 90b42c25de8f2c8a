#include "GradFill.h"

#include <algorithm>
#include <cmath>

namespace gradfill {

QRgb RampColor(int i, int n, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int r = (R0 + MulDivTrunc(i, dR, n)) & 0xFF;
    const int g = (G0 + MulDivTrunc(i, dG, n)) & 0xFF;
    const int b = (B0 + MulDivTrunc(i, dB, n)) & 0xFF;
    return qRgb(r, g, b);
}

void FillRect(QImage& img, const QRect& r, QRgb color)
{
    const int left = std::max(r.left(), 0);
    const int top = std::max(r.top(), 0);
    const int right = std::min(r.left() + r.width(), img.width());
    const int bottom = std::min(r.top() + r.height(), img.height());
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line + left, line + std::max(left, right), color);
    }
}

void FillEllipse(QImage& img, int left, int top, int right, int bottom, QRgb color)
{
    if (right <= left || bottom <= top)
        return;
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double a = (right - left) / 2.0;
    const double b = (bottom - top) / 2.0;
    const int y0 = std::max(top, 0);
    const int y1 = std::min(bottom, img.height());
    for (int y = y0; y < y1; ++y) {
        const double v = (y + 0.5 - cy) / b;
        const double rest = 1.0 - v * v;
        if (rest < 0)
            continue;
        // Pixel x is inside when |x + 0.5 - cx| <= half.
        const double half = a * std::sqrt(rest);
        const int x0 = std::max(int(std::ceil(cx - half - 0.5)), 0);
        const int x1 = std::min(int(std::floor(cx + half - 0.5)) + 1, img.width());
        if (x0 >= x1)
            continue;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line + x0, line + x1, color);
    }
}

void FillHorizontal(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    for (int i = 0; i <= 255; ++i) {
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
    for (int i = 0; i <= 50; ++i) {
        const int ox = dx * i / 100;
        const int oy = dy * i / 100;
        FillEllipse(img, x0 + ox, y0 + oy, x1 - ox, y1 - oy, RampColor(i, 50, R0, G0, B0, dR, dG, dB));
    }
}

void FillRectangle(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    double left = 0;
    double top = 0;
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
        FillRect(img, QRect(0, h - 1 - i, w, 1), c);
    }
}

void FillHorizCenter(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB)
{
    const int w = img.width();
    const int h = img.height();
    const int w2 = w / 2;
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
