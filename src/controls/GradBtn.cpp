/*
 * Draws a push button with a gradient face, a bevelled frame and a layered caption, and turns
 * mouse, key and shortcut input into signals. Presses and releases, real or made up when a held
 * pointer crosses the edge, go through MouseDown and MouseUp; a completed click, Enter and the
 * accelerator go through Click. They share FIsUp, the state of the face, and FClickDone, which
 * tells MouseUp that Click has already released it. Setters store a value and ask for a repaint,
 * which composes the whole look in FBitmap and copies it to the widget.
 */
#include "controls/GradBtn.h"

#include "controls/ControlsAccessible.h"
#include "controls/Fonts.h"
#include "controls/GradFill.h"
#include "platform/Cp1251.h"
#include "platform/QtColor.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace {

TShiftState ShiftOf(const QInputEvent* e, Qt::MouseButtons buttons)
{
    return TShiftState{e->modifiers(), buttons};
}

// One column of the preset table.
struct PresetLook {
    TColor disabled, begin, end;
    int points;
    const char* face;
    TColor fontColor;
    bool bold;
    TGradientStyle gradient;
    TShadeType shade;
    TTextStyle text;
    TColor txtHilite, txtShadow, btnHilite, btnShadow;
};

// Rows are picked by the numeric value of TPreset, so they must stay in that enum's order.
constexpr PresetLook kPresets[] = {
    // None
    {clGray, clNavy, clAqua, 8, "MS Sans Serif", clBlack, false, gsVertCenter, stLight, tsRaised,
     clBtnHighlight, clBtnShadow, clBtnHighlight, clBtnShadow},
    // GoldCoast
    {RGBColor(187, 187, 0), clYellow, clOlive, 10, "Arial", RGBColor(187, 187, 0), true, gsVertical, stHeavy,
     tsRaised, RGBColor(255, 255, 191), RGBColor(113, 113, 0), RGBColor(255, 255, 179), RGBColor(97, 97, 97)},
    // LimeBox
    {clOlive, clBlack, clLime, 8, "Courier", clGreen, false, gsRectangle, stLight, tsRaised,
     RGBColor(172, 255, 172), RGBColor(0, 64, 0), clBtnHighlight, clBtnShadow},
    // Aluminum
    {clGray, RGBColor(206, 206, 206), RGBColor(95, 95, 95), 10, "Times New Roman", clBlack, true, gsVertical,
     stHeavy, tsInset, clBtnHighlight, clBtnShadow, clWhite, clBlack},
    // SunRise
    {clGray, clYellow, clRed, 8, "MS Sans Serif", RGBColor(64, 0, 0), true, gsHorizontal, stHeavy, tsRaised,
     RGBColor(230, 231, 207), RGBColor(176, 88, 0), clBtnHighlight, clBtnShadow},
    // BrassedOff
    {clOlive, RGBColor(255, 255, 206), RGBColor(194, 194, 146), 9, "Verdana", clMaroon, false, gsElliptic,
     stLight, tsNormal, RGBColor(255, 255, 239), RGBColor(194, 194, 146), RGBColor(255, 255, 239),
     RGBColor(194, 194, 146)},
};

}  // namespace

std::string StripAccelerators(const std::string& caption)
{
    std::string plain;
    const std::size_t n = caption.size();
    if (n == 0)
        return plain;
    // A '&' is dropped when something other than '&' follows: "&Save" gives "Save", and "A&&B"
    // gives "A&B", losing the second one. The last character has no successor to test and is
    // appended after the loop.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (caption[i] == '&' && caption[i + 1] != '&')
            continue;
        plain += caption[i];
    }
    plain += caption[n - 1];
    return plain;
}

TGradBtn::TGradBtn(QWidget* owner) : QWidget(owner)
{
    resize(75, 25);
    setFont(controls::PixelFont("MS Sans Serif", 11));
    // The face covers every pixel: never let Qt clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    SetTabStop(true);
    controls::InstallAccessibility();
}

