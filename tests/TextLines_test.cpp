#include "Errors.h"
#include "TextLines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, SplitsAtEveryKindOfLineEnd)
{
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

TEST(TextLines, LoadsAFileAndReportsAMissingOne)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("words.txt")).toStdString();
    std::ofstream(path, std::ios::binary) << "\xEA\xEE\xF8\xEA\xE0\r\n\xF1\xEB\xEE\xED";
    EXPECT_EQ(platform::LoadTextLines(path), (Lines{"\xEA\xEE\xF8\xEA\xE0", "\xF1\xEB\xEE\xED"}));
    EXPECT_THROW(platform::LoadTextLines(path + ".absent"), platform::Error);
}

}  // namespace
