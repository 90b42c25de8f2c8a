#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one way the game cuts 8-bit text into lines: a line ends at CR LF, a lone
// CR or a lone LF, and a last line without an end counts; a text that ends in a
// break has no empty line after it.
namespace platform {

// A line and the end that followed it ("\r\n", "\r", "\n", or "" for the last).
struct TextLine {
    std::string text;
    std::string end;
};

// Every line with its end, so that joining them gives the text back byte for
// byte (the settings files, which are rewritten in place). A NUL is text here.
std::vector<TextLine> SplitLinesWithEnds(std::string_view text);

// The lines of a text file (dictionaries, questions, titles, lists): the text
// stops at its first NUL byte, and the ends are dropped.
std::vector<std::string> SplitTextLines(std::string_view text);

// Reads a whole file and splits it as SplitTextLines. Throws Error when it cannot be read.
std::vector<std::string> LoadTextLines(const std::string& path);

}  // namespace platform
