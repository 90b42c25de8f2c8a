#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits 8-bit text into lines: a line ends at CR LF, a lone CR or a lone LF, a
// last line without an end counts, and the text stops at its first NUL byte.
std::vector<std::string> SplitTextLines(std::string_view text);

// Reads a whole file and splits it as above. Throws Error when it cannot be read.
std::vector<std::string> LoadTextLines(const std::string& path);

}  // namespace platform
