/*
 * Applies the rules of one game to the caller's TGameState, which holds all the state between
 * calls. BeginGame comes first, because it sizes the mask that TryLetter writes by index.
 * ApplyRunRules follows each TryLetter and acts on the runs that try left behind.
 */
#include "engine/GameRules.h"

#include "platform/Cp1251.h"

#include <algorithm>

namespace rules {
namespace {

constexpr char kYo = '\xA8';  // Ё in Windows-1251
constexpr char kYe = '\xC5';  // Е

// Е for Ё: a Russian reader writes the one for the other and means the same word.
std::string withoutYo(std::string text)
{
    std::replace(text.begin(), text.end(), kYo, kYe);
    return text;
}

}  // namespace

void BeginGame(TGameState& state)
{
    state.Mask.assign(state.HiddenWord.size(), kMaskChar);
    state.MissCount = 0;
    state.HitRun = 0;
    state.MissRun = 0;
    state.Score = 0;
}

bool TryLetter(TGameState& state, char letter)
{
    bool found = false;
    for (std::size_t i = 0; i < state.HiddenWord.size(); ++i) {
        if (state.HiddenWord[i] == letter) {
            state.Mask[i] = letter;
            found = true;
        }
    }
    if (found) {
        state.Score += kHitPoints;
        state.HitRun += 1;
        state.MissRun = 0;
    } else {
        state.MissCount += 1;
        state.HitRun = 0;
        state.MissRun += 1;
    }
    return found;
}

RunOutcome ApplyRunRules(TGameState& state)
{
    // Equality is enough because a run grows by one per try and is cleared here, so six straight
    // hits earn two rewards.
    if (state.HitRun == kRunLength) {
        state.HitRun = 0;
        if (state.MissCount > 0) {
            state.MissCount -= 1;
            return RunOutcome::RemoveElement;
        }
        state.Score += kHitBonus;
        return RunOutcome::Premium;
    }
    if (state.MissRun == kRunLength) {
        // Nothing stops the score at 0: from 0 it goes to -10.
        state.Score -= kMissPenalty;
        state.MissRun = 0;
        return RunOutcome::Penalty;
    }
    return RunOutcome::None;
}

bool IsUncovered(std::string_view mask)
{
    return mask.find(kMaskChar) == std::string_view::npos;
}

int MaskedCount(std::string_view mask)
{
    return int(std::count(mask.begin(), mask.end(), kMaskChar));
}

int NameWord(TGameState& state, std::string_view typed)
{
    // Both sides are folded, on copies, so HiddenWord keeps its own spelling for display.
    if (withoutYo(platform::UpperCase(typed)) != withoutYo(state.HiddenWord)) {
        state.Score = 0;
        return -1;
    }
    // Four masked positions give 100; a fully open mask gives 0, which still means a right guess.
    const int premium = kPointsPerMaskedLetter * MaskedCount(state.Mask);
    state.Score += premium;
    return premium;
}

}  // namespace rules
