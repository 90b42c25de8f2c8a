// The main window driven headless: its controls and menu, start-up, the two
// screens, and the wiring of buttons, typed letters and commands into the
// engine, including input that arrives while a try is being handled.
#include "game/Game.h"

#include "banner/BannerGet.h"
#include "banner/ubannerfrm.h"
#include "controls/GradBtn.h"
#include "controls/RxGIFAnimator.h"
#include "controls/SpokenText.h"
#include "controls/Zt_Title.h"
#include "game/FriendWordBox.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "support/Zt_Ini.h"
#include "support/Zt_Regis.h"
#include "support/Zt_tools.h"
#include "Cp1251Text.h"
#include "GameWindowTest.h"
#include "TinyGif.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Events = std::vector<std::string>;

// Returns a heap event because its two kinds of caller free it differently: postEvent() takes
// ownership and deletes it after delivery, while sendEvent() does not, so typeText() holds it in a
// unique_ptr. The key code is Key_unknown, which leaves the text as the only thing a receiver can
// read the letter from.
QKeyEvent* typedKey(QChar c)
{
    return new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// A file in the banner's folder, as an earlier run left it.
void putBannerFile(const char* name, const std::string& bytes)
{
    // The file name is appended directly, so the folder's path has to end in a separator. It comes
    // as a cp1251 string and is decoded before Qt sees it.
    const QString work = platform::FromCp1251(platform::WindowsDir());
    // An ASSERT leaves only this helper, not the test that called it: the test is marked as failed
    // but runs on without the file.
    ASSERT_TRUE(QDir().mkpath(work));
    QFile file(work + QString::fromLatin1(name));
    // Truncate matters when one test writes the same name several times: a shorter picture must
    // not keep the tail of the longer one before it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

// A one-entry banner list with its picture cached, checked today.
void cacheOneBanner(const std::string& gif)
{
    // The entry is a picture address and a link, parted by a bar. The address ends in x.gif, the
    // name the picture is stored under in the next line, so the two must change together.
    putBannerFile("banner.ini", "[banner]\r\nhttp://127.0.0.1/x.gif|http://x.example/#x\r\n");
    putBannerFile("x.gif", gif);
    // A bare ini name means the file in the banner's folder, the same temp.ini that
    // clearBannerFolder() removes. The stamp has to equal the day on the fake clock, which is also
    // what TheFirstBannerStepWaitsForTheFirstFrame expects the game to write.
    IniWriteStr("temp.ini", "banner", cp("дата"), "15.12.2026");
}

// The banner folder is not the test's own program folder, so what is left there would be seen by
// later tests. Callers destroy the window with form.reset() first, so that nothing in it still
// works with these files. A file that is not there is passed over, as the result of remove() is
// not looked at.
void clearBannerFolder()
{
    const QString work = platform::FromCp1251(platform::WindowsDir());
    for (const char* name : {"banner.ini", "x.gif", "temp.ini"})
        QFile::remove(work + QString::fromLatin1(name));
}

// Key presses that carry the typed characters, as a keyboard layout gives them.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        // sendEvent() handles the press before it returns, so each letter is fully dealt with
        // before the next one is made. typeAhead() is the counterpart, where the letters queue up.
        const std::unique_ptr<QKeyEvent> press(typedKey(c));
        QApplication::sendEvent(target, press.get());
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The fixture of the window tests. open() builds a window, play() puts it into a game with a known
// word, and the small lookups below read its controls by object name. Sounds, dialogs and the
// clock are fakes that report into one journal, so a test can check the order of events across all
// of them and not just within one.
class GameWindow : public GameWindowTest {
protected:
    // Entries have a kind and a detail, such as "sound:Bog", "input:*****" or
    // "window:FriendWordBox", in the order they happened.
    Events journal;

    void SetUp() override
    {
        GameWindowTest::SetUp();
        // The three fakes share this one function. It captures the fixture, whose journal has to
        // outlive whatever may still report to it.
        const auto note = [this](const std::string& entry) { journal.push_back(entry); };
        fakes.sound.note = note;
        fakes.dialogs.note = note;
        fakes.clock.note = note;
    }

    // Hides the base fixture's open() to drop what start-up wrote to the journal; the boxes and
    // sounds recorded by the fakes themselves stay. A second call stands for a restart: it puts a
    // new window in form, so a reference taken from an earlier call must not be used afterwards.
    TForm1& open()
    {
        GameWindowTest::open();
        journal.clear();
        return *form;
    }

    // A classic game of that one word (a dictionary of one line).
    TForm1& play(const char* utf8Word, int category = 7)
    {
        // The dictionary and the stored category are written before the game starts, because
        // N2Click() picks the word from them. With "cat" and 99 the file is DIC/99.dic with the
        // single line cat, and the hidden word becomes CAT.
        writeFile("DIC/" + std::to_string(category) + ".dic", cp(utf8Word) + "\r\n");
        RegWriteInt(kGameSection, cp("Классика"), category, kGameKeyPath);
        // A window that is already open is kept, so a test can play two games in a row and see
        // what the second one resets.
        if (!form)
            open();
        form->N2Click();
        EXPECT_EQ(form->Engine().Game().HiddenWord, platform::UpperCase(cp(utf8Word)));
        // The journal and the sound list are emptied after the start, so a test sees only what its
        // own actions cause, without the "Bog" of the new game.
        journal.clear();
        fakes.sound.played.clear();
        return *form;
    }

    QAction* item(const char* name) const { return control<QAction>(name); }
    // Tags run from 1 to 33, row by row in alphabetical order: 2 is Б and 12 is К on the Russian
    // keyboard.
    TGradBtn* key(int tag) const { return control<TGradBtn>(("AlphaButton" + std::to_string(tag)).c_str()); }
    // The status line is a label placed inside the status bar and not the bar's own message, so
    // currentMessage() would not give this text.
    QString statusText() const { return form->statusBar()->findChild<QLabel*>()->text(); }

    TGradBtn* keyOf(const char* utf8Letter) const
    {
        // Searches by the present caption, since the same button carries another letter in an
        // English game. When no button matches, the failure is recorded and the first key
        // returned, so that the caller can go on without a null pointer.
        for (int tag = 1; tag <= 33; ++tag)
            if (key(tag)->Caption() == cp(utf8Letter))
                return key(tag);
        ADD_FAILURE() << utf8Letter;
        return key(1);
    }

    // Letters typed faster than the game answers: all of them wait in the
    // event queue before the first is handled.
    void typeAhead(const QString& text)
    {
        // Only presses are posted, and the queue owns them from here on.
        for (const QChar c : text)
            QCoreApplication::postEvent(form.get(), typedKey(c));
        // Nothing has been handled up to this call. It delivers the first letter, and those behind
        // it may be delivered from inside that letter's handler, which is the situation the tests
        // want. processEvents() then runs what is still pending.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Rows of a table (that of category 7 unless named) that hold a name.
    int namedRows(const char* key = "- 7") const
    {
        int rows = 0;
        const std::string ini = platform::ToCp1251(dir.path()) + "/brinmor.ini";
        for (int rank = 0; rank < 10; ++rank) {
            // Rows are stored scrambled. ScrambleText() with the same key turns them back, just as
            // the quiz tests use it to make their entries.
            const std::string entry = ScrambleText(IniReadStr(ini, key, std::to_string(rank), ""), kScrambleKey);
            // A name counts when its first non-blank character lies in columns 7 to 31. The first
            // seven columns are skipped, whatever they hold. In a row that is blank from column 7
            // on the search gives npos, which is not below 32, so the row does not count.
            if (entry.size() > 7 && entry.find_first_not_of(' ', 7) < 32)
                ++rows;
        }
        return rows;
    }

    // The whole idle state in one answer, used after wins, losses, GameClear() and refused
    // imports. A false result does not tell which part failed; the parts have to be checked one by
    // one then.
    bool idleScreen() const
    {
        // isVisibleTo() asks whether the titles would show if the window did, because many tests
        // never show the window and isVisible() would be false there. The logo is expected in the
        // middle of the 486 pixels: (486 - 88) / 2 = 199.
        return control<TZtTitle>("ZtTitle1")->isVisibleTo(form.get()) && control<QWidget>("Panel2")->isHidden() &&
               control<QLabel>("Label1")->isHidden() && control<QTextEdit>("Memo1")->isHidden() &&
               control<QLabel>("Image1")->isHidden() && !control<QTimer>("Timer1")->isActive() &&
               control<QMenu>("N6")->menuAction()->isEnabled() && control<QMenu>("N3")->menuAction()->isEnabled() &&
               control<TRxGIFAnimator>("RxGIF")->pos() == QPoint((486 - 88) / 2, 4) && statusText().isEmpty();
    }

    // Counts whole entries only, so "sound:click_1" needs its prefix.
    int count(const std::string& entry) const { return int(std::count(journal.begin(), journal.end(), entry)); }
};

TEST_F(GameWindow, OpensOnTheIdleScreenWithItsControlsInPlace)
{
    TForm1& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Игра \"Тарквиль\""));
    EXPECT_EQ(f.centralWidget()->size(), QSize(486, 368));
    EXPECT_EQ(f.statusBar()->geometry().height(), 19);
    // The height without the menu bar is the client area and the status bar: 368 + 19 = 387. The
    // menu bar is left out because its height depends on the style and font.
    EXPECT_EQ(f.height() - f.menuBar()->sizeHint().height(), 387);
    EXPECT_TRUE(idleScreen());
    EXPECT_EQ(control<TZtTitle>("ZtTitle1")->geometry(), QRect(0, 84, 486, 282));
    EXPECT_EQ(control<TZtTitle>("ZtTitle1")->Titles(), (std::vector<std::string>{cp("Тарквиль"), cp("игра в слова")}));
    EXPECT_EQ(control<QLabel>("Label1")->geometry(), QRect(296, 227, 84, 27));
    EXPECT_EQ(control<QLabel>("Image1")->geometry(), QRect(0, 0, 166, 368));
    EXPECT_EQ(control<TRxGIFAnimator>("RxGIFAnimator1")->geometry(), QRect(371, 4, 88, 31));
    // This control stays hidden at the start; it shows a banner only after KeepBannerInWindow().
    EXPECT_TRUE(control<TRxGIFAnimator>("RxGIFAnimator1")->isHidden());
    EXPECT_EQ(control<QTextEdit>("Memo1")->geometry(), QRect(207, 82, 246, 139));
    EXPECT_EQ(control<QWidget>("Panel2")->geometry(), QRect(192, 256, 276, 104));
    EXPECT_EQ(control<TGradBtn>("GradButton1")->geometry(), QRect(1, 75, 275, 26));
    EXPECT_EQ(control<TGradBtn>("GradButton1")->Caption(), cp("Знаю слово!"));
    // Timer1 gives the seconds of a game and runs only during one. Timer2 drives the banner steps
    // and runs from the start.
    EXPECT_EQ(control<QTimer>("Timer1")->interval(), 1000);
    EXPECT_EQ(control<QTimer>("Timer2")->interval(), 5000);
    EXPECT_TRUE(control<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(f.Engine().Game().ClassicMode);
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    EXPECT_FALSE(f.TerminateRequested());
}

// The logo changes frames at the titles' ticks, so that both repaint in one
// wake-up; while the titles stand still it turns on its own timer.
TEST_F(GameWindow, TheLogoTurnsAtTheTitlesTicks)
{
    // The logo has to be in the folder before open(), as the window loads it when it is built. The
    // last number of each frame is its GIF delay in hundredths of a second: 5 and 50 give 50 and
    // 500 ms.
    writeFile("logo.gif", MakeAnimatedGif(88, 31, {{0, 0, 88, 31, 0, 5}, {0, 0, 88, 31, 1, 50}}));
    TForm1& f = open();
    f.show();
    auto* logo = control<TRxGIFAnimator>("RxGIF");
    auto* titles = control<TZtTitle>("ZtTitle1");
    ASSERT_TRUE(logo->Playing());
    EXPECT_TRUE(logo->Clocked());

    // Frames of 50 and 500 ms: with the titles' timer held, only a tick moves the logo on.
    titles->findChild<QTimer*>()->stop();
    EXPECT_EQ(logo->CurrentFrame(), 0);
    // Twice the 50 ms of the first frame: a logo running on its own timer would have moved on by
    // now, so a frame number of 0 shows that it waits for a tick.
    QTest::qWait(100);
    EXPECT_EQ(logo->CurrentFrame(), 0);
    titles->ScrollTick();
    EXPECT_EQ(logo->CurrentFrame(), 1);

    // An interval of 0 stops the titles and hands the logo back to its own timer. It stands on
    // frame 1, which lasts 500 ms, and then wraps round to 0. The 5000 ms are only a limit for
    // slow machines.
    titles->SetInterval(0);
    EXPECT_FALSE(logo->Clocked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return logo->CurrentFrame() == 0; }, 5000));
    titles->SetInterval(50);
    EXPECT_TRUE(logo->Clocked());
}

