/*
 * Checks the small floating banner window by sending it made-up mouse events and reading back its
 * position, the link it opened and the values it stored in temp.ini. The fixture loads an 88 x 31
 * picture and sizes the window to 98 x 31, so ten columns are left for the drag strip beside the
 * picture. A press, moves and a release go through SendMouse, and the place written at the release
 * is what a later show must restore. KeepOnScreen, the rule that holds a dragged window inside the
 * screen, is tested by itself with plain rectangles.
 */
#include "banner/ubannerfrm.h"

#include "controls/RxGIFAnimator.h"
#include "platform/Paths.h"
#include "platform/QtColor.h"
#include "platform/TColor.h"
#include "support/Zt_Ini.h"
#include "Fakes.h"
#include "TinyGif.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Expected positions are computed from the real primary screen, so the tests hold at whatever
// resolution they run.
QSize Screen()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The point is local to the target and is turned into a global one from where the target stands at
// that moment. After the window has moved, the same local point therefore means another place on
// the screen. Delivery is synchronous, so the result can be checked on the next line.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held)
{
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

class BannerFrmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stored place lives outside the temporary directory and would otherwise carry over
        // from one test to the next.
        QFile::remove(QString::fromStdString(platform::WindowsDir() + "temp.ini"));
        ASSERT_TRUE(dir.isValid());
        const std::string gif = dir.path().toStdString() + "/p.gif";
        QFile file(QString::fromStdString(gif));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = MakeGif(88, 31);
        file.write(bytes.data(), qint64(bytes.size()));
        // Closing flushes the bytes to disk before the picture is loaded from the same path.
        file.close();
        ASSERT_TRUE(frm.Banner->LoadFromFile(gif));
        frm.resize(98, 31);
        frm.SetLink("http://link.example/");
    }

    // The fallback -12345 is a place no test uses, so reading it back means that nothing was
    // stored.
    int stored(const char* ident) const
    {
        return IniReadInt("temp.ini", TLqBannerFrm::PositionSection(), ident, -12345);
    }

    // Members are built in this order and destroyed in reverse, so the fakes are in place before
    // the window is built and outlast it.
    FakeServices fakes;
    QTemporaryDir dir;
    TLqBannerFrm frm;
};

