// The scrolling titles and a looping picture on a real X server: what reaches
// the screen must be, frame by frame, what drawing the whole widget gives,
// through the moves of the window's own backing store, a hide, a window on
// top and an unmap such as a minimise. Each run of this executable starts a
// private Xvfb and runs Qt on it.
#include "controls/RxGIFAnimator.h"
#include "controls/Zt_Title.h"
#include "platform/Cp1251.h"
#include "PrivateXServer.h"
#include "TinyGif.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

const PrivateXServer kServer;

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t WindowId(const QWidget& w)
{
    return xcb_window_t(w.windowHandle()->winId());
}

// The X server has done what Qt sent it (a round trip).
void Sync()
{
    xcb_connection_t* c = Connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// What the screen shows of `rect` (device pixels) of the window.
QImage Screen(const QWidget& window, const QRect& rect)
{
    xcb_connection_t* c = Connection();
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, WindowId(window), std::int16_t(rect.x()),
                                          std::int16_t(rect.y()), std::uint16_t(rect.width()),
                                          std::uint16_t(rect.height()), ~0u),
                            nullptr),
        &std::free);
    if (!reply)
        return QImage();
    return QImage(xcb_get_image_data(reply.get()), rect.width(), rect.height(), QImage::Format_RGB32).copy();
}

int ChildWindows(const QWidget& window)
{
    xcb_connection_t* c = Connection();
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(c, xcb_query_tree(c, WindowId(window)), nullptr), &std::free);
    return reply ? xcb_query_tree_children_length(reply.get()) : -1;
}

// The widget drawn whole, as the screen should show it.
QImage Whole(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect DeviceRect(const QWidget& widget)
{
    const qreal ratio = widget.window()->devicePixelRatioF();
    return QRect(widget.pos() * ratio, widget.size() * ratio);
}

// Waits until the screen shows the widget as drawn whole: after a show, a map
// or an expose the window repaints and flushes on its own time.
bool ScreenCatchesUp(QWidget& widget)
{
    return QTest::qWaitFor([&] { return Screen(*widget.window(), DeviceRect(widget)) == Whole(widget); }, 5000);
}

class TitlesOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kServer.Running()) << "Xvfb could not be started";
        ASSERT_NE(Connection(), nullptr);
        window.resize(220, 150);
        title = new TZtTitle(&window);
        title->setGeometry(10, 30, 170, 90);
        title->SetBorderStyle(TBorderStyle::bsNone);
        title->SetInterval(0);  // ticks by hand
        title->SetStep(2);
        title->SetTitles({platform::ToCp1251(QStringLiteral("Тарквиль")), "",
                          platform::ToCp1251(QStringLiteral("игра в слова")), "* * *"});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Ticks `count` times; false at the first frame the screen shows otherwise.
    ::testing::AssertionResult ticksShowWhole(int count)
    {
        for (int i = 0; i < count; ++i) {
            title->ScrollTick();
            QCoreApplication::processEvents();
            Sync();
            if (Screen(window, DeviceRect(*title)) != Whole(*title))
                return ::testing::AssertionFailure() << "tick " << i << " at offset " << title->Offset();
        }
        return ::testing::AssertionSuccess();
    }

    QWidget window;
    TZtTitle* title = nullptr;
};

}  // namespace

TEST_F(TitlesOnX, EveryFrameOfTwoPassesIsWhatDrawingItWholeGives)
{
    ASSERT_TRUE(ticksShowWhole(3));
    EXPECT_EQ(ChildWindows(window), 0) << "the window has no X window of its own below it";
    // A pass is the text's height and the widget's; two of them cross a restart.
    EXPECT_TRUE(ticksShowWhole(2 * (4 * 20 + 90) / 2));
}

TEST_F(TitlesOnX, ComesBackWholeAfterAHideAndAnotherWindowOnTop)
{
    ASSERT_TRUE(ticksShowWhole(40));
    title->hide();
    title->ScrollTick();
    title->show();
    ASSERT_TRUE(ScreenCatchesUp(*title));
    EXPECT_TRUE(ticksShowWhole(5));

    QWidget cover;
    cover.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    cover.setGeometry(QRect(window.geometry().topLeft(), QSize(120, 120)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    title->ScrollTick();  // under the cover
    QCoreApplication::processEvents();
    cover.hide();
    ASSERT_TRUE(ScreenCatchesUp(*title));
    EXPECT_TRUE(ticksShowWhole(5));
}

// A window manager minimises a window by unmapping it: the widgets stay
// visible to Qt, but nothing is exposed. Ticks meanwhile must not leave old
// rows behind when it is mapped again.
TEST_F(TitlesOnX, TicksWhileUnmappedShowWholeOnceMappedAgain)
{
    ASSERT_TRUE(ticksShowWhole(30));
    xcb_connection_t* c = Connection();
    xcb_unmap_window(c, WindowId(window));
    Sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->isExposed(); }, 5000));
    for (int i = 0; i < 25; ++i) {
        title->ScrollTick();
        QCoreApplication::processEvents();
    }
    xcb_map_window(c, WindowId(window));
    Sync();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(ScreenCatchesUp(*title)) << "at offset " << title->Offset();
    EXPECT_TRUE(ticksShowWhole(10));
}

// A looping picture turned over by its movie: each frame the screen shows is
// the one the widget draws, and both colours come by.
TEST(LogoOnX, TheScreenShowsEachFrameTheWidgetDraws)
{
    ASSERT_TRUE(kServer.Running());
    QWidget window;
    window.resize(60, 40);
    auto* logo = new TRxGIFAnimator(&window);
    logo->setGeometry(10, 10, 12, 8);
    logo->SetAnimate(true);
    // Red, blue, red: each shown long enough that a look at the screen rarely
    // falls on either side of a turn.
    const std::string gif = MakeAnimatedGif(12, 8, {{0, 0, 12, 8, 0, 25}, {0, 0, 12, 8, 1, 25}, {0, 0, 12, 8, 0, 25}});
    ASSERT_TRUE(logo->LoadFromData(QByteArray(gif.data(), qsizetype(gif.size()))));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(ChildWindows(window), 0);

    std::set<QRgb> colours;
    int checked = 0;
    for (int attempt = 0; attempt < 20 && checked < 4; ++attempt) {
        QTest::qWait(300);  // a turn since the last look
        EXPECT_TRUE(logo->Playing());
        // The last turn's repaint reaches the server; the movie turns only in the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        Sync();
        const int frame = logo->CurrentFrame();
        const QImage screen = Screen(window, DeviceRect(*logo));
        const QImage whole = Whole(*logo);
        if (logo->CurrentFrame() != frame)
            continue;  // a turn came in between
        EXPECT_EQ(screen, whole) << "frame " << frame;
        colours.insert(screen.pixel(0, 0));
        ++checked;
    }
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(colours.size(), 2u) << "both colours were on the screen";
}
