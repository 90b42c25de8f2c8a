#pragma once

#include "platform/TColor.h"

#include <QImage>
#include <QWidget>

#include <string>

// The push button of the whole game: a custom-painted face with a colour
// gradient, a frame of configurable width whose two colours exchange while the
// button is held, and a caption in one of three looks.
//
// Events are Qt signals named after the published events (OnClick, OnMouseDown,
// ...); each carries the sending button first, so one handler can serve a group
// of buttons told apart by Tag(). Text (Caption) is Windows-1251.

enum TGradientStyle : int { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum TTextStyle : int { tsNormal, tsRaised, tsInset };
enum TShadeType : int { stLight, stHeavy };
// Scoped: X11 headers define a macro called None.
enum class TPreset : int { None, GoldCoast, LimeBox, Aluminum, SunRise, BrassedOff };
enum TJustification : int { jLeft, jCenter, jRight };

// Keyboard modifiers plus the mouse buttons held, as mouse events report them.
struct TShiftState {
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
    bool operator==(const TShiftState&) const = default;
};

// The caption without accelerator marks: "&x" gives "x", "&&" gives "&".
std::string StripAccelerators(const std::string& caption);

class TGradBtn : public QWidget {
    Q_OBJECT
public:
    explicit TGradBtn(QWidget* owner = nullptr);
    ~TGradBtn() override;

    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor value);
    TColor BtnHiliteClr() const { return FBtnHiliteClr; }
    void SetBtnHiliteClr(TColor value);
    TColor BtnShadowClr() const { return FBtnShadowClr; }
    void SetBtnShadowClr(TColor value);
    int BtnFrameSize() const { return FBtnFrameSize; }
    // Ignored unless value <= Width/2 - 5 and value <= Height/2 - 5.
    void SetBtnFrameSize(int value);
    TColor TxtHiliteClr() const { return FTxtHiliteClr; }
    void SetTxtHiliteClr(TColor value);
    TColor TxtShadowClr() const { return FTxtShadowClr; }
    void SetTxtShadowClr(TColor value);
    // Read as plain RGB; while the button is held with SwapColors on, these two
    // read back exchanged.
    TColor BeginColor() const { return FBeginColor; }
    void SetBeginColor(TColor value);
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor value);
    // SwapColors and ShowFocus only store: they show at the next repaint.
    bool SwapColors() const { return FSwapColors; }
    void SetSwapColors(bool value) { FSwapColors = value; }
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool value) { FShowFocus = value; }
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(TGradientStyle value);
    TTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TTextStyle value);
    TShadeType TextShadeType() const { return FTextShadeType; }
    void SetTextShadeType(TShadeType value);
    // Applies a whole look, but only in design mode; at run time nothing changes.
    TPreset Presets() const { return FPresets; }
    void SetPresets(TPreset value);
    TJustification Justification() const { return FJustification; }
    void SetJustification(TJustification value);

    // Windows-1251; a single '&' marks the accelerator, "&&" shows one '&'.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    // Font.Color; the rest of the font is QWidget::font().
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    // True: reached by Tab; either way a click or SetFocus focuses the button.
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value);
    // Form-designer mode: presets apply, no focus rectangle, no repaint on focus changes.
    bool DesignMode() const { return FDesignMode; }
    void SetDesignMode(bool value) { FDesignMode = value; }

    // False while the button is held down.
    bool IsUp() const { return FIsUp; }
    // The face of the last paint, in device pixels and tagged with their ratio.
    const QImage& Bitmap() const { return FBitmap; }
    // The caption without its accelerator ampersands, as of the last paint.
    const std::string& PlainCaption() const { return FPlainCaption; }

    // Releases the button, shows the released face at once (pending events are
    // processed first) and fires OnClick.
    virtual void Click();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnClick(TGradBtn* Sender);
    void OnMouseDown(TGradBtn* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void OnMouseUp(TGradBtn* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void OnMouseMove(TGradBtn* Sender, TShiftState Shift, int X, int Y);
    void OnMouseEnter(TGradBtn* Sender);
    void OnMouseLeave(TGradBtn* Sender);
    void OnEnter(TGradBtn* Sender);
    void OnExit(TGradBtn* Sender);
    // Key is a Qt::Key code; OnKeyPress gets the typed character in Windows-1251.
    void OnKeyDown(TGradBtn* Sender, int Key, TShiftState Shift);
    void OnKeyPress(TGradBtn* Sender, char Key);
    void OnKeyUp(TGradBtn* Sender, int Key, TShiftState Shift);

protected:
    // Fire the event of the same name first, then act; see the .cpp for the rules.
    virtual void MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void KeyPress(char Key);
    virtual void Paint();

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void SetColorField(TColor& field, TColor value);
    void SetIsUp(bool value);
    void ExchangeColors();
    void PointerEntered();
    void PointerLeft();
    void UpdateAccelerator();
    void DrawCaption(int off);
    void DrawCaptionNormal(int off);
    void DrawCaptionRaised(int off);
    void DrawCaptionInset(int off);
    void DrawCaptionLayer(TColor c, int x, int y);
    void DrawFrame();
    void DrawFocus();
    // Logical pixels to device pixels of the bitmap being painted.
    int Px(int logical) const;

    TColor FDisabledColor = clGrayText;
    TColor FBtnHiliteClr = clBtnHighlight;
    TColor FBtnShadowClr = clBtnShadow;
    int FBtnFrameSize = 1;
    TColor FTxtHiliteClr = clBtnHighlight;
    TColor FTxtShadowClr = clBtnShadow;
    TColor FBeginColor = clNavy;
    TColor FEndColor = clAqua;
    bool FSwapColors = true;
    bool FShowFocus = true;
    TGradientStyle FGradientStyle = gsVertCenter;
    TTextStyle FTextStyle = tsRaised;
    TShadeType FTextShadeType = stLight;
    TJustification FJustification = jCenter;
    bool FIsUp = true;
    bool FClickDone = false;
    QImage FBitmap;               // in device pixels, tagged with the ratio it was painted for
    TPreset FPresets = TPreset::None;
    std::string FPlainCaption;

    std::string FCaption;
    TColor FFontColor = clBlack;
    int FTag = 0;
    bool FTabStop = true;
    bool FDesignMode = false;
    bool FLeftDown = false;       // the left button was pressed on this control and is still held
    bool FNoClick = false;        // the held press was the second of a double click
    bool FPointerInside = false;
    int FAccelId = 0;             // shortcut id of the caption's accelerator, 0 when none
    class QPainter* FCanvas = nullptr;  // the bitmap's painter while Paint runs
    qreal FRatio = 1;             // device pixels per logical pixel of the last paint
};
