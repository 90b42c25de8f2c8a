#include "controls/RxGIFAnimator.h"

#include "platform/Cp1251.h"
#include "TinyGif.h"

#include <QBackingStore>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMovie>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A two-frame animated GIF of 5 x 3 red pixels.
const unsigned char kGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0x00, 0x03, 0x00, 0x81, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41,
    0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x05, 0x00, 0x00,
    0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x08, 0x08, 0x00, 0x01, 0x08, 0x1c,
    0x48, 0xb0, 0x60, 0x40, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00,
    0x00, 0x05, 0x00, 0x03, 0x00, 0x81, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x08, 0x08, 0x00, 0x01, 0x08, 0x1c, 0x48, 0xb0, 0x60, 0x40, 0x00, 0x3b};

class GifFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;

    std::string write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return platform::ToCp1251(file.fileName());
    }
    std::string gif(const QString& name = QStringLiteral("logo.gif"))
    {
        return write(name, QByteArray(reinterpret_cast<const char*>(kGif), sizeof kGif));
    }
};

TEST_F(GifFiles, LoadsAGifAndTakesItsSizeWithAutoSize)
{
    TRxGIFAnimator control;
    control.resize(88, 31);
    control.SetAutoSize(true);
    EXPECT_TRUE(control.Empty());
    EXPECT_EQ(control.PictureSize(), QSize(0, 0));

    ASSERT_TRUE(control.LoadFromFile(gif()));
    EXPECT_FALSE(control.Empty());
    EXPECT_EQ(control.PictureSize(), QSize(5, 3));
    EXPECT_EQ(control.size(), QSize(5, 3));
}

TEST_F(GifFiles, WithoutAutoSizeKeepsItsOwnSize)
{
    TRxGIFAnimator control;
    control.resize(88, 31);
    ASSERT_TRUE(control.LoadFromFile(gif()));
    EXPECT_EQ(control.size(), QSize(88, 31));
}

TEST_F(GifFiles, ACyrillicPathIsFound)
{
    TRxGIFAnimator control;
    EXPECT_TRUE(control.LoadFromFile(gif(QStringLiteral("логотип.gif"))));
}

TEST_F(GifFiles, WhatIsNotAReadableGifLeavesItEmpty)
{
    TRxGIFAnimator control;
    ASSERT_TRUE(control.LoadFromFile(gif()));
    const std::string cases[] = {
        platform::ToCp1251(dir.filePath(QStringLiteral("missing.gif"))),
        write(QStringLiteral("text.gif"), QByteArrayLiteral("not a picture")),
        write(QStringLiteral("empty.gif"), QByteArray()),
        write(QStringLiteral("cut.gif"), QByteArray(reinterpret_cast<const char*>(kGif), 12)),
    };
    for (const std::string& path : cases) {
        ASSERT_TRUE(control.LoadFromFile(gif()));
        EXPECT_FALSE(control.LoadFromFile(path)) << path;
        EXPECT_TRUE(control.Empty()) << path;
        EXPECT_EQ(control.PictureSize(), QSize(0, 0)) << path;
    }
}

TEST_F(GifFiles, ClearEmptiesAndAssignCopiesThePicture)
{
    TRxGIFAnimator source;
    ASSERT_TRUE(source.LoadFromFile(gif()));
    TRxGIFAnimator copy;
    copy.SetAutoSize(true);
    copy.SetAnimate(true);
    copy.Assign(source);
    EXPECT_FALSE(copy.Empty());
    EXPECT_EQ(copy.size(), QSize(5, 3));

    source.Clear();
    EXPECT_TRUE(source.Empty());
    EXPECT_FALSE(copy.Empty()) << "the copy owns its picture";

    copy.Assign(source);
    EXPECT_TRUE(copy.Empty());
}

TEST_F(GifFiles, PaintsTheFrameAtTheOriginOverItsBackground)
{
    TRxGIFAnimator control;
    control.resize(10, 6);
    QPalette pal = control.palette();
    pal.setColor(QPalette::Window, Qt::black);
    control.setPalette(pal);
    ASSERT_TRUE(control.LoadFromFile(gif()));
    const QImage shot = control.grab().toImage();
    // At a logical pixel's centre, whatever the screen's scale.
    const auto at = [&](int x, int y) {
        const qreal r = shot.devicePixelRatio();
        return shot.pixelColor(int((x + 0.5) * r), int((y + 0.5) * r));
    };
    EXPECT_EQ(at(0, 0), QColor(Qt::red));
    EXPECT_EQ(at(4, 2), QColor(Qt::red));
    EXPECT_EQ(at(7, 4), QColor(Qt::black));
}