TEST_F(GameWindow, KeyboardHasThirtyThreeButtonsInThreeRows)
{
    open();
    // In cp1251 each letter is one byte, so the letter of a tag is simply the byte at tag - 1. Ё
    // stands in its alphabetical place as tag 7.
    const std::string russian = cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    for (int tag = 1; tag <= 33; ++tag) {
        TGradBtn* button = key(tag);
        // Eleven keys to a row. Tag 12 gives row 1, column 0 and so (0, 25); tag 33 gives row 2,
        // column 10 and so (250, 50).
        const int row = (tag - 1) / 11, column = (tag - 1) % 11;
        EXPECT_EQ(button->Tag(), tag);
        // The first key alone starts one pixel to the right, at x = 1, though its width stays 25.
        EXPECT_EQ(button->geometry(), QRect(tag == 1 ? 1 : 25 * column, 25 * row, 25, 25)) << tag;
        EXPECT_EQ(button->Caption(), std::string(1, russian[std::size_t(tag - 1)])) << tag;
        // The two shadow colours do not follow the rows: tags 1 to 6 and 12 to 18 have one, the
        // others the second.
        const bool captionShadow = (tag <= 6) || (tag >= 12 && tag <= 18);
        EXPECT_EQ(button->BtnShadowClr(), captionShadow ? clCaptionText : clBtnShadow) << tag;
        EXPECT_EQ(button->GradientStyle(), gsElliptic);
        EXPECT_EQ(button->BtnFrameSize(), 0);
        EXPECT_TRUE(button->SwapColors());
        EXPECT_FALSE(button->ShowFocus());
    }
    // The word button has tag 0, outside the 1 to 33 of the letter keys, so the tag tells them
    // apart.
    EXPECT_EQ(control<TGradBtn>("GradButton1")->Tag(), 0);
    EXPECT_FALSE(control<TGradBtn>("GradButton1")->SwapColors());
    EXPECT_EQ(control<TGradBtn>("GradButton1")->EndColor(), clLime);
}

