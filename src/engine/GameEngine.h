#pragma once

#include "engine/FriendWord.h"
#include "engine/GameServices.h"
#include "engine/GameState.h"
#include "engine/InputQueue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IGameView;

// One game of hangman after another: the state of the game in play, the start
// of a game with its word drawn from a dictionary or the question file, or set
// by a friend, the letter tries and the naming of the word with their points,
// sounds and pictures, and the end of the game with the best-players entry.
// It shows everything through its view, in the order the player must see and
// hear it.
//
// Input goes through one line (InputQueue): a try, a guess or a new game that
// comes while another runs waits for it, and a try or a guess is made only while
// the game it was meant for is still on; after that game it is dropped. So one
// game ends once, enters the best players at most once, and never counts a
// thirteenth miss.
class GameEngine {
public:
    // The input key of "Знаю слово!"; the letter buttons use their tags 1 … 33.
    static constexpr int kWordKey = 0;

    GameEngine(IGameView& view, const GameServices& services);
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    TGameState& Game() { return FGame; }
    const TGameState& Game() const { return FGame; }
    // True from the start of a game until its end (or the next start).
    bool GameOn() const { return FGameOn; }

    // ---- Input, run in the order it arrives
    // A button's input has arrived; its handler's action takes this place.
    InputQueue::Arrival Arrive(int key);
    // A new game of the classic trainer, or of the quiz (which loads the
    // question file first).
    void NewClassicGame();
    void NewQuizGame();
    // A game of the word a friend set: a classic game on the keyboard of its
    // alphabet, its hint in the question's place, scored as usual but entered
    // in no best-players table (someone knew the word).
    void NewFriendGame(FriendWord word);
    // The letter of the button with that tag is tried.
    void TryLetter(int tag);
    // "Знаю слово!": the player names the word.
    void NameWord();

    // ---- Run at once
    // One more second of the game in play (the window's game timer).
    void CountSecond();
    // The end of the game in play: its message and sound, and for a won game
    // the best players.
    void GameOver(bool Won);
    // Back to the idle screen, the game thrown away.
    void GameClear();
    // Plays "kto-tam", asks the player's name and enters the game in play.
    void Mastermen();
    // The window is closing: nothing waiting runs, nothing new is taken, a game
    // being ended asks and enters nothing more, and no sound is played.
    void Close();

    // ---- Sounds
    // Plays the named sound of the data folder when the sound is on, to its end
    // when Synchronous; when nothing is played and WaitIfSilent, pauses two
    // seconds instead. Once the window is closing it plays and waits for nothing.
    void Wave(const std::string& Name, bool WaitIfSilent, bool Synchronous);
    // The tick of "Звук": Wave follows it from its next sound on.
    void SetSoundOn(bool ticked) { FSoundOn = ticked; }

    // ---- The best players
    // Table key and title of the best players of a mode.
    std::string Metka(bool ClassicGame) const;
    std::string Zag(bool ClassicGame) const;
    // Brings the table of a mode up to date, entering the result when a score
    // text or a name is given, and has the view show it. The file is written
    // first, so a write that fails raises and nothing is shown.
    void ShowBestPlayers(bool ClassicGame, const std::string& playerName, const std::string& scoreText);
    // The tick of "Шпаргалка": the quiz keeps a table with it and one without.
    void SetCheatSheet(bool ticked) { FCheatSheet = ticked; }

    // Keeps the words as the player's own list, replacing any, and makes it the
    // classic category, its rotation from its first word. Throws
    // platform::Error when the list cannot be kept; nothing changes then.
    void TakeOwnWords(const std::vector<std::string>& words);

    // The dictionary or question file loaded last (as stored).
    const std::vector<std::string>& FaqGlobal() const { return FFaqGlobal; }

private:
    struct QuizPlace;

    void startGame(std::uint64_t gameId);
    void tryLetter(int tag);
    void nameWord();
    bool aimedHere(std::uint64_t aim) const;
    std::uint64_t requestStart();
    void runStart(std::uint64_t request, bool loadQuestions);
    std::string winMessage() const;

    // Word sources (GameWords.cpp)
    void SetClassik();
    void SetGame();
    std::string LoadFaq1();
    QuizPlace currentQuizPlace() const;
    bool sectionPlayable(std::int32_t level, std::int32_t section) const;
    bool settleOnPlayableSection(const QuizPlace& place);
    template <typename Write>
    void storePlace(Write write);

    IGameView& FView;
    GameServices FServices;
    Preferences FPrefs;
    TGameState FGame;
    InputQueue FInput;
    std::vector<std::string> FFaqGlobal;
    std::vector<std::string> FFaqStr;  // the entry lines of the quiz section drawn from last
    std::optional<FriendWord> FFriendWord;  // the game being started or in play is a friend's
    bool FGameOn = false;
    bool FEnglish = false;     // the layout the keyboard shows
    bool FCheatSheet = false;  // as "Шпаргалка" is ticked
    bool FSoundOn = true;      // as "Звук" is ticked
    bool FClosed = false;
    bool FStoreFaultTold = false;  // a counter that could not be stored, told once a game
    std::uint64_t FGameId = 0;     // the game on screen, or the last one
    std::uint64_t FAimedGame = 0;  // the game new input is meant for: the last one asked for
    std::uint64_t FLastRequest = 0;
};
