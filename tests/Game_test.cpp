// The main window driven headless: whole games, the order of what the player
// sees and hears, the two screens, the menu and start-up.
#include "Game.h"

#include "Cp1251.h"
#include "Fakes.h"
#include "GradBtn.h"
#include "Paths.h"
#include "Registry.h"
#include "RxGIFAnimator.h"
#include "Zt_Ini.h"
#include "Zt_Regis.h"
#include "Zt_Title.h"
#include "Zt_tools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Events = std::vector<std::string>;

std::string cp(const char* utf8)
{
    return operator""_cp(utf8, std::strlen(utf8));
}

// Key presses that carry the typed characters, as a keyboard layout gives them.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

class GameWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeServices fakes;
    Events journal;
    std::unique_ptr<TForm1> form;
    QTimer modalCloser;

    void SetUp() override
    {
        QFile::remove(platform::FromCp1251(platform::ConfigDir() + "registry.reg"));
        platform::SetProgramDirForTesting(platform::ToCp1251(dir.path()) + "/");
        // The real picture library when the build has one, so that pictures load.
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/brinmor.dll");
        if (!QFile::copy(built, dir.filePath(QStringLiteral("brinmor.dll"))))
            writeFile("brinmor.dll", "MZ");
        writeFile("brinmor.txt", cp("Тарквиль\r\nигра в слова\r\n"));
        fakes.sound.journal = &journal;
        fakes.dialogs.journal = &journal;
        fakes.clock.journal = &journal;
        // Windows shown modally by the end of a game (best players) are closed at once.
        QObject::connect(&modalCloser, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        modalCloser.start(20);
    }

    void TearDown() override
    {
        form.reset();
        platform::SetProgramDirForTesting(std::string());
    }

    void writeFile(const std::string& name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    TForm1& open()
    {
        form = std::make_unique<TForm1>();
        form->OnTrace = [this](const std::string& event) { journal.push_back(event); };
        journal.clear();
        return *form;
    }

    // A classic game of that one word (a dictionary of one line).
    TForm1& play(const char* utf8Word, int category = 7)
    {
        writeFile("DIC/" + std::to_string(category) + ".dic", cp(utf8Word) + "\r\n");
        RegWriteInt(kGameSection, cp("Классика"), category, kGameKeyPath);
        if (!form)
            open();
        form->N2Click();
        EXPECT_EQ(form->Game.HiddenWord, platform::UpperCase(cp(utf8Word)));
        journal.clear();
        fakes.sound.played.clear();
        return *form;
    }

    void tap(const char* utf8Letter)
    {
        TGradBtn* button = form->LetterButton(cp(utf8Letter)[0]);
        ASSERT_NE(button, nullptr) << utf8Letter;
        button->Click();
    }

    void tapAll(std::initializer_list<const char*> letters)
    {
        for (const char* letter : letters)
            tap(letter);
    }

    // The journal without the entries of the given kinds.
    Events without(std::initializer_list<const char*> kinds) const
    {
        Events kept;
        for (const std::string& event : journal) {
            bool drop = false;
            for (const char* kind : kinds)
                drop = drop || event.rfind(kind, 0) == 0;
            if (!drop)
                kept.push_back(event);
        }
        return kept;
    }
    Events seen() const { return without({"redraw"}); }

    static std::string status(const char* utf8) { return "status:" + cp(utf8); }
    static std::string sound(const char* name) { return std::string("sound:") + name; }
    // The name prompt after a won game starts with the registered owner's name.
    std::string namePrompt() const { return "input:" + form->Game.PlayerName; }

    bool idleScreen() const
    {
        return form->ZtTitle1->isVisibleTo(form.get()) && form->Panel2->isHidden() && form->Label1->isHidden() &&
               form->Memo1->isHidden() && form->Image1->isHidden() && !form->Timer1->isActive() &&
               form->N6->menuAction()->isEnabled() && form->N3->menuAction()->isEnabled() &&
               form->RxGIF->pos() == QPoint((486 - 88) / 2, 4) && form->StatusText().empty();
    }
};

TEST_F(GameWindow, OpensOnTheIdleScreenWithItsControlsInPlace)
{
    TForm1& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Игра \"Тарквиль\""));
    EXPECT_EQ(f.centralWidget()->size(), QSize(486, 368));
    EXPECT_EQ(f.Status->geometry().height(), 19);
    EXPECT_EQ(f.height() - f.menuBar()->sizeHint().height(), 387);
    EXPECT_TRUE(idleScreen());
    EXPECT_EQ(f.ZtTitle1->geometry(), QRect(0, 84, 486, 282));
    EXPECT_EQ(f.ZtTitle1->Titles(), (std::vector<std::string>{cp("Тарквиль"), cp("игра в слова")}));
    EXPECT_EQ(f.Label1->geometry(), QRect(296, 227, 84, 27));
    EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 166, 368));
    EXPECT_EQ(f.RxGIFAnimator1->geometry(), QRect(371, 4, 88, 31));
    EXPECT_TRUE(f.RxGIFAnimator1->isHidden());
    EXPECT_EQ(f.Memo1->geometry(), QRect(207, 82, 246, 139));
    EXPECT_EQ(f.Panel2->geometry(), QRect(192, 256, 276, 104));
    EXPECT_EQ(f.GradButton1->geometry(), QRect(1, 75, 275, 26));
    EXPECT_EQ(f.GradButton1->Caption(), cp("Знаю слово!"));
    EXPECT_EQ(f.Timer1->interval(), 1000);
    EXPECT_EQ(f.Timer2->interval(), 5000);
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_TRUE(f.Game.ClassicMode);
    EXPECT_EQ(Form1, &f);
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    EXPECT_FALSE(f.TerminateRequested());
}

