/*
 * Both functions run the same check, so the refusal shown and the word refused cannot disagree.
 */
#include "engine/FriendWord.h"

#include "engine/WordCheck.h"
#include "platform/Text.h"

std::string FriendWord::Refusal(std::string_view typed)
{
    return words::CheckWord(typed, std::nullopt).refusal;
}

std::optional<FriendWord> FriendWord::Make(std::string_view typed, std::string_view hint)
{
    words::Checked checked = words::CheckWord(typed, std::nullopt);
    if (checked.word.empty())
        return std::nullopt;
    // Only the word is moved out, so checked.alphabet stays readable in the same call.
    return FriendWord(std::move(checked.word), checked.alphabet == words::Alphabet::English,
                      std::string(platform::Trim(hint)));
}
