#pragma once

#include <optional>
#include <string>
#include <string_view>

// The word one player sets for another, the way hangman is played on paper: it
// is checked as the player's own words are, played as a classic game on the
// keyboard of its alphabet, and shown with its hint, when there is one, in the
// question's place. Texts are Windows-1251.
class FriendWord {
public:
    // Why the word as typed (any case; blanks at the ends do not count) cannot
    // be played, for the player; empty when it can.
    static std::string Refusal(std::string_view typed);
    // The word to play, with the hint (blanks at the ends taken off); nullopt
    // when the word cannot be played.
    static std::optional<FriendWord> Make(std::string_view typed, std::string_view hint);

    const std::string& word() const { return FWord; }  // upper case
    bool english() const { return FEnglish; }
    const std::string& hint() const { return FHint; }  // empty: no hint

private:
    FriendWord(std::string word, bool english, std::string hint)
        : FWord(std::move(word)), FEnglish(english), FHint(std::move(hint)) {}

    std::string FWord;
    bool FEnglish = false;
    std::string FHint;
};