TEST_F(GameWindow, MenuItemsCarryTheirCaptionsHintsShortcutsAndTags)
{
    TForm1& f = open();
    EXPECT_EQ(item("N12")->text(), QStringLiteral("Тренажер \"О, Кварцель!\" "));
    EXPECT_EQ(item("N21")->text(), QStringLiteral("Тренажер \"О, Кварцель!\" "));
    EXPECT_EQ(control<QMenu>("N3")->title(), QStringLiteral("Тренажер \"О, Кварцель!\" "));
    EXPECT_EQ(item("N2")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(item("N12")->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(item("N8")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(item("N2")->toolTip(), QStringLiteral("Начать новую Классическую игру"));
    EXPECT_EQ(item("MMZwuk")->toolTip(), QStringLiteral("Включение/выключение звука"));
    EXPECT_EQ(item("N18")->toolTip(), QStringLiteral("http://zemtak.example/brinmor.html"));
    EXPECT_EQ(item("N19")->toolTip(), QStringLiteral("brinmor@zemtak.example"));
    QStringList captions;
    std::vector<int> tags;
    // The position in the menu is not the category: the first thirteen items are 3 to 15, then
    // come 98 and 99, then a separator whose tag is 0, and last the player's own list with 100.
    for (QAction* category : control<QMenu>("N6")->actions()) {
        captions << category->text();
        tags.push_back(TForm1::Tag(category));
    }
    EXPECT_EQ(captions.first(), QStringLiteral("3 буквы"));
    EXPECT_EQ(captions.at(2), QStringLiteral("5 букв"));
    EXPECT_EQ(captions.at(12), QStringLiteral("15 букв и более"));
    EXPECT_EQ(captions.at(14), QStringLiteral("Английские слова"));
    EXPECT_EQ(captions.last(), QStringLiteral("Свой словарь…"));
    EXPECT_EQ(tags, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 98, 99, 0, 100}));
    EXPECT_TRUE(control<QMenu>("N6")->actions().at(15)->isSeparator());
    EXPECT_EQ(TForm1::Tag(item("U3")), 3);
    EXPECT_EQ(item("K98")->text(), QStringLiteral("Разносортица"));
    QStringList top;
    for (QAction* menu : f.menuBar()->actions())
        top << menu->text();
    EXPECT_EQ(top, (QStringList{QStringLiteral("Игра"), QStringLiteral("Настройка"), QStringLiteral("Помощь")}));
}

TEST_F(GameWindow, MenuTicksFollowTheStoredChoices)
{
    // One start of the program: what is stored before it and which items must be ticked after it.
    struct Case {
        int level;
        int category;
        bool sound;
        bool hints;
        std::vector<bool> levelTicks;  // U1, U2, U3
        int tickedCategory;            // 0: none
    };
    const Case cases[] = {
        {0, 0, true, false, {true, false, false}, 7},  // 0: nothing stored, the defaults
        {2, 99, false, true, {false, true, false}, 99},
        {3, 3, true, false, {false, false, true}, 3},
        {4, 2, true, false, {false, false, false}, 0},  // no such items
        {1, 100, true, false, {true, false, false}, 100},  // the player's own list
    };
    for (const Case& c : cases) {
        // Each case starts with an empty store, or the values of the case before would show
        // through.
        QFile::remove(platform::FromCp1251(platform::ConfigDir() + "registry.reg"));
        // Level 0 marks the row in which nothing is written. Its other values are then the
        // defaults the window has to come up with: sound on, hints off, category 7.
        if (c.level) {
            RegWriteInt(kGameSection, cp("Уровень"), c.level, kGameKeyPath);
            RegWriteInt(kGameSection, cp("Классика"), c.category, kGameKeyPath);
            RegWriteBool(kGameSection, cp("Звук вкл."), c.sound, kGameKeyPath);
            RegWriteBool(kGameSection, cp("Подсказки"), c.hints, kGameKeyPath);
        }
        open();
        EXPECT_EQ(item("MMZwuk")->isChecked(), c.sound) << c.level;
        EXPECT_EQ(item("U4")->isChecked(), c.hints) << c.level;
        EXPECT_EQ((std::vector<bool>{item("U1")->isChecked(), item("U2")->isChecked(), item("U3")->isChecked()}),
                  c.levelTicks)
            << c.level;
        for (QAction* category : control<QMenu>("N6")->actions()) {
            // The separator has to be skipped: its tag 0 would match the 0 that means "none" in
            // the fourth case, and a tick would be expected on it.
            if (!category->isSeparator()) {
                EXPECT_EQ(category->isChecked(), TForm1::Tag(category) == c.tickedCategory)
                    << c.level << " K" << TForm1::Tag(category);
            }
        }
    }
}

TEST_F(GameWindow, SettingsItemsTickThemselvesAndStoreTheirChoice)
{
    TForm1& f = open();
    item("MMZwuk")->trigger();  // a click leaves the tick to the handler
    EXPECT_FALSE(item("MMZwuk")->isChecked());
    // The default handed to the read is the opposite of the value expected, here and in the reads
    // below. A value that was not stored at all would therefore fail the check.
    EXPECT_FALSE(RegReadBool(kGameSection, cp("Звук вкл."), true, kGameKeyPath));
    item("MMZwuk")->trigger();
    EXPECT_TRUE(item("MMZwuk")->isChecked());

    f.U4Click();
    EXPECT_TRUE(item("U4")->isChecked());
    EXPECT_TRUE(RegReadBool(kGameSection, cp("Подсказки"), false, kGameKeyPath));
    f.U4Click();
    EXPECT_FALSE(item("U4")->isChecked());
    EXPECT_FALSE(RegReadBool(kGameSection, cp("Подсказки"), true, kGameKeyPath));
}

TEST_F(GameWindow, ACategoryItemStoresItsTagTicksItselfAndStartsAGame)
{
    TForm1& f = open();
    // The word has three letters although the category is 5: the word is taken from the file as it
    // is, without a check of its length.
    writeFile("DIC/5.dic", "pen\r\n");
    for (int round = 0; round < 2; ++round) {  // also when it is ticked already
        // The category items share this handler, which takes the category from the tag of the item
        // it is given.
        f.K3Click(item("K5"));
        EXPECT_EQ(f.Engine().Game().HiddenWord, "PEN");
        EXPECT_FALSE(control<QWidget>("Panel2")->isHidden());
        for (QAction* category : control<QMenu>("N6")->actions())
            EXPECT_EQ(category->isChecked(), category == item("K5"));
    }
    EXPECT_EQ(RegReadInt(kGameSection, cp("Классика"), 0, kGameKeyPath), 5);
}

TEST_F(GameWindow, ALevelItemTicksItselfAndStartsAQuizOfThatLevel)
{
    TForm1& f = open();
    const std::string entry = ScrambleText(cp("Кто?|кот"), kScrambleKey);
    // A quiz entry is question and answer parted by a bar, scrambled as a whole. [6] is the only
    // section in the file, and the quiz of level 2 has to find its word there.
    writeFile("mulpa.faq", "[6]\r\n" + entry + "\r\n");
    for (int round = 0; round < 2; ++round) {  // also when it is ticked already
        f.U2Click();
        EXPECT_EQ(f.Engine().Game().HiddenWord, cp("КОТ"));
        EXPECT_FALSE(f.Engine().Game().ClassicMode);
        EXPECT_EQ((std::vector<bool>{item("U1")->isChecked(), item("U2")->isChecked(), item("U3")->isChecked()}),
                  (std::vector<bool>{false, true, false}));
        EXPECT_EQ(RegReadInt(kGameSection, cp("Уровень"), 0, kGameKeyPath), 2);
    }
}

TEST_F(GameWindow, MissingPictureLibraryStopsTheProgram)
{
    // The file must go before open(), since the window looks for it during start-up.
    QFile::remove(dir.filePath(QStringLiteral("brinmor.dll")));
    TForm1& f = open();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, cp("Отсутствует файл \"BRINMOR.DLL\""));
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, cp("Ошибка"));
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Error);
    // The window only records the wish to stop and does not end the process, so the test can still
    // look at it here.
    EXPECT_TRUE(f.TerminateRequested());
}

