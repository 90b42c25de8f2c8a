/*
 * Drives a TGradBtn through its setters, synthetic input and presets, then judges it by its
 * properties, the events it fires and the pixels it paints. Probe, a subclass, logs events and
 * counts paints, while Window puts one in an active top-level window for tests that depend on
 * focus or accelerators. Face turns the button into an image, which is searched by colour with
 * BoxOf or reduced to a number with Fingerprint. PlainLook gives each layer its own colour so that
 * those searches are unambiguous. The last test runs a table of looks over a single button, so
 * state must be undone between looks.
 */
#include "controls/Fonts.h"
#include "controls/GradBtn.h"
#include "platform/Cp1251.h"
#include "platform/QtColor.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Grabbing renders the widget at once, shown or not, and so also runs Paint. The fixed 32-bit
// format lets Fingerprint read the scan lines as QRgb and lets whole images be compared.
QImage Face(TGradBtn& b)
{
    return b.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels of one colour.
QRect BoxOf(const QImage& img, QRgb c)
{
    // Starts as a null rectangle, which a union ignores, so the first match sets the box. With no
    // match it stays empty, and tests use that to show that a colour is absent.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xFF000000) == (c | 0xFF000000))
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

// ---- the control -----------------------------------------------------------

namespace {

// Counts paints and records every event the button fires, in order.
class Probe : public TGradBtn {
public:
    int paints = 0;
    std::vector<std::string> log;

    // The handlers write short strings, so a test can compare the whole sequence with one vector
    // and notice missing, extra or reordered events alike.
    Probe()
    {
        connect(this, &TGradBtn::OnClick, this, [this](TGradBtn*) { log.push_back("click"); });
        connect(this, &TGradBtn::OnMouseDown, this, [this](TGradBtn*, Qt::MouseButton b, TShiftState, int x, int y) {
            log.push_back("down" + Where(b, x, y));
        });
        connect(this, &TGradBtn::OnMouseUp, this, [this](TGradBtn*, Qt::MouseButton b, TShiftState, int x, int y) {
            log.push_back("up" + Where(b, x, y));
        });
        connect(this, &TGradBtn::OnMouseEnter, this, [this](TGradBtn*) { log.push_back("enter"); });
        connect(this, &TGradBtn::OnMouseLeave, this, [this](TGradBtn*) { log.push_back("leave"); });
        connect(this, &TGradBtn::OnKeyPress, this, [this](TGradBtn*, char k) { log.push_back("key " + std::to_string(int(k))); });
    }
    // Left button gives " 10,10" and any other gives " other 10,10", so the log reads "down 10,10"
    // or "down other 10,10".
    static std::string Where(Qt::MouseButton b, int x, int y)
    {
        return std::string(b == Qt::LeftButton ? "" : " other") + " " + std::to_string(x) + "," + std::to_string(y);
    }
    // Paints still queued are done now; returns how many happened.
    int Repaints()
    {
        // Repaint requests are posted events and several may merge into one, so they are delivered
        // before counting. The counter is then cleared, and each call reports the paints since the
        // previous one.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const int n = paints;
        paints = 0;
        return n;
    }

protected:
    void Paint() override
    {
        ++paints;
        TGradBtn::Paint();
    }
};

void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The event goes straight to the widget and is handled before sendEvent returns. No window
    // system takes part, so there is no automatic grab and no enter or leave event, and positions
    // outside the widget can be sent freely.
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

void Press(QWidget& w, QPoint at = {10, 10}, Qt::MouseButton b = Qt::LeftButton)
{
    // Qt lists the button just pressed among the held ones; on release it is already missing from
    // them, hence NoButton in Release.
    Mouse(w, QEvent::MouseButtonPress, at, b, b);
}

void Release(QWidget& w, QPoint at = {10, 10}, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}

void Drag(QWidget& w, QPoint to)
{
    // A move has no button of its own; the held left button is what makes it a drag.
    Mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

// A shown, active window holding the button, for focus and accelerators.
struct Window {
    QWidget top;
    Probe* button = new Probe;
    Window()
    {
        top.resize(200, 100);
        // The parent is set before the window is shown, so the button appears with it. From here
        // on the window owns the button and deletes it.
        button->setParent(&top);
        button->move(10, 10);
        top.show();
        QApplication::setActiveWindow(&top);
        top.activateWindow();
        // Focus and accelerators work only in the active window, and activation may arrive later
        // than the request, so the constructor waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        // Activation hands the focus to the first button; tests give it themselves.
        button->clearFocus();
    }
};

void AltKey(QWidget& w, int key, const char16_t* text)
{
    // Key and text are passed separately, so a Cyrillic letter can be sent with the code of its
    // capital and the text of either case.
    QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(key), QString::fromUtf16(text), Qt::AltModifier);
}

// A flat grey face with plain colours everywhere, so that pixels tell which layer drew them.
void PlainLook(TGradBtn& b)
{
    // Equal begin and end colours make the gradient flat, and the exchange of the two on a press
    // then leaves the face unchanged.
    b.SetBeginColor(RGBColor(100, 100, 100));
    b.SetEndColor(RGBColor(100, 100, 100));
    b.SetBtnHiliteClr(clWhite);
    b.SetBtnShadowClr(clBlack);
    b.SetTxtHiliteClr(RGBColor(250, 250, 0));
    b.SetTxtShadowClr(RGBColor(0, 0, 250));
    b.SetDisabledColor(RGBColor(1, 2, 3));
    b.SetFontColor(RGBColor(0, 250, 0));
    b.setFont(controls::PixelFont("MS Sans Serif", 13, true));
    b.SetCaption("Закрыть"_cp);
}

}  // namespace

TEST(GradBtn, ConstructorDefaults)
{
    TGradBtn b;
    EXPECT_EQ(b.size(), QSize(75, 25));
    EXPECT_EQ(b.DisabledColor(), clGrayText);
    EXPECT_EQ(b.BtnHiliteClr(), clBtnHighlight);
    EXPECT_EQ(b.BtnShadowClr(), clBtnShadow);
    EXPECT_EQ(b.BtnFrameSize(), 1);
    EXPECT_EQ(b.TxtHiliteClr(), clBtnHighlight);
    EXPECT_EQ(b.TxtShadowClr(), clBtnShadow);
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.EndColor(), clAqua);
    EXPECT_TRUE(b.SwapColors());
    EXPECT_TRUE(b.ShowFocus());
    EXPECT_EQ(b.GradientStyle(), gsVertCenter);
    EXPECT_EQ(b.TextStyle(), tsRaised);
    EXPECT_EQ(b.TextShadeType(), stLight);
    EXPECT_EQ(b.Presets(), TPreset::None);
    EXPECT_EQ(b.Justification(), jCenter);
    EXPECT_EQ(b.FontColor(), clBlack);
    EXPECT_TRUE(b.TabStop());
    EXPECT_EQ(b.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(b.IsUp());
    EXPECT_FALSE(b.DesignMode());
    EXPECT_TRUE(b.testAttribute(Qt::WA_OpaquePaintEvent));
    // Enumerations keep their order: forms store them by position.
    EXPECT_EQ(int(gsHorizCenter), 5);
    EXPECT_EQ(int(tsInset), 2);
    EXPECT_EQ(int(TPreset::BrassedOff), 5);
    EXPECT_EQ(int(jRight), 2);
}

TEST(GradBtn, SettersRepaintOnlyOnChange)
{
    Window w;
    Probe& b = *w.button;
    // Discards the paints caused by showing the window, which would otherwise be counted for the
    // first setter.
    b.Repaints();
    // Each value differs from the one the button starts with, or the first call would be no change
    // and would queue no paint. Enabled is a toggle, so calling it twice changes the state twice;
    // the loop leaves it out of the "set again" check.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"DisabledColor", [&] { b.SetDisabledColor(clRed); }},
        {"BtnHiliteClr", [&] { b.SetBtnHiliteClr(clRed); }},
        {"BtnShadowClr", [&] { b.SetBtnShadowClr(clRed); }},
        {"BtnFrameSize", [&] { b.SetBtnFrameSize(3); }},
        {"TxtHiliteClr", [&] { b.SetTxtHiliteClr(clRed); }},
        {"TxtShadowClr", [&] { b.SetTxtShadowClr(clRed); }},
        {"BeginColor", [&] { b.SetBeginColor(clRed); }},
        {"EndColor", [&] { b.SetEndColor(clRed); }},
        {"GradientStyle", [&] { b.SetGradientStyle(gsElliptic); }},
        {"TextStyle", [&] { b.SetTextStyle(tsInset); }},
        {"TextShadeType", [&] { b.SetTextShadeType(stHeavy); }},
        {"Justification", [&] { b.SetJustification(jLeft); }},
        {"Caption", [&] { b.SetCaption("Да"_cp); }},
        {"FontColor", [&] { b.SetFontColor(clRed); }},
        {"Enabled", [&] { b.setEnabled(!b.isEnabled()); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(b.Repaints(), 1) << name << " changed";
        if (std::string(name) != "Enabled") {
            change();
            EXPECT_EQ(b.Repaints(), 0) << name << " set again";
        }
    }
    b.setEnabled(true);
    b.Repaints();
    // These two properties are stored without a repaint. They take effect at the next press or the
    // next paint.
    b.SetSwapColors(false);
    b.SetShowFocus(false);
    EXPECT_EQ(b.Repaints(), 0);
    EXPECT_FALSE(b.SwapColors());
    EXPECT_FALSE(b.ShowFocus());
}

TEST(GradBtn, FocusChangesRepaintExceptInDesignMode)
{
    Window w;
    Probe& b = *w.button;
    b.Repaints();
    EXPECT_FALSE(b.hasFocus());
    b.setFocus();
    EXPECT_TRUE(b.hasFocus());
    EXPECT_EQ(b.Repaints(), 1);
    b.clearFocus();
    EXPECT_EQ(b.Repaints(), 1);
    // In design mode neither gaining nor losing focus queues a paint, and switching the mode on
    // queues none either.
    b.SetDesignMode(true);
    b.setFocus();
    b.clearFocus();
    EXPECT_EQ(b.Repaints(), 0);
}

TEST(GradBtn, FrameSizeLimits)
{
    TGradBtn b;  // 75 x 25: at most 25 div 2 - 5 = 7
    b.SetBtnFrameSize(7);
    EXPECT_EQ(b.BtnFrameSize(), 7);
    // A size over the limit is refused, not clamped: the old value stays. That is easier to see
    // further down, where 8 on a 25 x 25 button leaves -2 and not 7.
    b.SetBtnFrameSize(8);
    EXPECT_EQ(b.BtnFrameSize(), 7);
    b.SetBtnFrameSize(-2);
    EXPECT_EQ(b.BtnFrameSize(), -2);
    b.resize(25, 25);
    b.SetBtnFrameSize(8);
    EXPECT_EQ(b.BtnFrameSize(), -2);
    // A negative size draws no frame: the corner keeps the face colour.
    PlainLook(b);
    b.SetCaption("");
    EXPECT_EQ(Face(b).pixel(0, 0), qRgb(100, 100, 100));
}

TEST(GradBtn, FrameRingsAndCornersUpAndDown)
{
    Window w;
    Probe& b = *w.button;
    PlainLook(b);
    b.SetCaption("");
    b.SetBtnFrameSize(2);
    const QRgb hi = qRgb(255, 255, 255), lo = qRgb(0, 0, 0), face = qRgb(100, 100, 100);
    // Points on both rings of a 2-pixel frame on a 75 x 25 button. The top colour has the top and
    // left edges, but the shared corners 74,0 and 0,24 belong to the bottom colour. The inner ring
    // repeats this one pixel further in: 73,1 is bottom while its neighbour 72,1 is still top.
    struct Px {
        int x, y;
        bool top;  // drawn in the top colour (else bottom colour)
    } ring[] = {{0, 0, true}, {0, 12, true}, {30, 0, true}, {74, 0, false}, {0, 24, false}, {74, 24, false},
                {74, 12, false}, {30, 24, false}, {1, 1, true}, {73, 1, false}, {1, 23, false}, {73, 23, false},
                {72, 1, true}, {1, 22, true}};
    const QImage up = Face(b);
    for (const Px& p : ring)
        EXPECT_EQ(up.pixel(p.x, p.y), p.top ? hi : lo) << "up " << p.x << "," << p.y;
    // With a frame of 2 the rings cover 0 and 1, so 2,2 is the first face pixel on the diagonal.
    EXPECT_EQ(up.pixel(2, 2), face);
    // A held button shows the same ring with the two colours exchanged, which makes it look
    // sunken.
    Press(b);
    const QImage down = Face(b);
    for (const Px& p : ring)
        EXPECT_EQ(down.pixel(p.x, p.y), p.top ? lo : hi) << "down " << p.x << "," << p.y;
}

TEST(GradBtn, PlainCaptionDropsAcceleratorMarks)
{
    // A single '&' is dropped wherever it stands, even more than once, a pair becomes one '&', and
    // an '&' at the very end has no letter to mark and stays.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"Знаю слово!"_cp, "Знаю слово!"_cp}, {"&Да"_cp, "Да"_cp}, {"a&&b", "a&b"}, {"ab&", "ab&"},
        {"&", "&"}, {"x&y&z", "xyz"}};
    TGradBtn b;
    for (const auto& [caption, plain] : cases) {
        b.SetCaption(caption);
        Face(b);
        EXPECT_EQ(b.PlainCaption(), plain) << caption;
    }
}

TEST(GradBtn, CaptionLayersAndPressOffset)
{
    Window w;
    Probe& b = *w.button;
    PlainLook(b);
    b.resize(120, 30);
    const QRgb main = qRgb(0, 250, 0), hilite = qRgb(250, 250, 0), shadow = qRgb(0, 0, 250);

    b.SetTextStyle(tsNormal);
    QImage img = Face(b);
    // The box of the unshaded caption is the reference; the checks below are offsets from it.
    const QRect normal = BoxOf(img, main);
    ASSERT_FALSE(normal.isEmpty());
    EXPECT_TRUE(BoxOf(img, hilite).isEmpty());
    // Centred: the ink sits about the middle.
    EXPECT_NEAR(normal.center().x(), 60, 3);
    EXPECT_NEAR(normal.center().y(), 15, 3);

    b.SetTextStyle(tsRaised);
    b.SetTextShadeType(stHeavy);
    img = Face(b);
    // The highlight copy lies one pixel up and left of the caption and the shadow copy one pixel
    // down and right. Only the outer corners are compared, because the main layer covers much of
    // the copies.
    EXPECT_EQ(BoxOf(img, hilite).topLeft(), normal.topLeft() - QPoint(1, 1));
    EXPECT_EQ(BoxOf(img, shadow).bottomRight(), normal.bottomRight() + QPoint(1, 1));

    b.SetTextStyle(tsInset);
    img = Face(b);
    // Inset exchanges the two copies: shadow at the upper left, highlight at the lower right.
    // Light shading then leaves out the shadow one.
    EXPECT_EQ(BoxOf(img, shadow).topLeft(), normal.topLeft() - QPoint(1, 1));
    EXPECT_EQ(BoxOf(img, hilite).bottomRight(), normal.bottomRight() + QPoint(1, 1));
    b.SetTextShadeType(stLight);
    EXPECT_TRUE(BoxOf(Face(b), shadow).isEmpty());

    b.SetTextStyle(tsNormal);
    Press(b);
    // While held, the caption moves by 1,1, and the release puts it back exactly.
    EXPECT_EQ(BoxOf(Face(b), main), normal.translated(1, 1));
    Release(b);
    EXPECT_EQ(BoxOf(Face(b), main), normal);
}

TEST(GradBtn, JustificationPlacesTheCaption)
{
    TGradBtn b;
    PlainLook(b);
    b.resize(200, 30);
    b.SetTextStyle(tsNormal);
    const QRgb main = qRgb(0, 250, 0);
    b.SetJustification(jLeft);
    const QRect left = BoxOf(Face(b), main);
    b.SetJustification(jRight);
    const QRect right = BoxOf(Face(b), main);
    // The limits are a few pixels wide since the ink need not start at the edge of the text cell.
    // Equal widths show that neither side cuts the caption off.
    EXPECT_GE(left.left(), 2);
    EXPECT_LE(left.left(), 4);
    EXPECT_LE(right.right(), 197);
    EXPECT_GE(right.right(), 194);
    EXPECT_EQ(left.width(), right.width());
}

TEST(GradBtn, DisabledShowsInsetCaptionInDisabledColour)
{
    TGradBtn b;
    PlainLook(b);
    // The style is normal on purpose: the inset look checked below must then come from the
    // disabled state alone.
    b.SetTextStyle(tsNormal);
    const QImage enabled = Face(b);
    b.setEnabled(false);
    const QImage disabled = Face(b);
    const QRect ink = BoxOf(disabled, qRgb(1, 2, 3));
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(BoxOf(disabled, qRgb(0, 250, 0)).isEmpty());
    EXPECT_EQ(BoxOf(disabled, qRgb(250, 250, 0)).bottomRight(), ink.bottomRight() + QPoint(1, 1));
    // The disabled colour takes the place of the main layer without moving it, and the highlight
    // copy sits one pixel down and right of it.
    EXPECT_EQ(BoxOf(enabled, qRgb(0, 250, 0)), ink);
    // Face and frame as when enabled.
    EXPECT_EQ(disabled.pixel(0, 0), enabled.pixel(0, 0));
    EXPECT_EQ(disabled.pixel(74, 24), enabled.pixel(74, 24));
    EXPECT_EQ(disabled.pixel(3, 12), enabled.pixel(3, 12));
}

TEST(GradBtn, SystemColoursResolveThroughThePalette)
{
    TGradBtn b;
    PlainLook(b);
    b.SetCaption("");
    b.SetBtnHiliteClr(clBtnHighlight);
    b.SetBtnShadowClr(clBtnShadow);
    const QImage img = Face(b);
    EXPECT_EQ(img.pixel(0, 0), ResolveColor(clBtnHighlight).rgb());
    EXPECT_EQ(img.pixel(74, 24), ResolveColor(clBtnShadow).rgb());
}

TEST(GradBtn, FocusRectangleIsADottedInversion)
{
    Window w;
    Probe& b = *w.button;
    PlainLook(b);
    b.SetCaption("");
    // Without a frame, the pixels around the focus rectangle are plain face and only the dots can
    // differ from it.
    b.SetBtnFrameSize(0);
    b.setFocus();
    // Inverting a channel gives 255 - 100 = 155. Every second pixel is inverted, starting at 2,2,
    // so 2 and 4 change while 3 keeps the face colour.
    const QRgb face = qRgb(100, 100, 100), inverted = qRgb(155, 155, 155);
    QImage img = Face(b);
    EXPECT_EQ(img.pixel(2, 2), inverted);
    EXPECT_EQ(img.pixel(3, 2), face);
    EXPECT_EQ(img.pixel(4, 2), inverted);
    EXPECT_EQ(img.pixel(72, 22), inverted);  // right-bottom corner: (W - 3, H - 3)
    EXPECT_EQ(img.pixel(73, 23), face);      // outside
    EXPECT_EQ(img.pixel(2, 12), inverted);
    EXPECT_EQ(img.pixel(10, 10), face);      // inside
    b.SetShowFocus(false);
    // SetShowFocus queues no paint of its own, so one is requested here.
    b.update();
    EXPECT_EQ(Face(b).pixel(2, 2), face);
    b.SetShowFocus(true);
    b.SetDesignMode(true);
    EXPECT_EQ(Face(b).pixel(2, 2), face);
}

// ---- input -----------------------------------------------------------------

TEST(GradBtn, FullLeftClick)
{
    Window w;
    Probe& b = *w.button;
    bool upInHandler = false;
    TColor beginInHandler = 0;
    // The release restores the colours and the up state before OnClick, so the handler sees clNavy
    // and may change colours itself. If the exchange came after the handler, its clRed would end
    // up as the end colour.
    QObject::connect(&b, &TGradBtn::OnClick, &b, [&](TGradBtn* sender) {
        EXPECT_EQ(sender, &b);
        upInHandler = b.IsUp();
        beginInHandler = b.BeginColor();
        // What the handler sets stays: the release that follows exchanges nothing.
        b.SetBeginColor(clRed);
    });
    b.clearFocus();
    Press(b, {5, 6});
    EXPECT_FALSE(b.IsUp());
    EXPECT_TRUE(b.hasFocus());
    EXPECT_EQ(b.BeginColor(), clAqua);  // exchanged while held
    EXPECT_EQ(b.EndColor(), clNavy);
    Release(b, {7, 8});
    EXPECT_TRUE(b.IsUp());
    EXPECT_TRUE(upInHandler);
    EXPECT_EQ(beginInHandler, clNavy);
    EXPECT_EQ(b.BeginColor(), clRed);
    EXPECT_EQ(b.EndColor(), clAqua);
    // OnClick comes before OnMouseUp, and the coordinates are those of the press and of the
    // release.
    EXPECT_EQ(b.log, (std::vector<std::string>{"down 5,6", "click", "up 7,8"}));
}

TEST(GradBtn, ReleaseOutsideDoesNotClick)
{
    Probe b;
    Press(b);
    // The button is 75 wide, so x = 80 is outside. The release still pops it up, restores the
    // colours and fires OnMouseUp, but not OnClick.
    Release(b, {80, 10});
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.EndColor(), clAqua);
    EXPECT_EQ(b.log, (std::vector<std::string>{"down 10,10", "up 80,10"}));
}

TEST(GradBtn, WithoutSwapColorsAPressKeepsTheGradient)
{
    Probe b;
    b.SetSwapColors(false);
    Press(b);
    EXPECT_FALSE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
    Release(b);
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.log, (std::vector<std::string>{"down 10,10", "click", "up 10,10"}));
}

