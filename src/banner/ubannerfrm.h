#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <string>

class QWindow;
class TRxGIFAnimator;

// A window rectangle in screen pixels; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRect&) const = default;
};

// Keeps a rectangle proposed by a drag on the screen: left edge, top edge,
// bottom edge, right edge, in that order, each pinned flush to its border.
TRect KeepOnScreen(TRect proposed, QSize window, QSize screen);

// Banner links come from a remote server: only web addresses are opened, never
// local files, other schemes or programs.
bool IsWebLink(const std::string& link);
void OpenBannerLink(const std::string& link);

// The small borderless window that floats on top of everything and shows the
// current banner. It is dragged by the strip at its left edge, cannot be
// dragged off the screen, opens the banner's link on a click and keeps its
// position in "temp.ini" under the executable's path.
class TLqBannerFrm : public QWidget {
    Q_OBJECT
public:
    explicit TLqBannerFrm(QWidget* parent = nullptr);
    ~TLqBannerFrm() override;

    TRxGIFAnimator* Banner = nullptr;  // owned by the window
    QWidget* Dragger = nullptr;        // owned by the window

    const std::string& Link() const { return FLink; }
    void SetLink(const std::string& link) { FLink = link; }

    // Columns 0 ... 10 (the strip and the picture's first column) move the window.
    bool DragColumn(int clientX) const;

    void FormActivate();
    void FormDeactivate();
    void BannerClick();

    // The section of "temp.ini" that holds this copy's position.
    static std::string PositionSection();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool beginDrag(const QPoint& clientPos, const QPoint& globalPos);
    void dragTo(const QPoint& globalPos);
    void endDrag();

    std::string FLink;
    bool FDragging = false;
    QPoint FGrab;  // where the pointer holds the window, in client coordinates
    QPointer<QWindow> FKeyboardOwner;  // the last other window that had the keyboard
};
