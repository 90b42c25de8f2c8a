/*
 * Checks the INI readers and writers on real files, down to the exact bytes. A test lays out raw
 * bytes or lets a writer make the file, then compares the returned value or the whole file. Each
 * call names its file again, so the disk is the state the steps share and their order matters.
 * Looking up one value is forgiving about case and spaces, while reading raw section lines wants
 * the exact header. The last test puts ScrambleText on top.
 */
#include "support/Zt_Ini.h"

#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "support/Zt_tools.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class IniTest : public ::testing::Test {
protected:
    QTemporaryDir FDir;
    // The directory in front matters: a bare name would be looked up in the Windows directory
    // instead.
    std::string path(const char* name = "test.ini") const { return platform::ToCp1251(FDir.path()) + "/" + name; }

    // Binary mode keeps CR and LF as given, and the temporary stream closes with the statement, so
    // the next call sees the bytes.
    void write(const std::string& bytes, const char* name = "test.ini") const
    {
        std::ofstream(platform::NativePath(path(name)), std::ios::binary) << bytes;
    }
    std::string read(const char* name = "test.ini") const
    {
        std::ifstream in(platform::NativePath(path(name)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const char* name = "test.ini") const { return QFile::exists(platform::FromCp1251(path(name))); }
};

}  // namespace

TEST_F(IniTest, MissingFileReadsDefaultAndWriteCreatesIt)
{
    EXPECT_EQ(IniReadStr(path(), "s", "a", "def"), "def");
    EXPECT_EQ(IniReadInt(path(), "s", "a", -7), -7);
    EXPECT_FALSE(exists());

    IniWriteStr(path(), "- 7", "0", "значение"_cp);
    EXPECT_EQ(read(), "[- 7]\r\n0=значение\r\n"_cp);
    EXPECT_EQ(IniReadStr(path(), "- 7", "0", ""), "значение"_cp);
}

