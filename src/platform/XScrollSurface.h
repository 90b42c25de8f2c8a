#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QImage;
struct xcb_connection_t;

namespace platform {

class Ticker;

// A rectangle of a top-level window whose picture the X server keeps: a child
// window shown from a pixmap of the same size. Moving the picture up is two
// copies inside the server and only the new rows sent, where a widget repaint
// goes through the toolkit's painting and flushing of the window at every step.
// Parts exposed again (another window passed over) are restored from the
// pixmap. The child window takes no input: pointer events go to the window
// under it. X11 only.
//
// The surface can also play a queue of frames by itself, each after the
// interval or its own time, from a thread of its own (Play): a steady scroll or
// a looping picture then wakes only that thread.
// While it plays, only the queue's calls (Queue, Queued, Shown, Stop) may be
// made: the picture and its place stay as they are.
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

    // A step of the picture: the rows that come in at the bottom (as many as
    // the picture is high), or with `whole` the whole picture anew; a null
    // picture leaves it as it is. `tag` is the caller's, given back by Shown
    // and Stop. The next frame follows after `hold`, or the interval when 0.
    struct Frame {
        QImage picture;
        bool whole = false;
        int tag = 0;
        std::chrono::milliseconds hold{0};
    };
    // Shows the queued frames, the first `interval` from now. `hungry` is
    // called from the surface's thread when `low` frames or fewer are left
    // (once, until more are queued); it must not touch widgets.
    void Play(std::chrono::milliseconds interval, std::size_t low, std::function<void()> hungry);
    void Queue(Frame frame);
    std::size_t Queued() const;
    bool Playing() const { return FTicker != nullptr; }
    // The tag of the last frame shown since Play, if any.
    std::optional<int> Shown() const;
    // Stops playing and drops the frames not shown; what Shown said last.
    std::optional<int> Stop();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    XScrollSurface(xcb_connection_t* c, QWindow* window, std::uint32_t parent);
    void putImage(const QImage& picture, const QPoint& at);
    void copyToWindow(const QRect& rect);
    void freePixmap();
    std::chrono::milliseconds showNext(std::chrono::milliseconds interval);

    xcb_connection_t* FConnection;
    QPointer<QWindow> FWindow;
    std::uint32_t FParent;
    std::uint32_t FChild = 0;
    std::uint32_t FPixmap = 0;
    std::uint32_t FGc = 0;
    QRect FRect;
    bool FMapped = false;

    // Playing: the ticker's thread takes frames from the front.
    mutable std::mutex FMutex;
    std::deque<Frame> FFrames;
    std::optional<int> FShown;
    std::size_t FLow = 0;
    bool FAsked = false;
    std::function<void()> FHungry;
    std::unique_ptr<Ticker> FTicker;
};

}  // namespace platform
