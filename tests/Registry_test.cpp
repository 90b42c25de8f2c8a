/*
 * Checks the settings store, which is kept as REGEDIT4 text in code page 1251, at two levels. The
 * RegistryDocument tests stay in memory: they parse a text, read or set values and compare what
 * Serialize gives back byte for byte. The RegistryFileTest tests go through RegWriteInt and
 * RegReadInt to the real file in the settings folder, and use forked children to crash, kill or
 * race a writer. They share that folder and one process-wide hook called before the rename, so the
 * fixture empties the folder before a test and clears the hook after it.
 */
#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "support/Zt_Ini.h"
#include "support/Zt_Regis.h"
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::RegistryDocument;
using platform::RegValue;
using namespace std::string_literals;

namespace {

// Lines end in CR LF except the wrapped "Long" line, which breaks with a bare LF. Serialize must
// give both endings back as they were, so keep the mixture when editing this text.
const std::string kExport =
    "REGEDIT4\r\n"
    "\r\n"
    "; a comment regedit would never write\r\n"
    "[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor]\r\n"
    "\"Классика\"=\"7\"\r\n"
    "@=\"default value\"\r\n"
    "\"Path\"=\"C:\\\\Games\\\\\\\"Тарквиль\\\"\"\r\n"
    "\"Count\"=dword:0000000c\r\n"
    "\"Expand\"=hex(2):25,54,45,4d,50,25,00\r\n"
    "\"Long\"=hex:01,02,03,\\\n"
    "  04,05\r\n"
    "\"Multi\"=hex(7):61,00,62,00,00\r\n"
    "\"Gone\"=-\r\n"
    "what is this line\r\n"
    "\r\n"
    "[-HKEY_CURRENT_USER\\SoftWare\\Old]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\SoftWare\\Other]\r\n"
    "\"x\"=\"1\"\r\n"_cp;

const std::string kBrinmor = "HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor";

// Builds a value from its type number and exact bytes. Closing NULs belong to the data here, so
// callers use the s suffix to keep them: "a\0b\0\0"s is five bytes, not one.
RegValue raw(std::uint32_t type, const std::string& data)
{
    RegValue v;
    v.type = type;
    v.data = data;
    return v;
}

std::string registryPath() { return platform::NativePath(platform::RegistryFilePath()); }

// Read in binary, so that comparing two readings compares the exact bytes. A file that cannot be
// opened gives an empty string.
std::string readRegistry()
{
    std::ifstream in(registryPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name in the settings folder but "." and "..", sorted, between blanks.
std::string configFiles()
{
    // Hidden and System widen the listing, so that a leftover of an unusual kind still shows up in
    // a comparison.
    return QDir(platform::FromCp1251(platform::ConfigDir()))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char(' '))
        .toStdString();
}

class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whatever ConfigDir names is erased with all it holds, so the tests must run with a
        // settings folder of their own. The folder is then made again, empty, for the first write.
        QDir dir(platform::FromCp1251(platform::ConfigDir()));
        dir.removeRecursively();
        dir.mkpath(QStringLiteral("."));
    }
    // The hook outlives the test that set it; left in place it would end or fail the writes of the
    // next one.
    void TearDown() override { platform::SetBeforeRenameHookForTesting({}); }
};

// A child's writes take milliseconds: one that has not ended by then is stuck.
constexpr int kChildMs = 10000;

// Runs body in a child process; returns its exit status (-1: it crashed or hung).
int inChild(const std::function<void()>& body)
{
    // The body runs on a copy of the parent's memory, including a rename hook set before the call.
    // The child leaves by _exit, so it neither returns into the test runner nor flushes output
    // buffers copied from the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    const std::optional<int> status = WaitForChild(pid, kChildMs);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

}  // namespace

