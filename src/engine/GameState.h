#pragma once

#include <cstdint>
#include <string>

// The game in play and the player. One instance lives in the main window for the
// whole run. Texts are Windows-1251.
//
// While a game is on: Mask has the length of HiddenWord and holds '*' or the
// letter of HiddenWord at each position; 0 <= MissCount <= 12, and 12 is reached
// only by the miss that ends the game.
struct TGameState {
    std::string HiddenWord;        // upper case; kept after the game ends
    std::string Mask;
    std::int32_t MissCount = 0;    // hangman stage on screen
    std::int32_t HitRun = 0;       // letters found in a row since the last miss or hit bonus
    std::int32_t MissRun = 0;      // letters missed in a row since the last hit or penalty
    std::int32_t Score = 0;        // may fall below 0
    std::int32_t ElapsedSeconds = 0;
    bool ClassicMode = true;       // false for the quiz trainer
    std::string PlayerName;
};
