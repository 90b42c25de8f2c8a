// The word one player sets for another: what is played of what was typed, and
// the reason given for a word that cannot be played.
#include "engine/FriendWord.h"

#include "platform/Cp1251.h"
#include "Cp1251Text.h"

#include <gtest/gtest.h>

namespace {

TEST(FriendWord, IsPlayedInCapitalsOnTheKeyboardOfItsAlphabet)
{
    const struct {
        const char* typed;
        const char* hint;
        const char* word;
        bool english;
        const char* shownHint;
    } cases[] = {
        {"кот", "", "КОТ", false, ""},
        {"Ёжик", "  колючий  ", "ЁЖИК", false, "колючий"},
        {" Cat\t", "an animal", "CAT", true, "an animal"},  // blanks a hidden field hides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FriendWord::Refusal(cp(c.typed)), "");
        const auto word = FriendWord::Make(cp(c.typed), cp(c.hint));
        ASSERT_TRUE(word);
        EXPECT_EQ(word->word(), cp(c.word));
        EXPECT_EQ(word->english(), c.english);
        EXPECT_EQ(word->hint(), cp(c.shownHint));
    }
}

TEST(FriendWord, AWordThatCannotBePlayedIsRefusedWithAReason)
{
    for (const char* typed : {"", "   ", "ко", "123", "к т", "кoт" /* Latin o */, "dog-cat",
                              "абвгдежзийклмнопрс" /* 18 letters */}) {
        SCOPED_TRACE(typed);
        EXPECT_NE(FriendWord::Refusal(cp(typed)), "");
        EXPECT_FALSE(FriendWord::Make(cp(typed), cp("подсказка")));
    }
}

}  // namespace
