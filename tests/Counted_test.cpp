// The Russian noun that agrees with a number, shared by the word-list report
// and the best-players titles.
#include "engine/Counted.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

TEST(Counted, TheNounAgreesWithTheLastTwoDigits)
{
    const struct {
        std::size_t n;
        const char* text;
    } cases[] = {
        {0, "0 слов"},       {1, "1 слово"},      {2, "2 слова"},      {4, "4 слова"},
        {5, "5 слов"},       {11, "11 слов"},     {12, "12 слов"},     {14, "14 слов"},
        {15, "15 слов"},     {21, "21 слово"},    {22, "22 слова"},    {25, "25 слов"},
        {100, "100 слов"},   {101, "101 слово"},  {111, "111 слов"},   {112, "112 слов"},
        {122, "122 слова"},  {1011, "1011 слов"}, {200001, "200001 слово"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FromCp1251(Counted(c.n, "слово"_cp, "слова"_cp, "слов"_cp)), QString::fromUtf8(c.text))
            << c.n;
    }
}

}  // namespace