TEST(GradBtn, DraggingOffAndBackOn)
{
    Probe b;
    Press(b);
    // A move inside the button logs nothing. Crossing out at 90,12 acts like a release, with "up
    // 0,0" and "leave"; the next move, still outside, adds nothing. Crossing back gives "down 0,0"
    // and "enter". These made-up mouse events carry 0,0, not the pointer position.
    Drag(b, {40, 12});
    Drag(b, {90, 12});
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
    Drag(b, {-3, 40});
    Drag(b, {20, 12});
    EXPECT_FALSE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clAqua);
    Release(b, {20, 12});
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.log, (std::vector<std::string>{"down 10,10", "up 0,0", "leave", "down 0,0", "enter", "click",
                                                "up 20,12"}));
    // Dragged off and released there: one more OnMouseUp, nothing else.
    b.log.clear();
    Press(b);
    Drag(b, {100, 100});
    Release(b, {100, 100});
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
    // The crossing has already popped the button up, so the real release adds only its own
    // OnMouseUp, with real coordinates.
    EXPECT_EQ(b.log, (std::vector<std::string>{"down 10,10", "up 0,0", "leave", "up 100,100"}));
}

TEST(GradBtn, DragThroughTheWindowSystem)
{
    // The same drag delivered the way a real pointer is, with Qt's own grab and
    // enter/leave events: each crossing must be seen once.
    Window w;
    Probe& b = *w.button;
    QWindow* win = w.top.windowHandle();
    // Positions are in the window, where the button sits at 10,10: 20,20 is 10,10 on the button,
    // and 150,80 is off it. Starting outside gives a known pointer position, and the enter event
    // from moving in is cleared from the log.
    QTest::mouseMove(win, QPoint(150, 80));
    QTest::mouseMove(win, QPoint(20, 20));
    b.log.clear();
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(win, QPoint(150, 80));
    QTest::mouseMove(win, QPoint(30, 20));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    EXPECT_EQ(b.log, (std::vector<std::string>{"down 10,10", "up 0,0", "leave", "down 0,0", "enter", "click",
                                                "up 20,10"}));
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
}

