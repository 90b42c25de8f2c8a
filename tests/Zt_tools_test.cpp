/*
 * Checks a set of small helpers: text scrambling, padding and cutting, file copying, message
 * boxes, sound, opening links, the message window and the TZtStr line list. Where a helper would
 * open a dialog, play a sound or call the shell, a fake declared at the top of the test records
 * the request, and the test inspects that record afterwards. The message window is a real widget
 * that outlives the call showing it, so each test that opens it also closes it.
 */
#include "support/Zt_tools.h"

#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "platform/QtColor.h"
#include "support/Zt_Msg.h"
#include "support/Zt_Str.h"
#include "support/Zt_toolsDesktop.h"
#include "Fakes.h"

#include <QApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The directory is deleted together with the QTemporaryDir, so that object must live as long as
// the path is in use.
std::string tempPath(const QTemporaryDir& dir, const char* name)
{
    return platform::ToCp1251(dir.path()) + "/" + name;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the helper under test opens it. A failed write is not reported here.
    std::ofstream(platform::NativePath(path), std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Finds the message window by its object name. Hidden top-level widgets are listed too, so nullptr
// means that the window is destroyed, not just out of sight.
QWidget* findMsgWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("EFD_Msg"))
            return w;
    return nullptr;
}

}  // namespace

TEST(ScrambleText, IsItsOwnInverseAndKeepsLength)
{
    EXPECT_EQ(ScrambleText("", kScrambleKey), "");
    const std::string text = "000042 Иван Петров               15.12.2026"_cp;
    const std::string scrambled = ScrambleText(text, kScrambleKey);
    EXPECT_NE(scrambled, text);
    // The scrambling is an XOR with one key byte, and (b ^ key) ^ key is b again.
    EXPECT_EQ(ScrambleText(scrambled, kScrambleKey), text);
    // A byte equal to the key becomes a zero byte and stays in the result.
    const std::string withKey = ScrambleText(std::string("a\x0E" "b", 3), kScrambleKey);
    // The key is 0x0E, and 0x0E ^ 0x0E is 0. The literal is in two pieces because \x0Eb would be
    // read as one escape, and its length is given so that a zero could not shorten it. The size is
    // asserted before the result is indexed.
    ASSERT_EQ(withKey.size(), 3u);
    EXPECT_EQ(withKey[1], '\0');
}

TEST(ScrambleText, KeyNeverProducesZeroOrLineBreakFromTypeableBytes)
{
    // The counter is an int, since an unsigned char could never pass 0xFF and end the loop. The
    // bytes that would turn into zero, \r and \n are 0x0E, 0x03 and 0x04, all below the first one
    // tried.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const unsigned char s = static_cast<unsigned char>(b) ^ kScrambleKey;
        EXPECT_TRUE(s != 0 && s != '\r' && s != '\n') << "byte " << b;
    }
}

