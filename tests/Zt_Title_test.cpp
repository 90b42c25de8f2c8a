#include "controls/Fonts.h"
#include "controls/Zt_Title.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/QtColor.h"
#include "platform/TextLines.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QRgb kLime = qRgb(0, 255, 0);

// The client area as the scroller last painted it.
QImage Client(TZtTitle& t)
{
    const QImage all = t.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return all.copy(t.contentsRect());
}

// Bounding box of the text's pixels (font colour lime).
QRect Ink(const QImage& img, QRgb c = kLime)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c)
                box |= QRect(x, y, 1, 1);
    return box;
}

void Tick(TZtTitle& t, int n)
{
    for (int i = 0; i < n; ++i)
        t.ScrollTick();
}

// A stopped scroller, so that only the test moves it.
struct Scroller : TZtTitle {
    Scroller(int w, int h, TBorderStyle border)
    {
        SetInterval(0);
        SetBorderStyle(border);
        resize(w, h);
        setFont(controls::PixelFont("MS Sans Serif", 14, true));
    }
    int LineHeight() const { return QFontMetrics(font()).height(); }
};

// The frame as the scroller drew it before it moved its pixels instead of
// drawing the text again at every tick: the whole client area composed in a
// bitmap, the lines that reach into the text rectangle laid out and drawn,
// clipped to it. Kept here as the reference every frame must match. At a
// device pixel ratio above 1 the bitmap has the device's pixels.
struct Look {
    std::vector<std::string> titles;
    QFont font;
    TAlignment alignment = TAlignment::taCenter;
    TColor color = clBlack;
    TColor fontColor = clLime;
};

void ReferenceFrame(const Look& look, QSize outer, QSize client, int& offset, QImage& bitmap, qreal ratio = 1)
{
    const int cw = client.width();
    const int ch = client.height();
    const int h = outer.height();
    const int w = outer.width();
    if (bitmap.size() != QSize(cw + 1, ch + 1) * ratio) {
        bitmap = QImage(QSize(cw + 1, ch + 1) * ratio, QImage::Format_RGB32);
        bitmap.setDevicePixelRatio(ratio);
    }
    const QColor background = ResolveColor(look.color);
    QPainter p(&bitmap);
    p.fillRect(QRect(0, 0, cw, ch), background);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(background);
    p.setFont(look.font);
    const int lh = p.fontMetrics().height();
    if (qint64(lh) * qint64(look.titles.size()) + h < offset)
        offset = 0;
    const QRect textRect(QPoint(2, h - offset), QPoint(w - 3 - 1, ch - 1 - 1));
    if (textRect.width() > 0 && textRect.height() > 0) {
        p.setClipRect(textRect);
        p.setPen(ResolveColor(look.fontColor));
        int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
        flags |= look.alignment == TAlignment::taLeftJustify ? Qt::AlignLeft
               : look.alignment == TAlignment::taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
        const int first = lh > 0 ? std::max(0, (textRect.top() < 0 ? -textRect.top() : 0) / lh) : 0;
        for (std::size_t i = std::size_t(first); i < look.titles.size(); ++i) {
            const int top = textRect.top() + int(i) * lh;
            if (top > textRect.bottom())
                break;
            p.drawText(QRect(textRect.left(), top, textRect.width(), lh), flags,
                       platform::FromCp1251(look.titles[i]));
        }
    }
}

// Whether a shown scroller has the reference's client area on the screen now:
// its pixels in the window's backing store (an image on the offscreen
// platform), after the pending paints.
bool OnScreenIs(TZtTitle& t, const QImage& reference)
{
    QCoreApplication::processEvents();
    QPaintDevice* device = t.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image) {
        ADD_FAILURE() << "the backing store is not an image";
        return false;
    }
    const QImage& store = *static_cast<QImage*>(device);
    const qreal ratio = store.devicePixelRatio();
    const QRect client(t.contentsRect().topLeft() * ratio, t.contentsRect().size() * ratio);
    for (int y = 0; y < client.height(); ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(store.constScanLine(client.top() + y)) + client.left();
        const auto* expected = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < client.width(); ++x) {
            if ((shown[x] ^ expected[x]) & 0xFFFFFF)
                return false;
        }
    }
    return true;
}

