/*
 * Checks the scoring and masking rules directly on a TGameState, with no engine or window.
 * BeginGame builds the mask and clears the counters, TryLetter uncovers positions and keeps the
 * hit and miss runs, and ApplyRunRules turns a finished run into a bonus, a removed miss or a
 * penalty. NameWord settles a guess at the whole word. The steps are separate calls on the same
 * state, so a letter try alone gives its points but no run bonus. Letters are single CP1251 bytes,
 * which is why tests pass the first byte of a converted string.
 */
#include "engine/GameRules.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills the counters with leftovers before BeginGame, so a counter it forgets to clear shows up in
// whichever test uses the state.
TGameState started(const std::string& word)
{
    TGameState state;
    state.HiddenWord = word;
    state.Score = 999;
    state.MissCount = 5;
    state.HitRun = 2;
    state.MissRun = 1;
    rules::BeginGame(state);
    return state;
}

TEST(GameRules, BeginGameMasksEveryPositionAndClearsTheCounters)
{
    const TGameState state = started("КОЛОКОЛ"_cp);
    EXPECT_EQ(state.Mask, "*******");
    EXPECT_EQ(state.MissCount, 0);
    EXPECT_EQ(state.HitRun, 0);
    EXPECT_EQ(state.MissRun, 0);
    EXPECT_EQ(state.Score, 0);
}

TEST(GameRules, ALetterFoundThreeTimesUncoversAllAndScoresOnce)
{
    TGameState state = started("КОЛОКОЛ"_cp);
    EXPECT_TRUE(rules::TryLetter(state, "О"_cp[0]));
    EXPECT_EQ(state.Mask, "*О*О*О*"_cp);
    // A hit is worth 10 points for the try, not for each position: three letters appear and the
    // score is still 10.
    EXPECT_EQ(state.Score, 10);
    EXPECT_EQ(state.HitRun, 1);
}

TEST(GameRules, RepeatedLettersCountAgain)
{
    TGameState state = started("КОТ"_cp);
    rules::TryLetter(state, "К"_cp[0]);
    rules::TryLetter(state, "К"_cp[0]);
    // The second К uncovers nothing new but is still a hit, so the score goes 10, then 20.
    EXPECT_EQ(state.Score, 20);
    EXPECT_EQ(state.HitRun, 2);
    rules::TryLetter(state, "Я"_cp[0]);
    rules::TryLetter(state, "Я"_cp[0]);
    EXPECT_EQ(state.MissCount, 2);
    EXPECT_EQ(state.MissRun, 2);
    EXPECT_EQ(state.HitRun, 0);
}

TEST(GameRules, AHitEndsAMissRunAndAMissEndsAHitRun)
{
    TGameState state = started("КОТ"_cp);
    rules::TryLetter(state, "Я"_cp[0]);
    rules::TryLetter(state, "Ю"_cp[0]);
    rules::TryLetter(state, "К"_cp[0]);
    // Two misses had brought MissRun to 2. One hit sets it to 0 and starts HitRun at 1, and the
    // miss after that does the reverse.
    EXPECT_EQ(state.MissRun, 0);
    EXPECT_EQ(state.HitRun, 1);
    rules::TryLetter(state, "Э"_cp[0]);
    EXPECT_EQ(state.HitRun, 0);
    EXPECT_EQ(state.MissRun, 1);
}

