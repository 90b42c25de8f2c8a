#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <cstdint>
#include <memory>

class QImage;
struct xcb_connection_t;

namespace platform {

// A rectangle of a top-level window whose picture the X server keeps: a child
// window shown from a pixmap of the same size. Moving the picture up is two
// copies inside the server and only the new rows sent, where a widget repaint
// goes through the toolkit's painting and flushing of the window at every step.
// Parts exposed again (another window passed over) are restored from the
// pixmap. The child window takes no input: pointer events go to the window
// under it. X11 only.
class XScrollSurface : public QAbstractNativeEventFilter {
public:
    // Nothing unless `window` has a native X11 window of depth 24 whose pixels
    // are QImage::Format_RGB32's bytes, as on every usual X server.
    static std::unique_ptr<XScrollSurface> Create(QWindow* window);
    ~XScrollSurface() override;
    XScrollSurface(const XScrollSurface&) = delete;
    XScrollSurface& operator=(const XScrollSurface&) = delete;

    // Whether the surface still belongs to this native window of `window`.
    bool On(const QWindow* window) const;
    // Place and size in the window's device pixels. A new size starts a blank
    // picture: the caller puts the whole of it again.
    void SetGeometry(const QRect& rect);
    QRect Geometry() const { return FRect; }
    // Puts a picture of 32-bit pixels at `at`, in the surface's pixels, and shows it.
    void Put(const QImage& picture, const QPoint& at);
    // Moves the picture up `rows` pixels and puts `bottom` into the rows freed.
    void ScrollUp(int rows, const QImage& bottom);
    void Show();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    XScrollSurface(xcb_connection_t* c, QWindow* window, std::uint32_t parent);
    void putImage(const QImage& picture, const QPoint& at);
    void copyToWindow(const QRect& rect);
    void freePixmap();

    xcb_connection_t* FConnection;
    QPointer<QWindow> FWindow;
    std::uint32_t FParent;
    std::uint32_t FChild = 0;
    std::uint32_t FPixmap = 0;
    std::uint32_t FGc = 0;
    QRect FRect;
    bool FMapped = false;
};

}  // namespace platform