// Runs a shown scroller through ticks of its own and checks every frame that
// reaches the screen against the reference. Ticks are taken in bursts of
// `together` before each look, as a busy event loop would deliver them.
void ExpectReferenceFrames(TZtTitle& t, const Look& look, int ticks, int together = 1)
{
    t.SetTitles(look.titles);
    t.setFont(look.font);
    t.SetAlignment(look.alignment);
    t.SetColor(look.color);
    t.SetFontColor(look.fontColor);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    int offset = t.Offset();
    int mismatches = 0;
    QImage expected;
    for (int i = 0; i < ticks && mismatches < 3; i += together) {
        for (int k = 0; k < together; ++k) {
            t.ScrollTick();
            offset += t.Step();
        }
        ReferenceFrame(look, t.size(), t.contentsRect().size(), offset, expected, t.devicePixelRatioF());
        if (!OnScreenIs(t, expected)) {
            ++mismatches;
            ADD_FAILURE() << "frame at offset " << offset << " differs from the reference";
        }
        ASSERT_EQ(t.Offset(), offset);
    }
}

}  // namespace

TEST(ZtTitle, FramesOnScreenMatchTheReferenceThroughAWholeCycle)
{
    // The idle screen's scroller: the delivered titles, full window width.
    Scroller t(486, 282, TBorderStyle::bsNone);
    Look look;
    look.titles = platform::LoadTextLines(platform::ProgramDir() + "brinmor.txt");
    ASSERT_GT(look.titles.size(), 20u);
    look.font = controls::PixelFont("MS Sans Serif", 16);
    const int lh = QFontMetrics(look.font).height();
    // Through the wrap-around and well into the second pass.
    ExpectReferenceFrames(t, look, lh * int(look.titles.size()) + 282 + 400);
}

TEST(ZtTitle, FramesMatchTheReferenceWithEveryLayout)
{
    Look look;
    look.font = controls::PixelFont("MS Sans Serif", 14, true);
    for (int i = 1; i <= 14; ++i) {
        std::string line = "Строка\tномер "_cp + std::to_string(i);
        if (i % 4 == 0)
            line += " и очень длинное продолжение, которое не помещается в ширину"_cp;
        look.titles.push_back(line);
    }
    look.color = clNavy;
    look.fontColor = clYellow;
    for (TAlignment alignment : {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify}) {
        for (TBorderStyle border : {TBorderStyle::bsNone, TBorderStyle::bsSingle}) {
            SCOPED_TRACE(testing::Message() << "alignment " << int(alignment) << ", border " << int(border));
            Scroller t(200, 90, border);
            look.alignment = alignment;
            ExpectReferenceFrames(t, look, 400);
        }
    }
}

TEST(ZtTitle, FramesMatchTheReferenceWithBigStepsAndLateTicks)
{
    Look look;
    look.font = controls::PixelFont("MS Sans Serif", 16);
    look.titles = {"Ж"_cp, "", "Тарквиль"_cp, "игра в слова"_cp, "* * *", "ЁЙЩЪ"_cp};
    Scroller t(160, 100, TBorderStyle::bsNone);
    t.SetStep(3);
    ExpectReferenceFrames(t, look, 240);
    // Several ticks before the screen is looked at, as when the loop was busy.
    Scroller late(160, 100, TBorderStyle::bsSingle);
    ExpectReferenceFrames(late, look, 300, 3);
    // A step taller than the text area.
    Scroller jump(160, 40, TBorderStyle::bsNone);
    jump.SetStep(45);
    ExpectReferenceFrames(jump, look, 20);
}

TEST(ZtTitle, FramesMatchTheReferenceWhenTheLookChangesMidway)
{
    Look look;
    look.font = controls::PixelFont("MS Sans Serif", 14);
    for (int i = 1; i <= 10; ++i)
        look.titles.push_back("Строка титров "_cp + std::to_string(i));
    Scroller t(200, 90, TBorderStyle::bsNone);
    ExpectReferenceFrames(t, look, 80);
    t.SetBorderStyle(TBorderStyle::bsSingle);
    ExpectReferenceFrames(t, look, 40);
    look.font = controls::PixelFont("MS Sans Serif", 17, true);
    ExpectReferenceFrames(t, look, 40);
    look.alignment = TAlignment::taRightJustify;
    look.fontColor = clAqua;
    ExpectReferenceFrames(t, look, 40);
    t.resize(150, 120);
    ExpectReferenceFrames(t, look, 40);
}

