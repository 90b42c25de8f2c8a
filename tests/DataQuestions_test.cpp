// Checks the delivered question file: the quiz trainer passes over any entry it
// cannot play and draws without end from a section that holds none, so every
// entry must be one it accepts, and one the player can win from the keyboard.
#include "platform/Cp1251.h"
#include "support/Zt_tools.h"

#include <QFont>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstring>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSections = 15;
constexpr int kMinEntries = 24;
constexpr std::size_t kMaxQuestion = 120;
constexpr std::size_t kMinAnswer = 3;
constexpr std::size_t kMaxAnswer = 15;  // the masked word has to fit its label
constexpr int kSectionsPerLevel = 5;
constexpr int kMaxLevelOpening = 3;  // a level's questions should not read alike

struct Section {
    std::string header;
    std::vector<std::string> stored;  // entry lines as they are in the file
};

struct Faq {
    std::vector<std::string> before;  // lines ahead of the first header
    std::vector<Section> sections;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines end at CR LF, a lone CR or a lone LF; the text ends at the first NUL.
std::vector<std::string> SplitLines(std::string text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool IsHeader(const std::string& line)
{
    return !line.empty() && line.front() == '[' && line.back() == ']';
}

// What the quiz counts as an entry: neither begins with "[" nor ends with "]".
bool IsEntry(const std::string& line)
{
    return (line.empty() || line.front() != '[') && (line.empty() || line.back() != ']');
}

Faq LoadFaq()
{
    const std::string path = ExeDir() + "mulpa.faq";
    const std::string text = ReadFile(path);
    EXPECT_FALSE(text.empty()) << path;
    Faq faq;
    for (const std::string& line : SplitLines(text)) {
        if (IsHeader(line))
            faq.sections.push_back({line, {}});
        else if (!IsEntry(line))
            ADD_FAILURE() << "neither header nor entry: " << line;
        else if (faq.sections.empty())
            faq.before.push_back(line);
        else
            faq.sections.back().stored.push_back(line);
    }
    return faq;
}

bool IsRussianCapital(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xC0 || b == 0xA8;  // А..Я and Ё
}

// Why the quiz would pass over a plain entry or the player could not win it;
// empty when it is playable. Mirrors the draw: the first "|" ends the
// question, the next one (if any) ends the answer.
std::string Rejection(const std::string& plain)
{
    const std::size_t bar = plain.find('|');
    if (bar == std::string::npos)
        return "no '|'";
    if (plain.find('|', bar + 1) != std::string::npos)
        return "more than two fields";
    if (plain.find("из этих"_cp) != std::string::npos)
        return "mentions 'из этих'";
    const std::string question = plain.substr(0, bar);
    const std::string answer = platform::UpperCase(plain.substr(bar + 1));
    if (answer.find_first_of(" .\"-0123456789") != std::string::npos)
        return "answer holds a blank, full stop, quote, hyphen or digit";
    for (char c : answer)
        if (!IsRussianCapital(c))
            return "answer holds a character no button carries";
    if (answer.size() < kMinAnswer || answer.size() > kMaxAnswer)
        return "answer length " + std::to_string(answer.size());
    if (question.empty() || question.size() > kMaxQuestion)
        return "question length " + std::to_string(question.size());
    if (platform::UpperCase(question).find(answer) != std::string::npos)
        return "question gives the answer away";
    return {};
}

TEST(DataQuestions, RejectionFollowsTheQuizRules)
{
    struct Case {
        const char* plain;
        bool playable;
    };
    const Case cases[] = {
        {"Столица Франции.|Париж", true},
        {"Столица Франции.|париж", true},
        {"Столица Франции.", false},
        {"Какой из этих городов столица?|Париж", false},
        {"Город и река.|Нью Йорк", false},
        {"Город.|Нью-Йорк", false},
        {"Город.|Париж.", false},
        {"Город.|\"Париж\"", false},
        {"Число.|сто1", false},
        {"Английская столица.|London", false},
        {"Город на Сене — Париж.|Париж", false},
        {"Нота.|ля", false},
        {"Город.|Париж|Франция", false},
        {"|Париж", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rejection(operator""_cp(c.plain, std::strlen(c.plain))).empty(), c.playable)
            << c.plain;
}

TEST(DataQuestions, HoldsFifteenSectionsInOrder)
{
    const Faq faq = LoadFaq();
    EXPECT_TRUE(faq.before.empty()) << faq.before.size() << " lines ahead of the first header";
    ASSERT_EQ(faq.sections.size(), std::size_t(kSections));
    for (int s = 1; s <= kSections; ++s) {
        const Section& section = faq.sections[s - 1];
        EXPECT_EQ(section.header, "[" + std::to_string(s) + "]");
        EXPECT_GE(section.stored.size(), std::size_t(kMinEntries)) << section.header;
    }
}

TEST(DataQuestions, EveryEntryUnscramblesIntoAPlayableQuestion)
{
    const Faq faq = LoadFaq();
    std::set<std::string> answers;
    for (const Section& section : faq.sections) {
        for (const std::string& stored : section.stored) {
            const std::string plain = ScrambleText(stored, kScrambleKey);
            const std::string why = Rejection(plain);
            EXPECT_TRUE(why.empty()) << section.header << ' ' << why << ": "
                                     << platform::FromCp1251(plain).toStdString();
            // A repeated answer would meet the player twice within the file.
            const std::string answer = platform::UpperCase(plain.substr(plain.find('|') + 1));
            EXPECT_TRUE(answers.insert(answer).second)
                << "answer repeats: " << platform::FromCp1251(answer).toStdString();
        }
    }
}

// The first words of a question in capitals, Ё read as Е: "Учёный" and
// "ученый" open a question alike.
std::vector<std::string> OpeningWords(const std::string& question, std::size_t count)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : platform::UpperCase(question) + ' ') {
        if (IsRussianCapital(c)) {
            word += c == '\xA8' ? '\xC5' : c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
            if (words.size() == count)
                break;
        }
    }
    return words;
}

TEST(DataQuestions, NoLevelOpensItsQuestionsAlikeMoreThanThreeTimes)
{
    const std::vector<std::string> sample = OpeningWords("«Учёный» кот, самый умный."_cp, 2);
    ASSERT_EQ(sample.size(), 2u);
    EXPECT_EQ(sample[0], "УЧЕНЫЙ"_cp);
    EXPECT_EQ(sample[1], "КОТ"_cp);

    const Faq faq = LoadFaq();
    ASSERT_EQ(faq.sections.size(), std::size_t(kSections));
    for (int level = 0; level < kSections / kSectionsPerLevel; ++level) {
        std::map<std::string, int> uses;  // the opening word, and the first two words
        for (int s = 0; s < kSectionsPerLevel; ++s) {
            for (const std::string& stored : faq.sections[level * kSectionsPerLevel + s].stored) {
                const std::string plain = ScrambleText(stored, kScrambleKey);
                const std::vector<std::string> words = OpeningWords(plain.substr(0, plain.find('|')), 2);
                if (!words.empty())
                    ++uses[words[0]];
                if (words.size() == 2)
                    ++uses[words[0] + ' ' + words[1]];
            }
        }
        for (const auto& [opening, count] : uses)
            EXPECT_LE(count, kMaxLevelOpening)
                << "level " << level + 1 << " opens with '"
                << platform::FromCp1251(opening).toStdString() << "' " << count << " times";
    }
}

// With the cheat sheet on, the question is all the player has to go on: it has
// to fit the borderless 246 x 139 box of the game screen without scrolling.
TEST(DataQuestions, EveryQuestionFitsTheQuestionBox)
{
    QTextEdit memo;
    memo.setGeometry(0, 0, 246, 139);
    memo.setFrameShape(QFrame::NoFrame);
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(19);
    memo.setFont(font);
    memo.document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    memo.document()->setTextWidth(memo.viewport()->width());
    for (const Section& section : LoadFaq().sections) {
        for (const std::string& stored : section.stored) {
            const std::string plain = ScrambleText(stored, kScrambleKey);
            const QString question = platform::FromCp1251(plain.substr(0, plain.find('|')));
            memo.setPlainText(question);
            EXPECT_LE(memo.document()->size().height(), memo.viewport()->height())
                << section.header << ' ' << question.toStdString();
        }
    }
}

}  // namespace