TEST_F(GameWindow, KeyboardHasThirtyThreeButtonsInThreeRows)
{
    TForm1& f = open();
    const std::string russian = cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    for (int tag = 1; tag <= 33; ++tag) {
        TGradBtn* button = f.Letters[std::size_t(tag - 1)];
        const int row = (tag - 1) / 11, column = (tag - 1) % 11;
        EXPECT_EQ(button->Tag(), tag);
        EXPECT_EQ(button->geometry(), QRect(tag == 1 ? 1 : 25 * column, 25 * row, 25, 25)) << tag;
        EXPECT_EQ(button->Caption(), std::string(1, russian[std::size_t(tag - 1)])) << tag;
        const bool captionShadow = (tag <= 6) || (tag >= 12 && tag <= 18);
        EXPECT_EQ(button->BtnShadowClr(), captionShadow ? clCaptionText : clBtnShadow) << tag;
        EXPECT_EQ(button->GradientStyle(), gsElliptic);
        EXPECT_EQ(button->BtnFrameSize(), 0);
        EXPECT_TRUE(button->SwapColors());
        EXPECT_FALSE(button->ShowFocus());
    }
    EXPECT_EQ(f.GradButton1->Tag(), 0);
    EXPECT_FALSE(f.GradButton1->SwapColors());
    EXPECT_EQ(f.GradButton1->EndColor(), clLime);
}