// The run rules after a try, from the counters that try left behind.
TEST(GameRules, RunRulesTable)
{
    struct Case {
        int hitRun, missRun, missCount, score;
        rules::RunOutcome outcome;
        int hitRunAfter, missRunAfter, missCountAfter, scoreAfter;
    };
    using rules::RunOutcome;
    // Only a run of three acts, and it is then set back to 0, while a run of two stays. Three hits
    // give 100 points with no misses (30 becomes 130), otherwise they take one miss away (5
    // becomes 4). Three misses cost 10 points, even below zero, and leave MissCount alone.
    const Case cases[] = {
        {3, 0, 0, 30, RunOutcome::Premium, 0, 0, 0, 130},
        {3, 0, 1, 30, RunOutcome::RemoveElement, 0, 0, 0, 30},
        {3, 0, 5, 30, RunOutcome::RemoveElement, 0, 0, 4, 30},
        {0, 3, 3, 0, RunOutcome::Penalty, 0, 0, 3, -10},
        {0, 3, 12, 40, RunOutcome::Penalty, 0, 0, 12, 30},
        {2, 0, 0, 20, RunOutcome::None, 2, 0, 0, 20},
        {0, 2, 2, 0, RunOutcome::None, 0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        TGameState state;
        state.HitRun = c.hitRun;
        state.MissRun = c.missRun;
        state.MissCount = c.missCount;
        state.Score = c.score;
        EXPECT_EQ(rules::ApplyRunRules(state), c.outcome) << c.hitRun << "/" << c.missRun << "/" << c.missCount;
        EXPECT_EQ(state.HitRun, c.hitRunAfter);
        EXPECT_EQ(state.MissRun, c.missRunAfter);
        EXPECT_EQ(state.MissCount, c.missCountAfter);
        EXPECT_EQ(state.Score, c.scoreAfter);
    }
}

TEST(GameRules, NamingTheWord)
{
    struct Case {
        const char* word;
        const char* found;  // letters tried first
        const char* typed;
        int premium;        // -1: wrong
        int score;
    };
    // A right guess earns 25 for each position still masked. After К the mask of КОЛОКОЛ is
    // К***К**, so 5 * 25 = 125 joins the 10 already scored. A wrong guess returns -1 and loses the
    // whole score, not just the bonus.
    const Case cases[] = {
        {"КОЛОКОЛ", "К", "колокол", 25 * 5, 10 + 125},   // a hidden letter that occurs twice counts twice
        {"КОЛОКОЛ", "КЛ", "КОЛОКОЛ", 25 * 3, 20 + 75},
        {"КОТ", "КО", "кот", 25, 45},                    // one position still masked
        {"КОТ", "", "КОТ", 75, 75},
        {"КОТ", "К", " кот", -1, 0},                     // blanks make it wrong
        {"КОТ", "К", "кот ", -1, 0},
        {"КОТ", "К", "К**", -1, 0},                      // Cancel gives back the mask
        {"КОТ", "К", "", -1, 0},
        {"ЁЖ", "", "ёж", 50, 50},
        // Е and Ё are one letter when the word is named, either way round.
        {"ПЕРЕКРЁСТОК", "", "перекресток", 25 * 11, 25 * 11},
        {"ЁЛКА", "", "ЕЛКА", 100, 100},
        {"ЕЛЬ", "", "ёль", 75, 75},
        {"ЁЛКА", "", "ЁЛКИ", -1, 0},
    };
    for (const Case& c : cases) {
        // The table holds plain pointers, and a literal suffix works only on literals, so the
        // conversion operator is called by name with the byte length.
        TGameState state = started(operator""_cp(c.word, std::strlen(c.word)));
        for (char letter : operator""_cp(c.found, std::strlen(c.found)))
            rules::TryLetter(state, letter);
        const std::string typed = operator""_cp(c.typed, std::strlen(c.typed));
        EXPECT_EQ(rules::NameWord(state, typed), c.premium) << c.word << " / " << c.typed;
        EXPECT_EQ(state.Score, c.score) << c.word << " / " << c.typed;
    }
}

TEST(GameRules, ALetterTryKeepsYeAndYoApart)
{
    TGameState state = started("ПЕРЕКРЁСТОК"_cp);
    EXPECT_TRUE(rules::TryLetter(state, "Е"_cp[0]));
    // Unlike naming the word, a letter try compares exactly: Е leaves the Ё in the seventh
    // position masked.
    EXPECT_EQ(state.Mask, "*Е*Е*******"_cp);
    EXPECT_TRUE(rules::TryLetter(state, "Ё"_cp[0]));
    EXPECT_EQ(state.Mask, "*Е*Е**Ё****"_cp);
    TGameState fir = started("ЕЛЬ"_cp);
    EXPECT_FALSE(rules::TryLetter(fir, "Ё"_cp[0]));
}

TEST(GameRules, UncoveredMeansNoMaskCharacterLeft)
{
    EXPECT_TRUE(rules::IsUncovered("КОТ"_cp));
    EXPECT_FALSE(rules::IsUncovered("К*Т"_cp));
    // Counts mask characters, not letters: three of the four positions here are stars.
    EXPECT_EQ(rules::MaskedCount("**О*"_cp), 3);
    EXPECT_EQ(rules::MaskedCount(""), 0);
}

}  // namespace