TEST_F(GameWindow, MissingDataFolderIsNamedAndStopsTheProgram)
{
    const std::string missing = platform::ToCp1251(dir.path()) + "/share/games/brinmor/";
    // The folder lies inside the test's own directory but is not created. It is set before open(),
    // which is when start-up uses it, and the box must name exactly this path.
    location = {missing, false};
    TForm1& f = open();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, cp("Не найдена папка с файлами игры:\n") + missing);
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, cp("Ошибка"));
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(f.TerminateRequested());
}

TEST_F(GameWindow, UnreadableTitlesLeaveTheDesignTicks)
{
    QFile::remove(dir.filePath(QStringLiteral("brinmor.txt")));
    // The stored values are chosen to differ from the ticks of the design: sound off, level 2,
    // hints on. If start-up had applied them after the titles failed, the checks below would see
    // it. K7 stays unticked as well, so the default category was not applied either.
    RegWriteInt(kGameSection, cp("Уровень"), 2, kGameKeyPath);
    RegWriteBool(kGameSection, cp("Звук вкл."), false, kGameKeyPath);
    RegWriteBool(kGameSection, cp("Подсказки"), true, kGameKeyPath);
    TForm1& f = open();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find("brinmor.txt"), std::string::npos);
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, cp("Ошибка"));
    EXPECT_TRUE(item("MMZwuk")->isChecked());
    EXPECT_FALSE(item("U2")->isChecked());
    EXPECT_FALSE(item("U4")->isChecked());
    EXPECT_FALSE(item("K7")->isChecked());
    EXPECT_TRUE(f.Engine().Game().PlayerName.empty());
    EXPECT_FALSE(f.TerminateRequested());
}

TEST_F(GameWindow, StartShowsTheGameScreen)
{
    TForm1& f = open();
    // No category is stored, so the game uses the default 7 and reads this file.
    writeFile("DIC/7.dic", "kot\r\n");
    f.N2Click();
    EXPECT_EQ(journal.back(), "sound:Bog");
    EXPECT_EQ(statusText(), QStringLiteral("  Не дай себя повесить!"));
    // One asterisk for each letter still hidden. The label has moved as well: from its design
    // place it takes the left edge and width of Memo1, 207 and 246.
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("***"));
    EXPECT_EQ(control<QLabel>("Label1")->geometry(), QRect(207, 227, 246, 27));
    EXPECT_EQ(control<TRxGIFAnimator>("RxGIF")->pos(), QPoint(296, 4));
    EXPECT_FALSE(control<QLabel>("Label1")->isHidden());
    EXPECT_FALSE(control<QWidget>("Panel2")->isHidden());
    EXPECT_TRUE(control<TZtTitle>("ZtTitle1")->isHidden());
    EXPECT_TRUE(control<QTextEdit>("Memo1")->isHidden());
    EXPECT_TRUE(control<QLabel>("Image1")->isHidden());
    EXPECT_TRUE(control<QTimer>("Timer1")->isActive());
    // During a game the menus of categories and quiz levels are closed, while the two items that
    // start a new game stay open and replace the running one.
    EXPECT_FALSE(control<QMenu>("N6")->menuAction()->isEnabled());
    EXPECT_FALSE(control<QMenu>("N3")->menuAction()->isEnabled());
    EXPECT_TRUE(item("N2")->isEnabled());
    EXPECT_TRUE(item("N12")->isEnabled());
    // Black to red is the colour of an untried key. A new game has to give it to all 33, whatever
    // was tried before; a tried key ends in blue.
    for (int tag = 1; tag <= 33; ++tag) {
        EXPECT_EQ(key(tag)->BeginColor(), clBlack);
        EXPECT_EQ(key(tag)->EndColor(), clRed);
    }
}

// A whole game through the window: keys recoloured, the picture of a miss, the
// win with its sounds, the name prompt and the table, then the idle screen.
TEST_F(GameWindow, AGameIsPlayedThroughTheButtons)
{
    TForm1& f = play("кот");
    keyOf("Б")->Click();
    EXPECT_EQ(key(2)->EndColor(), clBlue);
    EXPECT_FALSE(control<QLabel>("Image1")->isHidden());
    EXPECT_EQ(statusText(), QStringLiteral("  Нет буквы Б в этом слове!"));
    EXPECT_TRUE(fakes.sound.played[0].wait) << "click_1 is heard to its end";
    // The answer is queued before the letters because the name prompt is opened and answered
    // inside the click that wins.
    fakes.dialogs.answers.push_back({true, cp("Тест"), true});
    for (const char* letter : {"К", "О", "Т"})
        keyOf(letter)->Click();
    // Each try gives click_1 and then its verdict, "net" for a miss and "Prelestn" for a hit. One
    // miss and three hits make eight sounds, followed by the three of a won and ranked game.
    EXPECT_EQ(fakes.sound.names(),
              (Events{"click_1", "net", "click_1", "Prelestn", "click_1", "Prelestn", "click_1", "Prelestn", "Opiat",
                      "Povezlo", "kto-tam"}));
    EXPECT_EQ(f.Engine().Game().PlayerName, cp("Тест"));
    EXPECT_EQ(namedRows(), 1);
    EXPECT_EQ(fakes.dialogs.windows, std::vector<std::string>{"BestUser"});
    EXPECT_TRUE(idleScreen());
}

