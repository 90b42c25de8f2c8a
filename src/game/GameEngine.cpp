/*
 * Plays a game in the window from its start to the closing message. Start readies the screen and
 * keys and has the chosen mode supply the hidden word. From then on a letter click or a guess at
 * the whole word is judged by the functions in rules against the shared Game state, and the
 * handlers turn the outcome into mask text, status text, pictures and sounds. A won or lost game
 * goes through GameOver, which shows the result and then clears the game.
 */
#include "Game.h"

#include "Cp1251.h"
#include "GameRules.h"
#include "GradBtn.h"
#include "RxGIFAnimator.h"
#include "Services.h"
#include "Zt_Regis.h"
#include "Zt_Title.h"
#include "Zt_tools.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>

namespace {

// The same number that the menu item K99 carries as its category; Start compares the stored
// category with it to choose the English key layout.
constexpr int kEnglishCategory = 99;
constexpr int kLogoLeftInGame = 296;
constexpr int kNoWordLimit = 32767;

}  // namespace

void TForm1::Start()
{
    GameClear();
    // The category and level menus are greyed here because a pick from either one starts a new
    // game.
    N6->menuAction()->setEnabled(false);
    N3->menuAction()->setEnabled(false);
    for (int tag = 1; tag <= int(Letters.size()); ++tag)
        BtnColor(tag, clBlack, clRed);
    Timer1->start();
    SetStatusText("  Не дай себя повесить!"_cp);
    Label1->setGeometry(Memo1->x(), Label1->y(), Memo1->width(), Label1->height());
    RxGIF->move(kLogoLeftInGame, 4);

    if (Game.ClassicMode) {
        SetClassik();
        Memo1->hide();
        Btn(RegReadInt(kGameSection, "Классика"_cp, 7, kGameKeyPath) == kEnglishCategory);
    } else {
        SetGame();
        Btn(false);
        Memo1->setVisible(U4->isChecked());
    }
    // No word (the first dictionary was missing, or its line was empty): the
    // source has said why; there is nothing to play.
    if (Game.HiddenWord.empty()) {
        GameClear();
        return;
    }

    rules::BeginGame(Game);
    SetMaskText(Game.Mask);
    Label1->show();
    Panel2->show();
    ZtTitle1->hide();
    Wave("Bog", false, false);
}

void TForm1::AlphaPanel1ValueChange(TGradBtn* Sender)
{
    Wave("click_1", false, true);
    // The letter comes from the key's caption, so it is the one the player sees in the current
    // layout.
    const std::string caption = BtnColor(Sender->Tag(), clBlack, clBlue);
    // A letter is one character; a tag without a button tries nothing a word holds.
    const char letter = caption.empty() ? '\0' : caption[0];
    SetStatusText(std::string());

    if (rules::TryLetter(Game, letter)) {
        SetMaskText(Game.Mask);
        SetStatusText("  Есть такая буква ! "_cp + letter);
        Wave("Prelestn", false, false);
    } else {
        // The picture is drawn and forced onto the screen before the sound starts, so the player
        // sees the miss first.
        showStage(Game.MissCount);
        RedrawNow();
        Wave("net", false, true);
        SetStatusText("  Нет буквы "_cp + letter + " в этом слове!"_cp);
        // The run rules and the win test below still follow a lost game.
        if (Game.MissCount == rules::kMissesToHang)
            GameOver(false);
    }

    switch (rules::ApplyRunRules(Game)) {
    case rules::RunOutcome::RemoveElement:
        SetStatusText("Поощрение: убираем элемент тарквиля!"_cp);
        Wave("Opiat", false, false);
        // The picture is shown again from the count as it stands after the reward. At 0 ViewJpeg
        // hides the gallows altogether.
        showStage(Game.MissCount);
        break;
    case rules::RunOutcome::Premium:
        SetStatusText("Поощрение: премия 100 баллов!"_cp);
        Wave("Slovo", false, false);
        break;
    case rules::RunOutcome::Penalty:
        SetStatusText("Штраф: 10 баллов!"_cp);
        Wave("Zhevat", false, false);
        break;
    case rules::RunOutcome::None:
        break;
    }

    // The win test reads the label and not Game.Mask, so a hit must have reached SetMaskText
    // before this point.
    if (rules::IsUncovered(platform::ToCp1251(Label1->text()))) {
        SetMaskText(Game.HiddenWord);
        RedrawNow();
        GameOver(true);
    }
}

void TForm1::GradButton1Click(TGradBtn*)
{
    Wave("Meste", false, false);
    std::string typed = Game.Mask;  // Cancel leaves the starting text
    platform::Dialogs().inputBox(std::string(), "Говори если знаешь!"_cp, typed, kNoWordLimit);
    Wave("Chto", false, false);

    const int premium = rules::NameWord(Game, typed);
    // Only a negative result means a wrong word; a premium of 0 still wins.
    if (premium >= 0) {
        Wave("Opiat", false, false);
        SetStatusText("Слово названо правильно: премия "_cp + std::to_string(premium) + " баллов!"_cp);
        GameOver(true);
    } else {
        // A wrong word loses at once, so the last picture is shown whatever the number of misses
        // so far.
        showStage(rules::kMissesToHang);
        SetStatusText("Слово названо не правильно!: Вы повешены! Слово: "_cp + Game.HiddenWord);
        RedrawNow();
        GameOver(false);
    }
}

void TForm1::GameOver(bool Won)
{
    if (Won) {
        showMessage(std::string(), "Игра окончена, Вы выиграли!"_cp, clRed);
        Wave("Povezlo", true, true);
        closeMessage();
        trace("best players");
        Mastermen();
    } else {
        showMessage("Тарквиль"_cp, "Игра окончена, Вы проиграли! Слово: "_cp + Game.HiddenWord, clBlack);
        Wave("Bublgum", true, true);
        closeMessage();
    }
    // Clearing comes last: the losing message still needs Game.HiddenWord, and a win goes to
    // Mastermen first.
    GameClear();
}

void TForm1::showStage(int stage)
{
    trace("picture:" + std::to_string(stage));
    ViewJpeg(stage);
}

void TForm1::showMessage(const std::string& caption, const std::string& text, TColor window)
{
    trace("message:" + text);
    ShowMsgWindow(caption, text, window, clWhite);
}

void TForm1::closeMessage()
{
    CloseMsgWindow();
    trace("message closed");
}
