// The best-players commands of the main window: entering a won game (the
// engine's name prompt, the window's table) and the two menu commands, with the
// table window looked at as it is shown.
#include "game/Game.h"

#include "bestplayers/master.h"
#include "engine/BestTable.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "support/Zt_Ini.h"
#include "support/Zt_Regis.h"
#include "support/Zt_tools.h"
#include "GameWindowTest.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the table's texts while its window is up, because the tests compare them only after the
// command has returned.
class GameBest : public GameWindowTest {
protected:
    // Both hold the last table shown; the next showing overwrites them, so a test that opens two
    // tables checks the first before opening the second.
    QString shownTitle;
    QString shownFirstRow;

    void SetUp() override
    {
        GameWindowTest::SetUp();
        open();
        // The table window as it would be shown: its title and first row.
        fakes.dialogs.onWindow = [this](QDialog& window) {
            auto* table = qobject_cast<TBestUser*>(&window);
            if (!table) {
                // ASSERT macros return nothing and would not compile in a lambda that returns int,
                // so the failure is added by hand.
                ADD_FAILURE() << "not the best-players window: " << window.objectName().toStdString();
                return 0;
            }
            shownTitle = table->Label2->text();
            const QTreeWidgetItem* first = table->ListView1->topLevelItem(0);
            // Joins score, name and date with bars, as in "000875|Вася|15.12.2026"; a table
            // without rows gives a marker instead of following a null item.
            shownFirstRow = first ? first->text(0) + QLatin1Char('|') + first->text(1) + QLatin1Char('|') +
                                        first->text(2)
                                  : QStringLiteral("<no rows>");
            return 1;
        };
    }

    // Reads one row back from the ini file, where the table's key is the section and the rank,
    // counted from 0, is the entry name. The same ScrambleText call with the same key serves for
    // writing and reading.
    std::string storedEntry(const std::string& key, int rank) const
    {
        const std::string ini = platform::ToCp1251(dir.path()) + "/brinmor.ini";
        return ScrambleText(IniReadStr(ini, key, std::to_string(rank), ""), kScrambleKey);
    }
};

TEST_F(GameBest, AWonGameAsksTheNameAndEntersItsRating)
{
    RegWriteInt(kGameSection, "Классика"_cp, 5, kGameKeyPath);
    form->Engine().Game() = TGameState{};
    // 35 points in 4 seconds are expected as the rating 000875, which is 35 * 100 / 4.
    form->Engine().Game().Score = 35;
    form->Engine().Game().ElapsedSeconds = 4;
    form->Engine().Game().PlayerName = "  Вася "_cp;
    form->Engine().Mastermen();

    EXPECT_EQ(fakes.sound.names(), std::vector<std::string>{"kto-tam"});
    ASSERT_EQ(fakes.dialogs.prompts.size(), 1u);
    EXPECT_EQ(fakes.dialogs.prompts[0], "Вася"_cp);
    EXPECT_EQ(form->Engine().Game().PlayerName, "Вася"_cp);
    EXPECT_EQ(shownTitle, QStringLiteral("Классическая игра - 5 букв"));
    EXPECT_EQ(shownFirstRow, QStringLiteral("000875|Вася|15.12.2026"));
    // The score takes 6 characters, a space 1 and the name 25, which makes the padded 32; another
    // space and the date follow.
    EXPECT_EQ(storedEntry("- 5", 0), PadRight("000875 Вася"_cp, 32, ' ') + " 15.12.2026");
}

TEST_F(GameBest, TheTypedNameIsKeptAsTypedAndCancelKeepsTheStart)
{
    struct Case {
        FakeDialogs::Input answer;
        const char* expected;
    };
    // Only the starting text of the prompt is trimmed. OK stores what was typed, outer spaces or
    // an empty text included, while Cancel leaves "Вася" without the leading space it had before
    // the prompt.
    const Case cases[] = {
        {{true, " Петя ", true}, " Петя "},
        {{true, "", true}, ""},
        {{false, "ignored", true}, "Вася"},
    };
    for (const Case& c : cases) {
        // Set anew in each round, since the answer before it has replaced the name.
        form->Engine().Game().PlayerName = " Вася"_cp;
        FakeDialogs::Input answer = c.answer;
        // The case table holds UTF-8 text and the engine works in Windows-1251. The text is no
        // literal here, so the operator is called by name with an explicit length.
        answer.typed = operator""_cp(answer.typed.c_str(), answer.typed.size());
        fakes.dialogs.answers.push_back(answer);
        form->Engine().Mastermen();
        EXPECT_EQ(form->Engine().Game().PlayerName, operator""_cp(c.expected, std::strlen(c.expected)));
    }
    EXPECT_EQ(fakes.dialogs.windows.size(), 3u) << "the table follows every prompt, OK or Cancel";
}

