#pragma once

#include "engine/WordCheck.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A player's own word list as it comes from a file: one word a line, UTF-8 or
// Windows-1251, any case. What it gives and what it refuses, for the player.
namespace words {

// The classic category of the player's own list: no dictionary has it, and no
// setting stored before the list existed holds it (the menu had 3 ... 15, 98, 99).
inline constexpr std::int32_t kOwnCategory = 100;
// A bigger file is no word list (a word is at most 17 letters).
inline constexpr std::size_t kMaxListBytes = 1024 * 1024;
// The refusals a report lists; the rest are counted.
inline constexpr std::size_t kRefusalsListed = 10;

struct Refusal {
    std::size_t line = 0;  // counted from 1, as an editor counts
    std::string reason;    // Windows-1251
};

struct ListReport {
    std::vector<std::string> words;         // taken: upper case, Windows-1251, each once, in file order
    Alphabet alphabet = Alphabet::Russian;  // that of the words taken (the first decides)
    bool utf8 = false;                      // the file was read as UTF-8
    std::size_t duplicates = 0;             // lines repeating a word taken before, in any case
    std::size_t refused = 0;                // lines refused
    std::vector<Refusal> firstRefusals;     // the first kRefusalsListed of them
    std::string failure;                    // the file as a whole is no list (Windows-1251); then nothing is taken

    bool Taken() const { return failure.empty() && !words.empty(); }
};

// Reads the bytes of a list. The encoding is decided from the bytes: a UTF-8
// byte order mark, or more lines that are UTF-8 (with letters beyond ASCII)
// than lines that are not, make it UTF-8; else it is Windows-1251. A line in
// the other encoding is refused. Blank lines are passed over. More than
// kMaxListBytes, or a NUL byte (a binary file), fail the whole list.
ListReport ReadWordList(std::string_view bytes);

// Reads the file at a native path: a missing path, a folder, anything but a
// regular file, a file that cannot be read or is over kMaxListBytes fail the
// whole list with the reason, the file called `name` in them (Windows-1251). It
// never reads more than kMaxListBytes + 1 bytes.
ListReport ReadWordListFile(const std::string& nativePath, const std::string& name);

// What the player is told (Windows-1251): the words taken, the duplicates, the
// first refusals by line and the count of the rest; or why nothing changes.
std::string ReportText(const ListReport& report, const std::string& name);

// "1 слово", "2 слова", "5 слов" (Windows-1251).
std::string CountedWords(std::size_t n);

}  // namespace words