TEST(GradBtn, HoverOnlyFiresEnterAndLeave)
{
    Probe b;
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(&b, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &leave);
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.log, (std::vector<std::string>{"enter", "leave"}));
}

TEST(GradBtn, DoubleClickGivesOneClick)
{
    Probe b;
    Press(b);
    Release(b);
    // Qt sends the second press of a pair as a double-click event. It pushes the button down and
    // fires OnMouseDown like a press, but the release after it gives no second OnClick.
    Mouse(b, QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(b.IsUp());
    Release(b);
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.log, (std::vector<std::string>{"down 10,10", "click", "up 10,10", "down 10,10", "up 10,10"}));
}

TEST(GradBtn, RightPressTakesFocusButChangesNothing)
{
    Window w;
    Probe& b = *w.button;
    b.clearFocus();
    // Another button takes the focus and fires the mouse events, yet it does not push the button
    // down, exchange colours or click.
    Press(b, {10, 10}, Qt::RightButton);
    EXPECT_TRUE(b.hasFocus());
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
    Release(b, {10, 10}, Qt::RightButton);
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.log, (std::vector<std::string>{"down other 10,10", "up other 10,10"}));
}

TEST(GradBtn, EnterClicksAndSpaceDoesNot)
{
    Probe b;
    // Space reaches OnKeyPress as character 32 and goes no further. Return is reported as 13 first
    // and clicks afterwards.
    QTest::keyClick(&b, Qt::Key_Space);
    EXPECT_EQ(b.log, (std::vector<std::string>{"key 32"}));
    b.log.clear();
    QTest::keyClick(&b, Qt::Key_Return);
    EXPECT_EQ(b.log, (std::vector<std::string>{"key 13", "click"}));
    // A keyboard click exchanges no colours, and leaves no release to swallow:
    // the next press and release outside still pops the button up.
    EXPECT_EQ(b.BeginColor(), clNavy);
    b.log.clear();
    Press(b);
    Release(b, {-5, -5});
    EXPECT_TRUE(b.IsUp());
    EXPECT_EQ(b.BeginColor(), clNavy);
}