TEST(ZtTitle, DrawsAtTheDevicePixelRatio)
{
    Scroller t(160, 80, TBorderStyle::bsNone);
    Look look;
    look.font = t.font();
    look.titles = {"Тарквиль"_cp, "ЖЁЙ"_cp};
    t.SetTitles(look.titles);
    Tick(t, 60);
    QImage shown(QSize(160, 80) * 2, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    t.render(&shown);
    int offset = t.Offset();
    QImage expected;
    ReferenceFrame(look, t.size(), t.contentsRect().size(), offset, expected, 2);
    EXPECT_EQ(shown, expected.copy(0, 0, 320, 160));
    // Glyphs with the device's own detail, not blown-up pixels: some 2 x 2
    // block of the text is not all one colour.
    bool detail = false;
    for (int y = 0; y + 1 < shown.height() && !detail; y += 2)
        for (int x = 0; x + 1 < shown.width() && !detail; x += 2) {
            const QRgb c = shown.pixel(x, y);
            detail = c != shown.pixel(x + 1, y) || c != shown.pixel(x, y + 1) || c != shown.pixel(x + 1, y + 1);
        }
    EXPECT_TRUE(detail);
}

// A move to a screen of another scale: the window's pixels and the lines'
// images change ratio, and every frame still matches. ctest runs this on two
// screens of the offscreen platform, at 100 % and 200 %.
TEST(ZtTitle, FramesMatchTheReferenceAfterMovesBetweenScreensOfOtherScales)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        GTEST_SKIP() << "needs two screens of different scales (the ctest run ZtTitle.AcrossScreens)";
    Look look;
    look.font = controls::PixelFont("MS Sans Serif", 14);
    for (int i = 1; i <= 8; ++i)
        look.titles.push_back("Строка титров "_cp + std::to_string(i));
    Scroller t(200, 90, TBorderStyle::bsNone);
    t.move(screens[0]->geometry().topLeft() + QPoint(20, 20));
    ExpectReferenceFrames(t, look, 60);
    for (QScreen* screen : {screens[1], screens[0], screens[1]}) {
        SCOPED_TRACE(screen->name().toStdString());
        t.setScreen(screen);
        t.move(screen->geometry().topLeft() + QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.devicePixelRatioF() == screen->devicePixelRatio(); }, 5000));
        ExpectReferenceFrames(t, look, 60);
    }
}

// Paint events of a widget, as regions.
struct PaintLog : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

TEST(ZtTitle, ATickDrawsOnlyTheRowsComingIn)
{
    Scroller t(200, 100, TBorderStyle::bsNone);
    t.SetTitles(std::vector<std::string>(20, "Строка титров"_cp));
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    Tick(t, 40);
    QCoreApplication::processEvents();
    PaintLog log;
    t.installEventFilter(&log);
    t.SetStep(2);
    QCoreApplication::processEvents();  // the change of step repaints in full
    log.regions.clear();
    for (int i = 0; i < 5; ++i) {
        t.ScrollTick();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(log.regions.size(), 5u);
    for (const QRegion& region : log.regions)
        EXPECT_EQ(region.boundingRect(), QRect(2, 97, 195, 2));  // the last two rows of text, columns 2 to W - 4

    // A hook may draw anything: every frame is drawn whole.
    QObject::connect(&t, &TZtTitle::PaintAfter, &t, [](TZtTitle*) {});
    log.regions.clear();
    t.ScrollTick();
    QCoreApplication::processEvents();
    ASSERT_EQ(log.regions.size(), 1u);
    EXPECT_EQ(log.regions[0].boundingRect(), QRect(0, 0, 200, 100));
}

TEST(ZtTitle, ConstructorDefaults)
{
    TZtTitle t;
    EXPECT_EQ(t.size(), QSize(50, 50));
    EXPECT_EQ(t.Interval(), 50);
    EXPECT_EQ(t.Step(), 1);
    EXPECT_EQ(t.Alignment(), TAlignment::taCenter);
    EXPECT_EQ(t.BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_EQ(t.BevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(t.BevelInner(), TBevelCut::bvNone);
    EXPECT_EQ(t.BevelWidth(), 1);
    EXPECT_EQ(t.BorderWidth(), 0);
    EXPECT_EQ(t.Color(), clBlack);
    EXPECT_EQ(t.FontColor(), clLime);
    EXPECT_EQ(t.Offset(), 0);
    EXPECT_TRUE(t.Titles().empty());
    EXPECT_EQ(t.contentsRect(), QRect(2, 2, 46, 46));  // the sunken border
}

TEST(ZtTitle, StepRules)
{
    Scroller t(50, 50, TBorderStyle::bsNone);
    Tick(t, 2);
    EXPECT_EQ(t.Offset(), 2);
    t.SetStep(3);
    Tick(t, 2);
    EXPECT_EQ(t.Offset(), 8);
    for (int bad : {0, -1, -100}) {
        t.SetStep(bad);
        EXPECT_EQ(t.Step(), 3) << bad;
    }
}

TEST(ZtTitle, TimerRunsFromConstructionAndIntervalZeroStopsIt)
{
    TZtTitle t;  // never shown: the timer runs all the same
    t.SetInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.Offset() >= 2; }, 5000));
    t.SetInterval(0);
    EXPECT_EQ(t.Interval(), 0);
    const int stopped = t.Offset();
    // While a running scroller of the same interval moves three steps, this one stays.
    TZtTitle witness;
    witness.SetInterval(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return witness.Offset() >= 3; }, 5000));
    EXPECT_EQ(t.Offset(), stopped);
    t.SetInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.Offset() > stopped; }, 5000));
    // Resumed from where it stood, not from the bottom.
    EXPECT_LT(t.Offset(), stopped + 1000);
}

