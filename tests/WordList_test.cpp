// A player's own word list: the reader, its report, and the file it is kept in.
#include "engine/WordList.h"

#include "engine/WordListStore.h"
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "Cp1251Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using words::Alphabet;
using words::ListReport;
using words::ReadWordList;

using Words = std::vector<std::string>;

// "<line>: <reason>" of each refusal listed, in UTF-8.
std::vector<std::string> refusals(const ListReport& report)
{
    std::vector<std::string> lines;
    for (const words::Refusal& refusal : report.firstRefusals)
        lines.push_back(std::to_string(refusal.line) + ": " + utf8(refusal.reason));
    return lines;
}

TEST(WordList, TakesEachWordOnceAndRefusesByLineNumber)
{
    // Each of the four lines lands in one tally: кот is taken, 123 is refused, Кот becomes КОТ and
    // counts as a duplicate, and abc is refused because the list is Russian.
    const ListReport report = ReadWordList("кот\n123\nКот\nabc\n");
    EXPECT_EQ(report.words, Words{cp("КОТ")});
    EXPECT_TRUE(report.utf8);
    EXPECT_EQ(report.alphabet, Alphabet::Russian);
    EXPECT_EQ(report.duplicates, 1u);
    EXPECT_EQ(report.refused, 2u);
    EXPECT_EQ(refusals(report), (std::vector<std::string>{"2: цифры: в слове могут быть только буквы",
                                                          "4: английское слово, а список русский"}));
    EXPECT_EQ(utf8(words::ReportText(report, "list.txt")),
              "Из файла «list.txt» взято 1 слово (русские буквы).\n"
              "Повторы пропущены: 1.\n"
              "Не взяты строки (2):\n"
              "  строка 2: цифры: в слове могут быть только буквы\n"
              "  строка 4: английское слово, а список русский\n"
              "Классическая игра теперь берёт слова из своего словаря.");
}

// The same words in every form a file may come in.
TEST(WordList, ReadsUtf8AndWindows1251WithAnyLineEnds)
{
    const Words expected = {cp("ЁЖИК"), cp("ЛИСА"), cp("ВОЛК")};
    // One text mixes CRLF, an empty line, a lone CR and a last line with no end, and Лиса has
    // spaces to trim.
    const std::string text = "ёжик\r\n\r\n  Лиса \rволк";
    const std::string encodings[] = {text, "\xEF\xBB\xBF" + text, cp(text), "\n\n" + cp(text) + "\n\n"};
    for (const std::string& bytes : encodings) {
        const ListReport report = ReadWordList(bytes);
        EXPECT_EQ(report.words, expected) << bytes;
        // Blank lines are passed over in silence, so they must not show up as refusals.
        EXPECT_EQ(report.refused, 0u) << bytes;
    }
    EXPECT_TRUE(ReadWordList(text).utf8);
    EXPECT_FALSE(ReadWordList(cp(text)).utf8);
    const ListReport english = ReadWordList("Cat\ndog\nкот\n");
    EXPECT_EQ(english.words, (Words{"CAT", "DOG"}));
    EXPECT_EQ(english.alphabet, Alphabet::English);
    EXPECT_EQ(refusals(english), std::vector<std::string>{"3: русское слово, а список английский"});
}

// Lines in the other encoding than most of the file are refused, not garbled.
TEST(WordList, ALineInTheOtherEncodingIsRefused)
{
    const ListReport mostlyUtf8 = ReadWordList("кот\nпёс\n" + cp("мышь") + "\n");
    EXPECT_EQ(mostlyUtf8.words, (Words{cp("КОТ"), cp("ПЁС")}));
    EXPECT_EQ(refusals(mostlyUtf8), std::vector<std::string>{"3: не в кодировке UTF-8, как остальной файл"});
    // The UTF-8 bytes of мышь also decode as Windows-1251, into eight wrong characters, so the
    // reader has to recognise the line as UTF-8 to give this reason.
    const ListReport mostly1251 = ReadWordList(cp("кот\nпёс\n") + "мышь\n");
    EXPECT_EQ(mostly1251.words, (Words{cp("КОТ"), cp("ПЁС")}));
    EXPECT_EQ(refusals(mostly1251),
              std::vector<std::string>{"3: в кодировке UTF-8, а остальной файл в Windows-1251"});
}