TGradBtn::~TGradBtn() = default;

void TGradBtn::SetColorField(TColor& field, TColor value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void TGradBtn::SetDisabledColor(TColor value) { SetColorField(FDisabledColor, value); }
void TGradBtn::SetBtnHiliteClr(TColor value) { SetColorField(FBtnHiliteClr, value); }
void TGradBtn::SetBtnShadowClr(TColor value) { SetColorField(FBtnShadowClr, value); }
void TGradBtn::SetTxtHiliteClr(TColor value) { SetColorField(FTxtHiliteClr, value); }
void TGradBtn::SetTxtShadowClr(TColor value) { SetColorField(FTxtShadowClr, value); }
void TGradBtn::SetBeginColor(TColor value) { SetColorField(FBeginColor, value); }
void TGradBtn::SetEndColor(TColor value) { SetColorField(FEndColor, value); }
void TGradBtn::SetFontColor(TColor value) { SetColorField(FFontColor, value); }

// A size too big for the current widget is ignored, so the button must be given its dimensions
// first. At 75 by 25 the height decides: 25 / 2 - 5 = 7 is the largest accepted.
void TGradBtn::SetBtnFrameSize(int value)
{
    if (value == FBtnFrameSize)
        return;
    // The rings must leave room for the face.
    if (value > width() / 2 - 5 || value > height() / 2 - 5)
        return;
    FBtnFrameSize = value;
    update();
}

void TGradBtn::SetGradientStyle(TGradientStyle value)
{
    if (value == FGradientStyle)
        return;
    FGradientStyle = value;
    update();
}

void TGradBtn::SetTextStyle(TTextStyle value)
{
    if (value == FTextStyle)
        return;
    FTextStyle = value;
    update();
}

void TGradBtn::SetTextShadeType(TShadeType value)
{
    if (value == FTextShadeType)
        return;
    FTextShadeType = value;
    update();
}

void TGradBtn::SetJustification(TJustification value)
{
    if (value == FJustification)
        return;
    FJustification = value;
    update();
}

// Works only in design mode and ignores a value outside the table. The fields are assigned
// directly, not through the setters, so one update at the end covers the whole look.
void TGradBtn::SetPresets(TPreset value)
{
    if (!FDesignMode)
        return;
    const int index = int(value);
    if (index < 0 || index >= int(std::size(kPresets)))
        return;
    const PresetLook& look = kPresets[index];
    FDisabledColor = look.disabled;
    FBeginColor = look.begin;
    FEndColor = look.end;
    QFont f = font();
    f.setFamily(controls::FontFamily(look.face));
    f.setPixelSize(controls::PointsToPixels(look.points));
    f.setBold(look.bold);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    setFont(f);
    FFontColor = look.fontColor;
    FGradientStyle = look.gradient;
    FTextShadeType = look.shade;
    FTextStyle = look.text;
    if (value == TPreset::BrassedOff)
        FSwapColors = false;
    FTxtHiliteClr = look.txtHilite;
    FTxtShadowClr = look.txtShadow;
    FBtnHiliteClr = look.btnHilite;
    FBtnShadowClr = look.btnShadow;
    FPresets = value;
    update();
}

void TGradBtn::SetCaption(const std::string& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    UpdateAccelerator();
    update();
    // A screen reader names the button by its caption.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TGradBtn::SetTabStop(bool value)
{
    FTabStop = value;
    setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

QSize TGradBtn::sizeHint() const
{
    return QSize(75, 25);
}

QSize TGradBtn::minimumSizeHint() const
{
    return QSize(1, 1);
}

void TGradBtn::UpdateAccelerator()
{
    // The old grab goes first, or the letter of the previous caption would keep triggering the
    // button. An id of 0 means that none is held, as for a caption without a mnemonic.
    if (FAccelId != 0) {
        releaseShortcut(FAccelId);
        FAccelId = 0;
    }
    // Alt + the character after a single '&'; Qt's mnemonic rule is the same.
    const QKeySequence accel = QKeySequence::mnemonic(platform::FromCp1251(FCaption));
    if (!accel.isEmpty())
        FAccelId = grabShortcut(accel);
}

void TGradBtn::SetIsUp(bool value)
{
    if (value == FIsUp)
        return;
    FIsUp = value;
    // The event names the state that changed, not its new value, so FIsUp must already be set when
    // a listener asks for it.
    QAccessible::State pressed;
    pressed.pressed = true;
    QAccessibleStateChangeEvent event(this, pressed);
    QAccessible::updateAccessibility(&event);
}

// Swapping twice restores the order, so a press that swaps needs exactly one release that swaps
// back; the FIsUp tests in the callers keep the two paired.
void TGradBtn::ExchangeColors()
{
    std::swap(FBeginColor, FEndColor);
}

// ---- input -----------------------------------------------------------------

void TGradBtn::MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    emit OnMouseDown(this, Button, Shift, X, Y);
    if (!FIsUp)
        return;
    // Only the left button holds the face down; any press takes the focus.
    if (Button == Qt::LeftButton) {
        SetIsUp(false);
        if (FSwapColors)
            ExchangeColors();
    }
    setFocus(Qt::MouseFocusReason);
    update();
}

void TGradBtn::MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    emit OnMouseUp(this, Button, Shift, X, Y);
    if (FClickDone) {
        // Click already released this press.
        FClickDone = false;
        return;
    }
    if (!FIsUp) {
        if (FSwapColors)
            ExchangeColors();
        SetIsUp(true);
        update();
    }
}

void TGradBtn::Click()
{
    // Only a held button has its colours exchanged; a click from the keyboard
    // leaves them alone and leaves no mouse release to skip.
    if (!FIsUp) {
        FClickDone = true;
        if (FSwapColors)
            ExchangeColors();
        SetIsUp(true);
    }
    update();
    // Show the released face before the handler runs (it may block on a sound).
    const QPointer<TGradBtn> self(this);
    // Handlers run from here may delete the button, hence the guard before it is used again. Input
    // may arrive here too, so the state above is settled first.
    QCoreApplication::processEvents();
    if (!self)
        return;
    emit OnClick(this);
}

void TGradBtn::KeyPress(char Key)
{
    emit OnKeyPress(this, Key);
    if (Key == '\r')
        Click();
}

void TGradBtn::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        FLeftDown = true;
        FNoClick = false;
    }
    FPointerInside = true;
    const QPoint pos = e->position().toPoint();
    MouseDown(e->button(), ShiftOf(e, e->buttons()), pos.x(), pos.y());
}