TEST_F(IniTest, ReadsFollowProfileRules)
{
    // A lone LF or CR ends a line too. The ident late sits under a second [banner] to show that
    // the search stops with the first section of that name.
    write("; comment\r\n"
          "top=outside any section\r\n"
          "[Banner]\r\n"
          "  Name  =  spaced value  \r\n"
          "dq=\"quoted \"\r\n"
          "sq='single'\r\n"
          "mixed=\"not'\r\n"
          "empty=\r\n"
          "dup=first\r\n"
          "DUP=second\r\n"
          "eq=a=b\r\n"
          "[ other ]\n"
          "dup=third\r"
          "[banner]\r\n"
          "late=in the second section of the same name\r\n"_cp);
    struct Case {
        const char* section;
        const char* ident;
        const char* expected;
    };
    // Case and outer spaces do not count, the first duplicate wins, and the value starts after the
    // first equals sign. A matching pair of quotes is removed and guards the space inside; a mixed
    // pair stays. An empty value counts as found, so it does not give the default.
    const Case cases[] = {
        {"banner", "name", "spaced value"},
        {"BANNER", " Name ", "spaced value"},
        {"banner", "dq", "quoted "},
        {"banner", "sq", "single"},
        {"banner", "mixed", "\"not'"},
        {"banner", "empty", ""},
        {"banner", "dup", "first"},
        {"banner", "eq", "a=b"},
        {"other", "dup", "third"},
        {"banner", "late", "<default>"},
        {"banner", "top", "<default>"},
        {"nosuch", "name", "<default>"},
        {"banner", "; comment", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniReadStr(path(), c.section, c.ident, "<default>"), c.expected) << c.section << '/' << c.ident;
}

TEST_F(IniTest, ReadIntConversions)
{
    write("[n]\r\nhex=0x1F\r\nHEX=0X1f\r\ndollar=$1F\r\nneg=-3\r\nmixed=12abc\r\nempty=\r\n"
          "zx=0x\r\nbig=99999999999\r\nquoted=\"12\"\r\n");
    struct Case {
        const char* ident;
        std::int32_t expected;
    };
    // 12abc is not read as 12, and 99999999999 is beyond 32 bits, so both give the default 99
    // rather than a partial or clamped number. Quotes come off before conversion.
    const Case cases[] = {
        {"hex", 31}, {"dollar", 31}, {"neg", -3}, {"mixed", 99}, {"empty", 99},
        {"zx", 99},  {"big", 99},    {"quoted", 12}, {"missing", 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniReadInt(path(), "n", c.ident, 99), c.expected) << c.ident;
}

TEST_F(IniTest, WriteKeepsEveryOtherLineByteForByte)
{
    const std::string before = "; header comment\n"
                               "\n"
                               "[first]\r"
                               "keep=me\r"
                               "garbage line without equals\r\n"
                               "Target = old\t\n"
                               "target=second duplicate\r\n"
                               "\r\n"
                               "[second]\r\n"
                               "x=1"_cp;
    write(before);
    // The file keeps its own spelling of [first] and Target whatever the call uses. The changed
    // line keeps its LF but loses the spaces and the tab, and the second duplicate stays.
    IniWriteStr(path(), "FIRST", "target", "new");
    EXPECT_EQ(read(), "; header comment\n\n[first]\rkeep=me\rgarbage line without equals\r\nTarget=new\n"
                      "target=second duplicate\r\n\r\n[second]\r\nx=1");

    // A missing ident goes after the last line of its section, before blank lines.
    IniWriteInt(path(), "first", "added", -42);
    // A new line ends in CRLF even in a section that uses other line ends.
    EXPECT_EQ(read(), "; header comment\n\n[first]\rkeep=me\rgarbage line without equals\r\nTarget=new\n"
                      "target=second duplicate\r\nadded=-42\r\n\r\n[second]\r\nx=1");

    // The last line had no line end: it gets one before anything is added.
    IniWriteStr(path(), "second", "y", "2");
    IniWriteStr(path(), "third", "z", "3");
    EXPECT_EQ(read(), "; header comment\n\n[first]\rkeep=me\rgarbage line without equals\r\nTarget=new\n"
                      "target=second duplicate\r\nadded=-42\r\n\r\n[second]\r\nx=1\r\ny=2\r\n[third]\r\nz=3\r\n");
    EXPECT_EQ(IniReadInt(path(), "first", "added", 0), -42);
}

TEST_F(IniTest, ValueEndsAtZeroByteOrLineBreak)
{
    // The length 17 takes in the literal's final NUL after its 16 characters. The value is cut at
    // the first CR, so the rest cannot become a section of its own.
    IniWriteStr(path(), "s", "a", std::string("one\r\n[evil]\r\nb=2", 17));
    IniWriteStr(path(), "s", "c", std::string("x\0y", 3));
    EXPECT_EQ(read(), "[s]\r\na=one\r\nc=x\r\n");
    EXPECT_EQ(IniReadStr(path(), "evil", "b", "none"), "none");
}

TEST_F(IniTest, LongValueIsCutTo2047Bytes)
{
    const std::string value(5000, 'v');
    IniWriteStr(path(), "s", "long", value);
    EXPECT_EQ(IniReadStr(path(), "s", "long", ""), value.substr(0, 2047));
}

TEST_F(IniTest, BareFileNameLivesInTheWindowsDirectory)
{
    IniWriteInt("temp.ini", "banner", "номер"_cp, 5);
    const std::string file = platform::WindowsDir() + "temp.ini";
    EXPECT_TRUE(QFile::exists(platform::FromCp1251(file)));
    // Letter case is ignored for Cyrillic names as well as Latin ones.
    EXPECT_EQ(IniReadInt("temp.ini", "BANNER", "НОМЕР"_cp, 0), 5);
    EXPECT_EQ(IniReadInt(file, "banner", "номер"_cp, 0), 5);
}

TEST_F(IniTest, RefusedWriteRaisesUnableToWrite)
{
    const std::string bad = path("no-such-dir/x.ini");
    try {
        IniWriteStr(bad, "s", "a", "1");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + bad);
    }
    // A directory where the file should be.
    QDir(FDir.path()).mkdir(QStringLiteral("dir.ini"));
    EXPECT_THROW(IniWriteInt(path("dir.ini"), "s", "a", 1), platform::Error);
    // Reading treats a directory like a missing file, while writing to it throws.
    EXPECT_EQ(IniReadStr(path("dir.ini"), "s", "a", "d"), "d");
}

TEST_F(IniTest, SectionLinesFollowTheRawRules)
{
    write("[other]\r\n"
          "x=0\r\n"
          "[banner]\r\n"
          "\r\n"
          "first=1\r\n"
          "; comment\n"
          "[starts but does not end\r"
          "ends but does not start]\r\n"
          "second=2\r\n"
          "[banner]\r\n"
          "third=3\r\n");
    std::vector<std::string> lines{"kept"};
    // Lines are appended, so kept stays first. Blank lines go and comments stay. A line with just
    // one of the brackets is dropped without ending the section, so second=2 is still found, but
    // nothing after the repeated [banner] is taken.
    IniReadSectionLines(path(), "banner", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "first=1", "; comment", "second=2"}));

    // Unlike the value lookup, a header that differs by case or one space does not match.
    for (const char* header : {"[Banner]\r\nfirst=1\r\n", "[banner] \r\nfirst=1\r\n", "[ banner]\r\nfirst=1\r\n"}) {
        write(header);
        std::vector<std::string> none;
        IniReadSectionLines(path(), "banner", none);
        EXPECT_TRUE(none.empty()) << header;
    }
}

