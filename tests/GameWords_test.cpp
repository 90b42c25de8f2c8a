// The engine's word sources: dictionaries with their rotation counters, the
// question file with its sections and positions, and the messages when there
// is nothing to play.
#include "engine/GameEngine.h"

#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "support/Zt_tools.h"
#include "Cp1251Text.h"
#include "EngineFakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Runs a real engine against fake view, settings, data and sound. The fakes are a base class, so
// they are built before the engine member that uses them and destroyed after it.
class WordSources : public ::testing::Test, protected EngineFakes {
protected:
    std::unique_ptr<GameEngine> engine = std::make_unique<GameEngine>(view, services);

    // The odd default stands for a setting that was never stored, so a test can tell "not written"
    // from a real value.
    std::int32_t setting(const std::string& utf8Name, std::int32_t def = -12345)
    {
        return settings.ReadInt(cp(utf8Name), def);
    }

    // A new run of the program: nothing but the stored settings carries over.
    void restart() { engine = std::make_unique<GameEngine>(view, services); }

    // Plain lines; entries (lines that are not headers) are scrambled as stored.
    void writeQuiz(const std::vector<std::string>& utf8Lines)
    {
        std::string text;
        for (const std::string& line : utf8Lines) {
            // Headers stay plain and are written as given, so they must be ASCII. Entries are
            // converted to CP1251 before scrambling, because the scrambling has to run over the
            // bytes the game will read.
            const bool header = line.starts_with('[');
            text += (header ? line : ScrambleText(cp(line), kScrambleKey)) + "\r\n";
        }
        data.writeFile("mulpa.faq", text);
    }

    // Collects the word after each start without checking that the start succeeded. A missing
    // dictionary leaves the former word in place, so a failed game can show up here as a repeat.
    std::vector<std::string> classicWords(int games)
    {
        std::vector<std::string> words;
        for (int i = 0; i < games; ++i) {
            engine->NewClassicGame();
            words.push_back(engine->Game().HiddenWord);
        }
        return words;
    }

    std::vector<std::string> quizWords(int games)
    {
        std::vector<std::string> words;
        for (int i = 0; i < games; ++i) {
            engine->NewQuizGame();
            words.push_back(engine->Game().HiddenWord);
        }
        return words;
    }

    // The engine's own state and the screen the view was told to show must agree.
    bool gameOn() const { return engine->GameOn() && view.gameScreen; }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> texts;
        // The view's journal holds one text per call. The prefix "error:" is 6 characters long,
        // and the rest is the message.
        for (const std::string& entry : view.journal)
            if (entry.rfind("error:", 0) == 0)
                texts.push_back(entry.substr(6));
        return texts;
    }

    void expectOneError(const std::string& utf8Text)
    {
        EXPECT_EQ(errors(), std::vector<std::string>{cp(utf8Text)});
        // Clearing lets the next call count only newer errors. It drops the rest of the journal
        // too, so look for questions or screens before this.
        view.journal.clear();
    }

    std::string lastQuestion() const
    {
        // Searches from the end, since earlier games leave their questions in the journal. No
        // question gives an empty string.
        for (auto entry = view.journal.rbegin(); entry != view.journal.rend(); ++entry)
            if (entry->rfind("question:", 0) == 0)
                return entry->substr(9);
        return {};
    }
};

using Words = std::vector<std::string>;

TEST_F(WordSources, ClassicGamesRotateThroughTheDictionary)
{
    std::string text;
    // The line ends take turns between CR LF, LF and CR, so all three must separate words in the
    // same file.
    for (int i = 0; i < 40; ++i)
        text += "w" + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    data.writeFile("DIC/7.dic", text);
    const Words words = classicWords(27);
    // With no stored counter the first draw is the sixteenth word, W15. The 25th draw reaches W39,
    // the last, and the next wraps to W0. After W1 the counter holds 2, the index of the next line
    // to read.
    EXPECT_EQ(words.front(), "W15");
    EXPECT_EQ(words[24], "W39");
    EXPECT_EQ(words[25], "W0");
    EXPECT_EQ(words[26], "W1");
    EXPECT_EQ(setting("Kl_7"), 2);
    EXPECT_TRUE(gameOn());
    EXPECT_TRUE(errors().empty());
}