void TGradBtn::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click: pressed like any other, but its
    // release clicks nothing, so a double click gives one OnClick.
    mousePressEvent(e);
    // Set after the call, because mousePressEvent clears the flag.
    if (e->button() == Qt::LeftButton)
        FNoClick = true;
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const TShiftState shift = ShiftOf(e, e->buttons());
    bool clicks = false;
    // A click needs a left press that began here, is not the second of a double click, and ends
    // inside. FLeftDown is cleared before Click, which processes pending events: a leave handled
    // there would otherwise count as dragging off and emit an extra OnMouseUp.
    if (e->button() == Qt::LeftButton && FLeftDown) {
        clicks = !FNoClick && rect().contains(pos);
        FLeftDown = false;
        FNoClick = false;
    }
    if (clicks) {
        const QPointer<TGradBtn> self(this);
        Click();
        if (!self)
            return;
    }
    MouseUp(e->button(), shift, pos.x(), pos.y());
}

void TGradBtn::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QPointer<TGradBtn> self(this);
    emit OnMouseMove(this, ShiftOf(e, e->buttons()), pos.x(), pos.y());
    if (!self || !FLeftDown)
        return;
    // While held, the pointer stays ours: crossing the edge pops the button up
    // and crossing back presses it again.
    const bool inside = rect().contains(pos);
    if (inside && !FPointerInside)
        PointerEntered();
    else if (!inside && FPointerInside)
        PointerLeft();
}