TEST_F(GameWindow, AWrongWordEndsTheGameThroughTheWordButton)
{
    TForm1& f = play("кошка");
    // Queued before the click, since the prompt runs inside it.
    fakes.dialogs.answers.push_back({true, cp("мышка"), true});
    control<TGradBtn>("GradButton1")->Click();
    // The prompt is given the mask, five asterisks here because no letter has been opened. The
    // whole journal is compared, so an additional sound or prompt would fail as well.
    EXPECT_EQ(journal, (Events{"sound:Meste", "input:*****", "sound:Chto", "sound:Bublgum"}));
    EXPECT_EQ(f.Engine().Game().Score, 0);
    EXPECT_TRUE(idleScreen());
}

TEST_F(GameWindow, EnglishCaptionsInTheEnglishCategoryAndBack)
{
    play("cat", 99);
    EXPECT_EQ(key(1)->Caption(), "A");
    EXPECT_EQ(key(26)->Caption(), "Z");
    // The 26 English letters leave seven keys over. They carry a blank and not an empty caption or
    // the old Russian letter.
    for (int tag = 27; tag <= 33; ++tag)
        EXPECT_EQ(key(tag)->Caption(), " ") << tag;
    // The same window plays on, so this shows that the captions are set again at each start.
    play("кот", 7);
    EXPECT_EQ(key(1)->Caption(), cp("А"));
    EXPECT_EQ(key(33)->Caption(), cp("Я"));
}

TEST_F(GameWindow, QuizGameShowsTheQuestionOnlyWithTheCheatSheet)
{
    // The sections all hold this same entry, so the checks do not depend on which one a quiz
    // takes.
    const std::string entries = ScrambleText(cp("Кто ловит мышей?|кошка"), kScrambleKey);
    writeFile("mulpa.faq", "[1]\r\n" + entries + "\r\n" + entries + "\r\n[2]\r\n" + entries + "\r\n");
    // An English game comes first to leave Latin captions on the keys, which the quiz then has to
    // replace.
    TForm1& f = play("cat", 99);
    for (bool cheat : {false, true}) {
        // setChecked() moves the tick without sending triggered(), as a click would. What the quiz
        // shows therefore follows the tick of the item.
        item("U4")->setChecked(cheat);
        f.N12Click();
        EXPECT_FALSE(f.Engine().Game().ClassicMode);
        // The text of the question is set in both rounds; only whether the control is hidden
        // depends on the tick.
        EXPECT_EQ(control<QTextEdit>("Memo1")->isHidden(), !cheat);
        EXPECT_EQ(control<QTextEdit>("Memo1")->toPlainText(), QStringLiteral("Кто ловит мышей?"));
        EXPECT_EQ(key(1)->Caption(), cp("А")) << "Russian captions in the quiz";
        EXPECT_FALSE(control<QWidget>("Panel2")->isHidden());
    }
}

TEST_F(GameWindow, TheTimerCountsSecondsOfTheGame)
{
    TForm1& f = play("кошка");
    // The handler is called directly, so two seconds pass without waiting for them.
    f.Timer1Timer();
    f.Timer1Timer();
    EXPECT_EQ(f.Engine().Game().ElapsedSeconds, 2);
    f.GameClear();
    EXPECT_EQ(f.Engine().Game().ElapsedSeconds, 0);
    EXPECT_TRUE(idleScreen());
}

TEST_F(GameWindow, ClosingSaysOshibkoyAndExitSaysOnlyZahodi)
{
    TForm1& f = play("кошка");
    f.close();
    EXPECT_EQ(fakes.sound.names(), (Events{"Oshibkoy"}));
    EXPECT_TRUE(fakes.sound.played[0].wait);
    // The window object still exists after close(), so its keys and commands can be called. They
    // must have no effect that can be heard.
    keyOf("К")->Click();
    f.N2Click();
    EXPECT_EQ(fakes.sound.names(), (Events{"Oshibkoy"})) << "a closed window plays no more";

    fakes.sound.played.clear();
    // This replaces the closed window, and f must not be used from here on.
    TForm1& g = open();
    g.show();
    g.N8Click();
    EXPECT_FALSE(control<TRxGIFAnimator>("RxGIF")->Animate());
    // The window is destroyed before the sounds are compared, so a farewell played during closing
    // or destruction would be in the list too.
    form.reset();
    EXPECT_EQ(fakes.sound.names(), (Events{"zahodi"}));
    EXPECT_TRUE(fakes.sound.played[0].wait);
}

TEST_F(GameWindow, TheFirstBannerStepWaitsForTheFirstFrame)
{
    // A stamp left by an earlier run would make the first check below meaningless.
    QFile::remove(platform::FromCp1251(platform::WindowsDir() + "temp.ini"));
    const auto stamp = [] { return IniReadStr("temp.ini", "banner", cp("дата"), ""); };
    TForm1& f = open();
    // The window is told that it is active while it is still not shown. The events are then run,
    // so a step that was tied to activation would have left its stamp by the check.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(stamp(), "") << "no banner step before the window is on the screen";
    f.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stamp().empty(); }, 5000));
    EXPECT_EQ(stamp(), "15.12.2026");
    EXPECT_EQ(banners.urls, std::vector<std::string>{kDefaultBannerSite + "banner.ini"}) << "the list comes first";
}

// On every start after the first, the cached banner appears just after the
// window: the game keeps the keyboard, and F2 starts a game at once.
TEST_F(GameWindow, TheBannerLeavesTheKeyboardToTheGame)
{
    writeFile("DIC/7.dic", cp("кошка") + "\r\n");
    RegWriteInt(kGameSection, cp("Классика"), 7, kGameKeyPath);
    // The list, the picture and today's stamp are all in place before the window opens, so the
    // banner can come from the cache.
    cacheOneBanner(MakeGif(88, 31));

    TForm1& f = open();
    f.show();
    TLqBannerFrm* banner = form->findChild<TztBanner*>(QStringLiteral("ztBanner1"))->BannerFrm();
    EXPECT_TRUE(QTest::qWaitFor([&] { return banner->isVisible(); }, 5000));
    // Once the banner is on the screen, the game has the keyboard (kept, or given back).
    EXPECT_TRUE(QTest::qWaitForWindowExposed(banner));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 5000));
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    // The key goes to the native window and not to a widget, so it takes the path on which menu
    // shortcuts are looked up. The ASSERT above is needed because there may be no focus window.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F2);
    EXPECT_EQ(f.Engine().Game().HiddenWord, cp("КОШКА"));

    // The window goes before its files do.
    form.reset();
    clearBannerFolder();
}