TEST_F(GameWindow, MenuItemsCarryTheirCaptionsHintsShortcutsAndTags)
{
    TForm1& f = open();
    EXPECT_EQ(f.N12->text(), QStringLiteral("Тренажер \"О, Кварцель!\" "));
    EXPECT_EQ(f.N21->text(), QStringLiteral("Тренажер \"О, Кварцель!\" "));
    EXPECT_EQ(f.N3->title(), QStringLiteral("Тренажер \"О, Кварцель!\" "));
    EXPECT_EQ(f.N2->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(f.N12->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(f.N8->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(f.N2->toolTip(), QStringLiteral("Начать новую Классическую игру"));
    EXPECT_EQ(f.MMZwuk->toolTip(), QStringLiteral("Включение/выключение звука"));
    EXPECT_EQ(f.N18->toolTip(), QStringLiteral("http://zemtak.example/brinmor.html"));
    EXPECT_EQ(f.N19->toolTip(), QStringLiteral("brinmor@zemtak.example"));
    QStringList captions;
    std::vector<int> tags;
    for (QAction* item : f.Categories) {
        captions << item->text();
        tags.push_back(TForm1::Tag(item));
    }
    EXPECT_EQ(captions.first(), QStringLiteral("3 буквы"));
    EXPECT_EQ(captions.at(2), QStringLiteral("5 букв"));
    EXPECT_EQ(captions.at(12), QStringLiteral("15 букв и более"));
    EXPECT_EQ(captions.last(), QStringLiteral("Английские слова"));
    EXPECT_EQ(tags, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 98, 99}));
    EXPECT_EQ(TForm1::Tag(f.U3), 3);
    EXPECT_EQ(f.CategoryItem(98)->text(), QStringLiteral("Разносортица"));
    EXPECT_EQ(f.CategoryItem(2), nullptr);
    QStringList top;
    for (QAction* item : f.menuBar()->actions())
        top << item->text();
    EXPECT_EQ(top, (QStringList{QStringLiteral("Игра"), QStringLiteral("Настройка"), QStringLiteral("Помощь")}));
}

TEST_F(GameWindow, MenuTicksFollowTheStoredChoices)
{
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
    };
    for (const Case& c : cases) {
        QFile::remove(platform::FromCp1251(platform::ConfigDir() + "registry.reg"));
        if (c.level) {
            RegWriteInt(kGameSection, cp("Уровень"), c.level, kGameKeyPath);
            RegWriteInt(kGameSection, cp("Классика"), c.category, kGameKeyPath);
            RegWriteBool(kGameSection, cp("Звук вкл."), c.sound, kGameKeyPath);
            RegWriteBool(kGameSection, cp("Подсказки"), c.hints, kGameKeyPath);
        }
        TForm1& f = open();
        EXPECT_EQ(f.MMZwuk->isChecked(), c.sound) << c.level;
        EXPECT_EQ(f.U4->isChecked(), c.hints) << c.level;
        EXPECT_EQ((std::vector<bool>{f.U1->isChecked(), f.U2->isChecked(), f.U3->isChecked()}), c.levelTicks)
            << c.level;
        for (QAction* item : f.Categories)
            EXPECT_EQ(item->isChecked(), TForm1::Tag(item) == c.tickedCategory) << c.level << " K" << TForm1::Tag(item);
    }
}

TEST_F(GameWindow, AMenuClickLeavesTheTickToItsHandler)
{
    TForm1& f = open();
    ASSERT_TRUE(f.MMZwuk->isChecked());
    f.MMZwuk->trigger();
    EXPECT_FALSE(f.MMZwuk->isChecked());
    EXPECT_FALSE(RegReadBool(kGameSection, cp("Звук вкл."), true, kGameKeyPath));
    f.MMZwuk->trigger();
    EXPECT_TRUE(f.MMZwuk->isChecked());
}

TEST_F(GameWindow, MissingPictureLibraryStopsTheProgram)
{
    QFile::remove(dir.filePath(QStringLiteral("brinmor.dll")));
    TForm1& f = open();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, cp("Отсутствует файл \"BRINMOR.DLL\""));
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, cp("Ошибка"));
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(f.TerminateRequested());
}

TEST_F(GameWindow, UnreadableTitlesLeaveTheDesignTicks)
{
    QFile::remove(dir.filePath(QStringLiteral("brinmor.txt")));
    RegWriteInt(kGameSection, cp("Уровень"), 2, kGameKeyPath);
    RegWriteBool(kGameSection, cp("Звук вкл."), false, kGameKeyPath);
    RegWriteBool(kGameSection, cp("Подсказки"), true, kGameKeyPath);
    TForm1& f = open();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find("brinmor.txt"), std::string::npos);
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, cp("Ошибка"));
    EXPECT_TRUE(f.MMZwuk->isChecked());
    EXPECT_FALSE(f.U2->isChecked());
    EXPECT_FALSE(f.U4->isChecked());
    EXPECT_FALSE(f.CategoryItem(7)->isChecked());
    EXPECT_TRUE(f.Game.PlayerName.empty());
    EXPECT_FALSE(f.TerminateRequested());
}

TEST_F(GameWindow, StartShowsTheGameScreen)
{
    TForm1& f = open();
    writeFile("DIC/7.dic", "kot\r\n");
    f.N2Click();
    EXPECT_EQ(seen().back(), sound("Bog"));
    EXPECT_FALSE(fakes.sound.played.back().wait);
    EXPECT_EQ(f.StatusText(), cp("  Не дай себя повесить!"));
    EXPECT_EQ(f.Game.Mask, "***");
    EXPECT_EQ(f.Label1->text(), QStringLiteral("***"));
    EXPECT_EQ(f.Label1->geometry(), QRect(207, 227, 246, 27));
    EXPECT_EQ(f.RxGIF->pos(), QPoint(296, 4));
    EXPECT_FALSE(f.Label1->isHidden());
    EXPECT_FALSE(f.Panel2->isHidden());
    EXPECT_TRUE(f.ZtTitle1->isHidden());
    EXPECT_TRUE(f.Memo1->isHidden());
    EXPECT_TRUE(f.Image1->isHidden());
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_FALSE(f.N6->menuAction()->isEnabled());
    EXPECT_FALSE(f.N3->menuAction()->isEnabled());
    EXPECT_TRUE(f.N2->isEnabled());
    EXPECT_TRUE(f.N12->isEnabled());
    for (TGradBtn* button : f.Letters) {
        EXPECT_EQ(button->BeginColor(), clBlack);
        EXPECT_EQ(button->EndColor(), clRed);
    }
}

