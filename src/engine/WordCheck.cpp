#include "engine/WordCheck.h"

#include "platform/Cp1251.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <utility>

namespace words {
namespace {

constexpr char kYo = char(0xA8);          // Ё, upper case
constexpr std::size_t kLettersNamed = 5;  // the other alphabet's letters a refusal lists

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == char(0xA0);
}

bool isRussian(char upper)
{
    const auto b = static_cast<unsigned char>(upper);
    return (b >= 0xC0 && b <= 0xDF) || upper == kYo;
}

bool isEnglish(char upper)
{
    return upper >= 'A' && upper <= 'Z';
}

QChar charOf(char c)
{
    return platform::FromCp1251(std::string_view(&c, 1)).at(0);
}

// The Latin capitals that look like Russian ones, each with its twin.
constexpr std::array<std::pair<char, unsigned char>, 12> kTwins = {{
    {'A', 0xC0}, {'B', 0xC2}, {'C', 0xD1}, {'E', 0xC5}, {'H', 0xCD}, {'K', 0xCA},
    {'M', 0xCC}, {'O', 0xCE}, {'P', 0xD0}, {'T', 0xD2}, {'X', 0xD5}, {'Y', 0xD3},
}};

// The letter of the other alphabet that `upper` looks like, or '\0'.
char twinOf(char upper)
{
    for (const auto& [latin, russian] : kTwins) {
        if (upper == latin)
            return char(russian);
        if (upper == char(russian))
            return latin;
    }
    return '\0';
}

Checked refused(std::string reason)
{
    return Checked{{}, Alphabet::Russian, std::move(reason)};
}

// Why a word of both alphabets is refused: the letters of the alphabet it holds
// fewer of, each with the letter of the other it looks like, for a Latin P typed
// in a Russian word is invisible on screen.
std::string mixRefusal(const std::string& word, Alphabet main)
{
    std::string strays;
    for (const char c : word) {
        const bool stray = main == Alphabet::Russian ? isEnglish(c) : isRussian(c);
        if (stray && strays.find(c) == std::string::npos)
            strays += c;
    }
    std::string reason;
    if (main == Alphabet::Russian)
        reason = strays.size() == 1 ? "латинская буква среди русских: "_cp : "латинские буквы среди русских: "_cp;
    else
        reason = strays.size() == 1 ? "русская буква среди латинских: "_cp : "русские буквы среди латинских: "_cp;
    for (std::size_t i = 0; i < strays.size() && i < kLettersNamed; ++i) {
        if (i > 0)
            reason += ", ";
        reason += strays[i];
        if (const char twin = twinOf(strays[i]))
            reason += " вместо "_cp + twin;
    }
    if (strays.size() > kLettersNamed)
        reason += "...";
    return reason;
}

// The first character that is neither a letter of the two alphabets nor a space,
// described for the player; empty when there is none.
std::string signRefusal(const std::string& word)
{
    bool digit = false;
    bool hyphen = false;
    char sign = '\0';
    bool other = false;
    for (const char c : word) {
        if (isRussian(c) || isEnglish(c))
            continue;
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '-')
            hyphen = true;
        else if (!other) {
            other = true;
            sign = c;
        }
    }
    // The texts that never change are made once: a list may refuse 200,000 lines.
    static const std::string digits = "цифры: в слове могут быть только буквы"_cp;
    static const std::string hyphens = "дефис: нужно одно слово без дефиса"_cp;
    static const std::string unprintable = "непечатаемый знак: в слове могут быть только буквы"_cp;
    if (digit)
        return digits;
    if (hyphen)
        return hyphens;
    if (!other)
        return {};
    const QChar ch = charOf(sign);
    if (ch.isLetter())
        return "буква «"_cp + sign + "» не из русского и не из английского алфавита"_cp;
    if (ch.isPrint() && !ch.isSpace())
        return "знак «"_cp + sign + "»: в слове могут быть только буквы"_cp;
    return unprintable;
}

}  // namespace

Checked CheckWord(std::string_view line, std::optional<Alphabet> listAlphabet)
{
    static const std::string empty = "пусто: нет ни одной буквы"_cp;
    static const std::string space = "пробел внутри: нужно одно слово"_cp;
    static const std::string tooShort = "слишком короткое: нужно не меньше "_cp + std::to_string(kMinLetters) + " букв"_cp;
    static const std::string tooLong = "слишком длинное ("_cp;
    static const std::string tooLongEnd = " букв): нужно не больше "_cp + std::to_string(kMaxLetters);
    static const std::string russianInEnglish = "русское слово, а список английский"_cp;
    static const std::string englishInRussian = "английское слово, а список русский"_cp;
    const auto first = std::find_if_not(line.begin(), line.end(), isSpace);
    const auto last = std::find_if_not(line.rbegin(), std::string_view::reverse_iterator(first), isSpace).base();
    if (first == last)
        return refused(empty);
    const std::string word = platform::UpperCase(std::string_view(first, last));
    if (std::any_of(word.begin(), word.end(), isSpace))
        return refused(space);
    if (std::string sign = signRefusal(word); !sign.empty())
        return refused(std::move(sign));
    const auto russian = std::size_t(std::count_if(word.begin(), word.end(), isRussian));
    const Alphabet alphabet = russian * 2 >= word.size() ? Alphabet::Russian : Alphabet::English;
    if (russian != 0 && russian != word.size())
        return refused(mixRefusal(word, alphabet));
    if (word.size() < kMinLetters)
        return refused(tooShort);
    if (word.size() > kMaxLetters)
        return refused(tooLong + std::to_string(word.size()) + tooLongEnd);
    if (listAlphabet && *listAlphabet != alphabet)
        return refused(alphabet == Alphabet::Russian ? russianInEnglish : englishInRussian);
    return Checked{word, alphabet, {}};
}

bool IsBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), isSpace);
}

bool IsEnglishWord(std::string_view word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), isEnglish);
}

}  // namespace words
