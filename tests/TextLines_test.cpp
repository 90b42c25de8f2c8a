/*
 * Pins down how text is cut into lines by two splitters that treat a NUL differently.
 * SplitTextLines stops at it and drops the line ends, while SplitLinesWithEnds keeps both, so its
 * pieces join back into the input. LoadTextLines is checked on a real file and on a missing path.
 */
#include "platform/Errors.h"
#include "platform/TextLines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, SplitsAtEveryKindOfLineEnd)
{
    // CR LF is one end, a lone CR or LF one each, so LF followed by CR LF leaves one empty line
    // between. An end closing the text opens no further line. Texts with a NUL need their length
    // given, since a plain literal would be measured only up to it.
    const struct {
        std::string_view text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo\nthree", {"one", "two", "three"}},
        {"one\n\ntwo", {"one", "", "two"}},
        {"one\n\r\ntwo", {"one", "", "two"}},
        {"one\r\rtwo", {"one", "", "two"}},
        {"\n", {""}},
        {"trailing \r\n", {"trailing "}},
        {std::string_view("one\ntwo\0three\nfour", 18), {"one", "two"}},
        {std::string_view("\0one", 4), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SplitTextLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

// The settings files keep every byte: the ends are kept and a NUL is text.
TEST(TextLines, LinesWithEndsGiveTheTextBack)
{
    const std::string_view texts[] = {"", "a", "a\r\n", "a\rb\nc\r\n\r\nd", "\n\r", std::string_view("x\0y\nz", 5)};
    for (const std::string_view text : texts) {
        std::string joined;
        std::vector<std::string> plain;
        for (const platform::TextLine& line : platform::SplitLinesWithEnds(text)) {
            joined += line.text + line.end;
            plain.push_back(line.text);
        }
        EXPECT_EQ(joined, text) << testing::PrintToString(std::string(text));
        // The two splitters can agree only where there is no NUL to stop the first one.
        if (text.find('\0') == std::string_view::npos) {
            EXPECT_EQ(plain, platform::SplitTextLines(text)) << testing::PrintToString(std::string(text));
        }
    }
    EXPECT_EQ(platform::SplitLinesWithEnds("a\r\rb").size(), 3u);
    EXPECT_EQ(platform::SplitLinesWithEnds(std::string_view("x\0y\nz", 5))[0].text, std::string("x\0y", 3));
}

TEST(TextLines, LoadsAFileAndReportsAMissingOne)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("words.txt")).toStdString();
    std::ofstream(path, std::ios::binary) << "\xEA\xEE\xF8\xEA\xE0\r\n\xF1\xEB\xEE\xED";
    EXPECT_EQ(platform::LoadTextLines(path), (Lines{"\xEA\xEE\xF8\xEA\xE0", "\xF1\xEB\xEE\xED"}));
    EXPECT_THROW(platform::LoadTextLines(path + ".absent"), platform::Error);
}

}  // namespace