// Under Wayland: the banner in the window's own picture control, for pictures
// that fit beside the question, and never a floating window or a stored place.
TEST_F(GameWindow, WhereWindowsCannotPlaceThemselvesTheBannerStaysInTheWindow)
{
    struct Case {
        int width;
        int height;
        bool shown;
    };
    // The limits follow from the place at (388, 4). 388 + 98 = 486 is the right edge of the client
    // area and 4 + 78 = 82 the top of Memo1; one pixel more in either direction no longer fits.
    // The order matters too: after a picture that was shown, one that is too large has to hide the
    // control again.
    const Case cases[] = {{88, 31, true}, {98, 78, true}, {99, 31, false}, {88, 79, false}, {468, 60, false}};
    cacheOneBanner(MakeGif(88, 31));
    TForm1& f = open();
    f.KeepBannerInWindow();
    TztBanner* banner = form->findChild<TztBanner*>(QStringLiteral("ztBanner1"));
    auto* inWindow = control<TRxGIFAnimator>("RxGIFAnimator1");
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        putBannerFile("x.gif", MakeGif(c.width, c.height));
        // One banner step, called directly in place of waiting five seconds for Timer2. It has to
        // pick up the picture that has just replaced the cached one.
        f.Timer2Timer();
        ASSERT_FALSE(banner->Active()) << name;
        EXPECT_EQ(inWindow->isVisibleTo(&f), c.shown) << name;
        EXPECT_FALSE(banner->BannerFrm()->isVisible()) << name;
        if (c.shown) {
            // Clear of the logo on the game screen (296 to 384).
            EXPECT_EQ(inWindow->geometry(), QRect(388, 4, c.width, c.height)) << name;
        }
    }
    // -1 is the default for a missing value, so these lines show that no position of a floating
    // banner was written.
    EXPECT_EQ(IniReadInt("temp.ini", TLqBannerFrm::PositionSection(), "Left", -1), -1);
    EXPECT_EQ(IniReadInt("temp.ini", TLqBannerFrm::PositionSection(), "Top", -1), -1);

    form.reset();
    clearBannerFolder();
}

TEST_F(GameWindow, HomePageAndMailGoToTheShell)
{
    TForm1& f = open();
    f.N18Click();
    f.N19Click();
    EXPECT_EQ(fakes.shell.opened,
              (Events{"http://zemtak.example/brinmor.html", "mailto:brinmor@zemtak.example?subject=" + cp("Тарквиль")}));
}

TEST_F(GameWindow, StoredHomePageAndMailAddressWin)
{
    const std::string key = "HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor";
    // Both values have to be stored before open(), which reads them into the hints of the two
    // items. The clicks then open the same addresses that the hints show.
    platform::WriteUserValue(key, "HomePage", platform::RegValue::String("https://example.org/game"));
    platform::WriteUserValue(key, "MailTo", platform::RegValue::String("player@example.org"));
    TForm1& f = open();
    EXPECT_EQ(item("N18")->toolTip(), QStringLiteral("https://example.org/game"));
    EXPECT_EQ(item("N19")->toolTip(), QStringLiteral("player@example.org"));
    f.N18Click();
    f.N19Click();
    EXPECT_EQ(fakes.shell.opened,
              (Events{"https://example.org/game", "mailto:player@example.org?subject=" + cp("Тарквиль")}));
}

TEST_F(GameWindow, AboutBoxNamesTheGame)
{
    TForm1& f = open();
    f.N10Click();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find(cp("Тарквиль")), std::string::npos);
}

TEST_F(GameWindow, TypedLettersClickTheirButtons)
{
    TForm1& f = play("кошка");
    f.show();
    // Makes the window the active one for Qt without depending on a window manager.
    QApplication::setActiveWindow(&f);
    typeText(&f, QStringLiteral("к"));
    // A small letter finds the key with its capital, and one try opens both places of К in КОШКА.
    EXPECT_EQ(f.Engine().Game().Mask, cp("К**К*"));
    EXPECT_EQ(key(12)->EndColor(), clBlue);
    typeText(&f, QStringLiteral("Ш"));
    EXPECT_EQ(f.Engine().Game().Mask, cp("К*ШК*"));

    const std::int32_t score = f.Engine().Game().Score;
    const std::size_t sounds = fakes.sound.played.size();
    // The k is the Latin letter, which looks like the Russian к but is another character and
    // stands on no key of this game.
    typeText(&f, QStringLiteral("k1 -"));                        // no button carries these
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    // The last argument marks an auto-repeat. The letter о is in the word and has not been tried,
    // so if a held key counted as a new try, both the score and the sounds would change.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("о"), true);
    QApplication::sendEvent(&f, &held);
    EXPECT_EQ(f.Engine().Game().Score, score);
    EXPECT_EQ(fakes.sound.played.size(), sounds);

    f.GameClear();
    typeText(&f, QStringLiteral("о"));
    EXPECT_EQ(fakes.sound.played.size(), sounds) << "no letters on the idle screen";
}

TEST_F(GameWindow, TypedLatinLettersPlayTheEnglishGame)
{
    TForm1& f = play("cat", 99);
    f.show();
    QApplication::setActiveWindow(&f);
    // The second character is the Russian к. It has no key in an English game and is ignored, not
    // counted as a miss, so only T is opened.
    typeText(&f, QStringLiteral("tк"));
    EXPECT_EQ(f.Engine().Game().Mask, "**T");
    EXPECT_EQ(f.Engine().Game().MissCount, 0);
}

// Letters that wait in the event queue are handled inside the first one's
// click (the button lets pending events through before its handler): they are
// still tried in the order they were typed.
TEST_F(GameWindow, LettersTypedAheadAreTriedInTypingOrder)
{
    TForm1& f = play("кот");
    f.show();
    QApplication::setActiveWindow(&f);
    typeAhead(QStringLiteral("бк"));
    // The order of the sounds is the proof: had the second letter been tried inside the first
    // one's click, its click_1 would come before the "net" of Б.
    EXPECT_EQ(fakes.sound.names(), (Events{"click_1", "net", "click_1", "Prelestn"}));
    EXPECT_EQ(f.Engine().Game().Mask, cp("К**"));
}

// "ккот" typed ahead on КОТ: one win, one name prompt, one entry.
TEST_F(GameWindow, AGameTypedAheadIsWonOnce)
{
    TForm1& f = play("кот");
    f.show();
    QApplication::setActiveWindow(&f);
    fakes.dialogs.answers.push_back({true, cp("Тест"), true});
    typeAhead(QStringLiteral("ккот"));
    // The repeated К is still a click of its own, so there are four clicks for three different
    // letters.
    EXPECT_EQ(count("sound:click_1"), 4);
    EXPECT_EQ(count("sound:Povezlo"), 1);
    EXPECT_EQ(fakes.dialogs.prompts.size(), 1u);
    EXPECT_EQ(namedRows(), 1);
    EXPECT_TRUE(idleScreen());
}

// Letters hammered ahead: the twelfth miss ends the game and nothing after it
// is tried, on the game or on the idle screen.
TEST_F(GameWindow, HammeredLettersStopAtTheTwelfthMiss)
{
    TForm1& f = play("кот");
    f.show();
    QApplication::setActiveWindow(&f);
    QString hammered;
    // The 22 letters leave out к, о and т, so each is a miss. The twelfth is м, and the other 54
    // of the 66 typed letters must be dropped.
    for (int i = 0; i < 3; ++i)
        hammered += QStringLiteral("бвгдеёжзийлмнпрсуфхцчш");
    typeAhead(hammered);
    EXPECT_EQ(count("sound:click_1"), 12);
    EXPECT_EQ(count("sound:Bublgum"), 1);
    EXPECT_EQ(f.Engine().Game().MissCount, 12);
    EXPECT_TRUE(fakes.dialogs.boxes.empty()) << "no picture 13 is asked for";
    EXPECT_TRUE(control<QWidget>("Panel2")->isHidden());
}

