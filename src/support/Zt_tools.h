#pragma once

#include <string>
#include <string_view>

namespace platform {
class ISoundPlayer;
}

// The one scrambling key of the question file and the best-players file. It keeps
// every byte from 0x20 up within its block of 32, so nothing a player can type
// becomes a zero byte or a line break, and maps digits and the blank (the ends of
// every best-players entry) to bytes the INI reader never strips.
inline constexpr unsigned char kScrambleKey = 0x0E;

// The text and file routines that need no window; the rest of the unit is in
// Zt_toolsDesktop.h.

std::string ScrambleText(std::string_view text, unsigned char key);
int FindDigitPos(std::string_view text, bool wanted);
bool PlayWave(platform::ISoundPlayer& player, const std::string& path, bool enabled, bool wait);
std::string ExeDir();
std::string PadLeft(std::string_view text, int minLength, char fill);
std::string PadRight(std::string_view text, int minLength, char fill);
std::string CopyFrom(std::string_view text, int position);
std::string CopyFirst(std::string_view text, int count);
