/*
 * Stateless byte-string helpers that count positions from 1, plus thin calls to the platform layer
 * for sound and the program directory.
 */
#include "support/Zt_tools.h"

#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/Text.h"

std::string ScrambleText(std::string_view text, unsigned char key)
{
    std::string result(text);
    // XOR undoes itself, so a second pass with the same key restores the text: 0x41 with key 0x0E
    // gives 0x4F, and back.
    for (char& c : result)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    return result;
}

int FindDigitPos(std::string_view text, bool wanted)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (platform::IsDigit(text[i]) == wanted)
            return int(i) + 1;
    }
    // No match; "ab7" gives 3 for wanted true and 1 for false.
    return 0;
}

bool PlayWave(platform::ISoundPlayer& player, const std::string& path, bool enabled, bool wait)
{
    if (!enabled)
        return false;
    return player.play(path, wait);
}

std::string ExeDir()
{
    return platform::ProgramDir();
}

std::string PadLeft(std::string_view text, int minLength, char fill)
{
    // Signed, so a text longer than minLength gives a negative count and comes back uncut.
    const int missing = minLength - int(text.size());
    return missing > 0 ? std::string(std::size_t(missing), fill) + std::string(text) : std::string(text);
}

std::string PadRight(std::string_view text, int minLength, char fill)
{
    const int missing = minLength - int(text.size());
    return missing > 0 ? std::string(text) + std::string(std::size_t(missing), fill) : std::string(text);
}

std::string CopyFrom(std::string_view text, int position)
{
    if (position <= 1)
        return std::string(text);
    // Without this, substr would throw for positions beyond size + 1.
    if (std::size_t(position) > text.size())
        return {};
    return std::string(text.substr(std::size_t(position) - 1));
}

std::string CopyFirst(std::string_view text, int count)
{
    // Cast to size_t, a negative count would turn huge and return the whole text.
    if (count <= 0)
        return {};
    return std::string(text.substr(0, std::size_t(count)));
}