TEST(GradBtn, AcceleratorClicksAnEnabledButton)
{
    Window w;
    Probe& b = *w.button;
    b.SetCaption("&Да"_cp);
    // The key goes to the window, not to the button, so only the accelerator can answer. The log
    // therefore holds a click and no key entry. 0x0414 is the capital letter of the caption,
    // whichever case the text has.
    AltKey(w.top, 0x0414, u"д");  // typed in lower case
    EXPECT_EQ(b.log, (std::vector<std::string>{"click"}));
    b.log.clear();
    b.setEnabled(false);
    AltKey(w.top, 0x0414, u"Д");
    EXPECT_TRUE(b.log.empty());
    b.setEnabled(true);
    // "&&" is no accelerator, and a caption without '&' has none.
    for (const std::string& caption : {"Д&&а"_cp, "Знаю слово!"_cp}) {
        b.SetCaption(caption);
        // Both first letters are tried on both captions: 0x0414 begins the one with "&&", 0x0417
        // the one without a mark.
        AltKey(w.top, 0x0414, u"д");
        AltKey(w.top, 0x0417, u"з");
        EXPECT_TRUE(b.log.empty()) << caption;
    }
}

TEST(GradBtn, ClickRunsPendingEventsBeforeOnClick)
{
    Probe b;
    bool queuedRan = false;
    bool ranBeforeHandler = false;
    QObject::connect(&b, &TGradBtn::OnClick, &b, [&](TGradBtn*) { ranBeforeHandler = queuedRan; });
    Press(b);
    // The queued call waits for the next pass of the event loop. Nothing in the test runs one, so
    // the flag can be set before the handler only if the click itself processes pending events.
    QMetaObject::invokeMethod(&b, [&] { queuedRan = true; }, Qt::QueuedConnection);
    b.paints = 0;
    b.show();
    Release(b);
    EXPECT_TRUE(ranBeforeHandler);
    b.hide();
}

