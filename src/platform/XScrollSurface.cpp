/*
 * Keeps the picture in a pixmap on the server and treats the child window as a view of it: a
 * change goes into the pixmap first and is then copied to the window, and exposures are answered
 * by the same copy. After Create, SetGeometry has to make the pixmap, since pictures put before
 * that are dropped, and Show maps the window. Play runs showNext on a Ticker's thread, which
 * empties the queue the caller fills. The mutex guards the queue and its bookkeeping but not the
 * drawing state, which is why that must stay unchanged during play.
 */
#include "platform/XScrollSurface.h"

#include "platform/Ticker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Whether the server takes pixels of `depth` as QImage::Format_RGB32's bytes:
// 32 bits per pixel, padded rows, least significant byte first.
bool TakesRgb32(xcb_connection_t* c, std::uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth)
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    }
    return false;
}

}  // namespace

std::unique_ptr<XScrollSurface> XScrollSurface::Create(QWindow* window)
{
    // The offscreen platform answers to the X11 interface too, with no connection.
    if (!window || !window->handle() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return nullptr;
    // The geometry is asked for its depth, which the child window will inherit. The reply is
    // malloc memory, hence the free as deleter.
    const auto parent = xcb_window_t(window->winId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr), &std::free);
    if (!geometry || !TakesRgb32(c, geometry->depth))
        return nullptr;
    return std::unique_ptr<XScrollSurface>(new XScrollSurface(c, window, parent));
}

XScrollSurface::XScrollSurface(xcb_connection_t* c, QWindow* window, std::uint32_t parent)
    : FConnection(c), FWindow(window), FParent(parent)
{
    FChild = xcb_generate_id(c);
    // No background: exposed parts wait for the pixmap instead of flashing black.
    // Only exposures are asked for; pointer events go on to the window below.
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE};
    // Made 1 by 1 and unmapped; SetGeometry and Show do the rest. Depth and visual come from the
    // parent, which Create has found to be 24 deep, the depth that the pixmap and the images are
    // given.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, FChild, parent, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    FGc = xcb_generate_id(c);
    // Copies inside a pixmap never miss pixels: no exposure events for them.
    const std::uint32_t gcValues[] = {0};
    xcb_create_gc(c, FGc, FChild, XCB_GC_GRAPHICS_EXPOSURES, gcValues);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XScrollSurface::~XScrollSurface()
{
    // The playing thread has to end first: it draws with the pixmap and the context freed below.
    Stop();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    // Gone with its window, or with the connection: nothing left to free.
    if (!FWindow || !FWindow->handle() || xcb_connection_has_error(FConnection))
        return;
    freePixmap();
    xcb_free_gc(FConnection, FGc);
    xcb_destroy_window(FConnection, FChild);
    xcb_flush(FConnection);
}

bool XScrollSurface::On(const QWindow* window) const
{
    // The id is compared too, because a QWindow can lose its native window and get a new one,
    // while the child belongs to the old.
    return window && window == FWindow && window->handle() && xcb_window_t(window->winId()) == FParent;
}

void XScrollSurface::freePixmap()
{
    if (FPixmap)
        xcb_free_pixmap(FConnection, FPixmap);
    FPixmap = 0;
}

void XScrollSurface::SetGeometry(const QRect& rect)
{
    // X refuses windows and pixmaps of zero size, so an empty rectangle leaves the last geometry
    // in force.
    if (rect == FRect || rect.isEmpty())
        return;
    const std::uint32_t values[] = {std::uint32_t(rect.x()), std::uint32_t(rect.y()), std::uint32_t(rect.width()),
                                    std::uint32_t(rect.height())};
    xcb_configure_window(FConnection, FChild,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // A mere move keeps the pixmap and its picture.
    if (rect.size() != FRect.size()) {
        freePixmap();
        FPixmap = xcb_generate_id(FConnection);
        xcb_create_pixmap(FConnection, 24, FPixmap, FChild, std::uint16_t(rect.width()), std::uint16_t(rect.height()));
    }
    FRect = rect;
}

void XScrollSurface::putImage(const QImage& picture, const QPoint& at)
{
    if (!FPixmap || picture.isNull() || picture.depth() != 32)
        return;
    // A request has a size limit; a tall picture goes in bands of rows.
    const std::size_t maxBytes = std::size_t(xcb_get_maximum_request_length(FConnection)) * 4;
    const std::size_t line = std::size_t(picture.bytesPerLine());
    // The server counts a request in units of four bytes, and the 64 bytes leave room for the
    // request's header. With 262140 bytes and lines of 4000, a band is 262076 / 4000 = 65 rows, so
    // 150 rows go as 65, 65 and 20. At least one row goes each time, or the loop would not
    // advance.
    const int band = int(std::max<std::size_t>(1, (maxBytes - 64) / line));
    for (int y = 0; y < picture.height(); y += band) {
        const int rows = std::min(band, picture.height() - y);
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FPixmap, FGc, std::uint16_t(picture.width()),
                      std::uint16_t(rows), std::int16_t(at.x()), std::int16_t(at.y() + y), 0, 24,
                      std::uint32_t(line * std::size_t(rows)), picture.constScanLine(y));
    }
}

