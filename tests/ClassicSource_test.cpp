/*
 * Checks how the classic game picks its next word from a dictionary. PickWord takes the lines and
 * a counter and gives the line used, the word and the counter for the next game, so the rotation
 * lives wholly in the number the caller carries along.
 */
#include "engine/ClassicSource.h"
#include "engine/Preferences.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("w" + std::to_string(i));
    return lines;
}

// The lines taken by `games` games in a row, the counter carried between them.
std::vector<std::size_t> play(const std::vector<std::string>& lines, std::int32_t counter, int games)
{
    // Ends early when there is no word to pick, so the result may be shorter than the number of
    // games.
    std::vector<std::size_t> taken;
    for (int i = 0; i < games; ++i) {
        const auto pick = classic::PickWord(lines, counter);
        if (!pick)
            break;
        taken.push_back(pick->line);
        counter = pick->nextCounter;
    }
    return taken;
}

TEST(ClassicSource, RotatesThroughTheDictionary)
{
    using Taken = std::vector<std::size_t>;
    const auto forty = play(numbered(40), prefs::kDefaultClassicCounter, 27);
    Taken expected;
    for (std::size_t i = 15; i < 40; ++i)
        expected.push_back(i);
    expected.insert(expected.end(), {0, 1});
    EXPECT_EQ(forty, expected);

    EXPECT_EQ(play(numbered(10), prefs::kDefaultClassicCounter, 3), (Taken{0, 1, 2}));
    EXPECT_EQ(classic::PickWord(numbered(10), prefs::kDefaultClassicCounter)->nextCounter, 1);
    // A file that has become shorter than its counter starts again at the top.
    EXPECT_EQ(classic::PickWord(numbered(5), 20)->line, 0u);
    EXPECT_EQ(classic::PickWord(numbered(5), 20)->nextCounter, 1);
    EXPECT_EQ(play(numbered(5), 5, 2), (Taken{0, 1}));
    EXPECT_EQ(play(numbered(3), -7, 2), (Taken{0, 1}));
}

TEST(ClassicSource, PassesOverEmptyLines)
{
    using Taken = std::vector<std::size_t>;
    const std::vector<std::string> lines = {"", "a", "", "", "b", ""};
    EXPECT_EQ(play(lines, 0, 4), (Taken{1, 4, 1, 4}));
    EXPECT_EQ(classic::PickWord(lines, 2)->nextCounter, 5);
    // With nothing but empty lines the search has to give up after one round and return no pick.
    EXPECT_FALSE(classic::PickWord({"", "", ""}, 1));
    EXPECT_FALSE(classic::PickWord({}, prefs::kDefaultClassicCounter));
}

TEST(ClassicSource, WordsArePlayedInCapitalsAsWritten)
{
    const struct {
        std::string line;
        std::string word;
    } cases[] = {
        {"ёлка"_cp, "ЁЛКА"_cp},
        {"Щука "_cp, "ЩУКА "_cp},  // the blank stays: a position no button uncovers
        {"apple", "APPLE"},
        {" сыр"_cp, " СЫР"_cp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classic::PickWord({c.line}, 0)->word, c.word);
}

TEST(ClassicSource, NamesItsFiles)
{
    EXPECT_EQ(classic::DictionaryLabel(7), "DIC\\7.dic");
    EXPECT_EQ(classic::DictionaryLabel(99), "DIC\\99.dic");
}

}  // namespace
