#include "engine/GameEngine.h"

#include "engine/BestTable.h"
#include "engine/GameRules.h"
#include "engine/GameView.h"
#include "engine/KeyboardLayout.h"
#include "engine/Preferences.h"
#include "engine/WordCheck.h"
#include "engine/WordList.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "support/Zt_tools.h"

#include <utility>

namespace {

constexpr int kEnglishCategory = 99;
constexpr int kSilentPauseMs = 2000;

}  // namespace

GameEngine::GameEngine(IGameView& view, const GameServices& services)
    : FView(view), FServices(services), FPrefs(services.settings)
{
}

InputQueue::Arrival GameEngine::Arrive(int key)
{
    return FInput.Arrive(key, FAimedGame);
}

// Input that arrives from now on is meant for the game this request starts.
std::uint64_t GameEngine::requestStart()
{
    FAimedGame = ++FLastRequest;
    return FAimedGame;
}

void GameEngine::NewClassicGame()
{
    if (FClosed)
        return;
    const std::uint64_t request = requestStart();
    FInput.Append([this, request](std::uint64_t) {
        FGame.ClassicMode = true;
        // A dictionary that fails leaves the last word to play again: never a
        // friend's, which would then be ranked.
        if (std::exchange(FFriendWord, std::nullopt))
            FGame.HiddenWord.clear();
        runStart(request, false);
    });
}

void GameEngine::NewFriendGame(FriendWord word)
{
    if (FClosed)
        return;
    const std::uint64_t request = requestStart();
    FInput.Append([this, request, word = std::move(word)](std::uint64_t) {
        FGame.ClassicMode = true;
        FFriendWord = word;
        runStart(request, false);
    });
}

void GameEngine::NewQuizGame()
{
    if (FClosed)
        return;
    const std::uint64_t request = requestStart();
    FInput.Append([this, request](std::uint64_t) { runStart(request, true); });
}

// A quiz game loads the question file first; when that fails no game starts,
// the mode stays that of the game still in play, and input goes on to it.
void GameEngine::runStart(std::uint64_t request, bool loadQuestions)
{
    if (FClosed)
        return;
    try {
        if (loadQuestions) {
            FFaqGlobal = FServices.data.Lines("mulpa.faq");
            FGame.ClassicMode = false;
            FFriendWord.reset();
        }
        startGame(request);
    } catch (...) {
        if (FAimedGame == request && FGameId != request)
            FAimedGame = FGameId;
        throw;
    }
}

void GameEngine::startGame(std::uint64_t gameId)
{
    FStoreFaultTold = false;
    GameClear();
    FView.PrepareGameScreen();
    for (int tag = 1; tag <= keyboard::kKeys; ++tag)
        FView.BtnColor(tag, clBlack, clRed);
    FView.SetStatusText("  Не дай себя повесить!"_cp);
    if (FFriendWord) {
        FGame.HiddenWord = FFriendWord->word();
        FEnglish = FFriendWord->english();
    } else if (FGame.ClassicMode) {
        SetClassik();
        const std::int32_t category = FPrefs.Category();
        FEnglish = category == kEnglishCategory
                   || (category == words::kOwnCategory && words::IsEnglishWord(FGame.HiddenWord));
    } else {
        SetGame();
        FEnglish = false;
    }
    FView.Btn(FEnglish);
    FGameId = gameId;
    // No word (the first dictionary was missing, or nothing in it can be
    // played): the source has said why; there is nothing to play.
    if (FGame.HiddenWord.empty()) {
        GameClear();
        return;
    }
    rules::BeginGame(FGame);
    FView.SetMaskText(FGame.Mask);
    FView.ShowGameScreen(!FGame.ClassicMode);
    if (FFriendWord && !FFriendWord->hint().empty())
        FView.ShowHint(FFriendWord->hint());
    FGameOn = true;
    Wave("Bog", false, false);
}

bool GameEngine::aimedHere(std::uint64_t aim) const
{
    return !FClosed && FGameOn && aim == FGameId;
}

void GameEngine::TryLetter(int tag)
{
    if (FClosed)
        return;
    FInput.Submit(tag, FAimedGame, [this, tag](std::uint64_t aim) {
        if (aimedHere(aim))
            tryLetter(tag);
    });
}

void GameEngine::NameWord()
{
    if (FClosed)
        return;
    FInput.Submit(kWordKey, FAimedGame, [this](std::uint64_t aim) {
        if (aimedHere(aim))
            nameWord();
    });
}