TEST_F(WordSources, EachCategoryKeepsItsOwnCounter)
{
    // The explicit length of 10 keeps the zero byte, at which a plain C string would end. Nothing
    // from that byte on becomes a word, so the third draw is back at the first. The blank after
    // the second word is kept.
    data.writeFile("DIC/5.dic", cp("ёлочка\r\nщука \r\n") + std::string("\0ignored\r\n", 10));
    data.writeFile("DIC/7.dic", "a\r\nb\r\n");
    prefs.SetCategory(5);
    EXPECT_EQ(classicWords(3), (Words{cp("ЁЛОЧКА"), cp("ЩУКА "), cp("ЁЛОЧКА")}));
    prefs.SetCategory(7);
    EXPECT_EQ(classicWords(1), (Words{"A"}));
    // Still 1 from the third draw of category 5: the game in category 7 moved only its own
    // counter. Two words are too few for the usual first draw, so both categories began at their
    // first word.
    EXPECT_EQ(setting("Kl_5"), 1);
    EXPECT_EQ(setting("Kl_7"), 1);
}

TEST_F(WordSources, AMissingDictionaryIsReportedAndChangesNothing)
{
    data.writeFile("DIC/7.dic", "kot\r\n");
    engine->NewClassicGame();
    // Changes the stored category directly, so the engine has to read it afresh when the next game
    // starts.
    settings.WriteInt(cp("Классика"), 8);
    settings.WriteInt("Kl_8", 3);
    engine->NewClassicGame();
    expectOneError("Отсутствует файл DIC\\8.dic");
    EXPECT_EQ(engine->Game().HiddenWord, "KOT") << "the game goes on with the last word";
    EXPECT_TRUE(gameOn());
    // The loaded list keeps the spelling of the file; only the hidden word is in capitals.
    EXPECT_EQ(engine->FaqGlobal(), Words{"kot"});
    EXPECT_EQ(setting("Kl_8"), 3);
}

TEST_F(WordSources, ADictionaryWithoutWordsStartsNoGame)
{
    // An empty file, one of bare line ends, and one whose first byte is zero. The last needs its
    // length of 7, or the string would be empty like the first.
    for (const std::string& text : {std::string(), std::string("\r\n\n\r"), std::string("\0word\r\n", 7)}) {
        data.writeFile("DIC/7.dic", text);
        engine->NewClassicGame();
        expectOneError("В файле DIC\\7.dic нет слов");
        EXPECT_TRUE(engine->Game().HiddenWord.empty());
        EXPECT_FALSE(gameOn());
    }
}

TEST_F(WordSources, EmptyLinesArePassedOver)
{
    data.writeFile("DIC/7.dic", "\r\none\r\n\r\ntwo\r\n\r\n");
    settings.WriteInt("Kl_7", 2);
    // The counter counts lines, empty ones included. The lines are "", one, "", two, "". From
    // index 2 the empty line is skipped and two is taken, leaving 4. From 4 the search wraps round
    // to one and leaves 2, and the third draw repeats the first.
    EXPECT_EQ(classicWords(3), (Words{"TWO", "ONE", "TWO"}));
    EXPECT_EQ(setting("Kl_7"), 4);
}

// Ten entries E0 … E9 in section 1, one in each of sections 2 … 5.
std::vector<std::string> levelOneFile()
{
    // The entry before the first header belongs to no section and must not be drawn.
    std::vector<std::string> lines = {"preface|ignored", "[1]"};
    for (int i = 0; i < 10; ++i)
        lines.push_back("Вопрос " + std::to_string(i) + "|e" + std::string(1, char('a' + i)));
    // The answers end in a letter, ea to ej and sc to sf, because an answer with a digit in it is
    // not playable.
    for (int s = 2; s <= 5; ++s) {
        lines.push_back("[" + std::to_string(s) + "]");
        lines.push_back("Раздел " + std::to_string(s) + "|s" + std::string(1, char('a' + s)));
    }
    lines.insert(lines.end(), {"[6]", "Студенту|x", "[7]", "Ещё|y"});
    return lines;
}

