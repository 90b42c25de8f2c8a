#include "platform/FirstFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Returns once every event queued before the call has been handled (they are
// handled in order), or false after the deadline.
bool HandleQueued()
{
    bool reached = false;
    QTimer::singleShot(0, qApp, [&] { reached = true; });
    return QTest::qWaitFor([&] { return reached; }, 5000);
}

}  // namespace

TEST(FirstFrame, WorkWaitsForTheWindowsFirstFrame)
{
    QWidget window;
    window.resize(120, 80);
    int runs = 0;
    platform::AfterFirstFrame(&window, [&] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "not before the window is shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    window.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->isExposed(); }, 5000));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(HandleQueued());  // whatever the second exposure queued
    EXPECT_EQ(runs, 1) << "once";
}

TEST(FirstFrame, NothingRunsForAWindowThatGoesUnshown)
{
    int runs = 0;
    {
        QWidget window;
        platform::AfterFirstFrame(&window, [&] { ++runs; });
    }
    ASSERT_TRUE(HandleQueued());  // whatever the window left queued
    EXPECT_EQ(runs, 0);
}

TEST(FirstFrame, AWindowShownButNeverExposedGetsItsWorkAfterASecond)
{
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);  // shown for Qt, never exposed
    int runs = 0;
    platform::AfterFirstFrame(&window, [&] { ++runs; });
    QElapsedTimer sinceShown;
    window.show();
    sinceShown.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
    // The fallback is a coarse timer, which may fire up to 5 % early.
    EXPECT_GE(sinceShown.elapsed(), 900) << "only once the second has passed";
}