TEST_F(GifFiles, HintIsTheTooltip)
{
    TRxGIFAnimator control;
    control.SetHint("Тарквиль"_cp);
    EXPECT_EQ(control.toolTip(), QStringLiteral("Тарквиль"));
}

// Frames red, blue, red, blue, ... of 20 ms each.
QByteArray Blinking(int frames)
{
    std::vector<TGifFrame> list;
    for (int i = 0; i < frames; ++i)
        list.push_back({0, 0, 6, 4, i % 2});
    const std::string gif = MakeAnimatedGif(6, 4, list);
    return QByteArray(gif.data(), qsizetype(gif.size()));
}

// Returns once a shown control playing the picture has moved on two frames:
// time enough for one that should hold its frame to have moved too.
void LetTwoFramesPass(const std::string& path)
{
    TRxGIFAnimator witness;
    witness.SetAnimate(true);
    ASSERT_TRUE(witness.LoadFromFile(path));
    witness.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return witness.CurrentFrame() >= 2; }, 5000));
}

// A hidden control holds its frame; shown again, it goes on from that frame.
TEST_F(GifFiles, AnimatesOnlyWhileShown)
{
    QWidget window;
    window.resize(40, 40);
    auto* control = new TRxGIFAnimator(&window);
    control->SetAnimate(true);
    const std::string blink = write(QStringLiteral("blink.gif"), Blinking(4));
    ASSERT_TRUE(control->LoadFromFile(blink));
    LetTwoFramesPass(blink);
    EXPECT_FALSE(control->Playing()) << "never shown";
    EXPECT_EQ(control->CurrentFrame(), 0);

    window.show();
    EXPECT_TRUE(control->Playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->CurrentFrame() != 0; }, 2000));

    for (QWidget* hidden : {static_cast<QWidget*>(control), &window}) {
        hidden->hide();
        EXPECT_FALSE(control->Playing());
        const int held = control->CurrentFrame();
        LetTwoFramesPass(blink);
        EXPECT_EQ(control->CurrentFrame(), held) << "no frame is decoded while hidden";
        hidden->show();
        EXPECT_TRUE(control->Playing());
        EXPECT_EQ(control->CurrentFrame(), held) << "the same frame comes back";
    }

    control->SetAnimate(false);
    EXPECT_FALSE(control->Playing());
}

// A small looping picture keeps its decoded frames; one whose frames would
// take more than a few megabytes (each a full canvas) decodes them as they come.
TEST_F(GifFiles, KeepsTheFramesOnlyOfASmallPicture)
{
    const std::string huge = MakeAnimatedGif(1024, 1024, {{0, 0, 1, 1, 0}, {0, 0, 1, 1, 1}});
    const struct {
        const char* what;
        QByteArray bytes;
        QMovie::CacheMode mode;
    } cases[] = {
        {"three frames of 6 x 4", Blinking(3), QMovie::CacheAll},
        {"two canvases of 4 MB", QByteArray(huge.data(), qsizetype(huge.size())), QMovie::CacheNone},
    };
    for (const auto& c : cases) {
        TRxGIFAnimator control;
        ASSERT_TRUE(control.LoadFromFile(write(QStringLiteral("pic.gif"), c.bytes))) << c.what;
        const auto* movie = control.findChild<QMovie*>();
        ASSERT_NE(movie, nullptr) << c.what;
        EXPECT_EQ(movie->cacheMode(), c.mode) << c.what;
    }
}

// The logo is loaded before its window is shown and animates once it is.
TEST_F(GifFiles, ACopyAnimatesWhenShownLikeTheLogo)
{
    TRxGIFAnimator source;
    ASSERT_TRUE(source.LoadFromFile(write(QStringLiteral("blink.gif"), Blinking(2))));
    TRxGIFAnimator copy;
    copy.SetAnimate(true);
    copy.Assign(source);
    EXPECT_FALSE(copy.Playing());
    copy.show();
    EXPECT_TRUE(copy.Playing());
    EXPECT_FALSE(source.Playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy.CurrentFrame() == 1; }, 2000));
    EXPECT_EQ(copy.grab().toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(QTest::qWaitFor([&] { return copy.CurrentFrame() == 0; }, 2000)) << "loops from its kept frames";
}

