#pragma once

#include "engine/GameState.h"

#include <string>
#include <string_view>

// The scoring and picture rules of one game, free of any window: the main window
// calls them in the order the player must see their effects.
namespace rules {

inline constexpr int kMissesToHang = 12;
inline constexpr int kRunLength = 3;
inline constexpr int kHitPoints = 10;
inline constexpr int kHitBonus = 100;
inline constexpr int kMissPenalty = 10;
inline constexpr int kPointsPerMaskedLetter = 25;
inline constexpr char kMaskChar = '*';

// Resets the per-game fields for a new word (the word is already in HiddenWord).
void BeginGame(TGameState& state);

// Tries one letter. A found letter uncovers every position holding it and scores
// once; a missed one adds a stage. Returns true when found.
bool TryLetter(TGameState& state, char letter);

enum class RunOutcome { None, RemoveElement, Premium, Penalty };

// The run rules that follow every try: three hits in a row remove a picture
// element (or, with no picture, give a premium); three misses cost points.
RunOutcome ApplyRunRules(TGameState& state);

bool IsUncovered(std::string_view mask);
int MaskedCount(std::string_view mask);

// Naming the whole word: the guess is compared exactly, after upper-casing,
// except that Е and Ё count as one letter. Right: 25 points for every position
// still masked, returned. Wrong: the score drops to 0 and -1 is returned.
int NameWord(TGameState& state, std::string_view typed);

}  // namespace rules
