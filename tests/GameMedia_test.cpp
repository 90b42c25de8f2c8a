// Sounds and hangman pictures of the main window: the sound switch that the
// engine's sounds follow, and the pictures read from the resource library.
#include "game/Game.h"

#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "support/Zt_Regis.h"
#include "Cp1251Text.h"
#include "GameWindowTest.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Opens the main window for each test and reads its sound item and picture label through their
// object names, so renaming either widget in the form makes the lookup return null.
class Media : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        open();
        // The tests below count message boxes exactly, so a box left over from start-up would
        // spoil them. A fatal failure here also keeps the test body from running.
        ASSERT_TRUE(fakes.dialogs.boxes.empty());
    }

    // The window as the engine sees it.
    IGameView& view() { return *form; }
    QAction* soundItem() const { return form->findChild<QAction*>(QStringLiteral("MMZwuk")); }

    QLabel* image() const { return form->findChild<QLabel*>(QStringLiteral("Image1")); }

    // A hidden label gives a default QSize, which is invalid, so one size check also tells whether
    // the picture is on show.
    QSize shownPicture() const { return image()->isHidden() ? QSize() : image()->pixmap().size(); }
};

TEST_F(Media, SoundItemTogglesAndTheNextSoundFollowsIt)
{
    soundItem()->setChecked(true);
    // The handler flips the tick itself: it starts true here and must end false.
    form->MMZwukClick();
    EXPECT_FALSE(soundItem()->isChecked());
    // The default passed is the opposite of the value expected, so a setting that was not written
    // fails the check.
    EXPECT_FALSE(RegReadBool(kGameSection, cp("Звук вкл."), true, kGameKeyPath));
    form->Engine().Wave("net", false, true);
    EXPECT_TRUE(fakes.sound.played.empty());
    form->MMZwukClick();
    EXPECT_TRUE(RegReadBool(kGameSection, cp("Звук вкл."), false, kGameKeyPath));
    form->Engine().Wave("net", false, true);
    EXPECT_EQ(fakes.sound.names(), std::vector<std::string>{"net"});
    EXPECT_EQ(fakes.sound.played[0].path, location.dir + "net.wav");

    soundItem()->setChecked(false);  // a tick set by anyone, as start-up sets it
    form->Engine().Wave("net", false, true);
    // The count stays at the one sound played after the second click. Only the tick changed here,
    // not the handler's stored setting, so the engine must look at the tick.
    EXPECT_EQ(fakes.sound.played.size(), 1u);
}

TEST_F(Media, ShowsEveryStageOfTheDeliveredLibrary)
{
    for (int stage = 1; stage <= 12; ++stage) {
        view().ViewJpeg(stage);
        const QSize size = shownPicture();
        EXPECT_TRUE(size.isValid()) << stage;
        EXPECT_LE(size.width(), 166);
        EXPECT_LE(size.height(), 368);
    }
    // Stage 0 clears the picture and is no error, so it brings no message.
    view().ViewJpeg(0);
    EXPECT_TRUE(image()->isHidden());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

// The test library: 1 a 6x10 picture, 3 a JPEG cut short, 4 text, 5 a 64x64 picture.
TEST_F(Media, ABrokenPictureHidesTheGallowsAndIsReportedOnce)
{
    useLibrary(QStringLiteral(BRINMOR_TEST_PE_DIR "test32.dll"));
    view().ViewJpeg(1);
    EXPECT_EQ(shownPicture(), QSize(6, 10));
    view().ViewJpeg(3);
    EXPECT_TRUE(image()->isHidden());
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, cp("Файл BRINMOR.DLL повреждён: нет рисунка 3"));
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, cp("Ошибка"));
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Error);
    // Picture 5 is shown before each bad stage, so the hidden label comes from that stage and not
    // from the failure before it.
    for (int stage : {4, 6, 12}) {
        view().ViewJpeg(5);
        EXPECT_EQ(shownPicture(), QSize(64, 64));
        view().ViewJpeg(stage);
        EXPECT_TRUE(image()->isHidden()) << stage;
    }
    // The message comes once for the library, not once for each stage: 3 was reported, while 4, 6
    // and 12 only hide the label.
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
}

TEST_F(Media, ATruncatedOrVanishedLibraryIsADamagedOne)
{
    useLibrary(builtLibrary(), 3000);
    view().ViewJpeg(12);
    EXPECT_TRUE(image()->isHidden());
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, cp("Файл BRINMOR.DLL повреждён: нет рисунка 12"));

    // The file goes after its first failure was reported, so a different stage now hides the
    // picture without a second box.
    QFile::remove(dir.filePath(QStringLiteral("brinmor.dll")));
    view().ViewJpeg(2);
    EXPECT_TRUE(image()->isHidden());
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
}

}  // namespace
