#include "engine/QuizSource.h"
#include "platform/Cp1251.h"
#include "support/Zt_tools.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Lines = std::vector<std::string>;

TEST(QuizSource, CollectsTheEntriesOfOneSection)
{
    const Lines file = {"before", "[1]", "a", "", "[x", "x]", "b", "[2]", "c", "[1]", "d"};
    // An empty line is an entry; lines that begin with "[" or end with "]" are not.
    EXPECT_EQ(quiz::SectionEntries(file, "[1]"), (Lines{"a", "", "b"}));
    EXPECT_EQ(quiz::SectionEntries(file, "[2]"), (Lines{"c"}));
    EXPECT_TRUE(quiz::SectionEntries(file, "[3]").empty());
    EXPECT_TRUE(quiz::SectionEntries({"[1] ", "a"}, "[1]").empty());  // headers are exact
    EXPECT_EQ(quiz::SectionHeader(1, 1), "[1]");
    EXPECT_EQ(quiz::SectionHeader(2, 5), "[10]");
    EXPECT_EQ(quiz::SectionHeader(3, 1), "[11]");
}

// Draws from sections of the given sizes (0: the section cannot be played),
// starting with no stored position, and gives "section:position" for each, as
// the stored settings carry them along.
std::vector<std::string> drawSequence(const std::vector<std::size_t>& sizes, int draws)
{
    std::vector<std::int32_t> stored(sizes.size() + 1, prefs::kNeverDrawn);
    std::int32_t section = 1;
    std::vector<std::string> taken;
    for (int i = 0; i < draws; ++i) {
        const bool followingPlayable = sizes[std::size_t(quiz::FollowingSection(section) - 1)] > 0;
        const quiz::DrawPlan plan = quiz::PlanDraw(section, stored[section], sizes[section - 1], followingPlayable);
        taken.push_back(std::to_string(section) + ":" + std::to_string(plan.position));
        stored[section] = plan.storedPosition;
        section = plan.storedSection;
    }
    return taken;
}

TEST(QuizSource, DrawsInTurnAndMovesToTheNextSectionAfterTheLast)
{
    // Section 1 of ten: positions 1 … 9, then sections 2 … 5, then its own 0 and on.
    EXPECT_EQ(drawSequence({10, 1, 2, 1, 1}, 17),
              (std::vector<std::string>{"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7", "1:8", "1:9", "2:0", "3:1",
                                        "4:0", "5:0", "1:0", "1:1", "1:2", "1:3"}));
    // After section 3's last entry came round, its next turn starts at the top.
    EXPECT_EQ(drawSequence({1, 1, 2, 1, 1}, 8),
              (std::vector<std::string>{"1:0", "2:0", "3:1", "4:0", "5:0", "1:0", "2:0", "3:0"}));
    // A following section that cannot be played keeps the level where it is.
    EXPECT_EQ(drawSequence({3, 0, 0, 0, 0}, 5), (std::vector<std::string>{"1:1", "1:2", "1:0", "1:1", "1:2"}));
    EXPECT_EQ(drawSequence({2, 1, 0, 1, 1}, 6), (std::vector<std::string>{"1:1", "2:0", "2:0", "2:0", "2:0", "2:0"}));
    const quiz::DrawPlan first = quiz::PlanDraw(1, prefs::kNeverDrawn, 10, true);
    EXPECT_EQ(first.storedPosition, 2);
    EXPECT_EQ(first.storedSection, 1);
    EXPECT_EQ(quiz::PlanDraw(5, 3, 4, true).storedSection, 1);
    EXPECT_EQ(quiz::PlanDraw(5, 3, 4, false).storedSection, 5);
    // Stored positions out of range restart at the top.
    EXPECT_EQ(quiz::PlanDraw(1, 10, 10, true).position, 0u);
    EXPECT_EQ(quiz::PlanDraw(1, -3, 10, true).position, 0u);
    EXPECT_EQ(quiz::NormalSection(0), 1);
    EXPECT_EQ(quiz::NormalSection(6), 1);
    EXPECT_EQ(quiz::NormalSection(5), 5);
}

TEST(QuizSource, RejectsAnswersThatCannotBePlayed)
{
    const struct {
        std::string entry;
        bool accepted;
    } cases[] = {
        {"Столица Франции?|париж"_cp, true},
        {"Кто?|ёж|лишнее поле"_cp, true},
        {"кошка"_cp, true},                       // no bar: question and answer at once
        {"Какой из этих?|кот"_cp, false},
        {"Вопрос|кот|из этих"_cp, false},
        {"Два слова?|красная площадь"_cp, false},
        {"Точка?|т.е"_cp, false},
        {"Кавычки?|\"кот\""_cp, false},
        {"Дефис?|кто-то"_cp, false},
        {"Цифра?|ту154"_cp, false},
        {"Пусто?|"_cp, false},
        {"", false},
        {"Из этих кто?|кот"_cp, true},            // the phrase is case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(quiz::ParseEntry(c.entry).has_value(), c.accepted) << platform::FromCp1251(c.entry).toStdString();

    const auto threeFields = quiz::ParseEntry("Кто?|ёж|лишнее поле"_cp);
    EXPECT_EQ(threeFields->question(), "Кто?"_cp);
    EXPECT_EQ(threeFields->answer(), "ЁЖ"_cp);
    EXPECT_EQ(quiz::ParseEntry("кошка"_cp)->question(), "кошка"_cp);
    EXPECT_EQ(quiz::ParseEntry("кошка"_cp)->answer(), "КОШКА"_cp);
}

TEST(QuizSource, ASectionIsPlayableWhenOneOfItsEntriesIs)
{
    const auto stored = [](const char* utf8) { return ScrambleText(operator""_cp(utf8, std::strlen(utf8)), kScrambleKey); };
    EXPECT_FALSE(quiz::AnyPlayable({}));
    EXPECT_FALSE(quiz::AnyPlayable({stored("q|два слова"), stored("q|т.е"), ""}));
    EXPECT_TRUE(quiz::AnyPlayable({stored("q|два слова"), stored("q|кот")}));
}

}  // namespace