TEST_F(WordSources, QuizDrawsInTurnAndMovesThroughTheSections)
{
    writeQuiz(levelOneFile());
    engine->NewQuizGame();
    // With no stored position a section starts at its second entry, so ea is left over and eb
    // comes first.
    EXPECT_EQ(engine->Game().HiddenWord, "EB");
    EXPECT_EQ(setting("1_1"), 2);
    EXPECT_EQ(setting("Раздел_1"), 1);
    // Eight draws finish section 1, then sections 2 to 5 give one word each. After 5 the level
    // returns to 1, not on to [6], and this time begins at its first entry, EA.
    EXPECT_EQ(quizWords(13), (Words{"EC", "ED", "EE", "EF", "EG", "EH", "EI", "EJ", "SC", "SD", "SE", "SF", "EA"}));
    EXPECT_EQ(setting("1_1"), 1);
    EXPECT_EQ(setting("1_5"), 1);
    EXPECT_EQ(setting("Раздел_1"), 1);
    EXPECT_TRUE(gameOn());
    EXPECT_FALSE(engine->Game().ClassicMode);
    EXPECT_TRUE(errors().empty());
}

TEST_F(WordSources, UnplayableEntriesArePassedOverAndTheirPositionsStored)
{
    // The draw starts at index 1 and passes seven entries: two words, a question that refers to a
    // list of choices, a full stop, quotes, a hyphen, digits and an empty answer. It takes index 8
    // and stores 9. The field after the second bar is not part of the answer.
    writeQuiz({"[1]", "first|never", "Два слова|синий кит", "Какой из этих?|кот", "Точка|т.е", "Кавычки|\"ёж\"",
               "Дефис|жар-птица", "Цифра|ту154", "Пустой ответ|", "Кто мяукает?|кошка|лишнее", "last|x"});
    engine->NewQuizGame();
    EXPECT_EQ(engine->Game().HiddenWord, cp("КОШКА"));
    EXPECT_EQ(lastQuestion(), cp("Кто мяукает?"));
    EXPECT_EQ(view.count("game screen+question"), 1);
    EXPECT_EQ(setting("1_1"), 9);
    engine->NewQuizGame();
    EXPECT_EQ(engine->Game().HiddenWord, "X");
}

TEST_F(WordSources, QuizWithoutAPlayableEntryStartsNoGame)
{
    const struct {
        std::vector<std::string> lines;
        const char* section;
    } cases[] = {
        {{"[6]", "q|a"}, "[1]"},
        {{"[1]", "[6]", "q|a"}, "[1]"},
        {{"[1]", "q|два слова", "q|из этих"}, "[1]"},
        {{"[1]", "q|1", "[2]", "q|2", "[3]", "q|3", "[4]", "q|4", "[5]", "q|5"}, "[1]"},
    };
    for (const auto& c : cases) {
        // Forgets positions and section from the case before, so each level search starts in
        // section 1, the one the message must name.
        settings.values.clear();
        writeQuiz(c.lines);
        engine->NewQuizGame();
        expectOneError(std::string("В файле MULPA.FAQ нет подходящих вопросов для раздела ") + c.section);
        EXPECT_TRUE(engine->Game().HiddenWord.empty());
        EXPECT_FALSE(gameOn());
    }
}

TEST_F(WordSources, FirstDrawFromASectionOfOneEntryTakesIt)
{
    writeQuiz({"[1]", "Один|единственный", "[2]", "Два|второй"});
    // The usual first draw, index 1, lies past the end of a one-entry section, so index 0 is
    // taken. The level then moves to [2] and stays there, since it moves on only when the very
    // next section can play.
    EXPECT_EQ(quizWords(3), (Words{cp("ЕДИНСТВЕННЫЙ"), cp("ВТОРОЙ"), cp("ВТОРОЙ")}));
    EXPECT_EQ(setting("1_1"), 1);
    EXPECT_EQ(setting("Раздел_1"), 2) << "no section [3] to move on to";
}

