// The word sources wired into the main window: dictionaries with their rotation
// counters, the question file with its sections and positions, and the messages
// when there is nothing to play.
#include "Game.h"

#include "Cp1251.h"
#include "Errors.h"
#include "Fakes.h"
#include "Paths.h"
#include "Zt_Regis.h"
#include "Zt_Str.h"
#include "Zt_tools.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

std::string cp(const std::string& utf8)
{
    return operator""_cp(utf8.data(), utf8.size());
}

std::int32_t setting(const std::string& utf8Name, std::int32_t def = -12345)
{
    return RegReadInt(kGameSection, cp(utf8Name), def, kGameKeyPath);
}

class WordSources : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeServices fakes;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        QFile::remove(platform::FromCp1251(platform::ConfigDir() + "registry.reg"));
        platform::SetProgramDirForTesting(platform::ToCp1251(dir.path()) + "/");
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/brinmor.dll"),
                    dir.filePath(QStringLiteral("brinmor.dll")));
        writeFile("brinmor.txt", "title\r\n");
        form = std::make_unique<TForm1>();
    }

    void TearDown() override
    {
        form.reset();
        platform::SetProgramDirForTesting(std::string());
    }

    void writeFile(const std::string& name, const std::string& bytes)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    // Plain lines; entries (lines that are not headers) are scrambled as stored.
    void writeQuiz(const std::vector<std::string>& utf8Lines)
    {
        std::string text;
        for (const std::string& line : utf8Lines) {
            const bool header = line.starts_with('[');
            text += (header ? line : ScrambleText(cp(line), kScrambleKey)) + "\r\n";
        }
        writeFile("mulpa.faq", text);
    }

    std::vector<std::string> classicWords(int games)
    {
        std::vector<std::string> words;
        for (int i = 0; i < games; ++i) {
            form->N2Click();
            words.push_back(form->Game.HiddenWord);
        }
        return words;
    }

    std::vector<std::string> quizWords(int games)
    {
        std::vector<std::string> words;
        for (int i = 0; i < games; ++i) {
            form->N12Click();
            words.push_back(form->Game.HiddenWord);
        }
        return words;
    }

    bool gameOn() const { return !form->Panel2->isHidden(); }

    void expectOneError(const std::string& utf8Text)
    {
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text, cp(utf8Text));
        EXPECT_EQ(fakes.dialogs.boxes[0].caption, cp("Ошибка"));
        EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Error);
        fakes.dialogs.boxes.clear();
    }
};

using Words = std::vector<std::string>;

TEST_F(WordSources, ClassicGamesRotateThroughTheDictionary)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "w" + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    writeFile("DIC/7.dic", text);
    const Words words = classicWords(27);
    EXPECT_EQ(words.front(), "W15");
    EXPECT_EQ(words[24], "W39");
    EXPECT_EQ(words[25], "W0");
    EXPECT_EQ(words[26], "W1");
    EXPECT_EQ(setting("Kl_7"), 2);
    EXPECT_TRUE(gameOn());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST_F(WordSources, ACategoryItemStoresItsTagTicksItselfAndStartsAGame)
{
    writeFile("DIC/5.dic", cp("ёлочка\r\nщука \r\n") + std::string("\0ignored\r\n", 10));
    QAction* k5 = form->CategoryItem(5);
    ASSERT_NE(k5, nullptr);
    for (const std::string& expected : {cp("ЁЛОЧКА"), cp("ЩУКА "), cp("ЁЛОЧКА")}) {
        form->K3Click(k5);  // also when it is ticked already
        EXPECT_EQ(form->Game.HiddenWord, expected);
        EXPECT_TRUE(gameOn());
        for (QAction* item : form->Categories)
            EXPECT_EQ(item->isChecked(), item == k5);
    }
    EXPECT_EQ(setting("Классика"), 5);
    EXPECT_EQ(setting("Kl_5"), 1);
}