// Other animations of the window take the ticks as their clock: every tick
// is told, hidden or not (the logo turns on the game screen too), and so is
// the interval, which says whether ticks come at all.
TEST(ZtTitle, TellsEveryTickAndEveryInterval)
{
    TZtTitle t;
    t.SetInterval(0);
    QSignalSpy ticks(&t, &TZtTitle::Ticked);
    QSignalSpy intervals(&t, &TZtTitle::IntervalChanged);
    t.ScrollTick();
    t.show();
    t.ScrollTick();
    EXPECT_EQ(ticks.count(), 2);
    t.SetInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 4; }, 5000));
    t.SetInterval(0);
    ASSERT_EQ(intervals.count(), 2);
    EXPECT_EQ(intervals[0][0].toInt(), 5);
    EXPECT_EQ(intervals[1][0].toInt(), 0);
}

TEST(ZtTitle, EmptyTitlesWrapAfterHeightPlusOne)
{
    Scroller t(50, 50, TBorderStyle::bsNone);
    Tick(t, 50);
    Client(t);
    EXPECT_EQ(t.Offset(), 50);
    t.ScrollTick();
    EXPECT_EQ(t.Offset(), 51);
    const QImage img = Client(t);
    EXPECT_EQ(t.Offset(), 0);
    EXPECT_TRUE(Ink(img).isEmpty());
    EXPECT_EQ(img.pixel(25, 25), qRgb(0, 0, 0));
}

TEST(ZtTitle, WrapWaitsForTheLastLineToLeave)
{
    Scroller t(80, 60, TBorderStyle::bsNone);
    t.SetTitles({"A", "B", "C"});
    const int end = 3 * t.LineHeight() + 60;
    Tick(t, end);
    Client(t);
    EXPECT_EQ(t.Offset(), end);
    t.ScrollTick();
    Client(t);
    EXPECT_EQ(t.Offset(), 0);
}

TEST(ZtTitle, TextMovesUpByStepFromTheBottom)
{
    Scroller t(100, 60, TBorderStyle::bsNone);
    t.SetAlignment(TAlignment::taLeftJustify);
    t.SetTitles({"Ж"_cp});
    EXPECT_TRUE(Ink(Client(t)).isEmpty());  // offset 0: just below the control
    Tick(t, 20);
    const QRect at20 = Ink(Client(t));
    ASSERT_FALSE(at20.isEmpty());
    EXPECT_GE(at20.top(), 40);
    EXPECT_LT(at20.top(), 40 + t.LineHeight());
    t.SetStep(3);
    t.ScrollTick();
    EXPECT_EQ(Ink(Client(t)), at20.translated(0, -3));
}

TEST(ZtTitle, SunkenBorderMakesTheTextEnterLater)
{
    // Same client height; the bordered one is 4 pixels taller outside.
    Scroller plain(100, 60, TBorderStyle::bsNone);
    Scroller sunken(104, 64, TBorderStyle::bsSingle);
    ASSERT_EQ(sunken.contentsRect().size(), QSize(100, 60));
    for (Scroller* t : {&plain, &sunken}) {
        t->SetAlignment(TAlignment::taLeftJustify);
        t->SetTitles({"Ж"_cp});
        Tick(*t, 25);
    }
    const QRect a = Ink(Client(plain));
    const QRect b = Ink(Client(sunken));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(b, a.translated(0, 4));
}

