#pragma once

#include "controls/FrameClock.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

class QBuffer;
class QMovie;

// Animated GIF picture on a widget: the logo of the main window and the banner
// pictures. The picture is kept as the file's bytes, so a copy needs no file.
// Paints the current frame at (0,0) over its own background colour.
//
// A frame is due once the delays of the frames before it have passed, counted
// from the start of the animation, so a loop lasts exactly what its delays add
// up to (a frame without a delay shows for 10 ms). Frames change at the
// control's own timer or, while it is clocked, only at Tick(): the ticks of
// another animation of the same window, so that both repaint in one wake-up.
// A tick shows the frame then due: up to one tick late, never early.
class TRxGIFAnimator : public QWidget {
    Q_OBJECT
public:
    // The frames' due times are counted on `clock`, the machine's when none is given.
    explicit TRxGIFAnimator(QWidget* parent = nullptr, const controls::IFrameClock* clock = nullptr);
    ~TRxGIFAnimator() override;

    // Windows-1251 path; false (and Empty) when the file is not a readable GIF.
    bool LoadFromFile(const std::string& path);
    // The same from the file's bytes, for a caller that has read them already.
    bool LoadFromData(const QByteArray& bytes);
    void Clear();
    bool Empty() const;
    // Size of the loaded picture, (0,0) when empty.
    QSize PictureSize() const;

    // With AutoSize the control takes the picture's size on load.
    void SetAutoSize(bool on);
    bool AutoSize() const { return FAutoSize; }
    // The animation runs only while the control is shown; hidden, it holds
    // its frame and goes on from there when shown again.
    void SetAnimate(bool on);
    bool Animate() const { return FAnimate; }
    bool Playing() const { return FRunning; }
    // Frames change only at Tick() while on; off (the default), at the control's own timer.
    void SetClocked(bool on);
    bool Clocked() const { return FClocked; }
    // Shows the frame that is due now.
    void Tick();
    int CurrentFrame() const;
    void SetHint(const std::string& hint);
    // True when something listens to Click (the banner pictures, not the logo).
    bool Clickable() const;

    // Copies the picture; the animation restarts when Animate is on.
    void Assign(const TRxGIFAnimator& other);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Click();  // left button pressed and released inside the control

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyAnimation();
    void armTimer();
    void advance(qint64 now);
    int frameDelay() const;

    QByteArray FData;
    std::unique_ptr<QBuffer> FBuffer;
    std::unique_ptr<QMovie> FMovie;
    QSize FPictureSize{0, 0};
    bool FAutoSize = false;
    bool FAnimate = false;
    bool FShown = false;     // between a show and a hide event, minimising included
    bool FFinished = false;  // a movie that played its loops stays on its last frame
    bool FPressed = false;
    bool FClocked = false;
    bool FRunning = false;  // animating: loaded, Animate on, shown, not finished
    const controls::IFrameClock& FClock;
    qint64 FDue = 0;        // while running: when the next frame is due
    qint64 FLeft = 0;       // while not: what is left of the current frame's delay
    QTimer FFrameTimer;     // the control's own, when not clocked
};
