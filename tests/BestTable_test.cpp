/*
 * Exercises the table of best results through a real ini file in a temporary folder.
 * UpdateBestTable reads the ten entries under a key, ranks them with the new result, writes them
 * back and returns the rows to show. The tests therefore check both the returned rows and the text
 * left in the file. Entries lie scrambled on disk, so the helpers scramble what they plant and
 * unscramble what they read. Ranking, score text, keys and titles are also tested on their own,
 * with no file.
 */
#include "engine/BestTable.h"

#include "engine/BestStore.h"
#include "platform/Cp1251.h"
#include "support/Zt_Ini.h"
#include "support/Zt_tools.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class BestTableTest : public ::testing::Test {
protected:
    // The order of these members matters: ini is built from dir, and the store's callback reads
    // ini. Members are initialised in the order they are declared, so moving dir down would use it
    // before it exists.
    QTemporaryDir dir;
    std::string ini = dir.path().toStdString() + "/brinmor.ini";
    IniBestStore file{[this] { return ini; }};

    std::vector<BestRow> update(const std::string& key, const std::string& name, const std::string& score)
    {
        // The day is fixed, so a new row is always dated 15.12.2026 and whole entries can be
        // compared.
        return UpdateBestTable(file, key, name, score, QDate(2026, 12, 15));
    }

    void store(const std::string& key, const std::vector<std::string>& entries)
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
            IniWriteStr(ini, key, std::to_string(i), ScrambleText(entries[i], kScrambleKey));
    }
    std::string stored(const std::string& key, int i)
    {
        // The same call with the same key scrambles and unscrambles. A missing entry comes back as
        // the scrambled default, so it cannot pass for an empty row.
        return ScrambleText(IniReadStr(ini, key, std::to_string(i), "<none>"), kScrambleKey);
    }
    static std::vector<std::string> scores(const std::vector<BestRow>& rows)
    {
        std::vector<std::string> result;
        for (const BestRow& row : rows)
            result.push_back(row.Score());
        return result;
    }
    static std::string entry(const std::string& score, const std::string& name, const std::string& date)
    {
        // An entry is a six-digit score, a blank, the name in a field of 25, a blank and the date.
        return BestRow(score, name, date).ToEntry();
    }
};

TEST_F(BestTableTest, FirstShowingCreatesTenEmptyEntries)
{
    // With neither name nor score the table is only shown, yet the file still receives all ten
    // entries.
    const auto rows = update("- 7", "", "");
    ASSERT_EQ(rows.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].Score(), "000000");
        EXPECT_EQ(stored("- 7", i), "000000 " + std::string(25, ' ') + " ") << i;
    }
}

TEST_F(BestTableTest, NewResultEntersByRank)
{
    std::vector<std::string> entries;
    // The tenth score is 100 and the ninth 150, which is why 000150 becomes the last once a better
    // result pushes the tenth out.
    for (int s : {900, 800, 700, 600, 500, 400, 300, 200, 150, 100})
        entries.push_back(entry(PadLeft(std::to_string(s), 6, '0'), "Old", "01.01.2026"));

    struct Case {
        const char* score;
        const char* first;
        const char* last;
        bool entered;
    };
    const Case cases[] = {
        {"000050", "000900", "000100", false},  // lower than all: added, sorted last, dropped
        {"000100", "000900", "000100", false},  // equal to the tenth: the older entry stays
        {"999999", "999999", "000150", true},   // higher than all: first, the tenth is gone
    };
    for (const Case& c : cases) {
        // Each update writes the table back, so all ten entries are planted again; otherwise one
        // case would start from the result of the case before.
        store("- 5", entries);
        const auto rows = update("- 5", "New", c.score);
        EXPECT_EQ(rows.front().Score(), c.first) << c.score;
        EXPECT_EQ(rows.back().Score(), c.last) << c.score;
        // In the case of equal scores the last score is 000100 whichever row stays, so only the
        // name tells that the newcomer was dropped.
        const bool found = std::any_of(rows.begin(), rows.end(), [](const BestRow& r) { return r.Name() == "New"; });
        EXPECT_EQ(found, c.entered) << c.score;
        EXPECT_EQ(stored("- 5", 9).substr(0, 6), c.last) << c.score;
    }
}

TEST_F(BestTableTest, LongNameShownWholeStoredCut)
{
    const std::string name(30, 'N');
    const auto rows = update("21", name, "000875");
    EXPECT_EQ(rows.front().Name(), name);
    // The name loses its last five letters in the file only. The cut keeps the date at offset 33
    // (6 + 1 + 25 + 1), where reading the entry back finds it.
    EXPECT_EQ(stored("21", 0), "000875 " + std::string(25, 'N') + " 15.12.2026");
    EXPECT_EQ(BestRow::FromEntry(stored("21", 0)).Date(), "15.12.2026");
}

TEST_F(BestTableTest, EmptyNameEntersWithScore)
{
    const auto rows = update("10", "", "000120");
    EXPECT_EQ(rows.front().Score(), "000120");
    EXPECT_EQ(rows.front().Name(), "");
}

