/*
 * Checks typed reads and writes of registry values that are kept in a REGEDIT4 text file under the
 * program's config directory. A test either seeds that file with raw bytes or lets the Reg calls
 * create it, then compares the values returned or the file's exact bytes. The fixture deletes the
 * file before each test, so no test depends on another, but two runs sharing one config directory
 * would disturb each other. Keys, names and texts are bytes in code page 1251, hence the _cp on
 * Cyrillic literals.
 */
#include "support/Zt_Regis.h"

#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fstream>

#include <pwd.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// Seeding, reading back and deleting all go through this path, so they touch the same file.
std::string registryPath() { return platform::NativePath(platform::RegistryFilePath()); }

// Replaces the whole file. A failed ASSERT_TRUE leaves just this helper, and the calling test goes
// on.
void writeRegistry(const std::string& bytes)
{
    // The stream creates no directories, so the config directory has to exist before the file is
    // opened.
    QDir().mkpath(platform::FromCp1251(platform::ConfigDir()));
    std::ofstream out(registryPath(), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good());
}

// Gives an empty string when the file does not exist. Binary mode keeps each \r\n as stored, which
// the exact comparisons rely on.
std::string readRegistry()
{
    std::ifstream in(registryPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RegisTest : public ::testing::Test {
protected:
    // Runs before each test; a file that is not there is no error, as the result of remove is
    // ignored.
    void SetUp() override { QFile::remove(QString::fromStdString(registryPath())); }
};

}  // namespace

TEST_F(RegisTest, ReadWithoutSectionGivesDefaultAndCreatesOnlyTheKeyPath)
{
    EXPECT_EQ(RegReadInt(kGameSection, "Классика"_cp, 7, kGameKeyPath), 7);
    // The read has created SoftWare\Zemtak but no Brinmor key under it.
    EXPECT_EQ(readRegistry(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Zemtak]\r\n\r\n");
    // The two marker texts differ: "?" means the key exists but has no such value, "!Ошибка" that
    // the key itself is absent.
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "SoftWare\\Zemtak", "x"), "?");
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "SoftWare\\Zemtak\\Brinmor", "x"), "!Ошибка"_cp);
}

TEST_F(RegisTest, WritesStoreDecimalText)
{
    RegWriteInt(kGameSection, "Классика"_cp, 12, kGameKeyPath);
    RegWriteBool(kGameSection, "Звук"_cp, false, kGameKeyPath);
    RegWriteInt(kGameSection, "Минус"_cp, -5, kGameKeyPath);
    // Keys and values stand in the order they were created. The parent key gets a block of its own
    // though it holds no values, and a blank line ends each block.
    EXPECT_EQ(readRegistry(), "REGEDIT4\r\n\r\n"
                              "[HKEY_CURRENT_USER\\SoftWare\\Zemtak]\r\n\r\n"
                              "[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor]\r\n"
                              "\"Классика\"=\"12\"\r\n"
                              "\"Звук\"=\"0\"\r\n"
                              "\"Минус\"=\"-5\"\r\n\r\n"_cp);
    // Names match without regard to case and keep the case they were created with.
    RegWriteInt("BRINMOR", "КЛАССИКА"_cp, 3, "software\\zemtak");
    EXPECT_EQ(RegReadInt(kGameSection, "классика"_cp, 0, kGameKeyPath), 3);
    EXPECT_NE(readRegistry().find("\"Классика\"=\"3\""_cp), std::string::npos);
}