TEST_F(WordSources, EachLevelDrawsFromItsOwnSections)
{
    writeQuiz(levelOneFile());
    prefs.SetLevel(2);
    // Level 2 owns the sections from [6] on, so it draws X there and Y from [7]. Level 1 then
    // starts untouched with EB, and level 3 starts at [11], which this file lacks.
    EXPECT_EQ(quizWords(2), (Words{"X", "Y"}));
    prefs.SetLevel(1);
    EXPECT_EQ(quizWords(1), (Words{"EB"}));
    prefs.SetLevel(3);
    engine->NewQuizGame();
    expectOneError("В файле MULPA.FAQ нет подходящих вопросов для раздела [11]");
}

// Only the first section of every level: each level stays in it, round and
// round, also across restarts, and never complains.
TEST_F(WordSources, ALevelStaysInItsOnlySection)
{
    writeQuiz({"[1]", "a|один", "b|два", "[6]", "c|три", "[11]", "d|четыре", "e|пять", "f|шесть"});
    for (int run = 0; run < 3; ++run) {
        for (int level = 1; level <= 3; ++level) {
            prefs.SetLevel(level);
            const Words words = quizWords(7);
            // Seven draws are more than any of these sections holds, so the number of different
            // words equals the number of entries: 2, 1 and 3.
            EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), std::size_t(level == 1 ? 2 : level == 2 ? 1 : 3))
                << level;
            // The stored section is counted within the level: 1 means [1], [6] or [11] for levels
            // 1, 2 and 3.
            EXPECT_EQ(setting("Раздел_" + std::to_string(level)), 1) << level;
        }
        restart();
    }
    EXPECT_TRUE(errors().empty());
}

// The level moves on only to a section it can play from: a section of
// unplayable answers is passed by, and a level left in a section the file no
// longer has settles on the next one that plays.
TEST_F(WordSources, ALevelMovesOnOnlyToASectionItCanPlay)
{
    writeQuiz({"[1]", "a|один", "[2]", "b|два слова", "[3]", "c|три"});
    // Section [2] has no playable answer, so the level stays in [1] and does not jump ahead to
    // [3].
    EXPECT_EQ(quizWords(3), (Words{cp("ОДИН"), cp("ОДИН"), cp("ОДИН")}));
    EXPECT_EQ(setting("Раздел_1"), 1);

    // A level standing in a section that cannot play searches onward and wraps after the fifth:
    // from 4 it comes to 1, and from 2 to 3.
    settings.WriteInt(cp("Раздел_1"), 4);
    EXPECT_EQ(quizWords(2), (Words{cp("ОДИН"), cp("ОДИН")}));
    EXPECT_EQ(setting("Раздел_1"), 1);
    settings.WriteInt(cp("Раздел_1"), 2);
    EXPECT_EQ(quizWords(2), (Words{cp("ТРИ"), cp("ТРИ")}));
    EXPECT_EQ(setting("Раздел_1"), 3);
    EXPECT_TRUE(errors().empty());

    // Nothing playable in the level: the message names where the level is.
    writeQuiz({"[1]", "a|два слова", "[3]", "b|т.е"});
    engine->NewQuizGame();
    expectOneError("В файле MULPA.FAQ нет подходящих вопросов для раздела [3]");
    // A failed search leaves the stored section as it was.
    EXPECT_EQ(setting("Раздел_1"), 3);
}

TEST_F(WordSources, AMissingQuestionFileIsAFileError)
{
    // Unlike a missing dictionary, which is reported through the view, this failure reaches the
    // caller as an exception.
    EXPECT_THROW(engine->NewQuizGame(), platform::Error);
    EXPECT_FALSE(gameOn());
}

// The files delivered with the game: every category gives a word, and every
// level can be played through all five of its sections without a complaint.
TEST_F(WordSources, TheDeliveredFilesPlayInEveryCategoryAndLevel)
{
    DataFolder delivered(platform::ToCp1251(QCoreApplication::applicationDirPath()) + "/");
    // Only the data folder is real here; settings, sound and the rest are still fakes. The engine
    // is built again to take the new set of services.
    const GameServices withDelivered{settings, delivered, best, sound, clock, ownWords};
    engine = std::make_unique<GameEngine>(view, withDelivered);

    for (int category : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 98, 99}) {
        prefs.SetCategory(category);
        engine->NewClassicGame();
        EXPECT_FALSE(engine->Game().HiddenWord.empty()) << category;
        EXPECT_TRUE(gameOn());
    }
    for (int level = 1; level <= 3; ++level) {
        prefs.SetLevel(level);
        std::set<std::string> sections;
        // The limit of 150 draws keeps a level that never changes section from looping for ever.
        // The loop ends sooner once five sections were seen or an error appears.
        for (int draw = 0; draw < 150 && sections.size() < 5 && errors().empty(); ++draw) {
            engine->NewQuizGame();
            EXPECT_FALSE(engine->Game().HiddenWord.empty());
            sections.insert(std::to_string(setting("Раздел_" + std::to_string(level))));
        }
        EXPECT_EQ(sections.size(), 5u) << level;
    }
    EXPECT_TRUE(errors().empty());
}