// Whether the window's pixels (its backing store, an image on the offscreen
// platform) show the control as drawing it whole now gives.
bool WindowShows(QWidget& control)
{
    QWidget* window = control.window();
    QPaintDevice* device = window->backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return false;
    const auto& store = *static_cast<QImage*>(device);
    const qreal ratio = store.devicePixelRatio();
    const QRect rect(control.mapTo(window, QPoint(0, 0)) * ratio, control.size() * ratio);
    return store.copy(rect).convertToFormat(QImage::Format_RGB32) ==
           control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Moved to a screen of another scale, or given another background, the
// playing picture is drawn again as it now looks. ctest runs this on two
// screens of the offscreen platform, at 100 % and 200 %.
TEST_F(GifFiles, ShowsItsFramesAfterMovesBetweenScreensOfOtherScales)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
        GTEST_SKIP() << "needs two screens of different scales (the ctest run RxGIFAnimator.AcrossScreens)";
    QWidget window;
    window.resize(40, 30);
    window.move(screens[0]->geometry().topLeft() + QPoint(20, 20));
    auto* control = new TRxGIFAnimator(&window);
    control->setGeometry(5, 5, 10, 6);  // wider than its picture: the background shows
    control->SetAnimate(true);
    ASSERT_TRUE(control->LoadFromFile(write(QStringLiteral("blink.gif"), Blinking(2))));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QScreen* screen : {screens[1], screens[0], screens[1]}) {
        SCOPED_TRACE(screen->name().toStdString());
        window.setScreen(screen);
        window.move(screen->geometry().topLeft() + QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.devicePixelRatioF() == screen->devicePixelRatio(); }, 5000));
        const int frame = control->CurrentFrame();
        EXPECT_TRUE(QTest::qWaitFor([&] { return control->CurrentFrame() != frame && WindowShows(*control); }, 5000));
        EXPECT_TRUE(control->Playing());
    }
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::green);
    control->setPalette(palette);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QImage drawn = control->grab().toImage();
        return WindowShows(*control) && drawn.pixelColor(drawn.width() - 1, drawn.height() - 1) == QColor(Qt::green);
    }, 5000));
}

// Frames of the given hundredths of a second, red and blue by turns; one that
// loops for ever, or one that plays once.
QByteArray Timed(const std::vector<int>& hundredths, bool loops = true)
{
    std::vector<TGifFrame> list;
    for (std::size_t i = 0; i < hundredths.size(); ++i)
        list.push_back({0, 0, 6, 4, int(i % 2), hundredths[i]});
    std::string gif = MakeAnimatedGif(6, 4, list);
    if (!loops)
        gif.erase(gif.find("\x21\xFF\x0BNETSCAPE2.0"), 19);
    return QByteArray(gif.data(), qsizetype(gif.size()));
}

// The frame due `ms` after the start when each shows for its delay, looping.
int FrameDueAt(const std::vector<int>& delays, qint64 ms)
{
    qint64 loop = 0;
    for (int d : delays)
        loop += d;
    ms %= loop;
    for (std::size_t i = 0;; ++i) {
        if (ms < delays[i])
            return int(i);
        ms -= delays[i];
    }
}

// A clock the test moves by hand.
class TManualClock final : public controls::IFrameClock {
public:
    qint64 Now() const override { return now; }
    qint64 now = 100000;
};

// Clocked, the picture changes only at ticks and shows at each the frame then
// due by its delays counted from the start: never early, at most one tick
// late, and without losing time over a hundred loops however the ticks fall.
// The delays end on tens of milliseconds and the ticks fall 5 ms off them, so
// the millisecond Qt takes off a frame's delay for decoding it cannot matter.
TEST_F(GifFiles, ClockedShowsAtEachTickTheFrameThenDue)
{
    const std::vector<int> delays = {120, 80, 200};  // ms: a loop of 400
    TManualClock clock;
    TRxGIFAnimator control(nullptr, &clock);
    control.SetClocked(true);
    control.SetAnimate(true);
    ASSERT_TRUE(control.LoadFromFile(write(QStringLiteral("timed.gif"), Timed({12, 8, 20}))));
    const qint64 start = clock.now;
    control.show();
    ASSERT_TRUE(control.Playing());

    clock.now += 205;
    QTest::qWait(100);
    EXPECT_EQ(control.CurrentFrame(), 0) << "no tick, no new frame";
    // Ticks of the titles' 50 ms, and uneven ones as a busy window gives them.
    const int steps[] = {50, 50, 50, 10, 40, 0, 50, 110, 50, 30, 20, 350, 50, 50, 90, 50, 50, 790, 50, 50, 10};
    for (int i = 0; clock.now - start < 100 * 400; ++i) {
        clock.now += steps[i % std::size(steps)];
        control.Tick();
        ASSERT_EQ(control.CurrentFrame(), FrameDueAt(delays, clock.now - start)) << "at " << clock.now - start << " ms";
    }
}