TEST(RegistryDocument, ReadsWhatRegeditWrites)
{
    const RegistryDocument doc = RegistryDocument::Parse(kExport);
    struct Case {
        std::string name;
        std::optional<RegValue> value;
    };
    // Names are looked up without regard to case, Cyrillic included, and the empty name stands for
    // the "@" line. "Gone" is written as a deletion and "x" belongs to another key, so both read
    // as absent.
    const Case cases[] = {
        {"классика"_cp, RegValue::String("7")},
        {"", RegValue::String("default value")},
        {"PATH", RegValue::String("C:\\Games\\\"Тарквиль\""_cp)},
        {"Count", RegValue::Dword(12)},
        {"Expand", raw(platform::REG_EXPAND_SZ, "%TEMP%\0"s)},
        {"Long", raw(platform::REG_BINARY, "\1\2\3\4\5")},
        {"Multi", raw(platform::REG_MULTI_SZ, "a\0b\0\0"s)},
        {"Gone", std::nullopt},
        {"x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.Value(kBrinmor, c.name), c.value) << c.name;
    EXPECT_EQ(doc.Value("hkey_current_user\\software\\other", "X"), RegValue::String("1"));
    // This key has no header of its own; it exists because a longer path runs through it. A match
    // must end at a backslash, so "Zem" is not found in "Zemtak", and a "[-...]" block does not
    // make its key exist.
    EXPECT_TRUE(doc.KeyExists("HKEY_CURRENT_USER\\SoftWare"));
    EXPECT_TRUE(doc.KeyExists("HKEY_CURRENT_USER\\software\\zemtak"));
    EXPECT_FALSE(doc.KeyExists("HKEY_CURRENT_USER\\SoftWare\\Zem"));
    EXPECT_FALSE(doc.KeyExists("HKEY_CURRENT_USER\\SoftWare\\Old"));
    // Everything it does not understand comes back out unchanged.
    EXPECT_EQ(doc.Serialize(), kExport);
}

TEST(RegistryDocument, SetValueChangesOnlyItsLine)
{
    RegistryDocument doc = RegistryDocument::Parse(kExport);
    // Found in spite of the case. The line keeps its stored spelling "Count", while its type
    // changes from dword to string.
    ASSERT_TRUE(doc.SetValue(kBrinmor, "COUNT", RegValue::String("-5")));
    ASSERT_TRUE(doc.SetValue(kBrinmor, "Новое"_cp, RegValue::Dword(0xFFFFFFFF)));
    ASSERT_TRUE(doc.SetValue(kBrinmor, "Bin", raw(42, "\xAB\0"s)));
    ASSERT_TRUE(doc.SetValue("HKEY_CURRENT_USER\\New\\Key", "q", RegValue::String("a\"b\\c")));
    std::string expected = kExport;
    // 22 is the length of the old line without its CR LF: 7 for the quoted name, 1 for "=", 6 for
    // "dword:" and 8 digits.
    expected.replace(expected.find("\"Count\"=dword:0000000c"), 22, "\"Count\"=\"-5\"");
    // 19 is the length of the unknown line with its CR LF. New values go behind the last line of
    // the block that is not blank, in the order they were set, so the blank line still parts the
    // blocks. Type 42 is written in hex, as 2a.
    expected.replace(expected.find("what is this line\r\n") + 19, 0,
                     "\"Новое\"=dword:ffffffff\r\n\"Bin\"=hex(2a):ab,00\r\n"_cp);
    // A new key goes to the end of the text, with a blank line before and after its block.
    expected += "\r\n[HKEY_CURRENT_USER\\New\\Key]\r\n\"q\"=\"a\\\"b\\\\c\"\r\n\r\n";
    EXPECT_EQ(doc.Serialize(), expected);

    const RegistryDocument again = RegistryDocument::Parse(doc.Serialize());
    EXPECT_EQ(again.Value(kBrinmor, "новое"_cp), RegValue::Dword(0xFFFFFFFF));
    EXPECT_EQ(again.Value(kBrinmor, "bin"), raw(42, "\xAB\0"s));
    EXPECT_EQ(again.Value("HKEY_CURRENT_USER\\NEW\\KEY", "Q"), RegValue::String("a\"b\\c"));
}

TEST(RegistryDocument, KeyKnownOnlyThroughItsSubkeyGetsItsOwnBlock)
{
    RegistryDocument doc = RegistryDocument::Parse("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A\\B]\r\n\"v\"=\"1\"\r\n");
    ASSERT_TRUE(doc.KeyExists("HKEY_CURRENT_USER\\A"));
    ASSERT_TRUE(doc.SetValue("HKEY_CURRENT_USER\\A", "v", RegValue::String("2")));
    // Writing into the existing block would have changed "v" of the subkey B instead.
    EXPECT_EQ(doc.Serialize(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A\\B]\r\n\"v\"=\"1\"\r\n\r\n"
                               "[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"2\"\r\n\r\n");
    EXPECT_EQ(doc.Value("HKEY_CURRENT_USER\\A\\B", "v"), RegValue::String("1"));
}

TEST(RegistryDocument, RefusesNamesThatWouldBreakTheFile)
{
    RegistryDocument doc = RegistryDocument::Parse("");
    // In turn: a line break, an empty part in the middle, an empty part at the end, no name at
    // all, and a NUL.
    for (const std::string& key : {"HKEY_CURRENT_USER\\a\r\nb"s, "HKEY_CURRENT_USER\\\\b"s, "HKEY_CURRENT_USER\\"s,
                                   ""s, "HKEY_CURRENT_USER\\a\0b"s})
        EXPECT_FALSE(doc.SetValue(key, "v", RegValue::String("1"))) << key;
    EXPECT_FALSE(doc.SetValue("HKEY_CURRENT_USER\\a", "v\n", RegValue::String("1")));
    // The refused writes left nothing behind, not even a header for the key; an empty document
    // still has its signature line.
    EXPECT_EQ(doc.Serialize(), "REGEDIT4\r\n\r\n");
    // Texts that cannot stand between quotes are written as hex and read back whole.
    ASSERT_TRUE(doc.SetValue("HKEY_CURRENT_USER\\a", "v", RegValue::String("line\r\nbreak")));
    EXPECT_EQ(RegistryDocument::Parse(doc.Serialize()).Value("HKEY_CURRENT_USER\\a", "v"),
              RegValue::String("line\r\nbreak"));
}

TEST_F(RegistryFileTest, WriteInterruptedBeforeRenameLeavesTheOldFile)
{
    RegWriteInt(kGameSection, "Классика"_cp, 5, kGameKeyPath);
    const std::string before = readRegistry();

    // A crash: the process dies with the new file complete but not yet in place.
    platform::SetBeforeRenameHookForTesting([] { ::_exit(3); });
    // Status 3 proves that the child died inside the hook: a finished write would give 0.
    EXPECT_EQ(inChild([] { RegWriteInt(kGameSection, "Классика"_cp, 9, kGameKeyPath); }), 3);
    EXPECT_EQ(readRegistry(), before);
    EXPECT_EQ(RegReadInt(kGameSection, "Классика"_cp, 0, kGameKeyPath), 5);

    // A failure: the error reaches the caller and the temporary file is gone.
    platform::SetBeforeRenameHookForTesting([] { throw std::runtime_error("disk gone"); });
    EXPECT_THROW(RegWriteInt(kGameSection, "Классика"_cp, 9, kGameKeyPath), std::runtime_error);
    EXPECT_EQ(readRegistry(), before);

    platform::SetBeforeRenameHookForTesting({});
    RegWriteInt(kGameSection, "Классика"_cp, 9, kGameKeyPath);
    EXPECT_EQ(RegReadInt(kGameSection, "Классика"_cp, 0, kGameKeyPath), 9);
    // The crashed child's leftover went with that write.
    EXPECT_EQ(configFiles(), "registry.reg");
}

// Only this file's own "<name>.tmp-XXXXXX" temporaries are taken for leftovers.
TEST_F(RegistryFileTest, NextWriteRemovesOnlyItsOwnStaleTemporaries)
{
    RegWriteInt(kGameSection, "Классика"_cp, 5, kGameKeyPath);
    const QString dir = platform::FromCp1251(platform::ConfigDir());
    // A failed ASSERT leaves only this lambda; the test itself goes on.
    const auto make = [&](const QString& name) {
        QFile file(dir + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("REGEDIT4\r\n");
    };
    for (const char* stale : {"registry.reg.tmp-aB3xY9", "registry.reg.tmp-000000"})
        make(QLatin1String(stale));
    // Near misses: another file's temporary, suffixes of five and seven characters, a dash within
    // the suffix, no ".tmp-", and names with something added before or after "registry.reg".
    const QStringList kept = {QStringLiteral("other.ini.tmp-aB3xY9"), QStringLiteral("registry.reg.tmp-ab3xy"),
                              QStringLiteral("registry.reg.tmp-ab3xy90"), QStringLiteral("registry.reg.tmp-ab-xy9"),
                              QStringLiteral("registry.reg.backup"), QStringLiteral("registry.reg.aB3xY9"),
                              QStringLiteral("registry.reg1.tmp-aB3xY9"), QStringLiteral("xregistry.reg.tmp-aB3xY9")};
    for (const QString& name : kept)
        make(name);
    // Names of the right shape that are not plain files stay, and so does what a link points to.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("registry.reg.tmp-Dir123")));
    // The target lies outside the settings folder, so configFiles does not list it.
    const QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target"));
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, dir + QStringLiteral("registry.reg.tmp-Lnk123")));

    RegWriteInt(kGameSection, "Классика"_cp, 6, kGameKeyPath);
    QStringList expected = kept;
    expected << QStringLiteral("registry.reg") << QStringLiteral("registry.reg.tmp-Dir123")
             << QStringLiteral("registry.reg.tmp-Lnk123");
    // Must give the same order as the listing in configFiles, where capitals come before small
    // letters.
    expected.sort();
    EXPECT_EQ(configFiles(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(RegReadInt(kGameSection, "Классика"_cp, 0, kGameKeyPath), 6);
}

// The game is killed at any moment of a settings write, again and again, as a
// player's machine may do it: the next write leaves a whole store and nothing
// beside it.
TEST_F(RegistryFileTest, KillLoopLeavesNoStrayFileAfterTheNextWrite)
{
    // A fixed seed repeats the same delays in each run, though the point of the write they hit
    // still varies.
    std::mt19937 random(16);
    // A write with its fsync takes a few milliseconds here.
    std::uniform_int_distribution<useconds_t> moment(0, 20000);
    // A value is stored before the first kill, so the final check can tell a lost one, read as -1,
    // from any value written here.
    RegWriteInt(kGameSection, "Классика"_cp, 0, kGameKeyPath);
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child cannot fall through into the rest of the test.
            for (std::int32_t i = 0;; ++i)
                RegWriteInt(kGameSection, "Классика"_cp, i, kGameKeyPath);
        }
        // Not a wait for anything: the kill falls at a random moment of the writes.
        ::usleep(moment(random));
        ::kill(child, SIGKILL);
        // The child must be gone before the next round forks, or two writers would overlap.
        ASSERT_TRUE(WaitForChild(child, kChildMs)) << "a killed child did not end";
    }
    // Writes another name, so that "Классика" still holds what the rounds left there.
    RegWriteInt(kGameSection, "Уровень"_cp, 3, kGameKeyPath);
    EXPECT_EQ(configFiles(), "registry.reg");
    const std::string store = readRegistry();
    EXPECT_TRUE(store.starts_with("REGEDIT4\r\n")) << store;
    EXPECT_EQ(RegistryDocument::Parse(store).Serialize(), store);
    EXPECT_EQ(RegReadInt(kGameSection, "Уровень"_cp, 0, kGameKeyPath), 3);
    EXPECT_GE(RegReadInt(kGameSection, "Классика"_cp, -1, kGameKeyPath), 0);
}

TEST_F(RegistryFileTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kEach = 40;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // Each process waits here for one byte of its own from the pipe, then writes its names to the
    // same two files. A write built on an outdated copy would drop the other's values.
    const auto writeMany = [&](char prefix) {
        char start = 0;
        if (::read(go[0], &start, 1) != 1)
            return;  // no start signal: nothing written, and the counts below fail
        for (int i = 0; i < kEach; ++i) {
            RegWriteInt(kGameSection, prefix + std::to_string(i), i, kGameKeyPath);
            IniWriteInt(platform::ConfigDir() + "shared.ini", std::string(1, prefix), std::to_string(i), i);
        }
    };
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);  // so that the start signal's read ends should the parent go
        writeMany('A');
        ::_exit(0);
    }
    ASSERT_EQ(::write(go[1], "gg", 2), 2);  // both start together
    writeMany('B');
    // Waiting comes before the checks: only then are all the child's writes done.
    const std::optional<int> status = WaitForChild(child, kChildMs);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    ::close(go[0]);
    ::close(go[1]);

    for (const char prefix : {'A', 'B'})
        for (int i = 0; i < kEach; ++i) {
            // -1 marks a lost value, since the written ones run from 0 to 39.
            EXPECT_EQ(RegReadInt(kGameSection, prefix + std::to_string(i), -1, kGameKeyPath), i) << prefix << i;
            EXPECT_EQ(IniReadInt(platform::ConfigDir() + "shared.ini", std::string(1, prefix), std::to_string(i), -1), i)
                << prefix << i;
        }
}

// A wrapped hex line cut off by the end of the file must not swallow what a
// later write puts after it.
TEST(RegistryDocument, WritesAfterACutOffHexLineStayReadable)
{
    // The text ends right after the backslash, without a line end. Were the next line still taken
    // as its continuation, "b" or the header of L would be lost on reading back.
    const std::string cut = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"a\"=hex:01,\\";
    RegistryDocument doc = RegistryDocument::Parse(cut);
    ASSERT_TRUE(doc.SetValue("HKEY_CURRENT_USER\\K", "b", RegValue::String("2")));
    ASSERT_TRUE(doc.SetValue("HKEY_CURRENT_USER\\L", "c", RegValue::String("3")));
    const RegistryDocument again = RegistryDocument::Parse(doc.Serialize());
    EXPECT_EQ(again.Value("HKEY_CURRENT_USER\\K", "b"), RegValue::String("2"));
    EXPECT_EQ(again.Value("HKEY_CURRENT_USER\\L", "c"), RegValue::String("3"));
    EXPECT_EQ(again.Serialize(), doc.Serialize());
}
