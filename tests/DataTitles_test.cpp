// Checks the titles scrolled on the idle screen: they are Windows-1251 lines
// that the scroller centres without word wrap, so a line wider than the window
// would be cut at both edges.
#include "platform/Cp1251.h"
#include "support/Zt_tools.h"

#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The scroller spans the window's 486 pixels and keeps 2 on the left, 3 on the right.
constexpr int kTextWidth = 486 - 5;

std::string ReadTitles()
{
    const std::string path = ExeDir() + "brinmor.txt";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataTitles, AreWindows1251LinesEndingInCrLf)
{
    const std::string text = ReadTitles();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("Тарквиль"_cp), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        } else if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
}

TEST(DataTitles, EveryLineFitsTheScroller)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const QStringList lines = platform::FromCp1251(ReadTitles()).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), kTextWidth) << line.toStdString();
}

// The titles name things as the game shows them: the points of its status
// messages ("баллы"), the menu's own spelling of the quiz, a Ё example that
// can be a game word.
TEST(DataTitles, NameThingsAsTheGameShowsThem)
{
    const QString text = platform::FromCp1251(ReadTitles());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("«ЁЛКА»")));
    EXPECT_FALSE(text.contains(QStringLiteral("«ЁЖ»"))) << "two letters: no list holds it";
    EXPECT_TRUE(text.contains(QStringLiteral("Е можно писать вместо Ё")));
    const QRegularExpression points(QStringLiteral("\\bочк(и|ов|ам|ами|ах)\\b"),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption);
    EXPECT_FALSE(points.match(text).hasMatch()) << points.match(text).captured().toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Тренажёр"))) << "the menu spells it Тренажер";
    EXPECT_EQ(text.count(QStringLiteral("Тренажер «О, Кварцель!»")), 3);
}

}  // namespace
