// The one rule for a player's words, from a list or typed for a friend.
#include "engine/WordCheck.h"

#include "platform/Cp1251.h"
#include "Cp1251Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using words::Alphabet;
using words::CheckWord;

TEST(WordCheck, TakesAWordOfOneAlphabetInUpperCase)
{
    struct Case {
        std::string line;
        std::optional<Alphabet> list;
        std::string word;
        Alphabet alphabet;
    };
    const Case cases[] = {
        {"кот"_cp, std::nullopt, "КОТ"_cp, Alphabet::Russian},
        {"  Ёжик\t"_cp, std::nullopt, "ЁЖИК"_cp, Alphabet::Russian},
        {"ёлка"_cp, Alphabet::Russian, "ЁЛКА"_cp, Alphabet::Russian},
        {"Cat", std::nullopt, "CAT", Alphabet::English},
        {"zebra\r", Alphabet::English, "ZEBRA", Alphabet::English},
        {"абв"_cp, std::nullopt, "АБВ"_cp, Alphabet::Russian},
        {"достопримечательн"_cp, std::nullopt, "ДОСТОПРИМЕЧАТЕЛЬН"_cp, Alphabet::Russian},  // 17
    };
    for (const Case& c : cases) {
        const words::Checked checked = CheckWord(c.line, c.list);
        EXPECT_EQ(checked.word, c.word) << utf8(c.line);
        EXPECT_EQ(checked.alphabet, c.alphabet) << utf8(c.line);
        EXPECT_EQ(utf8(checked.refusal), "") << utf8(c.line);
    }
}

// Each fault is named for the player; the fragment is the part of the reason
// that says which fault it is.
TEST(WordCheck, RefusesWithTheReason)
{
    struct Case {
        std::string line;
        std::optional<Alphabet> list;
        std::string reason;
    };
    const Case cases[] = {
        {"", std::nullopt, "пусто"},
        {"   \t", std::nullopt, "пусто"},
        {"ко", std::nullopt, "слишком короткое"},
        {"ab", std::nullopt, "слишком короткое"},
        {"достопримечательно", std::nullopt, "слишком длинное (18 букв)"},
        {std::string(10000, 'a'), std::nullopt, "слишком длинное (10000 букв)"},
        {"123", std::nullopt, "цифры"},
        {"кот1", std::nullopt, "цифры"},
        {"два слова", std::nullopt, "пробел внутри"},
        {"кот\tпёс", std::nullopt, "пробел внутри"},
        {"жар-птица", std::nullopt, "дефис"},
        {"кот!", std::nullopt, "знак «!»"},
        {"ко\x01т", std::nullopt, "непечатаемый знак"},
        {std::string("кот") + '\0', std::nullopt, "непечатаемый знак"},
        {"кіт", std::nullopt, "буква «І» не из русского и не из английского алфавита"},
        {"коtт", std::nullopt, "латинская буква среди русских: T вместо Т"},
        {"cat", Alphabet::Russian, "английское слово, а список русский"},
        {"кот", Alphabet::English, "русское слово, а список английский"},
    };
    for (const Case& c : cases) {
        const std::string line = platform::ToCp1251(QString::fromUtf8(c.line.data(), qsizetype(c.line.size())));
        const words::Checked checked = CheckWord(line, c.list);
        EXPECT_EQ(checked.word, "") << c.line;
        EXPECT_NE(utf8(checked.refusal).find(c.reason), std::string::npos)
            << c.line << " -> " << utf8(checked.refusal);
    }
}

// A list passes over the lines the check would call empty, and only those.
TEST(WordCheck, ABlankLineIsOneWithNothingButWhatTheCheckTrims)
{
    const struct {
        std::string line;
        bool blank;
    } cases[] = {
        {"", true},
        {" \t\v\f", true},
        {std::string(3, char(0xA0)), true},  // no-break spaces
        {" a ", false},
        {"\x01", false},
        {std::string(1, '\0'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words::IsBlank(c.line), c.blank) << int(c.line.empty() ? -1 : c.line[0]);
        EXPECT_EQ(utf8(CheckWord(c.line, std::nullopt).refusal).starts_with("пусто"), c.blank)
            << int(c.line.empty() ? -1 : c.line[0]);
    }
}

// The own list's word decides the keyboard: Latin keys only for a word all of A-Z.
TEST(WordCheck, AnEnglishWordIsOneOfLatinCapitalsOnly)
{
    const struct {
        const char* word;
        bool english;
    } cases[] = {
        {"CAT", true}, {"", false}, {"КОТ", false}, {"cat", false}, {"CAT1", false}, {"CAТ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words::IsEnglishWord(platform::ToCp1251(QString::fromUtf8(c.word))), c.english) << c.word;
}

TEST(WordCheck, NamesTheLatinLookAlikesInARussianWord)
{
    // "МОРОЗ" with a Latin O and P; "СОК" with a Latin C; "КОШКА" with a Latin K.
    EXPECT_EQ(utf8(CheckWord("МOРOЗ"_cp, std::nullopt).refusal), "латинская буква среди русских: O вместо О");
    EXPECT_EQ(utf8(CheckWord("мoрoз"_cp, std::nullopt).refusal), "латинская буква среди русских: O вместо О");
    EXPECT_EQ(utf8(CheckWord("МОPOЗ"_cp, std::nullopt).refusal),
              "латинские буквы среди русских: P вместо Р, O вместо О");
    EXPECT_EQ(utf8(CheckWord("Cок"_cp, std::nullopt).refusal), "латинская буква среди русских: C вместо С");
    EXPECT_EQ(utf8(CheckWord("кошкq"_cp, std::nullopt).refusal), "латинская буква среди русских: Q");
    // Mostly Latin: the Russian letters are the strays.
    EXPECT_EQ(utf8(CheckWord("HОUSE"_cp, std::nullopt).refusal), "русская буква среди латинских: О вместо O");
    // Too short too, but the player mends the letter first.
    EXPECT_EQ(utf8(CheckWord("дa"_cp, std::nullopt).refusal), "латинская буква среди русских: A вместо А");
}

}  // namespace