TEST_F(RegisTest, ReadConversions)
{
    // hex(2) holds the bytes of an expandable string: 34,32,00 is "42" and a zero. In "cut" the
    // text ends at the first zero, so 39,00,39,00 reads as 9 and the second 39 is ignored. "$1F"
    // is hexadecimal, 1 * 16 + 15 = 31.
    writeRegistry("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor]\r\n"
                  "\"abc\"=\"abc\"\r\n\"empty\"=\"\"\r\n\"two\"=\"2\"\r\n\"zero\"=\"0\"\r\n"
                  "\"hex\"=\"$1F\"\r\n\"expand\"=hex(2):34,32,00\r\n\"cut\"=hex(1):39,00,39,00\r\n"
                  "\"nodata\"=hex(1):\r\n\"spaces\"=\" 8\"\r\n");
    // The default is 5 throughout and no stored number is 5, so a 5 in the result can come from
    // the default alone.
    struct Case {
        const char* name;
        std::int32_t def;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"abc", 5, 5},    {"empty", 5, 5}, {"two", 5, 2},   {"zero", 5, 0},   {"hex", 5, 31},
        {"expand", 5, 42}, {"cut", 5, 9},  {"nodata", 5, 5}, {"spaces", 5, 8}, {"missing", 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegReadInt(kGameSection, c.name, c.def, kGameKeyPath), c.expected) << c.name;
    // A nonzero number such as 2 counts as true. "abc" is read with both defaults below, which
    // shows that the default comes back and not a fixed answer.
    EXPECT_TRUE(RegReadBool(kGameSection, "two", false, kGameKeyPath));
    EXPECT_FALSE(RegReadBool(kGameSection, "zero", true, kGameKeyPath));
    EXPECT_TRUE(RegReadBool(kGameSection, "abc", true, kGameKeyPath));
    EXPECT_FALSE(RegReadBool(kGameSection, "abc", false, kGameKeyPath));
}

TEST_F(RegisTest, WrongTypeRaisesButReadsAsText)
{
    writeRegistry("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor]\r\n"
                  "\"dw\"=dword:ffffffff\r\n\"twelve\"=dword:0000000c\r\n\"bin\"=hex:01,02\r\n");
    // The message is compared too, which EXPECT_THROW could not do; FAIL ends the test if nothing
    // is thrown.
    try {
        RegReadInt(kGameSection, "dw", 0, kGameKeyPath);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'dw'");
    }
    EXPECT_THROW(RegReadBool(kGameSection, "bin", true, kGameKeyPath), platform::Error);
    // A dword is printed as unsigned decimal, so ffffffff gives 4294967295 and not -1.
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "SoftWare\\Zemtak\\Brinmor", "dw"), "4294967295");
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "SoftWare\\Zemtak\\Brinmor", "twelve"), "12");
    // The last byte of binary data is dropped as if it were a closing zero: 01,02 leaves just 01.
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "SoftWare\\Zemtak\\Brinmor", "bin"), "\x01");
}

TEST_F(RegisTest, ValueTextLimitIs260Bytes)
{
    // With its closing zero this text takes 259 + 1 = 260 bytes and just fits; one more character
    // makes 261 and reads as "?".
    const std::string text259(259, 'a');
    RegWriteInt("s", "x", 1, "k");  // creates the key
    // The appended text repeats the header of k\s, which the file already has, and the values
    // under the second header are still found.
    writeRegistry(readRegistry() + "[HKEY_CURRENT_USER\\k\\s]\r\n\"fits\"=\"" + text259 + "\"\r\n\"over\"=\"" +
                  text259 + "b\"\r\n\"sz\"=\"Текст \\\"в кавычках\\\"\"\r\n\"one\"=hex:41\r\n"_cp);
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "k\\s", "fits"), text259);
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "k\\s", "over"), "?");
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "k\\s", "sz"), "Текст \"в кавычках\""_cp);
    // The single byte 41 goes as the closing zero would, which leaves nothing.
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "k\\s", "one"), "");
    EXPECT_EQ(RegReadValueText(RegRoot::CurrentUser, "k\\nope", "x"), "!Ошибка"_cp);
}

// What "!Ошибка" and "?" stand for gives way to the caller's own text.
TEST_F(RegisTest, TextOrFallsBackWhereTheValueTextWouldNot)
{
    writeRegistry("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\k\\s]\r\n\"set\"=\"http://x.example/\"\r\n"
                  "\"empty\"=\"\"\r\n\"dw\"=dword:0000000c\r\n\"long\"=\"" + std::string(300, 'a') + "\"\r\n");
    EXPECT_EQ(RegReadTextOr(RegRoot::CurrentUser, "k\\s", "set", "fb"), "http://x.example/");
    // An empty value is still a value, so the fallback stays unused.
    EXPECT_EQ(RegReadTextOr(RegRoot::CurrentUser, "k\\s", "empty", "fb"), "");
    EXPECT_EQ(RegReadTextOr(RegRoot::CurrentUser, "k\\s", "dw", "fb"), "12");
    // 300 characters exceed the 260-byte limit, so the caller's text replaces the "?".
    EXPECT_EQ(RegReadTextOr(RegRoot::CurrentUser, "k\\s", "long", "fb"), "fb");
    EXPECT_EQ(RegReadTextOr(RegRoot::CurrentUser, "k\\s", "missing", "fb"), "fb");
    EXPECT_EQ(RegReadTextOr(RegRoot::CurrentUser, "k\\nope", "set", "fb"), "fb");
}