TEST(FindDigitPos, FindsFirstMatchingCharacter)
{
    // Positions count from 1 and 0 means not found; wanted selects the first digit or the first
    // non-digit. In "12ab" the first non-digit is at 3. The bytes B2 and B3 are superscript digits
    // in Latin-1 but must not count as digits here, so the 9 after them is found at 3.
    struct Case {
        const char* text;
        bool wanted;
        int pos;
    };
    const Case cases[] = {
        {"ab12", true, 3}, {"12ab", false, 3}, {"1234", false, 0}, {"", true, 0},
        {"", false, 0},    {"abcd", true, 0},  {"x", false, 1},    {"\xB2\xB3" "9", true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindDigitPos(c.text, c.wanted), c.pos) << c.text << ' ' << c.wanted;
}

TEST(TextRoutines, PadAndCopy)
{
    // Padding fills up to the width and never cuts: a text already longer, or a width of zero or
    // less, comes back unchanged.
    EXPECT_EQ(PadLeft("42", 6, '0'), "000042");
    EXPECT_EQ(PadLeft("1234567", 6, '0'), "1234567");
    // The width counts bytes, and in code page 1251 each of these four letters is one byte, so two
    // spaces are added.
    EXPECT_EQ(PadRight("Иван"_cp, 6, ' '), "Иван  "_cp);
    EXPECT_EQ(PadRight("", 0, ' '), "");
    EXPECT_EQ(PadLeft("x", -3, '0'), "x");

    const std::string twelve = "abcdefghijkl";
    // The start counts from 1: from 8 in twelve characters leaves 12 - 8 + 1 = 5. A start below 1
    // gives the whole text, one past the end gives nothing.
    EXPECT_EQ(CopyFrom(twelve, 8), "hijkl");
    EXPECT_EQ(CopyFrom(twelve, 1), twelve);
    EXPECT_EQ(CopyFrom(twelve, -5), twelve);
    EXPECT_EQ(CopyFrom(twelve, 12), "l");
    EXPECT_EQ(CopyFrom(twelve, 13), "");
    // A count larger than the text takes all of it, and a negative count takes nothing.
    EXPECT_EQ(CopyFirst("abc", 5), "abc");
    EXPECT_EQ(CopyFirst("abc", 2), "ab");
    EXPECT_EQ(CopyFirst("abc", 0), "");
    EXPECT_EQ(CopyFirst("abc", -1), "");
}

TEST(ExeDir, IsTheProgramDirectoryWithSeparator)
{
    const std::string dir = ExeDir();
    // Calling back on an empty string is undefined, so this has to stop the test first.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir, platform::ToCp1251(QApplication::applicationDirPath()) + "/");
    EXPECT_EQ(dir, platform::ProgramDir());
}

TEST(CopyFileTo, CopiesWholeContentReplacingTheDestination)
{
    FakeServices fakes;
    QTemporaryDir dir;
    const std::string source = tempPath(dir, "картинка.gif");
    const std::string dest = tempPath(dir, "копия.gif");
    // The pattern steps by 7, which is odd, so all 256 byte values occur, zeros and line breaks
    // among them. A copy that stopped at a zero or converted line ends would differ.
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    writeFile(source, content);
    // The destination already exists, so the copy has to replace it and not fail or append.
    writeFile(dest, "old and longer than nothing");

    CopyFileTo(source, dest);
    EXPECT_EQ(readFile(dest), content);
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST(CopyFileTo, MissingSourceShowsInfoBoxAndCreatesNothing)
{
    FakeServices fakes;
    QTemporaryDir dir;
    const std::string source = tempPath(dir, "нет.gif");
    const std::string dest = tempPath(dir, "copy.gif");
    CopyFileTo(source, dest);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, "Ошибка копирования файла "_cp + source);
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, "Информация"_cp);
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Information);
    // A missing source must not leave an empty destination behind.
    EXPECT_FALSE(QFile::exists(platform::FromCp1251(dest)));
}

TEST(CopyFileTo, UncreatableDestinationIsReported)
{
    FakeServices fakes;
    QTemporaryDir dir;
    const std::string source = tempPath(dir, "a.bin");
    writeFile(source, "abc");
    // The parent directory does not exist, so the destination cannot be created. The message still
    // names the source.
    CopyFileTo(source, tempPath(dir, "missing-dir/b.bin"));
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, "Ошибка копирования файла "_cp + source);
}

TEST(InfoBox, ClearsBusyCursorAndReturnsOk)
{
    FakeServices fakes;
    // Qt stacks override cursors, so two are set: restoring just one would leave the wait cursor
    // in place while the box is open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_EQ(InfoBox("Готово"_cp), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, "Готово"_cp);
    EXPECT_EQ(fakes.dialogs.boxes[0].caption, "Информация"_cp);
}

TEST(PlayWave, GoesThroughThePlayerOnlyWhenEnabled)
{
    FakeSound sound;
    // With sound disabled the result is false and the player is not called at all.
    EXPECT_FALSE(PlayWave(sound, "/x/Bog.wav", false, true));
    EXPECT_TRUE(sound.played.empty());

    EXPECT_TRUE(PlayWave(sound, "/x/Bog.wav", true, true));
    // The fake now refuses, and PlayWave passes that on as its result. The refused request is
    // still recorded, hence two entries below.
    sound.accept = false;
    EXPECT_FALSE(PlayWave(sound, "/x/Net.wav", true, false));
    ASSERT_EQ(sound.played.size(), 2u);
    EXPECT_EQ(sound.played[0].path, "/x/Bog.wav");
    EXPECT_TRUE(sound.played[0].wait);
    EXPECT_FALSE(sound.played[1].wait);
}