TEST_F(IniTest, SectionLinesOfMissingFileRaise)
{
    std::vector<std::string> lines;
    try {
        IniReadSectionLines(path("absent.ini"), "banner", lines);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path("absent.ini"));
    }
}

// Every byte a player can type survives scrambling plus a trip through the INI
// engine, wherever it stands inside a best-players entry.
TEST_F(IniTest, ScrambledEntriesSurviveTheIniEngine)
{
    // The counter is an int, since a char could not pass 0xFF to end the loop.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const std::string entry = "000042 " + std::string(1, char(b)) + "x" + std::string(1, char(b)) + " 15.12.2026";
        // ScrambleText undoes itself: a second call with the same key restores the entry.
        IniWriteStr(path(), "- 7", "0", ScrambleText(entry, kScrambleKey));
        EXPECT_EQ(ScrambleText(IniReadStr(path(), "- 7", "0", "<none>"), kScrambleKey), entry) << "byte " << b;
    }
    std::vector<std::string> entries;
    for (int b = 0x20; b <= 0xFF; ++b)
        entries.push_back("-00012 " + std::string(25, char(b)) + " 01.01.2000");
    std::string everything;
    for (int b = 0x20; b <= 0xFF; ++b)
        everything += char(b);
    // The 224 bytes give 8 full slices of 25, up to byte 0xE7; the last 24 are left to the runs of
    // one byte above.
    for (std::size_t at = 0; at + 25 <= everything.size(); at += 25)
        entries.push_back("123456 " + everything.substr(at, 25) + " 31.12.1999");
    entries.push_back("000000 " + std::string(25, ' ') + " ");  // a row without a date
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Ten idents are used in turn, so entry 10 overwrites entry 0 and each must be read back
        // before its ident comes round again.
        const std::string ident = std::to_string(i % 10);
        IniWriteStr(path(), "Classic", ident, ScrambleText(entries[i], kScrambleKey));
        EXPECT_EQ(ScrambleText(IniReadStr(path(), "Classic", ident, ""), kScrambleKey), entries[i]) << i;
    }
}
