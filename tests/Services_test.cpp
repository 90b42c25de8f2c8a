/*
 * Checks that the watcher from PrepareSoundOnFirstInput prepares the sound once, at the first user
 * input, and not while the event loop merely runs.
 */
#include "platform/Services.h"
#include "Fakes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(Services, SoundGetsReadyAtTheFirstInputOnly)
{
    FakeServices fakes;
    QWidget window;
    const std::unique_ptr<QObject> watch = platform::PrepareSoundOnFirstInput(fakes.sound);
    ASSERT_NE(watch, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.sound.prepared, 0) << "nothing before the player does something";
    // A menu shortcut is taken before it could arrive as a key press.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &override);
    EXPECT_EQ(fakes.sound.prepared, 1);
    // Two more keys and a mouse move follow; the count must stay at 1 instead of rising with each
    // event.
    QTest::keyClick(&window, Qt::Key_F2);
    QTest::keyClick(&window, Qt::Key_F3);
    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_EQ(fakes.sound.prepared, 1);
}