// ---- A word for a friend

TEST_F(GameWindow, TheFriendsWordIsAskedForUnderF4AfterTheQuiz)
{
    TForm1& f = open();
    EXPECT_EQ(item("FriendItem")->text(), QStringLiteral("Загадать слово…"));
    EXPECT_EQ(item("FriendItem")->shortcut(), QKeySequence(Qt::Key_F4));
    const QList<QAction*> game = control<QMenu>("N1")->actions();
    // Guards the two at() calls, which need an entry at that position.
    ASSERT_GE(game.size(), 3);
    EXPECT_EQ(game.at(1), item("N12"));
    EXPECT_EQ(game.at(2), item("FriendItem"));
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, 5000));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F4);
    EXPECT_EQ(fakes.dialogs.windows, std::vector<std::string>{"FriendWordBox"});
}

// The box of the friend's word, as the fake dialogs hold it "open": a word
// typed in the hidden field, OK pressed, the box's answer.
class FriendWordWindow : public GameWindow {
protected:
    // The first two members go into the box; refusal is filled in by answer() and read by the test
    // afterwards.
    struct Try {
        QString word;
        QString hint;
        QString refusal;  // what the box says after OK; empty when it takes the word
    };
    std::vector<Try> tries;
    bool cancel = false;  // Cancel after the tries
    QString shown;        // what the hidden field showed of the last word typed

    void SetUp() override
    {
        GameWindow::SetUp();
        // The fake dialogs call this in place of showing the box, and take the return value as the
        // result of the dialog.
        fakes.dialogs.onWindow = [this](QDialog& window) { return answer(window); };
    }

    int answer(QDialog& window)
    {
        auto* box = qobject_cast<FriendWordBox*>(&window);
        EXPECT_NE(box, nullptr);
        if (!box)
            return QDialog::Rejected;
        // By reference, because the box's reply is written back into the test's own list. The loop
        // ends at the first word the box accepts, so later tries are left untouched.
        for (Try& t : tries) {
            // The box stays open after a refusal and keeps its text, so the next word would
            // otherwise be added to the refused one.
            box->WordEdit->clear();
            // Typed as key events, not set, so that the field takes its input as it would from the
            // player.
            typeText(box->WordEdit, t.word);
            shown = box->WordEdit->displayText();
            box->HintEdit->setText(t.hint);
            box->Buttons->button(QDialogButtonBox::Ok)->click();
            t.refusal = box->Refusal->text();
            if (box->result() == QDialog::Accepted)
                return QDialog::Accepted;
        }
        if (cancel)
            box->Buttons->button(QDialogButtonBox::Cancel)->click();
        // Without Cancel and without an accepted word this is the initial result of a dialog,
        // which equals Rejected.
        return box->result();
    }
};

// "кот" is typed in a field that hides it, a short word is refused in the box
// with its reason, and the friend's game is played and won: no name is asked
// and no table is shown or written.
TEST_F(FriendWordWindow, AHiddenWordIsPlayedAndEntersNoTable)
{
    TForm1& f = open();
    tries = {{QStringLiteral("ко"), QString(), {}}, {QStringLiteral("кот"), QStringLiteral("Мяукает"), {}}};
    f.FriendWordClick();
    EXPECT_EQ(shown.size(), 3);
    EXPECT_FALSE(shown.contains(QStringLiteral("к"), Qt::CaseInsensitive)) << shown.toStdString();
    EXPECT_TRUE(tries[0].refusal.startsWith(QStringLiteral("Слово не подходит — слишком короткое")))
        << tries[0].refusal.toStdString();
    EXPECT_TRUE(tries[1].refusal.isEmpty());

    EXPECT_EQ(f.Engine().Game().HiddenWord, cp("КОТ"));
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("***"));
    EXPECT_FALSE(control<QTextEdit>("Memo1")->isHidden()) << "the hint shows without the cheat sheet";
    EXPECT_EQ(control<QTextEdit>("Memo1")->toPlainText(), QStringLiteral("Мяукает"));
    fakes.sound.played.clear();
    for (const char* letter : {"К", "О", "Т"})
        keyOf(letter)->Click();
    // A win with a friend's word ends in "Slovo" and "Povezlo", where a ranked game has "Opiat",
    // "Povezlo" and "kto-tam".
    EXPECT_EQ(fakes.sound.names(), (Events{"click_1", "Prelestn", "click_1", "Prelestn", "click_1", "Prelestn",
                                           "Slovo", "Povezlo"}));
    EXPECT_TRUE(fakes.dialogs.prompts.empty());
    EXPECT_EQ(fakes.dialogs.windows, std::vector<std::string>{"FriendWordBox"});
    // This file holds the tables of best players. It must not even be created.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/brinmor.ini")));
    EXPECT_TRUE(idleScreen());
}

TEST_F(FriendWordWindow, TheFieldsSayWhatTheyAreAndThatTheWordIsHidden)
{
    FriendWordBox box;
    EXPECT_EQ(box.WordEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box.WordEdit->accessibleName(), QStringLiteral("Загаданное слово"));
    EXPECT_TRUE(box.WordEdit->accessibleDescription().contains(QStringLiteral("не видны")));
    EXPECT_EQ(box.HintEdit->accessibleName(), QStringLiteral("Подсказка"));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(box.WordEdit);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->state().passwordEdit) << "a reader says it is a hidden field";
    typeText(box.WordEdit, QStringLiteral("кот"));
    // The hidden word must not leak through the accessible value either, which is what a screen
    // reader would speak.
    EXPECT_FALSE(field->text(QAccessible::Value).contains(QStringLiteral("кот")));
}

// Cancel, even after a refusal, leaves the game in play, the category and its
// counter as they were; OK throws the game away as F2 does, asking nothing.
TEST_F(FriendWordWindow, CancelKeepsTheGameAndOkReplacesIt)
{
    TForm1& f = play("кошка");
    keyOf("К")->Click();
    // Read before the friend's word is asked for and compared after both Cancel and OK: neither
    // may move the counter of category 7.
    const std::int32_t counter = RegReadInt(kGameSection, cp("Kl_7"), -1, kGameKeyPath);
    tries = {{QStringLiteral("к т"), QString(), {}}};
    cancel = true;
    f.FriendWordClick();
    EXPECT_TRUE(tries[0].refusal.contains(QStringLiteral("пробел"))) << tries[0].refusal.toStdString();
    EXPECT_EQ(f.Engine().Game().HiddenWord, cp("КОШКА"));
    EXPECT_EQ(f.Engine().Game().Mask, cp("К**К*"));
    // The 10 points were earned with К before the box was opened.
    EXPECT_EQ(f.Engine().Game().Score, 10);
    EXPECT_TRUE(f.Engine().GameOn());
    EXPECT_EQ(RegReadInt(kGameSection, cp("Классика"), 0, kGameKeyPath), 7);
    EXPECT_EQ(RegReadInt(kGameSection, cp("Kl_7"), -1, kGameKeyPath), counter);
    EXPECT_EQ(key(12)->EndColor(), clBlue);

    tries = {{QStringLiteral("Dog"), QString(), {}}};
    cancel = false;
    journal.clear();
    f.FriendWordClick();
    EXPECT_EQ(f.Engine().Game().HiddenWord, "DOG");
    EXPECT_EQ(key(1)->Caption(), "A") << "the English keys for an English word";
    // К was blue from the game before; the same button is L now and starts untried.
    EXPECT_EQ(key(12)->EndColor(), clRed);
    EXPECT_TRUE(control<QTextEdit>("Memo1")->isHidden()) << "no hint, no question";
    // The sound of the new game follows the box directly, so no question about the running game
    // came between them.
    EXPECT_EQ(journal, (Events{"window:FriendWordBox", "sound:Bog"}));
    EXPECT_EQ(RegReadInt(kGameSection, cp("Kl_7"), -1, kGameKeyPath), counter);
}