TEST_F(GameWindow, WonLetterByLetter)
{
    TForm1& f = play("кошка");
    tapAll({"К", "О", "Ш", "А"});
    const Events expected = {
        sound("click_1"), "status:", status("  Есть такая буква ! К"), sound("Prelestn"),
        sound("click_1"), "status:", status("  Есть такая буква ! О"), sound("Prelestn"),
        sound("click_1"), "status:", status("  Есть такая буква ! Ш"), sound("Prelestn"),
        status("Поощрение: премия 100 баллов!"), sound("Slovo"),
        sound("click_1"), "status:", status("  Есть такая буква ! А"), sound("Prelestn"),
        "message:" + cp("Игра окончена, Вы выиграли!"), sound("Povezlo"), "message closed", "best players", sound("kto-tam"), namePrompt(),
        "status:",
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(f.Game.Score, 4 * 10 + 100);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("КОШКА"));
    EXPECT_TRUE(idleScreen());
    EXPECT_EQ(fakes.sound.played[fakes.sound.names().size() - 1].wait, true) << "Povezlo waits";
}

TEST_F(GameWindow, TheRunBonusOfTheLastLetterComesBeforeTheWin)
{
    TForm1& f = play("кот");
    tapAll({"К", "О", "Т"});
    const Events tail(journal.end() - 12, journal.end());
    const Events expected = {
        status("  Есть такая буква ! Т"), sound("Prelestn"), status("Поощрение: премия 100 баллов!"),
        sound("Slovo"), "redraw", "message:" + cp("Игра окончена, Вы выиграли!"), sound("Povezlo"),
        "message closed", "best players", sound("kto-tam"), namePrompt(), "status:",
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(f.Game.Score, 130);
}

TEST_F(GameWindow, WonByNamingTheWord)
{
    TForm1& f = play("кошка");
    tap("К");
    journal.clear();
    fakes.dialogs.answers.push_back({true, cp("кошка"), true});
    f.GradButton1->Click();
    const Events expected = {
        sound("Meste"), "input:" + cp("К**К*"), sound("Chto"), sound("Opiat"),
        status("Слово названо правильно: премия 75 баллов!"), "message:" + cp("Игра окончена, Вы выиграли!"),
        sound("Povezlo"), "message closed", "best players", sound("kto-tam"), namePrompt(), "status:",
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(f.Game.Score, 10 + 75);
    EXPECT_TRUE(idleScreen());
}

TEST_F(GameWindow, LostByANameThatIsWrongOrCancelled)
{
    struct Case {
        FakeDialogs::Input answer;
        const char* what;
    };
    const Case cases[] = {
        {{true, cp(" кошка"), true}, "a blank in front"},
        {{false, std::string(), false}, "Cancel"},
        {{true, std::string(), false}, "OK on the mask"},
    };
    for (const Case& c : cases) {
        TForm1& f = play("кошка");
        tapAll({"Б", "К"});
        journal.clear();
        fakes.dialogs.answers.push_back(c.answer);
        f.GradButton1->Click();
        const Events expected = {
            sound("Meste"), "input:" + cp("К**К*"), sound("Chto"), "picture:12",
            status("Слово названо не правильно!: Вы повешены! Слово: КОШКА"), "redraw",
            "message:" + cp("Игра окончена, Вы проиграли! Слово: КОШКА"), sound("Bublgum"), "message closed",
            "status:",
        };
        EXPECT_EQ(journal, expected) << c.what;
        EXPECT_EQ(f.Game.Score, 0) << c.what;
        EXPECT_EQ(f.Game.MissCount, 1) << c.what;
        EXPECT_TRUE(idleScreen()) << c.what;
    }
}

TEST_F(GameWindow, AMissShowsThePictureThenSaysNetThenTheText)
{
    TForm1& f = play("кошка");
    tap("Б");
    const Events expected = {
        sound("click_1"), "redraw", "status:", "picture:1", "redraw", sound("net"),
        status("  Нет буквы Б в этом слове!"),
    };
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(fakes.sound.played[0].wait) << "click_1 is heard to its end";
    EXPECT_TRUE(fakes.sound.played[1].wait) << "net is heard to its end";
    EXPECT_FALSE(f.Image1->isHidden());
    EXPECT_EQ(f.Letters[1]->BeginColor(), clBlack);
    EXPECT_EQ(f.Letters[1]->EndColor(), clBlue);
}

TEST_F(GameWindow, LostByTwelveMissesWithThePenaltyAfterTheLoss)
{
    TForm1& f = play("кошка");
    tapAll({"Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "Л"});
    EXPECT_EQ(f.Game.MissCount, 11);
    EXPECT_EQ(f.Game.Score, -30);
    journal.clear();
    tap("М");
    const Events expected = {
        sound("click_1"), "status:", "picture:12", sound("net"), status("  Нет буквы М в этом слове!"),
        "message:" + cp("Игра окончена, Вы проиграли! Слово: КОШКА"), sound("Bublgum"), "message closed",
        "status:", status("Штраф: 10 баллов!"), sound("Zhevat"),
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(f.Game.Score, -40);
    EXPECT_EQ(f.StatusText(), cp("Штраф: 10 баллов!"));
    EXPECT_TRUE(f.Panel2->isHidden());
    EXPECT_TRUE(f.ZtTitle1->isVisibleTo(&f));
}

TEST_F(GameWindow, ThreeHitsTakeAPictureElementAway)
{
    TForm1& f = play("кошка");
    tapAll({"Б", "В"});
    tapAll({"К", "О"});
    journal.clear();
    tap("Ш");
    const Events expected = {
        sound("click_1"), "status:", status("  Есть такая буква ! Ш"), sound("Prelestn"),
        status("Поощрение: убираем элемент тарквиля!"), sound("Opiat"), "picture:1",
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(f.Game.MissCount, 1);
    EXPECT_EQ(f.Game.Score, 30);
    tapAll({"А"});
    EXPECT_TRUE(idleScreen()) << "won";
}

TEST_F(GameWindow, ABonusAfterOneMissHidesThePicture)
{
    TForm1& f = play("колокола");
    tapAll({"Б", "К", "О", "Л"});
    EXPECT_EQ(f.Game.MissCount, 0);
    EXPECT_EQ(journal.back(), "picture:0");
}

TEST_F(GameWindow, RepeatedLettersScoreAndMissAgain)
{
    TForm1& f = play("кошка");
    tapAll({"К", "К"});
    EXPECT_EQ(f.Game.Score, 20);
    tapAll({"Б", "Б"});
    EXPECT_EQ(f.Game.MissCount, 2);
    EXPECT_EQ(f.Game.Mask, cp("К**К*"));
}

TEST_F(GameWindow, EnglishCaptionsInTheEnglishCategoryAndBack)
{
    TForm1& f = play("cat", 99);
    EXPECT_EQ(f.Letters[0]->Caption(), "A");
    EXPECT_EQ(f.Letters[25]->Caption(), "Z");
    for (int tag = 27; tag <= 33; ++tag)
        EXPECT_EQ(f.Letters[std::size_t(tag - 1)]->Caption(), " ") << tag;
    tap("C");
    EXPECT_EQ(f.Game.Mask, "C**");
    f.Letters[30]->Click();
    EXPECT_EQ(f.Game.MissCount, 1) << "a blank is a miss";
    EXPECT_EQ(f.StatusText(), cp("  Нет буквы   в этом слове!"));

    play("кот", 7);
    EXPECT_EQ(f.Letters[0]->Caption(), cp("А"));
    EXPECT_EQ(f.Letters[32]->Caption(), cp("Я"));
}

TEST_F(GameWindow, StartDuringAGameThrowsItAway)
{
    TForm1& f = play("кошка");
    tapAll({"К", "Б"});
    f.Timer1Timer();
    journal.clear();
    f.N2Click();
    EXPECT_EQ(without({"redraw", "status"}), (Events{sound("Bog")}));
    EXPECT_EQ(f.Game.Score, 0);
    EXPECT_EQ(f.Game.MissCount, 0);
    EXPECT_EQ(f.Game.ElapsedSeconds, 0);
    EXPECT_EQ(f.Game.Mask, "*****");
    EXPECT_TRUE(f.Image1->isHidden());
    for (TGradBtn* button : f.Letters)
        EXPECT_EQ(button->EndColor(), clRed);
}

TEST_F(GameWindow, AnEmptyWordStartsNoGame)
{
    TForm1& f = open();
    writeFile("DIC/7.dic", "\r\n");
    f.N2Click();
    EXPECT_TRUE(f.Game.HiddenWord.empty());
    EXPECT_TRUE(idleScreen());
    for (const std::string& name : fakes.sound.names())
        EXPECT_NE(name, "Bog");
}

TEST_F(GameWindow, QuizGameShowsTheQuestionOnlyWithTheCheatSheet)
{
    const std::string entries = ScrambleText(cp("Кто ловит мышей?|кошка"), kScrambleKey);
    writeFile("mulpa.faq", "[1]\r\n" + entries + "\r\n" + entries + "\r\n[2]\r\n" + entries + "\r\n");
    TForm1& f = play("cat", 99);
    for (bool cheat : {false, true}) {
        f.U4->setChecked(cheat);
        f.N12Click();
        EXPECT_FALSE(f.Game.ClassicMode);
        EXPECT_EQ(f.Memo1->isHidden(), !cheat);
        EXPECT_EQ(f.Letters[0]->Caption(), cp("А")) << "Russian captions in the quiz";
        EXPECT_FALSE(f.Panel2->isHidden());
    }
}

TEST_F(GameWindow, TimerCountsSecondsOfTheGame)
{
    TForm1& f = play("кошка");
    f.Timer1Timer();
    f.Timer1Timer();
    EXPECT_EQ(f.Game.ElapsedSeconds, 2);
    f.GameClear();
    EXPECT_EQ(f.Game.ElapsedSeconds, 0);
    EXPECT_FALSE(f.Timer1->isActive());
}

TEST_F(GameWindow, ClosingSaysOshibkoyAndExitSaysOnlyZahodi)
{
    TForm1& f = open();
    f.close();
    EXPECT_EQ(fakes.sound.names(), (Events{"Oshibkoy"}));
    EXPECT_TRUE(fakes.sound.played[0].wait);

    fakes.sound.played.clear();
    TForm1& g = open();
    g.show();
    g.N8Click();
    EXPECT_FALSE(g.RxGIF->Animate());
    form.reset();
    EXPECT_EQ(fakes.sound.names(), (Events{"zahodi"}));
    EXPECT_TRUE(fakes.sound.played[0].wait);
}

TEST_F(GameWindow, TheFirstBannerStepWaitsForTheFirstFrame)
{
    QFile::remove(platform::FromCp1251(platform::WindowsDir() + "temp.ini"));
    const auto stamp = [] { return IniReadStr("temp.ini", "banner", cp("дата"), ""); };
    TForm1& f = open();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(stamp(), "") << "no banner step before the window is on the screen";
    f.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stamp().empty(); }, 5000));
    EXPECT_EQ(stamp(), "15.12.2026");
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
    platform::WriteUserValue(key, "HomePage", platform::RegValue::String("https://example.org/game"));
    platform::WriteUserValue(key, "MailTo", platform::RegValue::String("player@example.org"));
    TForm1& f = open();
    EXPECT_EQ(f.N18->toolTip(), QStringLiteral("https://example.org/game"));
    EXPECT_EQ(f.N19->toolTip(), QStringLiteral("player@example.org"));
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
    QApplication::setActiveWindow(&f);
    typeText(&f, QStringLiteral("к"));
    EXPECT_EQ(f.Game.Mask, cp("К**К*"));
    EXPECT_EQ(f.Letters[11]->EndColor(), clBlue);
    typeText(&f, QStringLiteral("Ш"));
    EXPECT_EQ(f.Game.Mask, cp("К*ШК*"));

    const std::int32_t score = f.Game.Score;
    const std::size_t sounds = fakes.sound.played.size();
    typeText(&f, QStringLiteral("k1 -"));                        // no button carries these
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("о"), true);
    QApplication::sendEvent(&f, &held);
    EXPECT_EQ(f.Game.Score, score);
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
    typeText(&f, QStringLiteral("tк"));
    EXPECT_EQ(f.Game.Mask, "**T");
    EXPECT_EQ(f.Game.MissCount, 0);
}

}  // namespace
