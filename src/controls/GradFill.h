#pragma once

#include "controls/GradBtn.h"

#include <QImage>
#include <QRect>

#include <cstdint>

// The six gradient fills of the button face. Each paints the ramp from the
// begin colour (R0, G0, B0) by the signed differences (dR, dG, dB) to the end
// colour as solid shapes drawn one over the other; later shapes win. The image
// must be Format_RGB32 or Format_ARGB32.
namespace gradfill {

// a * b / c on a 64-bit product, truncated toward zero.
constexpr int MulDivTrunc(int a, int b, int c)
{
    return int(std::int64_t(a) * b / c);
}

// Colour of step i of a ramp with divisor n (0 <= i <= n, n > 0).
QRgb RampColor(int i, int n, int R0, int G0, int B0, int dR, int dG, int dB);

// Solid rectangle, right and bottom exclusive, clipped to the image; empty draws nothing.
void FillRect(QImage& img, const QRect& r, QRgb color);
// Solid ellipse inscribed in the box (left, top)-(right, bottom), right and bottom
// exclusive: the pixels whose centres lie inside it.
void FillEllipse(QImage& img, int left, int top, int right, int bottom, QRgb color);

void FillHorizontal(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB);
void FillVertical(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB);
void FillElliptic(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB);
void FillRectangle(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB);
void FillVertCenter(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB);
void FillHorizCenter(QImage& img, int R0, int G0, int B0, int dR, int dG, int dB);

// Fills by style from the two colours read as plain RGB; an unknown style fills nothing.
void Fill(QImage& img, TGradientStyle style, TColor begin, TColor end);

}  // namespace gradfill