TEST(WordList, ListsTheFirstTenRefusalsAndCountsTheRest)
{
    std::string text = "слон\n";
    for (int i = 0; i < 25; ++i)
        text += std::to_string(i) + "\n";
    const ListReport report = ReadWordList(text);
    EXPECT_EQ(report.refused, 25u);
    // A wrong size must stop the test here, since back() on an empty vector is undefined.
    ASSERT_EQ(report.firstRefusals.size(), words::kRefusalsListed);
    EXPECT_EQ(report.firstRefusals.back().line, 11u);
    const std::string shown = utf8(words::ReportText(report, "x"));
    EXPECT_NE(shown.find("Не взяты строки (25):"), std::string::npos) << shown;
    EXPECT_NE(shown.find("  строка 11: цифры"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("строка 12"), std::string::npos) << shown;
    EXPECT_NE(shown.find("и ещё 15 строк."), std::string::npos) << shown;
}

// The bad inputs a player's file may hold: each fails or refuses with a reason
// the player can act on, and nothing is taken from a file that fails.
TEST(WordList, BadInputs)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t taken;
        std::string told;  // a fragment of the report
    };
    std::string manyLines;
    // Even lines hold кот and odd ones 123, so 100000 lines are refused, of which 10 are listed
    // and 99990 summed up. Windows-1251 keeps each line at 4 bytes; in UTF-8 the total would be
    // 1,100,000 bytes and fail for its size instead.
    for (int i = 0; i < 200000; ++i)
        manyLines += i % 2 ? "123\n" : cp("кот\n");  // 800 kB
    // Strings holding NUL bytes are built with an explicit length, as a plain literal would end at
    // the first one. A bad line costs just itself: cat is still read after 10000 letters. COK is
    // refused as English in a Russian list, while сOк mixes alphabets and gets the look-alike
    // reason.
    const Case cases[] = {
        {"NUL bytes", std::string("кот\0\nпёс\n", 12), 0, "двоичный файл"},
        {"UTF-16", std::string("\xFF\xFE\x3A\x04\x3E\x04", 6) + std::string(2, '\0'), 0, "двоичный файл"},
        {"over 1 MB", std::string(words::kMaxListBytes + 1, 'a'), 0, "больше 1 МБ"},
        {"200,000 lines", manyLines, 1, "и ещё 99990 строк"},
        {"10,000 letters", std::string(10000, 'a') + "\ncat\n", 1, "строка 1: слишком длинное (10000 букв)"},
        {"only digits", "123\n4567\n", 0, "нет ни одного подходящего слова"},
        {"spaces inside", "синий кит\nкит\n", 1, "строка 1: пробел внутри"},
        {"hyphens", "жар-птица\nптица\n", 1, "строка 1: дефис"},
        {"Latin look-alikes", cp("кот\n") + "COK\n" + cp("сOк\n"), 1, "строка 3: латинская буква среди русских: O вместо О"},
        {"letters of no code page", "кот\ncafé\nstraße\nпёс😀\nчто?\n", 1,
         "строка 2: знак или буква не из русского и не из английского алфавита"},
        {"empty file", "", 0, "нет ни одного подходящего слова"},
        {"blank lines only", "\n \r\n\t\n", 0, "нет ни одного подходящего слова"},
    };
    for (const Case& c : cases) {
        const ListReport report = ReadWordList(c.bytes);
        EXPECT_EQ(report.words.size(), c.taken) << c.what;
        const std::string shown = utf8(words::ReportText(report, "f"));
        EXPECT_NE(shown.find(c.told), std::string::npos) << c.what << ": " << shown;
        // A file that fails outright and one with no fitting word end alike: the player's own
        // dictionary stays as it was.
        if (c.taken == 0) {
            EXPECT_NE(shown.find("Свой словарь не изменён."), std::string::npos) << c.what;
        }
    }
}