void TGradBtn::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    if (!FPointerInside)
        PointerEntered();
}

void TGradBtn::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (FPointerInside)
        PointerLeft();
}

// While the left button is held, coming back in is handled as a fresh left press at (0, 0), so
// OnMouseDown is emitted again on each return.
void TGradBtn::PointerEntered()
{
    FPointerInside = true;
    if (FLeftDown)
        MouseDown(Qt::LeftButton, TShiftState{Qt::NoModifier, Qt::LeftButton}, 0, 0);
    emit OnMouseEnter(this);
}

// Dragging off a held button goes through MouseUp, not Click: the face pops up and OnMouseUp is
// emitted, but OnClick is not. Letting go outside then emits OnMouseUp a second time.
void TGradBtn::PointerLeft()
{
    FPointerInside = false;
    if (FLeftDown)
        MouseUp(Qt::LeftButton, TShiftState{Qt::NoModifier, Qt::LeftButton}, 0, 0);
    emit OnMouseLeave(this);
}

void TGradBtn::keyPressEvent(QKeyEvent* e)
{
    const QPointer<TGradBtn> self(this);
    emit OnKeyDown(this, e->key(), ShiftOf(e, QApplication::mouseButtons()));
    if (!self)
        return;
    // Keys that type nothing, such as the arrows, and text that is not exactly one byte in this
    // code page skip KeyPress.
    const std::string typed = platform::ToCp1251(e->text());
    if (typed.size() == 1) {
        KeyPress(typed[0]);
        if (typed[0] == '\r')
            return;  // used: a dialog must not also act on it
    }
    QWidget::keyPressEvent(e);
}

void TGradBtn::keyReleaseEvent(QKeyEvent* e)
{
    emit OnKeyUp(this, e->key(), ShiftOf(e, QApplication::mouseButtons()));
    QWidget::keyReleaseEvent(e);
}

// QWidget's own focus handlers would repaint even in design mode.
void TGradBtn::focusInEvent(QFocusEvent*)
{
    emit OnEnter(this);
    if (!FDesignMode)
        update();
}

void TGradBtn::focusOutEvent(QFocusEvent*)
{
    emit OnExit(this);
    if (!FDesignMode)
        update();
}

void TGradBtn::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
}

bool TGradBtn::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        // The shortcut is consumed even while the button is disabled; it just does not click.
        if (FAccelId != 0 && se->shortcutId() == FAccelId) {
            if (isEnabled())
                Click();
            return true;
        }
    }
    return QWidget::event(e);
}

// ---- painting --------------------------------------------------------------

void TGradBtn::paintEvent(QPaintEvent*)
{
    Paint();
    QPainter p(this);
    p.drawImage(0, 0, FBitmap);
}

void TGradBtn::Paint()
{
    // Composed in device pixels, so that at any scale the fill, the frame and the
    // caption are as sharp as the screen; at a ratio of 1 nothing changes.
    FRatio = devicePixelRatioF();
    // Rounded up so that a fractional edge is covered: 75 by 25 at 1.5 is 112.5 by 37.5 and gets
    // 113 by 38 pixels.
    const QSize device(qCeil(width() * FRatio), qCeil(height() * FRatio));
    // The last paint left the bitmap at its screen ratio. A painter would then scale every
    // coordinate, yet the code below counts in device pixels.
    FBitmap.setDevicePixelRatio(1);
    if (FBitmap.size() != device)
        FBitmap = QImage(device, QImage::Format_RGB32);
    if (device.isEmpty())
        return;
    // Layers go from back to front, and the fill comes first because a new QImage holds
    // uninitialised pixels.
    gradfill::Fill(FBitmap, FGradientStyle, FBeginColor, FEndColor);
    DrawFrame();
    FPlainCaption = StripAccelerators(FCaption);
    {
        QPainter p(&FBitmap);
        // FCanvas points at a local painter and is valid only within this block; the caption
        // methods rely on it. The painter also ends with the block, before DrawFocus edits the
        // pixels directly.
        FCanvas = &p;
        QFont f = controls::ScaledFont(font(), FRatio);
        // The layered looks need solid pixels; blended edges would smear them.
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        DrawCaption(FIsUp ? 0 : Px(1));
        FCanvas = nullptr;
    }
    if (!FDesignMode && FShowFocus && hasFocus())
        DrawFocus();
    FBitmap.setDevicePixelRatio(FRatio);
}

