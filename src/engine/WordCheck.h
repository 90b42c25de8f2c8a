#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether a line of a player's word list, or a word a player types for another,
// can be played, and if not, why: one rule for both, so that a word refused in
// one place is refused in the other with the same words.
namespace words {

enum class Alphabet { Russian, English };

struct Checked {
    std::string word;     // upper case, Windows-1251, as it will be played; empty when refused
    Alphabet alphabet{};  // the word's alphabet when taken
    std::string refusal;  // why it was refused, Windows-1251 Russian, for the player; empty when taken
};

// The shortest and the longest word that can be played.
inline constexpr std::size_t kMinLetters = 3;
inline constexpr std::size_t kMaxLetters = 17;

// One line of a word list or one word typed by a player, in Windows-1251, any case.
// Surrounding spaces are trimmed. `listAlphabet` is the alphabet the list already has
// (nullopt: the word decides). Taken: 3-17 letters of one alphabet (Russian А-Я with Ё,
// or English A-Z). Refused with a reason: too short or too long, digits, spaces inside,
// hyphens and other signs, letters of neither alphabet, a mix of the two (naming each
// letter of the other one, and the letter it looks like, as the Latin P in a Russian
// word), the other alphabet than the list's.
Checked CheckWord(std::string_view line, std::optional<Alphabet> listAlphabet);

// True when the line holds nothing but the blanks CheckWord trims (spaces, tabs,
// no-break spaces): a list passes such a line over rather than refuse it.
bool IsBlank(std::string_view line);

// A word of the English alphabet in upper case, as CheckWord gives one (the
// keyboard then shows Latin letters).
bool IsEnglishWord(std::string_view word);

}  // namespace words
