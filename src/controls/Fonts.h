#pragma once

#include <QFont>
#include <QString>

#include <string_view>

// The forms name Windows typefaces; these are the Debian fonts that stand in for
// them (fonts-liberation and fonts-dejavu-core):
//   "MS Sans Serif", "Arial", "Verdana"  -> Liberation Sans / DejaVu Sans
//   "Courier New", "Courier"             -> Liberation Mono
//   "Times New Roman"                    -> Liberation Serif
// Heights are pixels, as the forms store them, so layouts keep their size.
namespace controls {

// The installed family for a Windows face name; unknown names are passed through.
QString FontFamily(std::string_view windowsName);

// A font of the given character height in pixels (the forms' negative Height).
QFont PixelFont(std::string_view windowsName, int pixelHeight, bool bold = false);

// Points at the 96 dots per inch the forms were laid out for: 8 pt -> 11 px.
int PointsToPixels(int points);

// The font at ratio times its size, for painting straight into device pixels;
// a ratio of 1 returns it unchanged.
QFont ScaledFont(QFont font, qreal ratio);

}  // namespace controls