TEST_F(BestTableTest, RanksTheWorkedExample)
{
    std::vector<BestRow> rows{{"000120", "a", ""}, {"000900", "b", ""}, {"000050", "c", ""}};
    for (int i = 0; i < 7; ++i)
        rows.emplace_back("", "", "");
    // A blank score must rank like the empty ones. Both come out as 000000, so ranking also
    // normalises the text of the rows.
    rows[5].SetScore("      ");
    RankRows(rows);
    const std::vector<std::string> expected{"000900", "000120", "000050", "000000", "000000",
                                            "000000", "000000", "000000", "000000", "000000"};
    EXPECT_EQ(scores(rows), expected);
}

TEST_F(BestTableTest, DamagedScoreRanksAsZeroAndKeepsItsRow)
{
    // Only two entries are planted and the table is filled up to ten. The damaged row ties at zero
    // with the empty rows and stays ahead of them, because equal scores keep their order.
    store("- 3", {entry("12x456", "Damaged", "02.02.2026"), entry("000300", "Fine", "03.03.2026")});
    const auto rows = update("- 3", "Me", "000100");
    EXPECT_EQ(rows[0].Name().substr(0, 4), "Fine");
    EXPECT_EQ(rows[1].Name().substr(0, 2), "Me");
    EXPECT_EQ(rows[2].Score(), "000000");
    EXPECT_EQ(rows[2].Name().substr(0, 7), "Damaged");
    // The zero is written back too, so the damaged digits do not outlive the first update.
    EXPECT_EQ(stored("- 3", 2).substr(0, 14), "000000 Damaged");
}

TEST_F(BestTableTest, ResultText)
{
    struct Case {
        int score, seconds;
        const char* text;
    };
    // The texts agree with score * 100 / seconds: 35 * 100 / 4 = 875. Zero seconds gives the same
    // as one, a negative result becomes zero, and anything above six digits stops at 999999, even
    // where the product would not fit in 32 bits.
    const Case cases[] = {
        {35, 4, "000875"}, {0, 10, "000000"}, {35, 0, "003500"},
        {-10, 3, "000000"}, {100000, 1, "999999"}, {2147483647, 1, "999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultText(c.score, c.seconds), c.text) << c.score << "/" << c.seconds;
}

TEST_F(BestTableTest, KeysAndTitles)
{
    EXPECT_EQ(ClassicTableKey(7), "- 7");
    // The quiz key is the level followed by 1 with the crib or 0 without it.
    EXPECT_EQ(QuizTableKey(2, true), "21");
    EXPECT_EQ(QuizTableKey(3, false), "30");
    EXPECT_EQ(QuizTableTitle(2, true), "Студент со шпаргалкой"_cp);
    EXPECT_EQ(QuizTableTitle(1, false), "Школьник"_cp);
    // A level that has no name leaves just the suffix, with its leading blank.
    EXPECT_EQ(QuizTableTitle(4, true), " со шпаргалкой"_cp);
}

// The noun agrees with the number, as in the category menu; the key stays "- n".
TEST_F(BestTableTest, ClassicTitlesReadAsTheCategoryMenu)
{
    const struct {
        const char* key;
        const char* title;
    } cases[] = {
        {"- 3", "Классическая игра - 3 буквы"},
        {"- 4", "Классическая игра - 4 буквы"},
        {"- 5", "Классическая игра - 5 букв"},
        {"- 11", "Классическая игра - 11 букв"},
        {"- 12", "Классическая игра - 12 букв"},
        {"- 14", "Классическая игра - 14 букв"},
        {"- 15", "Классическая игра - 15 букв"},
        {"- 21", "Классическая игра - 21 буква"},
        {"- 22", "Классическая игра - 22 буквы"},
        {"- 98", "Классическая игра {разносортица}"},
        {"- 99", "Английские слова"},
        {"- 100", "Свой словарь"},
        {"- 0", "Классическая игра - 0 букв"},
        {"7", "Классическая игра 7 букв"},
    };
    for (const auto& c : cases) {
        // Titles come as Windows-1251 bytes while the literals here are UTF-8, so both sides are
        // compared as Unicode.
        EXPECT_EQ(platform::FromCp1251(ClassicTableTitle(c.key)), QString::fromUtf8(c.title)) << c.key;
    }
}

TEST_F(BestTableTest, ARefusedWriteRaisesNamingTheFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("brinmor.ini")));  // a folder in its place
    // Stays empty if nothing is thrown, so a silent failure also fails the comparison below.
    std::string message;
    try {
        update("10", "Me", "000100");
    } catch (const std::exception& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Unable to write to " + ini);
}

TEST_F(BestTableTest, ReadsAHandWrittenFile)
{
    // CR LF line ends and Windows-1251 names, as a Windows editor leaves them.
    const std::string name = "Иван Петров"_cp;
    const std::string line = ScrambleText(entry("000777", name, "05.05.2025"), kScrambleKey);
    {
        // Binary mode keeps the line ends exactly as written on every platform.
        std::ofstream out(ini, std::ios::binary);
        out << "[- 9]\r\n0=" << line << "\r\n\r\n[other]\r\nx=1\r\n";
    }
    const auto rows = update("- 9", "", "");
    EXPECT_EQ(rows[0].Score(), "000777");
    // A name read from an entry keeps the blanks that fill its field.
    EXPECT_EQ(rows[0].Name(), PadRight(name, 25, ' '));
    EXPECT_EQ(rows[0].Date(), "05.05.2025");
    // Rewriting one table must leave the other sections of the file alone.
    EXPECT_EQ(IniReadStr(ini, "other", "x", ""), "1");
}

}  // namespace