// Uses the ratio stored by the current Paint. Each length is rounded on its own: at 1.25, Px(1) is
// 1 but Px(2) is 3, so one cannot be computed from the other.
int TGradBtn::Px(int logical) const
{
    return qRound(logical * FRatio);
}

// Every logical ring is as many device rings as the scale gives.
void TGradBtn::DrawFrame()
{
    const int w = FBitmap.width();
    const int h = FBitmap.height();
    const QRgb top = ResolveColor(FIsUp ? FBtnHiliteClr : FBtnShadowClr).rgb();
    const QRgb bottom = ResolveColor(FIsUp ? FBtnShadowClr : FBtnHiliteClr).rgb();
    const int rings = Px(FBtnFrameSize);
    for (int k = 0; k < rings; ++k) {
        // Both corners where the two colours meet end in the bottom one. For the outer ring of 75
        // by 25, the top line stops at x = 73, leaving (74, 0) to the right column, and the bottom
        // line repaints (0, 24) after the left column.
        const int l = k, t = k, r = w - 1 - k, b = h - 1 - k;
        gradfill::FillRect(FBitmap, QRect(l, t, 1, b - t + 1), top);
        gradfill::FillRect(FBitmap, QRect(l, t, r - l, 1), top);
        gradfill::FillRect(FBitmap, QRect(r, t, 1, b - t + 1), bottom);
        gradfill::FillRect(FBitmap, QRect(l, b, r - l + 1, 1), bottom);
    }
}

void TGradBtn::DrawCaption(int off)
{
    if (!isEnabled())
        DrawCaptionInset(off);
    else if (FTextStyle == tsNormal)
        DrawCaptionNormal(off);
    else if (FTextStyle == tsRaised)
        DrawCaptionRaised(off);
    else if (FTextStyle == tsInset)
        DrawCaptionInset(off);
}

namespace {

// Top left corner of the caption in device pixels, not a text baseline.
struct CaptionOrigin {
    int x, y;
};

}  // namespace

// Base point of the caption for the current font and justification, on a bitmap
// of that size; margin is the gap kept at the left or right edge.
static CaptionOrigin Origin(const QFontMetrics& fm, const std::string& plain, TJustification j, QSize size,
                            int margin)
{
    const int w = size.width();
    const int h = size.height();
    const int tw = fm.horizontalAdvance(platform::FromCp1251(plain));
    const int th = fm.height();
    // A caption wider than the bitmap gets a negative x when centred and loses both ends equally:
    // 75 - 95 = -20, so x = -10.
    int x = (w - tw) / 2;
    if (j == jLeft)
        x = margin;
    else if (j == jRight)
        x = w - tw - margin;
    return {x, (h - th) / 2};
}

void TGradBtn::DrawCaptionNormal(int off)
{
    const CaptionOrigin o = Origin(FCanvas->fontMetrics(), FPlainCaption, FJustification, FBitmap.size(), Px(2));
    DrawCaptionLayer(FFontColor, o.x + off, o.y + off);
}

