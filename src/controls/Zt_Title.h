#pragma once

#include "TColor.h"

#include <QFrame>
#include <QImage>

#include <string>
#include <vector>

class QPainter;
class QTimer;

// Lines of text scrolling upward without end on a plain background: they enter
// at the bottom, move Step pixels every Interval milliseconds, and start again
// from the bottom once the last line has left the top. The timer runs from
// construction to destruction, shown or not.
//
// PaintBefore and PaintAfter are Qt signals; while they run, Canvas() is the
// painter of the off-screen picture, so a handler may draw under or over the text.

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle : int { bsNone, bsSingle };
enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };

class TZtTitle : public QFrame {
    Q_OBJECT
public:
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

protected:
    virtual void Paint();
    void paintEvent(QPaintEvent* e) override;

private:
    QImage FBitmap;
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
};
