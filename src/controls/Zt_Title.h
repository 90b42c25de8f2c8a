#pragma once

#include "platform/TColor.h"

#include <QFrame>
#include <QFont>
#include <QImage>

#include <string>
#include <vector>

class QPainter;
class QRegion;
class QTimer;

// Lines of text scrolling upward without end on a plain background: they enter
// at the bottom, move Step pixels every Interval milliseconds, and start again
// from the bottom once the last line has left the top. The timer runs from
// construction to destruction, shown or not.
//
// Frames are composed in the window's off-screen backing store, at the
// screen's device pixel ratio, and reach the screen in one block. A tick moves
// the pixels already there (QWidget::scroll) and draws only the rows that
// come in at the bottom, so the text is laid out once per line and pass rather
// than every 50 ms; every frame is what drawing the whole text again would give.
//
// PaintBefore and PaintAfter are Qt signals; while they run, Canvas() is the
// painter of the frame, so a handler may draw under or over the text (the
// scroller then draws every frame in full).

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TBorderStyle { bsNone, bsSingle };
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TZtTitle : public QFrame {
    Q_OBJECT
public:
    // The scroller's own code names the values as the form does.
    using enum TAlignment;
    using enum TBorderStyle;
    using enum TBevelCut;

    explicit TZtTitle(QWidget* owner = nullptr);
    ~TZtTitle() override;

    // Windows-1251 lines. Assigning copies them and repaints; the text goes on
    // from where it is, it does not restart at the bottom.
    const std::vector<std::string>& Titles() const { return FTitles; }
    void SetTitles(const std::vector<std::string>& lines);
    // Milliseconds between ticks; 0 (or less) stops the motion until set again.
    int Interval() const { return FInterval; }
    void SetInterval(int value);
    // Pixels per tick; values below 1 are ignored.
    int Step() const { return FStep; }
    void SetStep(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // bsSingle: a sunken two-pixel border around the client area.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // Kept for the forms; bevels are never drawn and the border width changes nothing.
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value) { FBevelInner = value; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value) { FBevelOuter = value; }
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value) { FBevelWidth = value; }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value) { FBorderWidth = value; }
    // Background colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // Font.Color; the rest of the font is QWidget::font().
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // Pixels the text has moved up since it last started from the bottom.
    int Offset() const { return FOffset; }
    // The timer's handler: move by Step and repaint.
    void ScrollTick();
    // Repaint without erasing the background.
    void Invalidate();
    // The off-screen painter, only while PaintBefore or PaintAfter runs; else nullptr.
    QPainter* Canvas() const { return FCanvas; }

    QSize sizeHint() const override;

signals:
    void PaintBefore(TZtTitle* Sender);
    void PaintAfter(TZtTitle* Sender);
    // At every tick, after the text has moved: a clock other animations of the
    // window may change their pictures at, so that they repaint together.
    void Ticked();
    // Interval was set; 0 or less: the ticks have stopped.
    void IntervalChanged(int interval);

protected:
    // Composes the client area, in client coordinates, where it meets `region`.
    virtual void Paint(QPainter& canvas, const QRegion& region);
    void paintEvent(QPaintEvent* e) override;

private:
    // One line of text drawn alone, a line's height of background above and
    // below it, in the window's pixel format and device pixel ratio.
    struct LineImage {
        std::size_t index = 0;
        QImage image;
    };
    // What line images depend on besides the line itself.
    struct LineLook {
        int lineHeight = 0;
        qreal ratio = 0;
        int width = 0;   // of the client area
        QRect textRect;  // columns only
        QFont font;
        TColor color = 0;
        TColor fontColor = 0;
        TAlignment alignment = taCenter;
        bool operator==(const LineLook&) const = default;
    };

    void paintText(QPainter& p, const QRegion& region);
    bool hooked() const;
    bool canMovePixels() const;
    bool textOutOfSight(int offset) const;
    QRect textClip() const;
    int textFlags() const;
    bool paintFromLineImages(QPainter& p, const QRect& textRect, const QRect& wanted, int first, int lh);
    const QImage* lineImage(std::size_t index, const QRect& textRect, int lh);

    std::vector<std::string> FTitles;
    QTimer* FTimer = nullptr;
    int FOffset = 0;
    int FStep = 1;
    int FInterval = 50;
    TAlignment FAlignment = taCenter;
    TBorderStyle FBorderStyle = bsSingle;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TColor FColor = clBlack;
    TColor FFontColor = clLime;
    int FTag = 0;
    QPainter* FCanvas = nullptr;
    int FLineHeight = 0;  // of the last frame painted; 0 before the first
    // Rows coming in at the bottom are copied from images of their lines,
    // each line drawn once per pass. A line whose glyphs reach beyond its own
    // height ("spills") is always drawn in place instead.
    LineLook FLineLook;
    std::vector<LineImage> FLineImages;  // the last two lines drawn
    std::vector<signed char> FSpills;    // per line: -1 not known yet, 0 no, 1 yes
};