TEST(GradBtn, ButtonDestroyedByAnEventInsideClickFiresNothing)
{
    auto* b = new Probe;
    bool clicked = false;
    QObject::connect(b, &TGradBtn::OnClick, [&](TGradBtn*) { clicked = true; });
    QObject guard;
    // The click runs this queued call and so loses its own object halfway. The receiver is a
    // separate object that outlives the button. After Click returns the pointer is dangling, so
    // only the local flag is examined.
    QMetaObject::invokeMethod(&guard, [b] { delete b; }, Qt::QueuedConnection);
    b->Click();
    EXPECT_FALSE(clicked);
}

// ---- presets ---------------------------------------------------------------

TEST(GradBtnPresets, DesignModeAppliesTheWholeColumn)
{
    TGradBtn b;
    b.SetDesignMode(true);
    // These four values differ from the defaults, so a preset that overwrote them would be noticed
    // at the end.
    b.SetBtnFrameSize(3);
    b.SetShowFocus(false);
    b.SetJustification(jRight);
    b.SetCaption("&Ok");
    b.SetPresets(TPreset::GoldCoast);
    EXPECT_EQ(b.Presets(), TPreset::GoldCoast);
    EXPECT_EQ(b.DisabledColor(), RGBColor(187, 187, 0));
    EXPECT_EQ(b.BeginColor(), clYellow);
    EXPECT_EQ(b.EndColor(), clOlive);
    // At 96 dots per inch 10 points are 10 * 96 / 72 = 13.3, kept as 13 pixels; 9 points are
    // exactly 12.
    EXPECT_EQ(b.font().pixelSize(), 13);  // 10 points
    EXPECT_EQ(b.font().family(), controls::FontFamily("Arial"));
    EXPECT_TRUE(b.font().bold());
    EXPECT_EQ(b.FontColor(), RGBColor(187, 187, 0));
    EXPECT_EQ(b.GradientStyle(), gsVertical);
    EXPECT_EQ(b.TextShadeType(), stHeavy);
    EXPECT_EQ(b.TextStyle(), tsRaised);
    EXPECT_TRUE(b.SwapColors());
    EXPECT_EQ(b.TxtHiliteClr(), RGBColor(255, 255, 191));
    EXPECT_EQ(b.TxtShadowClr(), RGBColor(113, 113, 0));
    EXPECT_EQ(b.BtnHiliteClr(), RGBColor(255, 255, 179));
    EXPECT_EQ(b.BtnShadowClr(), RGBColor(97, 97, 97));
    // Untouched by every preset.
    EXPECT_EQ(b.BtnFrameSize(), 3);
    EXPECT_FALSE(b.ShowFocus());
    EXPECT_EQ(b.Justification(), jRight);
    EXPECT_EQ(b.Caption(), "&Ok");
}

