/*
 * Maps Windows typeface names to substitute families, builds fonts from them sized in pixels, and
 * rescales a finished font for painting in device pixels.
 */
#include "controls/Fonts.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace controls {

QString FontFamily(std::string_view windowsName)
{
    static constexpr std::array<std::pair<std::string_view, const char*>, 6> map{{
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    }};
    for (const auto& [from, to] : map) {
        if (from == windowsName)
            return QString::fromLatin1(to);
    }
    return QString::fromUtf8(windowsName.data(), qsizetype(windowsName.size()));
}

QFont PixelFont(std::string_view windowsName, int pixelHeight, bool bold)
{
    QFont font(FontFamily(windowsName));
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    font.setBold(bold);
    return font;
}

int PointsToPixels(int points)
{
    // Adding 36, half the divisor, rounds to the nearest pixel: 10 points give 996 / 72 = 13.
    return (points * 96 + 36) / 72;
}

QFont ScaledFont(QFont font, qreal ratio)
{
    if (ratio == 1)
        return font;
    // pixelSize() is -1 for a font sized in points, so the font is scaled in the unit it was set
    // in.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * ratio)));
    else
        font.setPointSizeF(font.pointSizeF() * ratio);
    return font;
}

}  // namespace controls