TEST_F(GameBest, MenuCommandsShowTheTableOfTheirMode)
{
    RegWriteInt(kGameSection, "Уровень"_cp, 2, kGameKeyPath);
    RegWriteInt(kGameSection, "Классика"_cp, 98, kGameKeyPath);
    form->findChild<QAction*>(QStringLiteral("U4"))->setChecked(true);
    form->Engine().Game().ClassicMode = true;  // the last game played does not matter
    // The key is the level followed by 1 for a ticked U4, so level 2 gives "21".
    EXPECT_EQ(form->Metka(false), "21") << "the quiz's table follows the tick of U4";
    EXPECT_EQ(form->Zag(true), "Классическая игра {разносортица}"_cp);

    form->N21Click();
    EXPECT_EQ(shownTitle, QStringLiteral("Студент со шпаргалкой"));
    EXPECT_EQ(shownFirstRow, QStringLiteral("000000||"));
    // Merely showing a table that was never filled writes its blank rows, down to the last rank,
    // 9. Such a row has six zeros, a space, 25 spaces for the name, a space and no date: 33
    // characters, the size checked for "- 98" below.
    EXPECT_EQ(storedEntry("21", 9), "000000 " + std::string(25, ' ') + " ");

    form->N110Click();
    EXPECT_EQ(shownTitle, QStringLiteral("Классическая игра {разносортица}"));
    EXPECT_EQ(storedEntry("- 98", 0).size(), 33u);
    EXPECT_TRUE(fakes.dialogs.prompts.empty());
    EXPECT_EQ(fakes.dialogs.windows, (std::vector<std::string>{"BestUser", "BestUser"}));
}

// Titles are shown, never stored: a table written under its key before the
// titles were mended is read back whole and shown under the new title.
TEST_F(GameBest, AStoredTableKeepsItsKeyUnderTheMendedTitle)
{
    const std::string ini = platform::ToCp1251(dir.path()) + "/brinmor.ini";
    // "000420 Маша" takes 11 of the 32 characters, so 21 filling spaces follow the name, and the
    // row expected below has to carry them.
    const std::string entry = PadRight("000420 Маша"_cp, 32, ' ') + " 01.09.2025";
    IniWriteStr(ini, "- 3", "0", ScrambleText(entry, kScrambleKey));
    // Level 1 with U4 ticked reads this section, and category 3 reads "- 3"; both get the same
    // entry, so one expected row serves both commands.
    IniWriteStr(ini, "11", "0", ScrambleText(entry, kScrambleKey));
    RegWriteInt(kGameSection, "Классика"_cp, 3, kGameKeyPath);
    RegWriteInt(kGameSection, "Уровень"_cp, 1, kGameKeyPath);
    form->findChild<QAction*>(QStringLiteral("U4"))->setChecked(true);

    // A stored name keeps its filling spaces.
    const QString row = QStringLiteral("000420|Маша") + QString(21, QLatin1Char(' ')) + QStringLiteral("|01.09.2025");
    form->N110Click();
    EXPECT_EQ(shownTitle, QStringLiteral("Классическая игра - 3 буквы"));
    EXPECT_EQ(shownFirstRow, row);
    // Showing a table also rewrites it, so this checks that the entry survives being read, ranked
    // and written back unchanged.
    EXPECT_EQ(storedEntry("- 3", 0), entry);

    form->N21Click();
    EXPECT_EQ(shownTitle, QStringLiteral("Школьник со шпаргалкой"));
    EXPECT_EQ(shownFirstRow, row);
    EXPECT_EQ(storedEntry("11", 0), entry);
}

}  // namespace