TEST(GradBtnPresets, NoneAndBrassedOff)
{
    TGradBtn b;
    b.SetDesignMode(true);
    // BrassedOff goes first so that its cleared SwapColors can be seen to survive the change to
    // None.
    b.SetPresets(TPreset::BrassedOff);
    EXPECT_FALSE(b.SwapColors());
    EXPECT_EQ(b.TextStyle(), tsNormal);
    EXPECT_EQ(b.GradientStyle(), gsElliptic);
    EXPECT_EQ(b.font().family(), controls::FontFamily("Verdana"));
    EXPECT_EQ(b.font().pixelSize(), 12);  // 9 points
    b.SetPresets(TPreset::None);
    // Only BrassedOff writes SwapColors; None differs from a new button in DisabledColor.
    EXPECT_FALSE(b.SwapColors());
    EXPECT_EQ(b.DisabledColor(), clGray);
    EXPECT_EQ(b.BeginColor(), clNavy);
    EXPECT_EQ(b.EndColor(), clAqua);
    EXPECT_EQ(b.font().family(), controls::FontFamily("MS Sans Serif"));
    EXPECT_EQ(b.font().pixelSize(), 11);
    EXPECT_FALSE(b.font().bold());
    EXPECT_EQ(b.FontColor(), clBlack);
    EXPECT_EQ(b.Presets(), TPreset::None);
}

