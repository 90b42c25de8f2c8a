// The scrolling titles and a looping picture on a real X server, where the
// server itself shows them: what reaches the screen must be, frame by frame,
// what drawing the whole widget gives. Each run of this executable starts a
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

// What the screen shows of `rect` (device pixels) of the window, child windows included.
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

class TitlesOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kServer.Running()) << "Xvfb could not be started";
        ASSERT_NE(Connection(), nullptr);
        window.resize(220, 150);
        title = new TZtTitle(&window);
        title->setGeometry(10, 30, 170, 90);
        title->SetBorderStyle(bsNone);
        title->SetInterval(0);  // ticks by hand
        title->SetStep(2);
        title->SetTitles({platform::ToCp1251(QStringLiteral("Тарквиль")), "",
                          platform::ToCp1251(QStringLiteral("игра в слова")), "* * *"});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QRect deviceRect() const
    {
        const qreal ratio = window.devicePixelRatioF();
        return QRect(title->pos() * ratio, title->size() * ratio);
    }

    // Ticks `count` times; false at the first frame the screen shows otherwise.
    ::testing::AssertionResult ticksShowWhole(int count)
    {
        for (int i = 0; i < count; ++i) {
            title->ScrollTick();
            QCoreApplication::processEvents();
            const QImage screen = Screen(window, deviceRect());
            if (screen != Whole(*title))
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
    EXPECT_EQ(ChildWindows(window), 1) << "the server shows the text rectangle";
    // A pass is the text's height and the widget's; two of them cross a restart.
    EXPECT_TRUE(ticksShowWhole(2 * (4 * 20 + 90) / 2));
}

TEST_F(TitlesOnX, ComesBackWholeAfterAHideAndAnotherWindowOnTop)
{
    ASSERT_TRUE(ticksShowWhole(40));
    title->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(ChildWindows(window), 0);
    title->show();
    QTest::qWait(200);  // the window repaints the widget's border rows
    EXPECT_TRUE(ticksShowWhole(5));

    QWidget cover;
    cover.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    cover.setGeometry(QRect(window.geometry().topLeft(), QSize(120, 120)));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    QTest::qWait(200);
    EXPECT_TRUE(ticksShowWhole(5));
}

// With its timer running the surface plays frames made ahead, from a thread of
// its own; stopping takes the widget back to the frame on the screen, and that
// frame is, each time, what drawing the widget whole gives.
TEST_F(TitlesOnX, FramesPlayedByTheServerAreTheWidgetsOwn)
{
    ASSERT_TRUE(ticksShowWhole(1));
    int restarts = 0;
    int last = title->Offset();
    for (int round = 0; round < 12; ++round) {
        title->SetInterval(5);
        QTest::qWait(120);
        title->SetInterval(0);
        QCoreApplication::processEvents();
        restarts += title->Offset() < last ? 1 : 0;
        last = title->Offset();
        const QImage screen = Screen(window, deviceRect());  // before the grab repaints it
        ASSERT_EQ(screen, Whole(*title)) << "round " << round << " at offset " << last;
    }
    EXPECT_GE(restarts, 1) << "the text started again from the bottom";
}

// A looping picture is turned over by the server; stopped, the widget holds
// the frame the screen showed.
TEST(LogoOnX, TheServerTurnsTheFramesAndTheWidgetKeepsTheLastShown)
{
    ASSERT_TRUE(kServer.Running());
    QWidget window;
    window.resize(60, 40);
    auto* logo = new TRxGIFAnimator(&window);
    logo->setGeometry(10, 10, 12, 8);
    logo->SetAnimate(true);
    // Red, blue, red: each shown long enough that a look at the screen and a
    // stop rarely fall on either side of a turn.
    const std::string gif = MakeAnimatedGif(12, 8, {{0, 0, 12, 8, 0, 25}, {0, 0, 12, 8, 1, 25}, {0, 0, 12, 8, 0, 25}});
    ASSERT_TRUE(logo->LoadFromData(QByteArray(gif.data(), qsizetype(gif.size()))));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ChildWindows(window) == 1; }, 2000)) << "the server shows the picture";

    const qreal ratio = window.devicePixelRatioF();
    const QRect rect(logo->pos() * ratio, logo->size() * ratio);
    std::set<QRgb> colours;
    int checked = 0;
    for (int attempt = 0; attempt < 20 && checked < 4; ++attempt) {
        QTest::qWait(300);  // a turn since it last started
        EXPECT_TRUE(logo->Playing());
        const int frame = logo->CurrentFrame();
        const QImage screen = Screen(window, rect);
        colours.insert(screen.pixel(0, 0));
        logo->SetAnimate(false);
        if (logo->CurrentFrame() != frame) {
            logo->SetAnimate(true);
            continue;  // a turn came in between
        }
        EXPECT_EQ(ChildWindows(window), 0);
        QTest::qWait(50);  // the widget paints its frame again
        EXPECT_EQ(Screen(window, rect), screen) << "frame " << frame;
        EXPECT_EQ(Whole(*logo), screen);
        ++checked;
        logo->SetAnimate(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ChildWindows(window) == 1; }, 2000));
    }
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(colours.size(), 2u) << "both colours were on the screen";
}