TEST(ZtTitle, NewLinesContinueFromTheCurrentPosition)
{
    Scroller t(100, 60, TBorderStyle::bsNone);
    t.SetTitles({"Ж"_cp});
    Tick(t, 30);
    Client(t);
    t.SetTitles({"Ю"_cp, "Я"_cp});
    EXPECT_EQ(t.Titles().size(), 2u);
    Client(t);
    EXPECT_EQ(t.Offset(), 30);
}

TEST(ZtTitle, LinesAreAlignedAndClipped)
{
    Scroller t(120, 80, TBorderStyle::bsNone);
    t.SetTitles({"Ш"_cp});
    Tick(t, 60);
    t.SetAlignment(TAlignment::taLeftJustify);
    const QRect left = Ink(Client(t));
    t.SetAlignment(TAlignment::taRightJustify);
    const QRect right = Ink(Client(t));
    t.SetAlignment(TAlignment::taCenter);
    const QRect centre = Ink(Client(t));
    EXPECT_GE(left.left(), 2);
    EXPECT_LE(left.left(), 4);
    EXPECT_LE(right.right(), 116);  // the rectangle's right edge is W - 3, exclusive
    EXPECT_GE(right.right(), 113);
    EXPECT_NEAR(centre.center().x(), 60, 2);

    // A line wider than the rectangle is cut at both sides; the last row never
    // shows text. Bars fill almost the whole line height, hashes the width.
    const std::vector<std::string> hashes(6, std::string(40, '#'));
    t.SetTitles(hashes);
    const QRect wide = Ink(Client(t));
    EXPECT_EQ(wide.left(), 2);
    EXPECT_EQ(wide.right(), 116);
    const std::vector<std::string> bars(6, std::string(40, '|'));
    t.SetTitles(bars);
    EXPECT_EQ(Ink(Client(t)).bottom(), 78);
}

TEST(ZtTitle, TabsAreExpanded)
{
    Scroller t(200, 60, TBorderStyle::bsNone);
    t.SetAlignment(TAlignment::taLeftJustify);
    Tick(t, 40);
    t.SetTitles({"Ж Ж"_cp});
    const int spaced = Ink(Client(t)).width();
    t.SetTitles({"Ж\tЖ"_cp});
    EXPECT_GT(Ink(Client(t)).width(), spaced);
}

TEST(ZtTitle, PaintBeforeDrawsUnderTransparentText)
{
    Scroller t(100, 60, TBorderStyle::bsNone);
    t.SetAlignment(TAlignment::taLeftJustify);
    t.SetTitles({"Ж"_cp});
    Tick(t, 40);
    const QRect plain = Ink(Client(t));
    EXPECT_EQ(t.Canvas(), nullptr);
    bool hadCanvas = false;
    QObject::connect(&t, &TZtTitle::PaintBefore, &t, [&](TZtTitle* sender) {
        hadCanvas = sender->Canvas() != nullptr;
        if (hadCanvas)
            sender->Canvas()->fillRect(QRect(0, 0, 100, 60), QColor(200, 0, 0));
    });
    const QImage img = Client(t);
    EXPECT_TRUE(hadCanvas);
    EXPECT_EQ(t.Canvas(), nullptr);
    EXPECT_EQ(Ink(img), plain);
    // No background cells around the letters: the red shows between them.
    EXPECT_EQ(img.pixel(plain.left(), plain.top() - 1), qRgb(200, 0, 0));
    EXPECT_EQ(img.pixel(plain.center().x(), plain.bottom() + 1), qRgb(200, 0, 0));
}

TEST(ZtTitle, PaintAfterDrawsOverTheText)
{
    Scroller t(100, 60, TBorderStyle::bsNone);
    t.SetAlignment(TAlignment::taLeftJustify);
    t.SetTitles({"Ж"_cp});
    Tick(t, 40);
    const QRect plain = Ink(Client(t));
    QObject::connect(&t, &TZtTitle::PaintAfter, &t, [&](TZtTitle* sender) {
        sender->Canvas()->fillRect(plain, QColor(0, 0, 200));
    });
    const QImage img = Client(t);
    EXPECT_TRUE(Ink(img).isEmpty());
    EXPECT_EQ(img.pixel(plain.center()), qRgb(0, 0, 200));
}

TEST(ZtTitle, ColourAndFontColourRepaint)
{
    Scroller t(60, 40, TBorderStyle::bsNone);
    t.SetColor(clNavy);
    t.SetTitles({"ЖЖЖЖ"_cp});
    t.SetFontColor(clYellow);
    Tick(t, 30);
    const QImage img = Client(t);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 128));
    EXPECT_FALSE(Ink(img, qRgb(255, 255, 0)).isEmpty());
}
