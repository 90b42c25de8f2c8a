// The game engine without a window: whole games in the order the player sees
// and hears them, and input that arrives while other input is handled.
#include "engine/GameEngine.h"

#include "engine/FriendWord.h"
#include "engine/Preferences.h"
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "Cp1251Text.h"
#include "EngineFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Events = std::vector<std::string>;

class Engine : public ::testing::Test, protected EngineFakes {
protected:
    GameEngine engine{view, services};

    void SetUp() override { engine.Game().PlayerName = cp("Вася"); }

    // A classic game of that one word (a dictionary of one line); the journal
    // starts after it.
    void play(const char* utf8Word, int category = 7)
    {
        data.writeFile("DIC/" + std::to_string(category) + ".dic", cp(utf8Word) + "\r\n");
        prefs.SetCategory(category);
        engine.NewClassicGame();
        ASSERT_TRUE(engine.GameOn());
        ASSERT_EQ(engine.Game().HiddenWord, platform::UpperCase(cp(utf8Word)));
        view.journal.clear();
    }

    int tag(const char* utf8Letter) const { return view.tagOf(cp(utf8Letter)[0]); }

    void tap(const char* utf8Letters)
    {
        for (char letter : cp(utf8Letters))
            engine.TryLetter(view.tagOf(platform::UpperChar(letter)));
    }

    Events seen() const { return view.without({"redraw", "mask", "tried", "found", "missed"}); }
    static std::string status(const char* utf8) { return "status:" + cp(utf8); }
    static std::string table(const char* utf8Title) { return "best players:" + cp(utf8Title); }

    // The row of the table shown last that holds a name: "<name> <score> <date>".
    std::string entered() const
    {
        for (const BestRow& row : view.bestRows)
            if (const std::string_view name = platform::Trim(row.Name()); !name.empty())
                return std::string(name) + " " + row.Score() + " " + row.Date();
        return "<none>";
    }
    static std::string heard(const char* name) { return std::string("sound:") + name; }
};

TEST_F(Engine, StartBringsUpTheGameScreenAndSaysBog)
{
    data.writeFile("DIC/7.dic", "kot\r\n");
    engine.NewClassicGame();
    Events expected = {"idle", "prepare"};
    expected.insert(expected.end(), 33, "red");
    expected.insert(expected.end(),
                    {status("  Не дай себя повесить!"), "keys:ru", "mask:***", "game screen", heard("Bog")});
    EXPECT_EQ(view.journal, expected);
    EXPECT_EQ(engine.Game().Mask, "***");
    EXPECT_TRUE(engine.GameOn());
    EXPECT_TRUE(engine.Game().ClassicMode);
}