// Gives each test a fresh directory on the real disk, deleted with the fixture.
class WordListFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;

    std::string path(const char* name) const
    {
        return QFile::encodeName(dir.filePath(QString::fromUtf8(name))).toStdString();
    }

    // A failed ASSERT leaves this helper but not the calling test. The file is flushed and closed
    // when QFile goes out of scope, so the test can read it at once.
    void write(const char* name, const std::string& bytes) const
    {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    std::string told(const ListReport& report) const { return utf8(words::ReportText(report, "f")); }
};

TEST_F(WordListFiles, AFileThatIsNoListIsRefusedWithoutReadingIt)
{
    ASSERT_TRUE(dir.isValid());
    write("big.txt", std::string(words::kMaxListBytes + 1, 'a'));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Opening a FIFO to read blocks until someone writes, so a reader that skipped the type check
    // would hang the test rather than fail it.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // A path through a regular file fails with ENOTDIR rather than ENOENT, yet the player gets the
    // same not-found message.
    const struct {
        const char* name;
        const char* told;
    } cases[] = {
        {"missing.txt", "файл «f» не найден"},
        {"folder", "«f» — это папка"},
        {"fifo", "«f» — это не обычный файл"},  // reading it would wait for a writer
        {"big.txt", "больше 1 МБ"},
        {"big.txt/list.txt", "файл «f» не найден"},  // a path through a file
    };
    for (const auto& c : cases) {
        const ListReport report = words::ReadWordListFile(path(c.name), "f");
        EXPECT_FALSE(report.Taken()) << c.name;
        EXPECT_NE(told(report).find(c.told), std::string::npos) << c.name << ": " << told(report);
    }
}

TEST_F(WordListFiles, AnUnreadableFileIsRefused)
{
    write("locked.txt", "кот\n");
    QFile::setPermissions(dir.filePath(QStringLiteral("locked.txt")), QFileDevice::Permissions());
    // Root can open the file despite its cleared mode bits, so a trial open decides whether the
    // case can be tested at all.
    if (QFile(dir.filePath(QStringLiteral("locked.txt"))).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as root: every file can be read";
    const ListReport report = words::ReadWordListFile(path("locked.txt"), "f");
    EXPECT_FALSE(report.Taken());
    EXPECT_NE(told(report).find("файл «f» не прочитать"), std::string::npos) << told(report);
}

TEST_F(WordListFiles, ReadsAListFromDisk)
{
    write("list.txt", "кот\n123\nКот\nabc\n");
    const ListReport report = words::ReadWordListFile(path("list.txt"), "list.txt");
    EXPECT_TRUE(report.Taken());
    EXPECT_EQ(report.words, Words{cp("КОТ")});
    EXPECT_EQ(report.refused, 2u);
}

// The kept copy is what the next run plays: it outlives the file it came from.
TEST_F(WordListFiles, TheKeptListSurvivesAndIsReplacedWhole)
{
    // The store takes its path in Windows-1251, unlike path(), which gives the system's encoding.
    const std::string kept = platform::ToCp1251(dir.filePath(QStringLiteral("kept/own-words.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kept")));
    // The store asks a callable for its path. The lambda holds kept by reference, so kept must
    // outlive the store.
    WordListFile store([&] { return kept; });
    EXPECT_TRUE(store.Load().empty()) << "no list yet";
    store.Save({cp("КОТ"), cp("ПЁС")});
    // A second store object reads the list back, which proves the words reached the disk and not
    // just the first object's memory.
    EXPECT_EQ(WordListFile([&] { return kept; }).Load(), (Words{cp("КОТ"), cp("ПЁС")}));
    // A shorter list shows up leftovers: an append or a partial overwrite would leave КОТ or ПЁС
    // behind.
    store.Save({"CAT"});
    EXPECT_EQ(store.Load(), Words{"CAT"});
    WordListFile nowhere([&] { return platform::ToCp1251(dir.filePath(QStringLiteral("no/such/dir/list.txt"))); });
    EXPECT_THROW(nowhere.Save({"CAT"}), platform::Error);
}

}  // namespace