// Hidden, a clocked picture holds its frame and the time left of it; a picture
// that does not loop stops on its last frame, and plays again when switched on.
TEST_F(GifFiles, ClockedHoldsItsFrameWhileHiddenAndStopsAtTheEnd)
{
    TManualClock clock;
    TRxGIFAnimator control(nullptr, &clock);
    control.SetClocked(true);
    control.SetAnimate(true);
    ASSERT_TRUE(control.LoadFromFile(write(QStringLiteral("once.gif"), Timed({5, 5, 5}, false))));
    control.show();
    clock.now += 35;
    control.hide();
    EXPECT_FALSE(control.Playing());
    clock.now += 1000;
    control.Tick();
    EXPECT_EQ(control.CurrentFrame(), 0) << "hidden: no new frame";
    control.show();
    clock.now += 10;
    control.Tick();
    EXPECT_EQ(control.CurrentFrame(), 0) << "shown again, 5 ms of frame 0 are left";
    clock.now += 5;
    control.Tick();
    EXPECT_EQ(control.CurrentFrame(), 1);
    clock.now += 100;
    control.Tick();
    EXPECT_EQ(control.CurrentFrame(), 2) << "played once: stops on the last frame";
    EXPECT_FALSE(control.Playing());
    EXPECT_EQ(control.grab().toImage().pixelColor(1, 1), QColor(Qt::red));
    clock.now += 100;
    control.Tick();
    EXPECT_EQ(control.CurrentFrame(), 2) << "finished";

    control.SetAnimate(false);
    control.SetAnimate(true);
    EXPECT_EQ(control.CurrentFrame(), 0) << "switched on again, it plays once more";
    EXPECT_TRUE(control.Playing());
    for (int frame : {0, 1, 2}) {
        EXPECT_EQ(control.CurrentFrame(), frame);
        clock.now += 50;
        control.Tick();
    }
    EXPECT_FALSE(control.Playing());
}

// A window held up longer than many frames takes up the loop where it is due.
TEST_F(GifFiles, ClockedCatchesUpAfterTheWindowWasHeldUp)
{
    TManualClock clock;
    TRxGIFAnimator control(nullptr, &clock);
    control.SetClocked(true);
    control.SetAnimate(true);
    ASSERT_TRUE(control.LoadFromFile(write(QStringLiteral("timed.gif"), Timed({12, 8, 20}))));
    control.show();
    clock.now += 2000 + 125;  // the game's two-second pause, then a tick
    control.Tick();
    EXPECT_EQ(control.CurrentFrame(), 1);
    clock.now += 80;
    control.Tick();
    EXPECT_EQ(control.CurrentFrame(), 2);
}

// Given a clock and then none, the picture goes on at its own timer.
TEST_F(GifFiles, UnclockedItKeepsItsOwnTimer)
{
    TRxGIFAnimator control;
    control.SetClocked(true);
    control.SetAnimate(true);
    ASSERT_TRUE(control.LoadFromFile(write(QStringLiteral("blink.gif"), Blinking(2))));
    control.show();
    QTest::qWait(60);
    EXPECT_EQ(control.CurrentFrame(), 0);
    control.SetClocked(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.CurrentFrame() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.CurrentFrame() == 0; }, 2000));
}

TEST(RxGIFAnimator, ClickFiresOnlyForALeftReleaseInside)
{
    TRxGIFAnimator control;
    control.resize(20, 20);
    control.show();
    QSignalSpy clicks(&control, &TRxGIFAnimator::Click);

    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(&control, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1) << "released outside";
}

}  // namespace