// ---- The player's own list

TEST_F(WordSources, TheOwnListPlaysInTurnFromItsFirstWord)
{
    engine->TakeOwnWords({cp("КОТ"), cp("ПЁС"), cp("ЁЖ")});
    // Taking a list also selects it: 100 is the category of the player's own words.
    EXPECT_EQ(setting("Классика"), 100);
    EXPECT_EQ(ownWords.words, (Words{cp("КОТ"), cp("ПЁС"), cp("ЁЖ")}));
    EXPECT_EQ(classicWords(4), (Words{cp("КОТ"), cp("ПЁС"), cp("ЁЖ"), cp("КОТ")}));
    EXPECT_EQ(setting("Kl_100"), 1);
    EXPECT_FALSE(view.english);
    EXPECT_TRUE(gameOn());
    // A new list starts again from its first word, whatever the counter held.
    engine->TakeOwnWords({"CAT", "DOG"});
    restart();
    // The counter stood at 1, which would have given DOG, so taking a list has to reset it. The
    // restart shows that the list is read back from its store and not kept only in the engine.
    EXPECT_EQ(classicWords(1), Words{"CAT"});
    EXPECT_TRUE(view.english) << "an English list plays on the English keys";
    EXPECT_TRUE(errors().empty());
}

TEST_F(WordSources, WithoutAnOwnListNoGameStarts)
{
    data.writeFile("DIC/7.dic", "kot\r\n");
    // Loads a word from category 7 first, so that there is an old word which the failed start
    // could wrongly go on with.
    engine->NewClassicGame();
    prefs.SetCategory(100);
    engine->NewClassicGame();
    expectOneError("Своего словаря пока нет: выберите файл со словами в меню "
                   "«Настройка» → «Классическая игра» → «Свой словарь…»");
    EXPECT_FALSE(gameOn()) << "not the last word of another category";
}

TEST_F(WordSources, AListThatCannotBeKeptChangesNothing)
{
    ownWords.words = {cp("КОТ")};
    ownWords.refuseWrites = true;
    EXPECT_THROW(engine->TakeOwnWords({"CAT"}), platform::Error);
    EXPECT_EQ(ownWords.words, Words{cp("КОТ")});
    // The category was never written, so the list must be stored before it is selected. In the
    // other order a failed write would leave the player in category 100 with the old list.
    EXPECT_EQ(setting("Классика"), -12345);
}

}  // namespace

// With settings that cannot be written, the counters cannot be stored: the
// failure is told once a game and the drawn word is played all the same.
TEST_F(WordSources, AnUnwritableSettingsFileIsToldOnceAndTheGameIsPlayed)
{
    settings.refuseWrites = true;
    data.writeFile("DIC/7.dic", cp("кот\r\n"));
    writeQuiz({"[1]", "Домашний зверь|кошка", "Лесной зверь|волк", "Морской зверь|кит"});

    engine->NewClassicGame();
    EXPECT_TRUE(gameOn());
    EXPECT_EQ(engine->Game().HiddenWord, cp("КОТ"));
    EXPECT_EQ(errors().size(), 1u);
    // Empties the journal so that the quiz game's error is counted by itself.
    view.journal.clear();

    engine->NewQuizGame();
    EXPECT_TRUE(gameOn());
    // A refused write does not change the draw: with no stored position the second of the three
    // entries is taken, as usual.
    EXPECT_EQ(engine->Game().HiddenWord, cp("ВОЛК"));
    EXPECT_EQ(errors().size(), 1u);
}