TEST(GradBtnPresets, ReapplyingTheSamePresetRestoresIt)
{
    TGradBtn b;
    b.SetDesignMode(true);
    b.SetPresets(TPreset::LimeBox);
    b.SetBeginColor(clRed);
    // The preset is already the current one, but the setter must not return early for an equal
    // value, or the red would stay.
    b.SetPresets(TPreset::LimeBox);
    EXPECT_EQ(b.BeginColor(), clBlack);
    EXPECT_EQ(b.font().family(), controls::FontFamily("Courier"));
}

TEST(GradBtnPresets, RunTimeAssignmentChangesNothing)
{
    Probe b;
    b.Repaints();
    const QImage before = Face(b);
    // Outside design mode the assignment is dropped entirely: even Presets() still reads None. 9
    // matches no preset.
    for (TPreset p : {TPreset::GoldCoast, TPreset::BrassedOff, TPreset::None, TPreset(9)}) {
        b.SetPresets(p);
        EXPECT_EQ(b.Presets(), TPreset::None);
        EXPECT_EQ(b.BeginColor(), clNavy);
        EXPECT_EQ(b.DisabledColor(), clGrayText);
        EXPECT_TRUE(b.SwapColors());
    }
    EXPECT_EQ(Face(b), before);
    // An unknown value is ignored in design mode too.
    b.SetDesignMode(true);
    b.SetPresets(TPreset(9));
    EXPECT_EQ(b.Presets(), TPreset::None);
    EXPECT_EQ(b.DisabledColor(), clGrayText);
}

// ---- device resolution -----------------------------------------------------