TEST_F(RegisTest, MachineRootHoldsTheRegisteredOwner)
{
    // The expected owner is worked out from the system's account entry for the current user.
    const passwd* me = ::getpwuid(::getuid());
    ASSERT_NE(me, nullptr);
    std::string expected = std::string(me->pw_gecos ? me->pw_gecos : "");
    // The field may list more after a comma: "Full Name,Room 5" gives "Full Name". Without a comma
    // find returns npos and substr keeps the whole text.
    expected = expected.substr(0, expected.find(','));
    // An account without a full name goes by its login name.
    if (expected.empty())
        expected = me->pw_name;
    expected = platform::ToCp1251(QString::fromUtf8(expected.c_str()));

    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    EXPECT_EQ(RegReadValueText(RegRoot::LocalMachine, key, "RegisteredOwner"), expected);
    EXPECT_EQ(RegReadValueText(RegRoot::LocalMachine, "software\\microsoft\\windows\\currentversion", "registeredowner"),
              expected);
    EXPECT_EQ(RegReadValueText(RegRoot::LocalMachine, key, "ProductName"), "?");
    // A parent of the key exists as well, so asking it for the value gives "?" and not the error
    // text.
    EXPECT_EQ(RegReadValueText(RegRoot::LocalMachine, "SOFTWARE\\Microsoft", "RegisteredOwner"), "?");
    EXPECT_EQ(RegReadValueText(RegRoot::LocalMachine, "SOFTWARE\\Nobody", "RegisteredOwner"), "!Ошибка"_cp);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(registryPath())));  // read only
}

TEST_F(RegisTest, UnstorableNamesRaise)
{
    try {
        // A line break inside a key name would split its header line in the file, so the write is
        // refused. The message names the section alone, without the key path.
        RegWriteInt("bad\r\nsection", "x", 1, kGameKeyPath);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to create key bad\r\nsection");
    }
    try {
        RegWriteBool(kGameSection, "bad\nname", true, kGameKeyPath);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to set data for 'bad\nname'");
    }
    // The first failure leaves the parent path behind, as it is created before the section. The
    // refused value leaves no Brinmor key in the file.
    EXPECT_EQ(readRegistry(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Zemtak]\r\n\r\n");
}

TEST_F(RegisTest, DamagedFileNeverStopsTheGame)
{
    // The s suffix keeps the zero bytes; as a plain C string the text would end before its first
    // character. The header lacks its closing bracket, so the "x" below it belongs to no key and
    // the next read gives the default.
    writeRegistry("\0\0garbage\xFF\r[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor\n\"x\"=\"7\n"s);
    EXPECT_EQ(RegReadInt(kGameSection, "x", 3, kGameKeyPath), 3);
    RegWriteInt(kGameSection, "x", 4, kGameKeyPath);
    EXPECT_EQ(RegReadInt(kGameSection, "x", 3, kGameKeyPath), 4);
    const std::string after = readRegistry();
    // rfind from position 0 can match at the very start alone, so this checks that the file now
    // begins with the signature.
    EXPECT_EQ(after.rfind("REGEDIT4\r\n", 0), 0u);
    // The damaged lines survive the write byte for byte, except that the lone \r and \n endings
    // have become \r\n.
    EXPECT_NE(after.find("\0\0garbage\xFF\r\n[HKEY_CURRENT_USER\\SoftWare\\Zemtak\\Brinmor\r\n\"x\"=\"7\r\n"s),
              std::string::npos);  // kept
}
