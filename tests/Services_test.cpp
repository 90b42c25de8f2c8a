#include "Fakes.h"
#include "Services.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(Services, SoundGetsReadyAtTheFirstInputOnly)
{
    FakeServices fakes;
    QWidget window;
    platform::PrepareSoundOnFirstInput();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.sound.prepared, 0) << "nothing before the player does something";
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(fakes.sound.prepared, 1);
    QTest::keyClick(&window, Qt::Key_F3);
    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_EQ(fakes.sound.prepared, 1);
}