TEST_F(WordSources, AMissingDictionaryIsReportedAndChangesNothing)
{
    writeFile("DIC/7.dic", "kot\r\n");
    form->N2Click();
    RegWriteInt(kGameSection, cp("Классика"), 8, kGameKeyPath);
    RegWriteInt(kGameSection, "Kl_8", 3, kGameKeyPath);
    form->N2Click();
    expectOneError("Отсутствует файл DIC\\8.dic");
    EXPECT_EQ(form->Game.HiddenWord, "KOT");
    EXPECT_EQ(form->FaqGlobal->Strings(), Words{"kot"});
    EXPECT_EQ(setting("Kl_8"), 3);
}

TEST_F(WordSources, ADictionaryWithoutWordsStartsNoGame)
{
    for (const std::string& text : {std::string(), std::string("\r\n\n\r"), std::string("\0word\r\n", 7)}) {
        writeFile("DIC/7.dic", text);
        form->N2Click();
        expectOneError("В файле DIC\\7.dic нет слов");
        EXPECT_TRUE(form->Game.HiddenWord.empty());
        EXPECT_FALSE(gameOn());
    }
}

TEST_F(WordSources, EmptyLinesArePassedOver)
{
    writeFile("DIC/7.dic", "\r\none\r\n\r\ntwo\r\n\r\n");
    RegWriteInt(kGameSection, "Kl_7", 2, kGameKeyPath);
    EXPECT_EQ(classicWords(3), (Words{"TWO", "ONE", "TWO"}));
    EXPECT_EQ(setting("Kl_7"), 4);
}

// Ten entries E0 … E9 in section 1, one in each of sections 2 … 5.
std::vector<std::string> levelOneFile()
{
    std::vector<std::string> lines = {"preface|ignored", "[1]"};
    for (int i = 0; i < 10; ++i)
        lines.push_back("Вопрос " + std::to_string(i) + "|e" + std::string(1, char('a' + i)));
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
    form->N12Click();
    EXPECT_EQ(form->Game.HiddenWord, "EB");
    EXPECT_EQ(setting("1_1"), 2);
    EXPECT_EQ(setting("Раздел_1"), 1);
    EXPECT_EQ(quizWords(13), (Words{"EC", "ED", "EE", "EF", "EG", "EH", "EI", "EJ", "SC", "SD", "SE", "SF", "EA"}));
    EXPECT_EQ(setting("1_1"), 1);
    EXPECT_EQ(setting("1_5"), 1);
    EXPECT_EQ(setting("Раздел_1"), 1);
    EXPECT_TRUE(gameOn());
    EXPECT_FALSE(form->Game.ClassicMode);
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST_F(WordSources, UnplayableEntriesArePassedOverAndTheirPositionsStored)
{
    writeQuiz({"[1]", "first|never", "Два слова|синий кит", "Какой из этих?|кот", "Точка|т.е", "Кавычки|\"ёж\"",
               "Дефис|жар-птица", "Цифра|ту154", "Пустой ответ|", "Кто мяукает?|кошка|лишнее", "last|x"});
    form->U4->setChecked(true);
    form->N12Click();
    EXPECT_EQ(form->Game.HiddenWord, cp("КОШКА"));
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("Кто мяукает?"));
    EXPECT_FALSE(form->Memo1->isHidden());
    EXPECT_EQ(setting("1_1"), 9);
    form->U4->setChecked(false);
    form->N12Click();
    EXPECT_EQ(form->Game.HiddenWord, "X");
    EXPECT_TRUE(form->Memo1->isHidden());
}

