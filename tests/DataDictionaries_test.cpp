// Checks the word lists delivered in DIC/ beside the program. The lists are
// written in upper case (Windows-1251), one word per CR LF line, so a line
// holds exactly what the game will play.
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Alphabet { Russian, English };

struct DictionaryCase {
    const char* file;
    int minLength;
    int maxLength;  // 0: no upper bound
    Alphabet alphabet;
    int minWords;
};

// The lengths 3 and 12 and up take every good word there is, so their floors are
// lower than those of the lengths in between.
const DictionaryCase kDictionaries[] = {
    {"3.dic", 3, 3, Alphabet::Russian, 100},
    {"4.dic", 4, 4, Alphabet::Russian, 400},
    {"5.dic", 5, 5, Alphabet::Russian, 400},
    {"6.dic", 6, 6, Alphabet::Russian, 400},
    {"7.dic", 7, 7, Alphabet::Russian, 400},
    {"8.dic", 8, 8, Alphabet::Russian, 400},
    {"9.dic", 9, 9, Alphabet::Russian, 400},
    {"10.dic", 10, 10, Alphabet::Russian, 400},
    {"11.dic", 11, 11, Alphabet::Russian, 400},
    {"12.dic", 12, 12, Alphabet::Russian, 100},
    {"13.dic", 13, 13, Alphabet::Russian, 100},
    {"14.dic", 14, 14, Alphabet::Russian, 100},
    {"15.dic", 15, 0, Alphabet::Russian, 100},
    {"98.dic", 3, 0, Alphabet::Russian, 2000},
    {"99.dic", 3, 0, Alphabet::English, 1500},
};

void PrintTo(const DictionaryCase& c, std::ostream* os)
{
    *os << c.file;
}

bool IsLetter(unsigned char c, Alphabet alphabet)
{
    if (alphabet == Alphabet::English)
        return c >= 'A' && c <= 'Z';
    return (c >= 0xC0 && c <= 0xDF) || c == 0xA8;  // А..Я and Ё
}

// Е and Ё are one letter to many players: a list must not hold both spellings.
std::string FoldYo(std::string word)
{
    std::replace(word.begin(), word.end(), char(0xA8), char(0xC5));
    return word;
}

std::string ReadDictionary(const char* name)
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/DIC/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Splits at CR LF; any other line break or a missing final one is a fault.
std::vector<std::string> SplitCrLf(const std::string& text, std::string& fault)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            fault = "text after the last CR LF";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos)
            fault = "a lone CR or LF";
    }
    return lines;
}

class DataDictionaries : public ::testing::TestWithParam<DictionaryCase> {};

TEST_P(DataDictionaries, EveryLineIsOneWordOfTheFilesLengthAndAlphabet)
{
    const DictionaryCase& c = GetParam();
    const std::string text = ReadDictionary(c.file);
    ASSERT_FALSE(text.empty()) << "missing or empty DIC/" << c.file;
    std::string fault;
    const std::vector<std::string> lines = SplitCrLf(text, fault);
    EXPECT_EQ(fault, "");

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& word = lines[i];
        const int length = int(word.size());
        EXPECT_GE(length, c.minLength) << "line " << i + 1;
        if (c.maxLength > 0)
            EXPECT_LE(length, c.maxLength) << "line " << i + 1;
        const bool letters = std::all_of(word.begin(), word.end(),
                                         [&](char ch) { return IsLetter(ch, c.alphabet); });
        EXPECT_TRUE(letters) << "line " << i + 1 << " holds a byte that no letter button carries";
    }
}

TEST_P(DataDictionaries, HoldsEnoughWordsWithoutDuplicates)
{
    const DictionaryCase& c = GetParam();
    std::string fault;
    const std::vector<std::string> lines = SplitCrLf(ReadDictionary(c.file), fault);
    EXPECT_GE(int(lines.size()), c.minWords);

    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(seen.insert(FoldYo(lines[i])).second) << "line " << i + 1 << " repeats a word";
}

// Consecutive games take consecutive lines, so a list in alphabetical order
// would deal out words that share their first letters.
TEST_P(DataDictionaries, IsNotInAlphabeticalOrder)
{
    std::string fault;
    const std::vector<std::string> lines = SplitCrLf(ReadDictionary(GetParam().file), fault);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_FALSE(std::is_sorted(lines.begin(), lines.end()));
}

INSTANTIATE_TEST_SUITE_P(AllLists, DataDictionaries, ::testing::ValuesIn(kDictionaries),
                         [](const ::testing::TestParamInfo<DictionaryCase>& info) {
                             return "Dic" + std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

TEST(DataDictionaries, MixedListSpreadsOverManyLengths)
{
    std::string fault;
    const std::vector<std::string> lines = SplitCrLf(ReadDictionary("98.dic"), fault);
    std::set<std::size_t> lengths;
    for (const std::string& word : lines)
        lengths.insert(word.size());
    EXPECT_GE(lengths.size(), 8u);
}

}  // namespace