// Rectangles are left, top, right, bottom, and the window is shifted, not shrunk: {-5, 20, 93, 51}
// moves right by 5 to {0, 20, 98, 51} and stays 98 wide.
TEST(KeepOnScreen, PinsEachEdgeInTurn)
{
    const QSize window(98, 31);
    const QSize screen(800, 600);
    struct Case {
        const char* name;
        TRect proposed;
        TRect kept;
    };
    const Case cases[] = {
        {"inside", {10, 20, 108, 51}, {10, 20, 108, 51}},
        {"flush with every edge", {702, 569, 800, 600}, {702, 569, 800, 600}},
        {"past the left", {-5, 20, 93, 51}, {0, 20, 98, 51}},
        {"past the top", {10, -1, 108, 30}, {10, 0, 108, 31}},
        {"past the bottom", {10, 580, 108, 611}, {10, 569, 108, 600}},
        {"past the right", {750, 20, 848, 51}, {702, 20, 800, 51}},
        {"past the top left corner", {-50, -50, 48, -19}, {0, 0, 98, 31}},
        {"past the bottom right corner", {790, 590, 888, 621}, {702, 569, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.proposed, window, screen), c.kept) << c.name;

    // A window wider than the screen: the right-edge rule comes last and wins.
    EXPECT_EQ(KeepOnScreen({-10, 0, 890, 31}, QSize(900, 31), screen), (TRect{-100, 0, 800, 31}));
}

TEST_F(BannerFrmTest, LooksAsDesigned)
{
    EXPECT_TRUE(frm.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frm.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("LqBannerFrm"));
    EXPECT_EQ(frm.Banner->pos(), QPoint(10, 0));
    EXPECT_EQ(frm.Banner->size(), QSize(88, 31));
    EXPECT_EQ(frm.Banner->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(frm.Banner->Animate());

    // The strip is a raised button-face bar over the full height of the window.
    frm.resize(98, 60);
    // Taller than the 31-row picture, the window must still paint its strip near the bottom, which
    // is why rows 57 and 59 are sampled. Column 1 is the light edge, column 8 the shadow and
    // column 9 the black outer edge.
    const QImage shot = frm.grab().toImage();
    const QRgb face = ResolveColor(clBtnFace).rgb();
    EXPECT_EQ(shot.pixel(5, 30), face);
    EXPECT_EQ(shot.pixel(5, 57), face);
    EXPECT_EQ(shot.pixel(1, 30), ResolveColor(clBtnHighlight).rgb());
    EXPECT_EQ(shot.pixel(8, 30), ResolveColor(clBtnShadow).rgb());
    EXPECT_EQ(shot.pixel(9, 59), QColor(Qt::black).rgb());
    EXPECT_EQ(frm.palette().color(QPalette::Window), PlainColor(clBlue));
}

TEST_F(BannerFrmTest, FirstShowIsCentredAtTheTopThenTheStoredPlaceIsUsed)
{
    frm.show();
    EXPECT_EQ(frm.pos(), QPoint((Screen().width() - 98) / 2, 0));

    frm.move(40, 70);
    frm.FormDeactivate();
    EXPECT_EQ(stored("Left"), 40);
    EXPECT_EQ(stored("Top"), 70);
    // Moving away first means that a return to (40, 70) can only come from the stored values.
    frm.move(0, 0);
    frm.FormActivate();
    EXPECT_EQ(frm.pos(), QPoint(40, 70));

    // A place off the present screen is used as stored; only dragging corrects.
    IniWriteInt("temp.ini", TLqBannerFrm::PositionSection(), "Left", 5000);
    // Only Left was overwritten, so Top still comes back as 70.
    frm.FormActivate();
    EXPECT_EQ(frm.pos(), QPoint(5000, 70));
}

// Values under another program path must be ignored, which leaves the window with nothing stored
// and so centred at the top.
TEST_F(BannerFrmTest, PositionIsKeptPerExecutablePath)
{
    IniWriteInt("temp.ini", "/elsewhere/brinmor", "Left", 7);
    IniWriteInt("temp.ini", "/elsewhere/brinmor", "Top", 8);
    frm.FormActivate();
    EXPECT_EQ(frm.pos(), QPoint((Screen().width() - 98) / 2, 0));
    EXPECT_FALSE(TLqBannerFrm::PositionSection().empty());
}

TEST_F(BannerFrmTest, StripAndFirstPictureColumnDragTheRestClicks)
{
    EXPECT_TRUE(frm.DragColumn(0));
    EXPECT_TRUE(frm.DragColumn(10));
    EXPECT_FALSE(frm.DragColumn(11));

    frm.show();
    frm.move(100, 100);
    // Column 10 is the picture's column 0: a drag, not a click.
    SendMouse(frm.Banner, QEvent::MouseButtonPress, {0, 5}, Qt::LeftButton);
    // The picture starts at column 10, so the press was at global (110, 105) and this move is at
    // (140, 125): the window travels by (30, 20).
    SendMouse(frm.Banner, QEvent::MouseMove, {30, 25}, Qt::LeftButton);
    EXPECT_EQ(frm.pos(), QPoint(130, 120));
    SendMouse(frm.Banner, QEvent::MouseButtonRelease, {30, 25}, Qt::NoButton);
    EXPECT_TRUE(fakes.shell.opened.empty());

    // Column 11 is a click on the picture.
    SendMouse(frm.Banner, QEvent::MouseButtonPress, {1, 5}, Qt::LeftButton);
    SendMouse(frm.Banner, QEvent::MouseButtonRelease, {1, 5}, Qt::NoButton);
    EXPECT_EQ(fakes.shell.opened, std::vector<std::string>{"http://link.example/"});
    // Neither the earlier release nor the click has moved the window any further.
    EXPECT_EQ(frm.pos(), QPoint(130, 120));
}

// The window is never activated, so the end of a drag stores the new place,
// and the next showing puts it there.
TEST_F(BannerFrmTest, TheEndOfADragStoresThePlace)
{
    frm.show();
    frm.move(100, 100);
    SendMouse(&frm, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
    // From global (103, 103) to (153, 123) is a shift of (50, 20), giving (150, 120).
    SendMouse(&frm, QEvent::MouseMove, {53, 23}, Qt::LeftButton);
    EXPECT_EQ(stored("Left"), -12345) << "not while dragging";
    SendMouse(&frm, QEvent::MouseButtonRelease, {53, 23}, Qt::NoButton);
    EXPECT_EQ(stored("Left"), 150);
    EXPECT_EQ(stored("Top"), 120);

    // Dragged by the picture's first column just the same.
    SendMouse(frm.Banner, QEvent::MouseButtonPress, {0, 5}, Qt::LeftButton);
    SendMouse(frm.Banner, QEvent::MouseMove, {10, 15}, Qt::LeftButton);
    SendMouse(frm.Banner, QEvent::MouseButtonRelease, {10, 15}, Qt::NoButton);
    EXPECT_EQ(stored("Left"), 160);
    EXPECT_EQ(stored("Top"), 130);

    frm.hide();
    // Moved while hidden, so the stored place has to be applied by the show itself.
    frm.move(0, 0);
    frm.show();
    EXPECT_EQ(frm.pos(), QPoint(160, 130));
}

TEST_F(BannerFrmTest, DraggingStopsFlushAgainstTheScreenEdges)
{
    frm.show();
    frm.move(100, 100);
    SendMouse(&frm, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
    SendMouse(&frm, QEvent::MouseMove, {-500, -500}, Qt::LeftButton);
    EXPECT_EQ(frm.pos(), QPoint(0, 0));
    // The window now stands at (0, 0), so this local point lies 500 pixels beyond the far corner
    // of the screen.
    SendMouse(&frm, QEvent::MouseMove, {Screen().width() + 500, Screen().height() + 500}, Qt::LeftButton);
    EXPECT_EQ(frm.pos(), QPoint(Screen().width() - 98, Screen().height() - 31));
    SendMouse(&frm, QEvent::MouseButtonRelease, {3, 3}, Qt::NoButton);
}

TEST_F(BannerFrmTest, ClickWithoutAWebLinkDoesNothing)
{
    for (const char* link : {"", "file:///etc/passwd", "/bin/sh"}) {
        frm.SetLink(link);
        frm.BannerClick();
    }
    EXPECT_TRUE(fakes.shell.opened.empty());
    // A link that does open shows that the empty record above came from the refused links and not
    // from a click that reaches nothing.
    frm.SetLink("https://ok.example/");
    frm.BannerClick();
    EXPECT_EQ(fakes.shell.opened, std::vector<std::string>{"https://ok.example/"});
}

}  // namespace