TEST_F(WordSources, QuizWithoutAPlayableEntryStartsNoGame)
{
    const struct {
        std::vector<std::string> lines;
        const char* section;
    } cases[] = {
        {{"[2]", "q|a"}, "[1]"},
        {{"[1]", "[2]", "q|a"}, "[1]"},
        {{"[1]", "q|два слова", "q|из этих"}, "[2]"},  // the last entry moved the level on
        {{"[1]", "q|1", "[2]", "q|2", "[3]", "q|3", "[4]", "q|4", "[5]", "q|5"}, "[1]"},
    };
    for (const auto& c : cases) {
        QFile::remove(platform::FromCp1251(platform::ConfigDir() + "registry.reg"));
        writeQuiz(c.lines);
        form->N12Click();
        expectOneError(std::string("В файле MULPA.FAQ нет подходящих вопросов для раздела ") + c.section);
        EXPECT_TRUE(form->Game.HiddenWord.empty());
        EXPECT_FALSE(gameOn());
    }
}

TEST_F(WordSources, FirstDrawFromASectionOfOneEntryTakesIt)
{
    writeQuiz({"[1]", "Один|единственный", "[2]", "Два|второй"});
    EXPECT_EQ(quizWords(2), (Words{cp("ЕДИНСТВЕННЫЙ"), cp("ВТОРОЙ")}));
    EXPECT_EQ(setting("1_1"), 1);
    EXPECT_EQ(setting("Раздел_1"), 3);
}

TEST_F(WordSources, ALevelItemTicksItselfAndStartsAQuizOfThatLevel)
{
    writeQuiz(levelOneFile());
    for (const char* expected : {"X", "Y"}) {
        form->U2Click();  // also when it is ticked already
        EXPECT_EQ(form->Game.HiddenWord, expected);
        EXPECT_TRUE(gameOn());
        EXPECT_FALSE(form->U1->isChecked());
        EXPECT_TRUE(form->U2->isChecked());
        EXPECT_FALSE(form->U3->isChecked());
        EXPECT_EQ(setting("Уровень"), 2);
    }
    form->U1Click();
    EXPECT_EQ(form->Game.HiddenWord, "EB");
    form->U3Click();
    expectOneError("В файле MULPA.FAQ нет подходящих вопросов для раздела [11]");
}

TEST_F(WordSources, AMissingQuestionFileIsAFileError)
{
    EXPECT_THROW(form->N12Click(), platform::Error);
    EXPECT_FALSE(gameOn());
}

TEST_F(WordSources, CheatSheetItemTogglesAndIsStored)
{
    const bool before = form->U4->isChecked();
    form->U4Click();
    EXPECT_NE(form->U4->isChecked(), before);
    EXPECT_EQ(RegReadBool(kGameSection, cp("Подсказки"), before, kGameKeyPath), !before);
    form->U4Click();
    EXPECT_EQ(form->U4->isChecked(), before);
}

// The files delivered with the game: every category gives a word, and every
// level can be played through all five of its sections without a complaint.
TEST_F(WordSources, TheDeliveredFilesPlayInEveryCategoryAndLevel)
{
    const QString bin = QCoreApplication::applicationDirPath();
    QDir(dir.path()).mkpath(QStringLiteral("DIC"));
    for (const QString& name : QDir(bin + QStringLiteral("/DIC")).entryList({QStringLiteral("*.dic")}))
        QFile::copy(bin + QStringLiteral("/DIC/") + name, dir.filePath(QStringLiteral("DIC/") + name));
    QFile::copy(bin + QStringLiteral("/mulpa.faq"), dir.filePath(QStringLiteral("mulpa.faq")));

    for (QAction* item : form->Categories) {
        form->K3Click(item);
        EXPECT_FALSE(form->Game.HiddenWord.empty()) << TForm1::Tag(item);
        EXPECT_TRUE(gameOn());
    }
    for (int level = 1; level <= 3; ++level) {
        RegWriteInt(kGameSection, cp("Уровень"), level, kGameKeyPath);
        form->N12Click();
        std::set<std::string> sections;
        for (int draw = 0; draw < 150 && sections.size() < 5 && fakes.dialogs.boxes.empty(); ++draw) {
            form->SetGame();
            EXPECT_FALSE(form->Game.HiddenWord.empty());
            sections.insert(std::to_string(setting("Раздел_" + std::to_string(level))));
        }
        EXPECT_EQ(sections.size(), 5u) << level;
    }
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

}  // namespace
