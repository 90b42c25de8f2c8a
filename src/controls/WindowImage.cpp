/*
 * Allocates an image shaped after a widget's window, taking the pixel format from the backing
 * store when that is itself an image.
 */
#include "controls/WindowImage.h"

#include <QBackingStore>
#include <QWidget>

namespace controls {

QImage BlankWindowImage(const QWidget& widget, const QSize& size, qreal ratio)
{
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (QBackingStore* store = widget.backingStore()) {
        QPaintDevice* device = store->paintDevice();
        if (device && device->devType() == QInternal::Image)
            format = static_cast<QImage*>(device)->format();
    }
    QImage image(size * ratio, format);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    // Qt wants dots per metre, and an inch is 0.0254 m: 96 dpi gives 3780.
    image.setDotsPerMeterX(qRound(widget.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(widget.logicalDpiY() / 0.0254));
    return image;
}

}  // namespace controls
