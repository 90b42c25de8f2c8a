#pragma once

#include <QByteArray>
#include <QWidget>

#include <memory>
#include <string>

class QBuffer;
class QMovie;

// Animated GIF picture on a widget: the logo of the main window and the banner
// pictures. The picture is kept as the file's bytes, so a copy needs no file.
// Paints the current frame at (0,0) over its own background colour.
class TRxGIFAnimator : public QWidget {
    Q_OBJECT
public:
    explicit TRxGIFAnimator(QWidget* parent = nullptr);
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
    bool Playing() const;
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

    QByteArray FData;
    std::unique_ptr<QBuffer> FBuffer;
    std::unique_ptr<QMovie> FMovie;
    QSize FPictureSize{0, 0};
    bool FAutoSize = false;
    bool FAnimate = false;
    bool FShown = false;     // between a show and a hide event, minimising included
    bool FFinished = false;  // a movie that played its loops stays on its last frame
    bool FPressed = false;
};