void GameEngine::tryLetter(int tag)
{
    // A tag without a key tries nothing a word holds.
    const char letter = keyboard::Letter(FEnglish, tag);
    // Marked before the click is heard: a screen reader speaks the pressed key
    // while the click plays, and says then what the try found.
    FView.MarkLetter(tag, FGame.HiddenWord.find(letter) != std::string::npos);
    Wave("click_1", false, true);
    FView.BtnColor(tag, clBlack, clBlue);
    FView.SetStatusText(std::string());

    if (rules::TryLetter(FGame, letter)) {
        FView.SetMaskText(FGame.Mask);
        FView.SetStatusText("  Есть такая буква ! "_cp + letter);
        Wave("Prelestn", false, false);
    } else {
        FView.ViewJpeg(FGame.MissCount);
        FView.RedrawNow();
        Wave("net", false, true);
        FView.SetStatusText("  Нет буквы "_cp + letter + " в этом слове!"_cp);
        // The run rules and the win test below still follow a lost game.
        if (FGame.MissCount == rules::kMissesToHang)
            GameOver(false);
    }

    switch (rules::ApplyRunRules(FGame)) {
    case rules::RunOutcome::RemoveElement:
        FView.SetStatusText("Поощрение: убираем элемент тарквиля!"_cp);
        Wave("Opiat", false, false);
        FView.ViewJpeg(FGame.MissCount);
        break;
    case rules::RunOutcome::Premium:
        FView.SetStatusText("Поощрение: премия 100 баллов!"_cp);
        Wave("Slovo", false, false);
        break;
    case rules::RunOutcome::Penalty:
        FView.SetStatusText("Штраф: 10 баллов!"_cp);
        Wave("Zhevat", false, false);
        break;
    case rules::RunOutcome::None:
        break;
    }

    if (rules::IsUncovered(FGame.Mask)) {
        FView.SetMaskText(FGame.HiddenWord);
        FView.RedrawNow();
        GameOver(true);
    }
}

void GameEngine::nameWord()
{
    Wave("Meste", false, false);
    std::string typed = FGame.Mask;  // Cancel leaves the starting text
    FView.AskWord(typed);
    if (FClosed)
        return;  // the player left while naming it
    Wave("Chto", false, false);

    const int premium = rules::NameWord(FGame, typed);
    if (premium >= 0) {
        Wave("Opiat", false, false);
        FView.SetStatusText("Слово названо правильно: премия "_cp + std::to_string(premium) + " баллов!"_cp);
        GameOver(true);
    } else {
        FView.ViewJpeg(rules::kMissesToHang);
        FView.SetStatusText("Слово названо не правильно!: Вы повешены! Слово: "_cp + FGame.HiddenWord);
        FView.RedrawNow();
        GameOver(false);
    }
}

// Once the window is closing, the end asks, shows and enters nothing more: the
// best players keep what they held, and the close waits for no one.
void GameEngine::GameOver(bool Won)
{
    FGameOn = false;
    if (!FClosed) {
        if (Won)
            FView.ShowMessage(std::string(), winMessage(), clRed);
        else
            FView.ShowMessage("Тарквиль"_cp, "Игра окончена, Вы проиграли! Слово: "_cp + FGame.HiddenWord, clBlack);
        if (!FClosed)
            Wave(Won ? "Povezlo" : "Bublgum", true, true);
        FView.CloseMessage();
    }
    if (Won && !FFriendWord)
        Mastermen();
    GameClear();
}

// A friend's game has no table to show its points in: its message says them.
std::string GameEngine::winMessage() const
{
    std::string text = "Игра окончена, Вы выиграли!"_cp;
    if (FFriendWord)
        text += " Очки: "_cp + std::to_string(FGame.Score);
    return text;
}

void GameEngine::Mastermen()
{
    if (FClosed)
        return;
    // The prompt starts with the name trimmed; Cancel keeps that.
    std::string name(platform::Trim(FGame.PlayerName));
    Wave("kto-tam", true, true);
    if (!FClosed)
        FView.AskName(name);
    // Closed while the sound played or the prompt was open: the player named no one.
    if (FClosed)
        return;
    FGame.PlayerName = name;
    // The game timer runs on while the prompt is open, so the seconds are read only now.
    ShowBestPlayers(FGame.ClassicMode, FGame.PlayerName, ResultText(FGame.Score, FGame.ElapsedSeconds));
}

std::string GameEngine::Metka(bool ClassicGame) const
{
    if (ClassicGame)
        return ClassicTableKey(FPrefs.Category());
    return QuizTableKey(FPrefs.Level(), FCheatSheet);
}

std::string GameEngine::Zag(bool ClassicGame) const
{
    if (ClassicGame)
        return ClassicTableTitle(Metka(true));
    return QuizTableTitle(FPrefs.Level(), FCheatSheet);
}

void GameEngine::ShowBestPlayers(bool ClassicGame, const std::string& playerName, const std::string& scoreText)
{
    const std::vector<BestRow> rows =
        UpdateBestTable(FServices.best, Metka(ClassicGame), playerName, scoreText, FServices.clock.today());
    FView.ShowBestPlayers(Zag(ClassicGame), rows);
}

// Once the window is closing, what is left of the event in progress plays
// nothing and waits for nothing.
void GameEngine::Wave(const std::string& Name, bool WaitIfSilent, bool Synchronous)
{
    if (FClosed)
        return;
    const bool played = PlayWave(FServices.sound, FServices.data.Path(Name + ".wav"), FSoundOn, Synchronous);
    if (!played && WaitIfSilent)
        FServices.clock.pause(kSilentPauseMs);
}

void GameEngine::GameClear()
{
    FGameOn = false;
    FGame.ElapsedSeconds = 0;
    FView.ShowIdleScreen();
}

void GameEngine::CountSecond()
{
    FGame.ElapsedSeconds += 1;
}

void GameEngine::Close()
{
    FClosed = true;
    FInput.Clear();
}