// ---- The player's own list

class OwnWords : public GameWindow {
protected:
    // A list file in the program folder; its native path.
    std::string list(const char* name, const std::string& bytes)
    {
        writeFile(name, bytes);
        // A path in the encoding of the file system, as a file dialog or command line gives it. It
        // is not cp1251, which the game uses for its texts.
        return QFile::encodeName(dir.filePath(QString::fromLatin1(name))).toStdString();
    }

    std::vector<bool> categoryTicks() const
    {
        std::vector<bool> ticks;
        for (QAction* category : Categories())
            ticks.push_back(category->isChecked());
        return ticks;
    }

    // Leaves out the separator, which has no tick of its own and whose tag 0 is no category.
    std::vector<QAction*> Categories() const
    {
        std::vector<QAction*> items;
        for (QAction* category : control<QMenu>("N6")->actions())
            if (!category->isSeparator())
                items.push_back(category);
        return items;
    }

    // True only when each item is in its right state: the one with this tag ticked and the others
    // not. ticked(7) therefore also fails when a second item is ticked.
    bool ticked(int category) const
    {
        for (QAction* item : Categories())
            if (item->isChecked() != (TForm1::Tag(item) == category))
                return false;
        return true;
    }

    // 0 means that nothing is stored; the window shows the default 7 in that case.
    int storedCategory() const { return RegReadInt(kGameSection, cp("Классика"), 0, kGameKeyPath); }
};

// The issue's own example: lines 2 and 4 refused, КОТ played and ranked in a
// table of its own, and after a restart the list is still the category.
TEST_F(OwnWords, TheItemTakesAFileReportsItAndPlaysItAcrossRestarts)
{
    TForm1& f = open();
    fakes.dialogs.files.push_back(list("list.txt", "кот\n123\nКот\nabc\n"));
    item("K100")->trigger();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    const std::string report = fakes.dialogs.boxes[0].text;
    EXPECT_NE(report.find(cp("взято 1 слово")), std::string::npos) << report;
    EXPECT_NE(report.find(cp("строка 2: цифры")), std::string::npos) << report;
    EXPECT_NE(report.find(cp("строка 4: английское слово")), std::string::npos) << report;
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(f.Engine().Game().HiddenWord, cp("КОТ"));
    EXPECT_FALSE(control<QWidget>("Panel2")->isHidden());
    EXPECT_TRUE(ticked(100));
    EXPECT_EQ(storedCategory(), 100);

    fakes.dialogs.answers.push_back({true, cp("Учитель"), true});
    for (const char* letter : {"К", "О", "Т"})
        keyOf(letter)->Click();
    // The own list ranks its players under "- 100", and the table of the default category stays
    // empty.
    EXPECT_EQ(namedRows("- 100"), 1);
    EXPECT_EQ(namedRows("- 7"), 0);
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("КОТ"));

    // The file it came from may go: the game keeps its own copy.
    QFile::remove(dir.filePath(QStringLiteral("list.txt")));
    // The restart: a new window replaces the old one, so f is no longer valid and form is used
    // instead.
    open();
    EXPECT_TRUE(ticked(100));
    form->N2Click();
    EXPECT_EQ(form->Engine().Game().HiddenWord, cp("КОТ"));
}

TEST_F(OwnWords, AFileWithoutWordsOrCancelChangesNothing)
{
    TForm1& f = open();
    fakes.dialogs.files.push_back(list("digits.txt", "123\n456\n"));
    item("K100")->trigger();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find(cp("нет ни одного подходящего слова")), std::string::npos);
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Warning);
    // Only one file was queued, so the second dialog finds none and counts as cancelled.
    item("K100")->trigger();  // Cancel, with no list kept
    EXPECT_EQ(fakes.dialogs.fileDialogs.size(), 2u);
    EXPECT_TRUE(idleScreen());
    EXPECT_TRUE(ticked(7));
    EXPECT_EQ(storedCategory(), 0) << "nothing stored";
    // The same import without the dialog: a file that cannot be found gives false and leaves the
    // category alone.
    EXPECT_FALSE(f.ImportWords(QFile::encodeName(dir.filePath(QStringLiteral("missing.txt"))).toStdString()));
    EXPECT_TRUE(ticked(7));
}

// A kept list is replaced only when the player says so; Cancel in the file
// dialog plays the kept one, as choosing any category plays it.
TEST_F(OwnWords, ASecondListReplacesTheFirstOnlyWhenThePlayerSaysSo)
{
    TForm1& f = open();
    ASSERT_TRUE(f.ImportWords(list("first.txt", "кот\nпёс\n")));
    EXPECT_TRUE(fakes.dialogs.questions.empty()) << "nothing to replace yet";
    EXPECT_TRUE(idleScreen()) << "the command line's import starts no game";
    // Drops the report on the first list, so the check after the refused second one sees new boxes
    // only.
    fakes.dialogs.boxes.clear();

    const std::string second = list("second.txt", "cat\n");
    fakes.dialogs.questionAnswers.push_back(false);
    EXPECT_FALSE(f.ImportWords(second));
    ASSERT_EQ(fakes.dialogs.questions.size(), 1u);
    // The question gives the size of both lists, the kept one first. The path is decoded for the
    // comparison because the question shows it as text, while the import takes it as native bytes.
    EXPECT_EQ(platform::FromCp1251(fakes.dialogs.questions[0]),
              QStringLiteral("Заменить свой словарь (2 слова) словами из файла «%1» (1 слово)?")
                  .arg(QFile::decodeName(QByteArray::fromStdString(second))));
    EXPECT_TRUE(fakes.dialogs.boxes.empty()) << "no report for a list not taken";

    // Moves the category away from 100, so that the own list has to be chosen again for the checks
    // below to hold. GameClear() is needed because the category menu is closed during a game.
    f.K3Click(item("K7"));
    f.GameClear();
    item("K100")->trigger();  // Cancel: the kept list
    EXPECT_EQ(f.Engine().Game().HiddenWord, cp("КОТ"));
    EXPECT_TRUE(ticked(100));
    f.GameClear();

    fakes.dialogs.questionAnswers.push_back(true);
    EXPECT_TRUE(f.ImportWords(second));
    f.N2Click();
    EXPECT_EQ(f.Engine().Game().HiddenWord, "CAT");
    EXPECT_EQ(key(1)->Caption(), "A") << "an English list plays on the English keys";
}

}  // namespace