TEST(ShellOpen, HandsTheTargetToTheShell)
{
    FakeServices fakes;
    ShellOpen("mailto:someone@example.org");
    // The target arrives unchanged, with its scheme, and exactly once.
    EXPECT_EQ(fakes.shell.opened, std::vector<std::string>{"mailto:someone@example.org"});
}

TEST(MsgWindow, ShowsSizedWindowAndClosesOnce)
{
    CloseMsgWindow();  // nothing open: does nothing
    ShowMsgWindow("Победа!"_cp, "Вы выиграли!"_cp, clNavy, clYellow);
    QWidget* window = findMsgWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Победа!"));
    QFont font = window->font();
    EXPECT_EQ(font.pointSize(), 11);
    const QFontMetrics metrics(font);
    // The width is that of the text plus 100 pixels, the height five text lines. The expected
    // sizes are measured from Unicode literals, while the window was given the same text in code
    // page 1251.
    EXPECT_EQ(window->width(), metrics.horizontalAdvance(QStringLiteral("Вы выиграли!")) + 100);
    EXPECT_EQ(window->height(), 5 * metrics.height());
    // The window offers no close button; CloseMsgWindow is what takes it away.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);

    // The text and the background are on screen at once.
    const QImage shot = window->grab().toImage();
    // A pixel near the corner is clear of the text and shows the background, the first of the two
    // colours passed.
    EXPECT_EQ(shot.pixelColor(2, 2), PlainColor(clNavy));
    bool yellow = false;
    // Looks for the text colour in the second of the five line heights. One exact match is enough,
    // as smoothed glyph edges have mixed colours.
    for (int x = 55; x < shot.width() && !yellow; ++x)
        for (int y = metrics.height(); y < 2 * metrics.height() && !yellow; ++y)
            yellow = shot.pixelColor(x, y) == PlainColor(clYellow);
    EXPECT_TRUE(yellow);

    CloseMsgWindow();
    // The window must be gone as soon as the call returns: no events are processed in between, so
    // a deferred deletion would still be found here.
    EXPECT_EQ(findMsgWindow(), nullptr);
    CloseMsgWindow();
}

TEST(MsgWindow, SecondShowReplacesTheFirst)
{
    ShowMsgWindow("", "Раз"_cp, clWhite, clBlack);
    ShowMsgWindow("", "Два"_cp, clWhite, clBlack);
    // Each comparison adds 1 or 0, so this counts the message windows, where findMsgWindow would
    // stop at the first.
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += w->objectName() == QLatin1String("EFD_Msg");
    EXPECT_EQ(count, 1);
    CloseMsgWindow();
    EXPECT_EQ(findMsgWindow(), nullptr);
}

// The message comes up as the active window, as a new window does, and the
// window that was active before is active again once it goes: with no window
// manager to do it, X would leave no window with the keyboard.
TEST(MsgWindow, TakesTheActivationAndGivesItBack)
{
    QWidget game;
    game.show();
    game.activateWindow();
    // Activation arrives through the event loop. The game window must really be active before the
    // message opens, or there would be nothing to give back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
    ShowMsgWindow("", "Игра окончена, Вы выиграли!"_cp, clRed, clWhite);
    QWidget* window = findMsgWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    CloseMsgWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&game));
}

TEST(TZtStr, AssigningCopiesTheLines)
{
    using Lines = std::vector<std::string>;
    TZtStr holder;
    // A reference to the holder's own list, kept through the whole test, so the checks on it also
    // show that SetStrings refills this list.
    Lines& owned = holder.Strings();
    owned = {"старая"_cp, "строка"_cp, "третья"_cp};
    Lines source{"один"_cp, "два"_cp};
    holder.SetStrings(source);
    // The lines replace the old ones in the list the holder already had.
    EXPECT_EQ(owned, (Lines{"один"_cp, "два"_cp}));
    // Copies: neither side sees the other's later changes.
    source[0] = "changed";
    source.push_back("three");
    owned[1] = "edited";
    // The edit made through the reference is seen by the holder, while the changes to source are
    // not.
    EXPECT_EQ(holder.Strings(), (Lines{"один"_cp, "edited"}));
    EXPECT_EQ(source, (Lines{"changed", "два"_cp, "three"}));
    // Its own lines assigned back stay as they are; no lines empty it.
    holder.SetStrings(holder.Strings());
    EXPECT_EQ(owned, (Lines{"один"_cp, "edited"}));
    holder.SetStrings({});
    EXPECT_TRUE(owned.empty());
}