void XScrollSurface::copyToWindow(const QRect& rect)
{
    // Before Show, pictures only gather in the pixmap.
    if (!FPixmap || !FMapped)
        return;
    xcb_copy_area(FConnection, FPixmap, FChild, FGc, std::int16_t(rect.x()), std::int16_t(rect.y()),
                  std::int16_t(rect.x()), std::int16_t(rect.y()), std::uint16_t(rect.width()),
                  std::uint16_t(rect.height()));
}

void XScrollSurface::Put(const QImage& picture, const QPoint& at)
{
    putImage(picture, at);
    copyToWindow(QRect(at, picture.size()));
    xcb_flush(FConnection);
}

void XScrollSurface::ScrollUp(int rows, const QImage& bottom)
{
    const int h = FRect.height();
    if (!FPixmap || rows <= 0 || rows >= h)
        return;
    // Source and target overlap, which a copy on the server handles. With a height of 100 and 3
    // rows, rows 3 to 99 move to 0 to 96 and the new ones go in at 97.
    xcb_copy_area(FConnection, FPixmap, FPixmap, FGc, 0, std::int16_t(rows), 0, 0, std::uint16_t(FRect.width()),
                  std::uint16_t(h - rows));
    putImage(bottom, QPoint(0, h - rows));
    // Copied from the pixmap, not moved within the window, whose covered parts have no pixels to
    // move.
    copyToWindow(QRect(QPoint(0, 0), FRect.size()));
    xcb_flush(FConnection);
}

void XScrollSurface::Show()
{
    if (FMapped)
        return;
    xcb_map_window(FConnection, FChild);
    // Set before the copy, which does nothing while this is false.
    FMapped = true;
    copyToWindow(QRect(QPoint(0, 0), FRect.size()));
    xcb_flush(FConnection);
}

void XScrollSurface::Play(std::chrono::milliseconds interval, std::size_t low, std::function<void()> hungry)
{
    // Stop also empties the queue, so frames have to be queued after Play, not before. It ends the
    // earlier thread, too, before the callback that thread uses is replaced.
    Stop();
    {
        const std::lock_guard lock(FMutex);
        FShown.reset();
        FLow = low;
        FAsked = false;
        FHungry = std::move(hungry);
    }
    FTicker = std::make_unique<Ticker>(interval, [this, interval] { return showNext(interval); });
}

void XScrollSurface::Queue(Frame frame)
{
    const std::lock_guard lock(FMutex);
    FFrames.push_back(std::move(frame));
    // New frames allow the next call of the hungry callback.
    FAsked = false;
}

std::size_t XScrollSurface::Queued() const
{
    const std::lock_guard lock(FMutex);
    return FFrames.size();
}

std::optional<int> XScrollSurface::Shown() const
{
    const std::lock_guard lock(FMutex);
    return FShown;
}

std::optional<int> XScrollSurface::Stop()
{
    // Joins the thread before the lock is taken: showNext needs the same mutex, so joining with it
    // held could wait forever. The tag read below is therefore final, and it stays until the next
    // Play.
    FTicker.reset();
    const std::lock_guard lock(FMutex);
    FFrames.clear();
    return FShown;
}

// On the ticker's thread: only X requests on pixmap and window that stay as
// they are while the surface plays.
std::chrono::milliseconds XScrollSurface::showNext(std::chrono::milliseconds interval)
{
    // With nothing queued this frame stays empty: the picture is left alone and the thread looks
    // again after the interval.
    Frame frame;
    bool ask = false;
    {
        const std::lock_guard lock(FMutex);
        if (!FFrames.empty()) {
            frame = std::move(FFrames.front());
            FFrames.pop_front();
            FShown = frame.tag;
        }
        // Counted after the frame is taken: with FLow 2 and 3 frames queued, 2 are left and the
        // callback is due. FAsked then holds it back until Queue is called.
        ask = FFrames.size() <= FLow && !FAsked;
        FAsked = FAsked || ask;
    }
    if (frame.whole)
        Put(frame.picture, QPoint(0, 0));
    else if (!frame.picture.isNull())
        ScrollUp(frame.picture.height(), frame.picture);
    // Called without the mutex, so it may call Queue. It must not call Stop or Play, which would
    // join the very thread it runs on.
    if (ask && FHungry)
        FHungry();
    return frame.hold.count() > 0 ? frame.hold : interval;
}

bool XScrollSurface::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client and is no part of the type.
    if ((event->response_type & 0x7f) != XCB_EXPOSE)
        return false;
    const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
    if (expose->window != FChild)
        return false;
    copyToWindow(QRect(expose->x, expose->y, expose->width, expose->height));
    xcb_flush(FConnection);
    return true;
}

}  // namespace platform