void TGradBtn::DrawCaptionRaised(int off)
{
    const CaptionOrigin o = Origin(FCanvas->fontMetrics(), FPlainCaption, FJustification, FBitmap.size(), Px(2));
    const int d = Px(1);
    // The highlight goes up and left, the heavy shadow down and right, and the font colour last,
    // so that only the fringes of the other two show.
    DrawCaptionLayer(FTxtHiliteClr, o.x - d + off, o.y - d + off);
    if (FTextShadeType == stHeavy)
        DrawCaptionLayer(FTxtShadowClr, o.x + d + off, o.y + d + off);
    DrawCaptionLayer(FFontColor, o.x + off, o.y + off);
}

void TGradBtn::DrawCaptionInset(int off)
{
    const CaptionOrigin o = Origin(FCanvas->fontMetrics(), FPlainCaption, FJustification, FBitmap.size(), Px(2));
    const int d = Px(1);
    // The offsets are the reverse of the raised look. Disabled captions come here whatever their
    // text style, hence the choice of colour for the last layer.
    if (FTextShadeType == stHeavy)
        DrawCaptionLayer(FTxtShadowClr, o.x - d + off, o.y - d + off);
    DrawCaptionLayer(FTxtHiliteClr, o.x + d + off, o.y + d + off);
    DrawCaptionLayer(isEnabled() ? FFontColor : FDisabledColor, o.x + off, o.y + off);
}

void TGradBtn::DrawCaptionLayer(TColor c, int x, int y)
{
    QPainter& p = *FCanvas;
    const QFontMetrics fm = p.fontMetrics();
    // The box is the size of the caption as shown; the text is clipped to it.
    const QRect box(x, y, fm.horizontalAdvance(platform::FromCp1251(FPlainCaption)), fm.height());
    p.setPen(ResolveColor(c));
    p.setBrush(Qt::NoBrush);
    p.setClipRect(box);
    // drawText gets the raw caption, where a single '&' underlines the next letter and takes no
    // room of its own. The box is therefore measured on the stripped text: "&Save" as "Save".
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
               platform::FromCp1251(FCaption));
    p.setClipping(false);
}

void TGradBtn::DrawFocus()
{
    // A dotted outline made by inverting every other dot, on (2, 2)-(W-2, H-2);
    // a dot and the line are one logical pixel, so the outline scales with the screen.
    const int u = std::max(1, Px(1));
    const int l = Px(2), t = Px(2), r = FBitmap.width() - 1 - Px(2), b = FBitmap.height() - 1 - Px(2);
    if (r < l || b < t)
        return;
    auto invert = [this, u](int x, int y) {
        // Dividing by u groups the pixels into squares, inverted in a chessboard pattern: with u =
        // 2, (4, 4) to (5, 5) is one dot and the square at (6, 4) is left alone.
        if ((x / u + y / u) % 2 != 0)
            return;
        auto* line = reinterpret_cast<QRgb*>(FBitmap.scanLine(y));
        // The mask flips the three colour bytes and leaves the top byte, which Format_RGB32 keeps
        // at 0xFF.
        line[x] ^= 0x00FFFFFFu;
    };
    // Each pixel of the outline once: whole rows in the top and bottom lines,
    // the side columns between them.
    const int sideLeftEnd = std::min(l + u, r + 1);
    // Inverting a pixel twice would restore it, so on a narrow outline the right column starts no
    // earlier than the left one ends. With u = 2, l = 4 and r = 5, the left column takes 4 and 5,
    // and the right one begins at 6 and draws nothing.
    const int sideRightBegin = std::max(r - u + 1, sideLeftEnd);
    for (int y = t; y <= b; ++y) {
        if (y < t + u || y > b - u) {
            for (int x = l; x <= r; ++x)
                invert(x, y);
            continue;
        }
        for (int x = l; x < sideLeftEnd; ++x)
            invert(x, y);
        for (int x = sideRightBegin; x <= r; ++x)
            invert(x, y);
    }
}
