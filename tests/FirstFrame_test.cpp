#include "platform/FirstFrame.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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
    window.show();
    QTest::qWait(50);
    EXPECT_EQ(runs, 1) << "once";
}

TEST(FirstFrame, NothingRunsForAWindowThatGoesUnshown)
{
    int runs = 0;
    {
        QWidget window;
        platform::AfterFirstFrame(&window, [&] { ++runs; });
    }
    QTest::qWait(20);
    EXPECT_EQ(runs, 0);
}

TEST(FirstFrame, AWindowShownButNeverExposedGetsItsWorkAfterASecond)
{
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);  // shown for Qt, never exposed
    int runs = 0;
    platform::AfterFirstFrame(&window, [&] { ++runs; });
    window.show();
    QTest::qWait(300);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 5000));
}
