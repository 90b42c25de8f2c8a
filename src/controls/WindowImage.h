#pragma once

#include <QImage>

class QSize;
class QWidget;

namespace controls {

// A picture of `size` logical pixels in the pixel format of the widget's
// window (its backing store), at device pixel ratio `ratio` and the widget's
// resolution: drawn into, it comes out byte for byte as the window would paint
// it, so it can stand in for the window's pixels. Not filled.
QImage BlankWindowImage(const QWidget& widget, const QSize& size, qreal ratio);

}  // namespace controls