TEST_F(Engine, WonLetterByLetter)
{
    play("кошка");
    tap("КОША");
    const Events expected = {
        heard("click_1"), "status:", status("  Есть такая буква ! К"), heard("Prelestn"),
        heard("click_1"), "status:", status("  Есть такая буква ! О"), heard("Prelestn"),
        heard("click_1"), "status:", status("  Есть такая буква ! Ш"), heard("Prelestn"),
        status("Поощрение: премия 100 баллов!"), heard("Slovo"),
        heard("click_1"), "status:", status("  Есть такая буква ! А"), heard("Prelestn"),
        "message:" + cp("Игра окончена, Вы выиграли!"), heard("Povezlo"), "message closed",
        heard("kto-tam"), "name:" + cp("Вася"), table("Классическая игра - 7 букв"), "idle",
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(entered(), cp("Вася 014000 15.12.2026"));
    EXPECT_EQ(engine.Game().Score, 4 * 10 + 100);
    EXPECT_EQ(view.mask, cp("КОШКА"));
    EXPECT_FALSE(engine.GameOn());
}

TEST_F(Engine, TheRunBonusOfTheLastLetterComesBeforeTheWin)
{
    play("кот");
    tap("КОТ");
    const Events tail(view.journal.end() - 13, view.journal.end() - 1);
    const Events expected = {
        status("  Есть такая буква ! Т"), heard("Prelestn"), status("Поощрение: премия 100 баллов!"), heard("Slovo"),
        "mask:" + cp("КОТ"), "redraw", "message:" + cp("Игра окончена, Вы выиграли!"), heard("Povezlo"),
        "message closed", heard("kto-tam"), "name:" + cp("Вася"), table("Классическая игра - 7 букв"),
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(entered(), cp("Вася 013000 15.12.2026"));
    EXPECT_EQ(view.journal.back(), "idle");
}

TEST_F(Engine, WonByNamingTheWord)
{
    play("перекрёсток");
    tap("К");
    view.journal.clear();
    view.typedWords.push_back(cp("перекресток"));  // Е for Ё
    engine.NameWord();
    const Events expected = {
        heard("Meste"), "word:" + cp("****К*****К"), heard("Chto"), heard("Opiat"),
        status("Слово названо правильно: премия 225 баллов!"), "message:" + cp("Игра окончена, Вы выиграли!"),
        heard("Povezlo"), "message closed", heard("kto-tam"), "name:" + cp("Вася"),
        table("Классическая игра - 7 букв"), "idle",
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(entered(), cp("Вася 023500 15.12.2026"));
    EXPECT_EQ(engine.Game().Score, 10 + 225);
}

TEST_F(Engine, LostByANameThatIsWrongOrCancelled)
{
    for (const std::string& typed : {cp(" кошка"), FakeGameView::kCancel, cp("К**К*")}) {
        play("кошка");
        tap("БК");
        view.journal.clear();
        view.typedWords.push_back(typed);
        engine.NameWord();
        const Events expected = {
            heard("Meste"), "word:" + cp("К**К*"), heard("Chto"), "picture:12",
            status("Слово названо не правильно!: Вы повешены! Слово: КОШКА"), "redraw",
            "message:" + cp("Игра окончена, Вы проиграли! Слово: КОШКА"), heard("Bublgum"), "message closed", "idle",
        };
        EXPECT_EQ(view.journal, expected) << typed;
        EXPECT_EQ(engine.Game().Score, 0);
        EXPECT_EQ(engine.Game().MissCount, 1) << "the count stays; only the picture shows 12";
        EXPECT_FALSE(engine.GameOn());
    }
}

TEST_F(Engine, AMissShowsThePictureThenSaysNetThenTheText)
{
    play("кошка");
    tap("Б");
    const Events expected = {
        "missed:" + cp("Б"), heard("click_1"), "tried:" + cp("Б"), "status:", "picture:1", "redraw", heard("net"),
        status("  Нет буквы Б в этом слове!"),
    };
    EXPECT_EQ(view.journal, expected);
    EXPECT_TRUE(view.tried[1]);
}

TEST_F(Engine, LostByTwelveMissesWithThePenaltyAfterTheLoss)
{
    play("кошка");
    tap("БВГДЕЁЖЗИЙЛ");
    EXPECT_EQ(engine.Game().MissCount, 11);
    EXPECT_EQ(engine.Game().Score, -30);
    view.journal.clear();
    tap("М");
    const Events expected = {
        heard("click_1"), "status:", "picture:12", heard("net"), status("  Нет буквы М в этом слове!"),
        "message:" + cp("Игра окончена, Вы проиграли! Слово: КОШКА"), heard("Bublgum"), "message closed",
        "idle", status("Штраф: 10 баллов!"), heard("Zhevat"),
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(engine.Game().Score, -40);
    EXPECT_FALSE(engine.GameOn());
}

TEST_F(Engine, ThreeHitsTakeAPictureElementAwayOrGiveAPremium)
{
    play("кошка");
    tap("БВКО");
    view.journal.clear();
    tap("Ш");
    const Events expected = {
        heard("click_1"), "status:", status("  Есть такая буква ! Ш"), heard("Prelestn"),
        status("Поощрение: убираем элемент тарквиля!"), heard("Opiat"), "picture:1",
    };
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(engine.Game().MissCount, 1);

    play("колокола");
    tap("БКОЛ");
    EXPECT_EQ(engine.Game().MissCount, 0);
    EXPECT_EQ(view.journal.back(), "picture:0") << "a bonus after one miss hides the picture";
}

// What a screen reader learns of the keyboard: each tried key, found or not,
// as the try begins; a new game forgets them.
TEST_F(Engine, EachTryTellsTheKeyboardWhetherItsLetterWasFound)
{
    using Mark = FakeGameView::Mark;
    play("кошка");
    tap("БК");
    EXPECT_EQ(view.journal[0], "missed:" + cp("Б")) << "before the click, which a reader speaks the key in";
    tap("Б");
    EXPECT_EQ(view.marks[std::size_t(tag("Б") - 1)], Mark::Missed);
    EXPECT_EQ(view.marks[std::size_t(tag("К") - 1)], Mark::Found);
    EXPECT_EQ(std::count(view.marks.begin(), view.marks.end(), Mark::Untried), 31);

    play("кошка");
    EXPECT_EQ(std::count(view.marks.begin(), view.marks.end(), Mark::Untried), 33);
}

TEST_F(Engine, RepeatedLettersScoreAndMissAgain)
{
    play("кошка");
    tap("ККББ");
    EXPECT_EQ(engine.Game().Score, 20);
    EXPECT_EQ(engine.Game().MissCount, 2);
    EXPECT_EQ(engine.Game().Mask, cp("К**К*"));
}

TEST_F(Engine, TheEnglishCategoryPlaysOnTheEnglishKeys)
{
    play("cat", 99);
    EXPECT_TRUE(view.english);
    tap("C");
    EXPECT_EQ(engine.Game().Mask, "C**");
    engine.TryLetter(31);  // a blank key
    EXPECT_EQ(engine.Game().MissCount, 1);
    EXPECT_EQ(view.status, cp("  Нет буквы   в этом слове!"));
    play("кот", 7);
    EXPECT_FALSE(view.english);
}

TEST_F(Engine, StartDuringAGameThrowsItAway)
{
    play("кошка");
    tap("КБ");
    engine.CountSecond();
    view.journal.clear();
    engine.NewClassicGame();
    EXPECT_EQ(view.without({"redraw", "status", "red", "mask", "keys", "idle", "prepare", "game screen"}),
              (Events{heard("Bog")}));
    EXPECT_EQ(engine.Game().Score, 0);
    EXPECT_EQ(engine.Game().MissCount, 0);
    EXPECT_EQ(engine.Game().ElapsedSeconds, 0);
    EXPECT_EQ(engine.Game().Mask, "*****");
    EXPECT_TRUE(engine.GameOn());
}

TEST_F(Engine, NoWordStartsNoGame)
{
    data.writeFile("DIC/7.dic", "\r\n");
    engine.NewClassicGame();
    EXPECT_TRUE(engine.Game().HiddenWord.empty());
    EXPECT_FALSE(engine.GameOn());
    EXPECT_EQ(view.count("error:"), 1);
    EXPECT_EQ(view.count("sound:"), 0);
    EXPECT_EQ(view.journal.back(), "idle");
}

TEST_F(Engine, TheTimerCountsUntilTheIdleScreen)
{
    play("кошка");
    engine.CountSecond();
    engine.CountSecond();
    EXPECT_EQ(engine.Game().ElapsedSeconds, 2);
    engine.GameClear();
    EXPECT_EQ(engine.Game().ElapsedSeconds, 0);
    EXPECT_FALSE(engine.GameOn());
}

// ---- Sounds

// Wave plays by the switch, to its end when synchronous, and pauses two seconds
// in its place when it was to be waited for and nothing was played.
TEST_F(Engine, WavePlaysByTheSwitchAndPausesWhenSilent)
{
    const struct {
        bool soundOn;
        bool fileplays;
        bool waitIfSilent;
        bool synchronous;
        bool asked;  // the player was asked to play
        bool paused;
    } cases[] = {
        {true, true, false, false, true, false},   {true, true, true, true, true, false},
        {true, false, false, true, true, false},   {true, false, true, true, true, true},
        {false, true, false, false, false, false}, {false, true, true, true, false, true},
    };
    for (const auto& c : cases) {
        engine.SetSoundOn(c.soundOn);
        sound.accept = c.fileplays;
        sound.played.clear();
        clock.pauses.clear();
        engine.Wave("Povezlo", c.waitIfSilent, c.synchronous);
        ASSERT_EQ(sound.played.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(sound.played[0].path, data.Dir() + "Povezlo.wav");
            EXPECT_EQ(sound.played[0].wait, c.synchronous);
        }
        EXPECT_EQ(clock.pauses, c.paused ? std::vector<int>{2000} : std::vector<int>{});
    }
}

// With the sound off, the win message stays two seconds, and the name is asked
// two seconds after it has gone.
TEST_F(Engine, ASilentWinPausesWithTheMessageAndBeforeTheName)
{
    play("кот");
    engine.SetSoundOn(false);
    tap("КОТ");
    EXPECT_EQ(view.count("sound:"), 0);
    const Events shown = view.without({"redraw", "mask", "tried", "found", "missed", "status"});
    const Events expected = {
        "message:" + cp("Игра окончена, Вы выиграли!"), "pause:2000", "message closed", "pause:2000",
        "name:" + cp("Вася"), table("Классическая игра - 7 букв"), "idle",
    };
    EXPECT_EQ(shown, expected);
}

// ---- Input arriving while other input is handled

// "ккот" typed on КОТ, the last three while the first К is heard: they wait
// and are tried in order, the game is won once, and a letter after the win
// reaches nothing.
TEST_F(Engine, LettersTypedDuringATryWaitAndDieWithTheirGame)
{
    play("кот");
    bool typed = false;
    view.during = [&](const std::string& entry) {
        if (entry == heard("click_1") && !typed) {
            typed = true;
            tap("кот");
        }
    };
    tap("к");
    Events tried;
    for (const std::string& entry : view.journal)
        if (entry.rfind("tried:", 0) == 0)
            tried.push_back(entry.substr(6));
    EXPECT_EQ(tried, (Events{cp("К"), cp("К"), cp("О"), cp("Т")}));
    EXPECT_EQ(view.count("message:"), 1);
    EXPECT_EQ(view.count("name:"), 1);
    EXPECT_EQ(view.tablesShown, 1);
    EXPECT_EQ(best.writes, 1);
    EXPECT_EQ(engine.Game().Score, 4 * 10 + 100);
    EXPECT_EQ(view.journal.back(), "idle");

    view.journal.clear();
    view.during = nullptr;
    tap("т");
    EXPECT_TRUE(view.journal.empty()) << "nothing reaches the idle screen";
}

// 66 letters hammered during the first try: the twelfth miss ends the game and
// nothing after it is tried.
TEST_F(Engine, HammeredLettersStopAtTheTwelfthMiss)
{
    play("кот");
    const std::string misses = cp("БВГДЕЁЖЗИЙЛМНПРСУФХЦЧШЩЪЫЬЭЮЯ");
    bool hammered = false;
    view.during = [&](const std::string& entry) {
        if (entry == heard("click_1") && !hammered) {
            hammered = true;
            for (int i = 0; i < 65; ++i)
                engine.TryLetter(view.tagOf(misses[std::size_t(i) % misses.size()]));
        }
    };
    engine.TryLetter(tag("Б"));
    EXPECT_EQ(view.count("sound:click_1"), 12);
    EXPECT_EQ(view.count("message:"), 1);
    EXPECT_EQ(view.count("sound:Bublgum"), 1);
    EXPECT_EQ(view.count("picture:"), 12);
    EXPECT_EQ(view.journal[view.journal.size() - 3], "idle");  // then the penalty of the twelfth miss
    EXPECT_EQ(engine.Game().MissCount, 12);
    EXPECT_EQ(view.count("best players"), 0);
}

// A click lets the window handle what is pending before its handler runs, so
// the handler of a letter typed later runs first; each arrival keeps its place.
TEST_F(Engine, NestedArrivalsAreTriedInTheOrderTheyCameIn)
{
    play("кошка");
    {
        InputQueue::Arrival first = engine.Arrive(tag("Б"));
        {
            InputQueue::Arrival second = engine.Arrive(tag("К"));
            {
                InputQueue::Arrival third = engine.Arrive(tag("О"));
                engine.TryLetter(tag("О"));
                third.Leave();
            }
            engine.TryLetter(tag("К"));
            second.Leave();
        }
        EXPECT_TRUE(view.journal.empty()) << "nothing runs before the first arrival";
        engine.TryLetter(tag("Б"));
        first.Leave();
    }
    EXPECT_EQ(view.without({"sound", "status", "redraw", "picture", "mask"}),
              (Events{"missed:" + cp("Б"), "tried:" + cp("Б"), "found:" + cp("К"), "tried:" + cp("К"),
                      "found:" + cp("О"), "tried:" + cp("О")}));
    EXPECT_EQ(engine.Game().Mask, cp("КО*К*"));
}

// F2 between two typed letters: the first is tried on the old game, the
// second on the new one.
TEST_F(Engine, ANewGameTakesItsPlaceInTheLine)
{
    play("кошка");
    {
        InputQueue::Arrival first = engine.Arrive(tag("К"));
        engine.NewClassicGame();
        InputQueue::Arrival second = engine.Arrive(tag("А"));
        engine.TryLetter(tag("А"));
        second.Leave();
        EXPECT_EQ(view.count("sound:Bog"), 0) << "the new game waits for the letter before it";
        engine.TryLetter(tag("К"));
        first.Leave();
    }
    EXPECT_EQ(view.count("sound:Bog"), 1);
    EXPECT_EQ(engine.Game().Mask, cp("****А"));
    EXPECT_EQ(engine.Game().Score, 10);
}

// An arrival that ends in no click (released off the button) holds nothing up.
TEST_F(Engine, AnArrivalWithoutAClickIsLeftOut)
{
    play("кошка");
    {
        InputQueue::Arrival outer = engine.Arrive(tag("Б"));
        engine.TryLetter(tag("К"));  // a click without an arrival of its own waits behind it
        EXPECT_TRUE(view.journal.empty());
        outer.Leave();
    }
    EXPECT_EQ(engine.Game().Mask, cp("К**К*"));
    EXPECT_EQ(engine.Game().MissCount, 0);
}

TEST_F(Engine, AFailedQuizStartLeavesTheGameInPlay)
{
    play("кошка");
    EXPECT_THROW(engine.NewQuizGame(), platform::Error);
    EXPECT_TRUE(engine.Game().ClassicMode);
    EXPECT_TRUE(engine.GameOn());
    tap("К");
    EXPECT_EQ(engine.Game().Mask, cp("К**К*"));
}

// ---- The best players

// "Лучшие игроки" shows a table with no new row, and still rewrites it ranked.
TEST_F(Engine, APlainShowingRanksAndRewritesTheTable)
{
    best.tables["- 7"] = {BestRow("000120", "A", "01.01.2026").ToEntry(), "",
                          BestRow("000900", "B", "02.02.2026").ToEntry()};
    engine.ShowBestPlayers(true, "", "");
    EXPECT_EQ(view.journal, (Events{table("Классическая игра - 7 букв")}));
    ASSERT_EQ(view.bestRows.size(), 10u);
    EXPECT_EQ(view.bestRows[0].Name().substr(0, 1), "B");
    EXPECT_EQ(view.bestRows[1].Score(), "000120");
    EXPECT_EQ(view.bestRows[2].Score(), "000000");
    EXPECT_EQ(best.tables["- 7"][0], BestRow("000900", "B", "02.02.2026").ToEntry());
    EXPECT_EQ(best.tables["- 7"][9], "000000 " + std::string(25, ' ') + " ");
}

// The quiz keeps a table per level with the cheat sheet and one without: the
// tick of "Шпаргалка" picks it, not the stored choice.
TEST_F(Engine, TheQuizTableFollowsTheLevelAndTheCheatSheetTick)
{
    prefs.SetLevel(2);
    prefs.SetCheatSheet(false);
    engine.SetCheatSheet(true);
    EXPECT_EQ(engine.Metka(false), "21");
    engine.ShowBestPlayers(false, "", "");
    EXPECT_EQ(view.journal.back(), table("Студент со шпаргалкой"));
    EXPECT_EQ(best.tables.count("21"), 1u);
    engine.SetCheatSheet(false);
    EXPECT_EQ(engine.Metka(false), "20");
    EXPECT_EQ(engine.Zag(false), cp("Студент"));
    EXPECT_EQ(engine.Metka(true), "- 7");
}

// The player's own list ranks its winners in a table of its own.
TEST_F(Engine, AWinFromTheOwnListEntersItsOwnTable)
{
    engine.TakeOwnWords({cp("КОТ")});
    engine.NewClassicGame();
    tap("КОТ");
    EXPECT_EQ(view.journal.back(), "idle");
    EXPECT_EQ(view.count("best players:" + cp("Свой словарь")), 1);
    EXPECT_EQ(engine.Metka(true), "- 100");
    EXPECT_EQ(entered(), cp("Вася 013000 15.12.2026"));
    EXPECT_EQ(best.tables.count("- 100"), 1u);
    EXPECT_EQ(best.tables.size(), 1u);
}

TEST_F(Engine, ATableThatCannotBeWrittenEndsTheWinThere)
{
    play("кот");
    best.refuseWrites = true;
    EXPECT_THROW(tap("КОТ"), platform::Error);
    EXPECT_EQ(view.count("best players:"), 0);
    EXPECT_EQ(view.journal.back(), "name:" + cp("Вася")) << "the rest of the game's end does not run";
    EXPECT_FALSE(engine.GameOn());
}

// ---- Closing the window

// Wherever the end of a won game is when the window closes (its message, its
// sound, the sound before the prompt, the prompt), what is left asks, plays and
// enters nothing: the best players keep what they held.
TEST_F(Engine, ClosingWhileAWonGameEndsEntersNothing)
{
    for (const std::string moment : {"message:", "sound:Povezlo", "sound:kto-tam", "name:"}) {
        EngineFakes fakes;
        fakes.data.writeFile("DIC/7.dic", cp("кот") + "\r\n");
        FakeGameView& closing = fakes.view;
        GameEngine closed{closing, fakes.services};
        closed.NewClassicGame();
        closing.during = [&](const std::string& entry) {
            if (entry.rfind(moment, 0) == 0)
                closed.Close();
        };
        for (char letter : cp("КОТ"))
            closed.TryLetter(closing.tagOf(letter));
        const auto from = std::find_if(closing.journal.begin(), closing.journal.end(),
                                       [&](const std::string& entry) { return entry.rfind(moment, 0) == 0; });
        ASSERT_NE(from, closing.journal.end()) << moment;
        const Events after(from + 1, closing.journal.end());
        EXPECT_EQ(closing.count("best players:"), 0) << moment;
        EXPECT_EQ(fakes.best.writes, 0) << moment;
        EXPECT_EQ(after.back(), "idle") << moment;
        for (const std::string& entry : after)
            EXPECT_TRUE(entry == "message closed" || entry == "idle") << moment << " then " << entry;

        closing.journal.clear();
        closed.NewClassicGame();
        closed.TryLetter(closing.tagOf(cp("К")[0]));
        EXPECT_TRUE(closing.journal.empty()) << "a closed window takes no more input";
    }
}

// Closed while the loss is heard: what is left of the try is shown, and nothing
// more is played.
TEST_F(Engine, AfterTheCloseNothingMoreIsHeard)
{
    play("кошка");
    tap("БВГДЕЁЖЗИЙЛ");
    view.journal.clear();
    view.during = [&](const std::string& entry) {
        if (entry == heard("Bublgum"))
            engine.Close();
    };
    tap("М");
    EXPECT_EQ(view.journal.back(), status("Штраф: 10 баллов!"));
    EXPECT_EQ(view.count("sound:Zhevat"), 0);
}

TEST_F(Engine, ClosingDuringTheWordPromptEndsTheTryThere)
{
    play("кот");
    view.during = [&](const std::string& entry) {
        if (entry.rfind("word:", 0) == 0)
            engine.Close();
    };
    engine.NameWord();
    EXPECT_EQ(view.journal, (Events{heard("Meste"), "word:***"}));
    EXPECT_EQ(engine.Game().Score, 0);
}

// ---- A word for a friend

class FriendGame : public Engine {
protected:
    // A friend's game of that word; the journal starts after it.
    void set(const char* utf8Word, const char* utf8Hint = "")
    {
        const auto word = FriendWord::Make(cp(utf8Word), cp(utf8Hint));
        ASSERT_TRUE(word) << utf8Word;
        engine.NewFriendGame(*word);
        ASSERT_TRUE(engine.GameOn());
        view.journal.clear();
    }
};

// Played as a classic game, its hint in the question's place; the win says its
// points and enters no table: no sound before a name, no prompt, nothing written.
TEST_F(FriendGame, IsPlayedAndScoredButEntersNoTable)
{
    const auto word = FriendWord::Make(cp("кот"), cp("Мяукает"));
    ASSERT_TRUE(word);
    engine.NewFriendGame(*word);
    Events expected = {"idle", "prepare"};
    expected.insert(expected.end(), 33, "red");
    expected.insert(expected.end(), {status("  Не дай себя повесить!"), "keys:ru", "mask:***", "game screen",
                                     "hint:" + cp("Мяукает"), heard("Bog")});
    EXPECT_EQ(view.journal, expected);
    EXPECT_TRUE(engine.Game().ClassicMode);

    view.journal.clear();
    tap("БКОТ");
    EXPECT_EQ(engine.Game().Score, 3 * 10);
    const Events end(view.journal.end() - 4, view.journal.end());
    EXPECT_EQ(end, (Events{"message:" + cp("Игра окончена, Вы выиграли! Очки: 30"), heard("Povezlo"),
                           "message closed", "idle"}));
    EXPECT_EQ(view.count("sound:kto-tam") + view.count("name:") + view.count("best players:"), 0);
    EXPECT_EQ(best.writes, 0);
    EXPECT_TRUE(best.tables.empty());
    EXPECT_EQ(engine.Game().PlayerName, cp("Вася"));
}

// Named right or wrong, lost by misses: the same rules as any game.
TEST_F(FriendGame, IsWonByNamingAndLostAsAnyGame)
{
    set("кошка");
    view.typedWords.push_back(cp("КОШКА"));
    engine.NameWord();
    EXPECT_EQ(engine.Game().Score, 5 * 25);
    EXPECT_EQ(view.count("message:" + cp("Игра окончена, Вы выиграли! Очки: 125")), 1);
    set("кошка");
    tap("БВГДЕЁЖЗИЙЛМ");
    EXPECT_EQ(view.count("message:" + cp("Игра окончена, Вы проиграли! Слово: КОШКА")), 1);
    EXPECT_EQ(best.writes, 0);
    EXPECT_FALSE(engine.GameOn());
}

TEST_F(FriendGame, AnEnglishWordIsPlayedOnTheEnglishKeys)
{
    set(" Cat ");
    EXPECT_TRUE(view.english);
    EXPECT_EQ(engine.Game().HiddenWord, "CAT");
    EXPECT_EQ(view.count("hint:"), 0) << "no hint, no question shown";
    tap("CAT");
    EXPECT_EQ(view.count("message:" + cp("Игра окончена, Вы выиграли! Очки: 130")), 1);
}

// It throws the game in play away as a new game does; the next classic game
// takes the category's word where its counter stands and enters the table again.
TEST_F(FriendGame, ComesBetweenClassicGamesWithoutMovingThem)
{
    data.writeFile("DIC/7.dic", cp("кит\r\nдом\r\n"));
    prefs.SetClassicCounter(7, 1);
    engine.NewClassicGame();
    ASSERT_EQ(engine.Game().HiddenWord, cp("ДОМ"));
    tap("Б");
    set("кот");
    EXPECT_EQ(engine.Game().MissCount, 0);
    EXPECT_EQ(engine.Game().Mask, "***");
    EXPECT_EQ(prefs.ClassicCounter(7), 2);
    tap("КОТ");
    engine.NewClassicGame();
    EXPECT_EQ(engine.Game().HiddenWord, cp("КИТ"));
    EXPECT_FALSE(view.english);
    tap("КИТ");
    EXPECT_EQ(view.count("name:"), 1);
    EXPECT_EQ(best.writes, 1);
}

// A classic game whose dictionary has gone cannot fall back on the friend's
// word, which it would rank: there is no game.
TEST_F(FriendGame, AMissingDictionaryDoesNotReplayIt)
{
    set("кот");
    tap("КОТ");
    engine.NewClassicGame();
    EXPECT_EQ(view.count("error:" + cp("Отсутствует файл DIC\\7.dic")), 1);
    EXPECT_FALSE(engine.GameOn());
    EXPECT_NE(engine.Game().HiddenWord, cp("КОТ"));
    EXPECT_EQ(best.writes, 0);
}

// A quiz that cannot start leaves the friend's game on, still a friend's.
TEST_F(FriendGame, AFailedQuizStartLeavesItAFriendsGame)
{
    set("кот");
    EXPECT_THROW(engine.NewQuizGame(), platform::Error);
    tap("КОТ");
    EXPECT_EQ(view.count("name:"), 0);
    EXPECT_EQ(best.writes, 0);
}

}  // namespace