namespace {

// FNV-1a over the RGB of every pixel: a compact fingerprint of a whole face.
quint64 Fingerprint(const QImage& img)
{
    quint64 h = 1469598103934665603ull;
    for (int y = 0; y < img.height(); ++y) {
        // The cast relies on 32-bit pixels, so only images in the format returned by Face may be
        // passed.
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The top byte is masked off, as it holds no colour.
            const QRgb c = line[x] & 0x00FFFFFFu;
            for (int k = 0; k < 3; ++k) {
                // Blue goes in first, then green, then red. Byte order and pixel order both affect
                // the result, so changing either invalidates all stored fingerprints.
                h ^= (c >> (8 * k)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

// The looks the game uses plus one of every style, text style and state.
struct Look {
    const char* name;
    QSize size;
    TGradientStyle gradient;
    TTextStyle text;
    TShadeType shade;
    int frame;
    TColor begin, end, font;
    const char* caption;  // UTF-8
    int pixels;
    bool bold;
    TJustification justification;
    // Apply handles only Disabled. Down and Focused need input or focus, which the test supplies.
    enum State { Up, Down, Disabled, Focused } state;
    quint64 fingerprint;  // of the face at a device pixel ratio of 1
};

// Entries are filled by position, so they must follow the field order of Look. Any change to a
// size, colour, font or caption here needs a new fingerprint for that entry.
const Look kLooks[] = {
    {"letter", {25, 25}, gsElliptic, tsNormal, stLight, 0, clBlack, clGray, clWhite, "Ж", 13, true, jCenter,
     Look::Up, 0xcd1ba96a349a7899ull},
    {"letter down", {25, 25}, gsElliptic, tsNormal, stLight, 0, clBlack, clBlue, clWhite, "А", 13, true, jCenter,
     Look::Down, 0x713d3443f1705a78ull},
    {"know the word", {275, 26}, gsElliptic, tsNormal, stLight, 0, clBlack, clLime, clBlack, "Знаю слово!", 13,
     true, jCenter, Look::Up, 0x27c58cbede82474dull},
    {"close", {405, 26}, gsHorizCenter, tsNormal, stLight, 0, clMaroon, clRed, clAqua, "Закрыть", 13, true,
     jCenter, Look::Up, 0x93624156fb7d8eb8ull},
    {"default focused", {75, 25}, gsVertCenter, tsRaised, stLight, 1, clNavy, clAqua, clBlack, "&Файл", 11, false,
     jCenter, Look::Focused, 0x35c1b703513eb793ull},
    {"raised heavy down", {100, 30}, gsHorizontal, tsRaised, stHeavy, 2, clYellow, clRed, RGBColor(64, 0, 0),
     "Восход", 11, true, jCenter, Look::Down, 0x4514398cb13c8fbbull},
    {"inset left", {80, 24}, gsVertical, tsInset, stHeavy, 1, RGBColor(206, 206, 206), RGBColor(95, 95, 95),
     clBlack, "Слева", 13, true, jLeft, Look::Up, 0x1ba796c005229e75ull},
    {"disabled right", {60, 40}, gsRectangle, tsRaised, stLight, 3, clBlack, clLime, clGreen, "A&&B", 11, false,
     jRight, Look::Disabled, 0x15bb5e770eae9398ull},
};

void Apply(TGradBtn& b, const Look& look)
{
    // The size comes first because SetBtnFrameSize checks against it and refuses what does not
    // fit. All of these properties are set for each look, since the same button still carries the
    // values of the previous one.
    b.resize(look.size);
    b.SetGradientStyle(look.gradient);
    b.SetTextStyle(look.text);
    b.SetTextShadeType(look.shade);
    b.SetBtnFrameSize(look.frame);
    b.SetBeginColor(look.begin);
    b.SetEndColor(look.end);
    b.SetFontColor(look.font);
    b.SetCaption(platform::ToCp1251(QString::fromUtf8(look.caption)));
    b.setFont(controls::PixelFont("MS Sans Serif", look.pixels, look.bold));
    b.SetJustification(look.justification);
    b.setEnabled(look.state != Look::Disabled);
}

}  // namespace

// At a device pixel ratio of 1 every face is the same, pixel for pixel, as the
// one painted before the button learnt to paint at device resolution.
TEST(GradBtnScaling, UnscaledFacesMatchTheReference)
{
    Window w;
    Probe& b = *w.button;
    // At another ratio the grabbed image would have a different number of pixels and no
    // fingerprint could match.
    ASSERT_EQ(b.devicePixelRatioF(), 1.0);
    for (const Look& look : kLooks) {
        Apply(b, look);
        // Removes the focus left by an earlier look, which would draw its dotted rectangle into
        // this face. A Down look gets the focus back from Press, so its fingerprint includes that
        // rectangle.
        b.clearFocus();
        if (look.state == Look::Focused)
            b.setFocus();
        if (look.state == Look::Down)
            Press(b);
        const QImage face = Face(b);
        // Released outside so that nothing is clicked. The button must be up before the next
        // Apply, with its colours exchanged back, or the new colours would be set on a held
        // button.
        if (look.state == Look::Down)
            Release(b, {-5, -5});
        EXPECT_EQ(face.size(), look.size) << look.name;
        EXPECT_EQ(Fingerprint(face), look.fingerprint)
            << look.name << ": 0x" << std::hex << Fingerprint(face);
    }
}
