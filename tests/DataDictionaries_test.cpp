// Checks the word lists delivered in DIC/ beside the program. The lists are
// written in upper case (Windows-1251), one word per CR LF line, so a line
// holds exactly what the game will play.
#include "platform/Cp1251.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

enum class Alphabet { Russian, English };

struct DictionaryCase {
    const char* file;
    int minLength;
    int maxLength;
    Alphabet alphabet;
    int minWords;
};

// The masked word is one line of at most 17 letters. The floors are the sizes
// the lists have reached: a rebuild must not shrink a list.
const DictionaryCase kDictionaries[] = {
    {"3.dic", 3, 3, Alphabet::Russian, 243},
    {"4.dic", 4, 4, Alphabet::Russian, 600},
    {"5.dic", 5, 5, Alphabet::Russian, 750},
    {"6.dic", 6, 6, Alphabet::Russian, 750},
    {"7.dic", 7, 7, Alphabet::Russian, 750},
    {"8.dic", 8, 8, Alphabet::Russian, 650},
    {"9.dic", 9, 9, Alphabet::Russian, 550},
    {"10.dic", 10, 10, Alphabet::Russian, 480},
    {"11.dic", 11, 11, Alphabet::Russian, 440},
    {"12.dic", 12, 12, Alphabet::Russian, 250},
    {"13.dic", 13, 13, Alphabet::Russian, 126},
    {"14.dic", 14, 14, Alphabet::Russian, 81},
    {"15.dic", 15, 17, Alphabet::Russian, 86},
    {"98.dic", 3, 17, Alphabet::Russian, 2000},
    {"99.dic", 3, 17, Alphabet::English, 600},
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

// Once "-ОСТЬ" shows in the mask, a list where most words end so gives the
// word away.
TEST(DataDictionaries, NoFourLetterEndingTakesMoreThanAThirdOfALongWordList)
{
    for (const char* file : {"9.dic", "10.dic", "11.dic", "12.dic", "13.dic", "14.dic", "15.dic"}) {
        std::string fault;
        const std::vector<std::string> lines = SplitCrLf(ReadDictionary(file), fault);
        ASSERT_FALSE(lines.empty()) << file;
        std::map<std::string, int> endings;
        for (const std::string& word : lines)
            ++endings[word.substr(word.size() - 4)];
        const auto most = std::max_element(endings.begin(), endings.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_LE(most->second * 3, int(lines.size()))
            << file << ": " << platform::FromCp1251(most->first).toStdString() << " ends " << most->second
            << " words";
    }
}

// A learner's list: few nouns of abstractions, whose endings give them away.
TEST(DataDictionaries, EnglishListHoldsFewAbstractNouns)
{
    std::string fault;
    const std::vector<std::string> lines = SplitCrLf(ReadDictionary("99.dic"), fault);
    ASSERT_FALSE(lines.empty());
    const char* const endings[] = {"TION", "MENT", "ITY", "NESS", "ANCE"};
    int abstract = 0;
    for (const std::string& word : lines) {
        abstract += std::any_of(std::begin(endings), std::end(endings), [&](const std::string& e) {
            return word.size() > e.size() && word.compare(word.size() - e.size(), e.size(), e) == 0;
        });
    }
    EXPECT_LE(abstract * 10, int(lines.size()));
}

void ExpectListHoldsNone(const char* file, std::span<const std::string> never)
{
    std::string fault;
    const std::vector<std::string> lines = SplitCrLf(ReadDictionary(file), fault);
    ASSERT_FALSE(lines.empty()) << file;
    const std::set<std::string> words(lines.begin(), lines.end());
    for (const std::string& word : never)
        EXPECT_EQ(words.count(word), 0u) << file << " holds " << platform::FromCp1251(word).toStdString();
}

// A game about a hanging man has no place for death, violence, drugs or slurs.
TEST(DataDictionaries, NoListHoldsAWordUnfitForTheGame)
{
    const std::string never[] = {
        "САМОУБИЙСТВО"_cp, "САМОУНИЧТОЖЕНИЕ"_cp, "РАСЧЛЕНЕНИЕ"_cp, "ТУЗЕМЕЦ"_cp, "НАРКОМАН"_cp,
        "НАРКОТИК"_cp, "ТЕРРОРИСТ"_cp, "ИЗБИЕНИЕ"_cp, "РАССТРЕЛ"_cp, "ШИЗОФРЕНИЯ"_cp,
        "СЛАБОУМИЕ"_cp, "КАЛЕКА"_cp, "УБИЙСТВО"_cp, "УБИЙЦА"_cp, "КАЗНЬ"_cp, "ВИСЕЛИЦА"_cp,
        "ПАЛАЧ"_cp, "ТРУП"_cp, "СМЕРТЬ"_cp, "ПЫТКА"_cp, "УРОД"_cp, "ЧУРКА"_cp,
    };
    for (const DictionaryCase& c : kDictionaries)
        ExpectListHoldsNone(c.file, never);
}

// Everyday words a player expects, the ones with Ё spelled with it: the
// keyboard has its own Ё key.
TEST(DataDictionaries, EverydayWordsAreInTheListOfTheirLength)
{
    const struct {
        const char* file;
        std::string word;
    } expected[] = {
        {"3.dic", "ЛЁН"_cp},        {"4.dic", "ПЕЧЬ"_cp},        {"4.dic", "ЁЛКА"_cp},
        {"5.dic", "БЕЛКА"_cp},      {"5.dic", "ЖИРАФ"_cp},       {"5.dic", "ЗЕБРА"_cp},
        {"5.dic", "АКУЛА"_cp},      {"5.dic", "БАНАН"_cp},       {"5.dic", "ВИЛКА"_cp},
        {"5.dic", "ЧЕСТЬ"_cp},      {"5.dic", "ЗАПАХ"_cp},       {"6.dic", "ЖЁЛУДЬ"_cp},
        {"6.dic", "ВОКЗАЛ"_cp},     {"6.dic", "РАДУГА"_cp},      {"6.dic", "ПОДВИГ"_cp},
        {"7.dic", "ПИНГВИН"_cp},    {"7.dic", "ТЕТРАДЬ"_cp},     {"7.dic", "ЛИНЕЙКА"_cp},
        {"8.dic", "ВИНОГРАД"_cp},   {"8.dic", "АЭРОПОРТ"_cp},    {"8.dic", "СНЕГОВИК"_cp},
        {"8.dic", "ВЕРТОЛЁТ"_cp},   {"11.dic", "ХОЛОДИЛЬНИК"_cp}, {"15.dic", "ЖЕЛЕЗНОДОРОЖНИК"_cp},
        {"99.dic", "SISTER"},       {"99.dic", "UNCLE"},         {"99.dic", "PIANO"},
        {"99.dic", "TEDDY"},        {"99.dic", "BASKET"},
    };
    for (const auto& e : expected) {
        std::string fault;
        const std::vector<std::string> lines = SplitCrLf(ReadDictionary(e.file), fault);
        EXPECT_NE(std::find(lines.begin(), lines.end(), e.word), lines.end())
            << e.file << " lacks " << platform::FromCp1251(e.word).toStdString();
    }
}


// ---- The Russian lists: words fit for a family, long words worth playing, spelling ----

std::vector<std::string> ReadLines(const char* file)
{
    std::string fault;
    return SplitCrLf(ReadDictionary(file), fault);
}

bool EndsWith(const std::string& word, const std::string& ending)
{
    return word.size() > ending.size() && word.compare(word.size() - ending.size(), ending.size(), ending) == 0;
}

const char* const kRussianLists[] = {"3.dic",  "4.dic",  "5.dic",  "6.dic",  "7.dic",  "8.dic", "9.dic", "10.dic",
                                     "11.dic", "12.dic", "13.dic", "14.dic", "15.dic", "98.dic"};

// Children and families play the game: no sex, insults, death, drink or words
// with a common vulgar second meaning; no rare words, twins of common ones or
// padding that a player would not think of.
TEST(DataDictionariesRussian, NoListHoldsAWordUnfitForAFamilyOrRare)
{
    const std::string never[] = {
        // adult, insults, death, drink, double meanings
        "ЛЮБОВНИК"_cp, "РАСПУТСТВО"_cp, "СОБЛАЗНИТЕЛЬ"_cp, "ЧУВСТВЕННОСТЬ"_cp, "РАСПУЩЕННОСТЬ"_cp,
        "НЕПРИСТОЙНОСТЬ"_cp, "ДОМОГАТЕЛЬСТВО"_cp, "СОБЛАЗНИТЕЛЬНИЦА"_cp, "МОРГ"_cp, "НЕПОЛНОЦЕННОСТЬ"_cp,
        "УМОПОМЕШАТЕЛЬСТВО"_cp, "ПОМЕШАТЕЛЬСТВО"_cp, "ДУРАК"_cp, "ТОЛСТЯК"_cp, "ПИВО"_cp, "ВИНО"_cp,
        "ИНВАЛИД"_cp, "НИТРОГЛИЦЕРИН"_cp, "РАЗНУЗДАННОСТЬ"_cp, "РАСКУЛАЧИВАНИЕ"_cp, "МАТ"_cp, "СУК"_cp,
        "ЧЛЕН"_cp, "ЯИЧКО"_cp, "ДЖИН"_cp, "РЮМКА"_cp, "ПРАХ"_cp, "ОЛУХ"_cp, "БОЛВАН"_cp, "НЕГОДЯЙ"_cp,
        "ОБОЛЬСТИТЕЛЬ"_cp, "ГАЛЛЮЦИНАЦИЯ"_cp,
        // rare words and twins
        "ПЫЖ"_cp, "БОНА"_cp, "ТАЛЬ"_cp, "ЗОЛОТОШВЕЙКА"_cp, "АРА"_cp, "ЧИХ"_cp, "ЖИРАФА"_cp, "КАФЕШКА"_cp,
        "ТОЧИЛО"_cp,
        // padding of the long lists
        "АВТОМОБИЛЬЧИК"_cp, "КОМБИНЕЗОНЧИК"_cp, "МАГНИТОФОНЧИК"_cp, "ПУШЕЧКА"_cp, "ВОДИЧКА"_cp,
        "РАЗНОЦВЕТНОСТЬ"_cp, "СУЩЕСТВЕННОСТЬ"_cp, "ПОУЧИТЕЛЬНОСТЬ"_cp, "ОБЫКНОВЕННОСТЬ"_cp,
        "СМЕХОТВОРНОСТЬ"_cp, "ЗАМЫСЛОВАТОСТЬ"_cp, "МНОГОСТАНОЧНИК"_cp, "СТЕРЕОМАГНИТОФОН"_cp,
        "НИЗКОПОКЛОНСТВО"_cp, "ПРОДОЛЖАТЕЛЬНИЦА"_cp, "ПРАРОДИТЕЛЬНИЦА"_cp, "ОЧАРОВАТЕЛЬНИЦА"_cp,
        "ВЗАИМООТНОШЕНИЕ"_cp, "ПОДВОРОТНИЧОК"_cp,
        // technical, dated, rare feminines, bookish, war
        "ЭЛЕКТРОСЛЕСАРЬ"_cp, "ГРУЗОПОДЪЁМНИК"_cp, "МЕТАЛЛООБРАБОТКА"_cp, "ЭЛЕКТРОКАРДИОГРАФ"_cp,
        "ХЛЕБОКОМБИНАТ"_cp, "ГРАМПЛАСТИНКА"_cp, "ПРОФТЕХУЧИЛИЩЕ"_cp, "КАРИКАТУРИСТКА"_cp,
        "ТЕЛЕЗРИТЕЛЬНИЦА"_cp, "ПРЕНЕБРЕЖЕНИЕ"_cp, "ОСВЕДОМЛЁННОСТЬ"_cp, "НАРОДОНАСЕЛЕНИЕ"_cp,
        "УДОВЛЕТВОРЕНИЕ"_cp, "БОМБАРДИРОВКА"_cp,
    };
    for (const char* file : kRussianLists)
        ExpectListHoldsNone(file, never);
}

// Once О-С-Т-Ь shows in the mask of a long word the ending comes free: the
// words ending in -ОСТЬ, -НИЕ or -СТВО make at most two in five of a list, and
// nouns of drawn-out actions (-ЫВАНИЕ, -ИВАНИЕ) do not pile up.
TEST(DataDictionariesRussian, LongWordListsAreNotSuffixDrills)
{
    const std::string family[] = {"ОСТЬ"_cp, "НИЕ"_cp, "СТВО"_cp};
    const std::string drawnOut[] = {"ЫВАНИЕ"_cp, "ИВАНИЕ"_cp};
    for (const char* file : {"12.dic", "13.dic", "14.dic", "15.dic"}) {
        const std::vector<std::string> lines = ReadLines(file);
        // Few long nouns are worth playing: a short list, not an empty one.
        ASSERT_GE(lines.size(), 80u) << file;
        int inFamily = 0;
        int drawn = 0;
        for (const std::string& word : lines) {
            inFamily += std::any_of(std::begin(family), std::end(family),
                                    [&](const std::string& e) { return EndsWith(word, e); });
            drawn += std::any_of(std::begin(drawnOut), std::end(drawnOut),
                                 [&](const std::string& e) { return EndsWith(word, e); });
        }
        EXPECT_LE(inFamily * 5, int(lines.size()) * 2) << file << ": " << inFamily << " of " << lines.size();
        EXPECT_LE(drawn, 3) << file;
    }
}

// Today's spelling has Ё in these loanwords; the keyboard has its own Ё key.
TEST(DataDictionariesRussian, LoanwordsAreSpelledWithYo)
{
    const struct {
        const char* file;
        std::string word;
    } expected[] = {{"7.dic", "СЁРФИНГ"_cp}, {"11.dic", "ВИНДСЁРФИНГ"_cp}};
    for (const auto& e : expected) {
        const std::vector<std::string> lines = ReadLines(e.file);
        EXPECT_NE(std::find(lines.begin(), lines.end(), e.word), lines.end())
            << e.file << " lacks " << platform::FromCp1251(e.word).toStdString();
    }
}

// ---- The English list: a pupil's British nouns ----

std::set<std::string> EnglishWords()
{
    std::string fault;
    const std::vector<std::string> lines = SplitCrLf(ReadDictionary("99.dic"), fault);
    return {lines.begin(), lines.end()};
}

// The words the list must never hold, upper-cased, from the source tree.
std::vector<std::string> ExcludedEnglishWords()
{
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path();
    std::ifstream in(source / "tools/dict/exclude_en.txt");
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::size_t start = 0;
        while ((start = line.find_first_not_of(" \t\r", start)) != std::string::npos) {
            const std::size_t end = line.find_first_of(" \t\r", start);
            std::string word = line.substr(start, end - start);
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            words.push_back(word);
            start = end;
        }
    }
    return words;
}

// Enough for years of games, few enough that a pupil knows them.
TEST(DataDictionaries, EnglishListIsAPupilsSize)
{
    const std::size_t size = EnglishWords().size();
    EXPECT_GE(size, 600u);
    EXPECT_LE(size, 1200u);
}

TEST(DataDictionaries, EnglishListHoldsNoExcludedWord)
{
    const std::vector<std::string> excluded = ExcludedEnglishWords();
    ASSERT_GT(excluded.size(), 100u) << "tools/dict/exclude_en.txt not read";
    const std::set<std::string> words = EnglishWords();
    for (const std::string& word : excluded)
        EXPECT_EQ(words.count(word), 0u) << "99.dic holds " << word << ", which exclude_en.txt refuses";
}

// A pupil in Russia learns British English: no American twin of a British word.
TEST(DataDictionaries, EnglishListIsBritish)
{
    const std::set<std::string> words = EnglishWords();
    const char* const american[] = {
        "COLOR", "CENTER", "THEATER", "NEIGHBOR", "FAVOR", "PAJAMAS", "YOGURT", "DONUT", "AIRPLANE",
        "TRUCK", "APARTMENT", "CANDY", "COOKIE", "SUBWAY", "SOCCER", "TRASH", "VACATION", "ELEVATOR",
        "ERASER", "MOM", "FAUCET", "SIDEWALK", "GASOLINE", "FLASHLIGHT", "MAILMAN", "MOVIE", "FRIES",
    };
    for (const char* word : american)
        EXPECT_EQ(words.count(word), 0u) << "99.dic holds the American " << word;
    for (const char* word : {"COLOUR", "THEATRE", "AEROPLANE", "JUMPER", "BISCUIT", "FLAT", "PYJAMAS"})
        EXPECT_EQ(words.count(word), 1u) << "99.dic lacks the British " << word;
}

}  // namespace
