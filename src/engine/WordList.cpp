/*
 * Turns the raw bytes of a word list into a report of what was taken and what was refused, and
 * that report into the text the player sees. The bytes first pass checks on the whole file, then
 * are split into lines, and each line is classed by its bytes so that one encoding can be chosen
 * for the file. After that the lines are judged in file order, each being passed over, refused,
 * counted as a repeat or taken. Reading from a path adds checks on the path and a bounded read in
 * front of the same steps.
 */
#include "engine/WordList.h"

#include "engine/Counted.h"
#include "platform/Cp1251.h"
#include "platform/TextLines.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace words {
namespace {

// Ascii lines read the same in both encodings, so they have no vote when the file's encoding is
// chosen. One bad sequence makes a line Other.
enum class LineBytes { Ascii, Utf8, Other };

// Length of the UTF-8 sequence that starts at text[i], or 0 when none does:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8Sequence(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // These bound the second byte alone; later bytes may be anything from 0x80 to 0xBF. Some leads
    // narrow them: ED A0 80 would be the surrogate U+D800, so after 0xED the second byte stops at
    // 0x9F.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // The length is tested first, which keeps byte(i + 1) inside the text: a lone 0xD0 at the end
    // of a line gives 0.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// "ДОМ" in Windows-1251 is C4 CE CC: C4 asks for a byte from 0x80 to 0xBF next, CE is not one, so
// the line is Other. In UTF-8 it starts D0 94, a whole sequence, and goes on to Utf8.
LineBytes classify(std::string_view line)
{
    bool beyondAscii = false;
    for (std::size_t i = 0; i < line.size();) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        const std::size_t length = utf8Sequence(line, i);
        if (length == 0)
            return LineBytes::Other;
        i += length;
    }
    return beyondAscii ? LineBytes::Utf8 : LineBytes::Ascii;
}

// Why a line cannot be read in the list's encoding, or nullptr. decoded is the
// line as the game reads it, raw as the file holds it.
const std::string* encodingFault(LineBytes kind, bool utf8List, std::string_view raw, std::string_view decoded)
{
    // Static, because the caller gets a pointer to the text and uses it after the return.
    static const std::string notUtf8 = "не в кодировке UTF-8, как остальной файл"_cp;
    static const std::string utf8In1251 = "в кодировке UTF-8, а остальной файл в Windows-1251"_cp;
    static const std::string noByte = "знак или буква не из русского и не из английского алфавита"_cp;
    if (kind == LineBytes::Other && utf8List)
        return &notUtf8;
    if (kind == LineBytes::Utf8 && !utf8List)
        return &utf8In1251;
    // A character that the code page has no byte for is read as '?'.
    const auto marks = [](std::string_view text) { return std::count(text.begin(), text.end(), '?'); };
    // Comparing the counts spares a '?' the player typed: "ДОМ?" has one before and after and goes
    // on to CheckWord, while "ДОМλ" goes from none to one and is refused here.
    if (kind == LineBytes::Utf8 && marks(decoded) > marks(raw))
        return &noByte;
    return nullptr;
}

void refuse(ListReport& report, std::size_t line, const std::string& reason)
{
    // Every refusal is counted but only the first few keep their text, so a file of bad lines
    // cannot swell the report.
    ++report.refused;
    if (report.firstRefusals.size() < kRefusalsListed)
        report.firstRefusals.push_back({line, reason});
}

ListReport failed(std::string why)
{
    ListReport report;
    report.failure = std::move(why);
    return report;
}

std::string quoted(const std::string& name)
{
    return "«"_cp + name + "»"_cp;
}

}  // namespace

ListReport ReadWordList(std::string_view bytes)
{
    if (bytes.size() > kMaxListBytes)
        return failed("файл больше 1 МБ: это не список слов"_cp);
    // UTF-16 text with Latin letters or line breaks holds zero bytes too, so it also ends here.
    if (bytes.find('\0') != std::string_view::npos)
        return failed("в файле нулевые байты: это не текст, а двоичный файл"_cp);
    ListReport report;
    // The mark is cut off before the split, or it would stick to the first word. It settles the
    // encoding even when every line is ASCII.
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    if (bom)
        bytes.remove_prefix(3);

    const std::vector<std::string> lines = platform::SplitTextLines(bytes);
    std::vector<LineBytes> kinds;
    kinds.reserve(lines.size());
    std::size_t utf8Lines = 0;
    std::size_t otherLines = 0;
    for (const std::string& line : lines) {
        kinds.push_back(classify(line));
        utf8Lines += kinds.back() == LineBytes::Utf8;
        otherLines += kinds.back() == LineBytes::Other;
    }
    // A tie goes to UTF-8: with two lines of each kind the two Other lines are refused; with one
    // Utf8 line against three Other, the Utf8 line is.
    report.utf8 = bom || (utf8Lines > 0 && utf8Lines >= otherLines);
    // Decoded whole, at once: line by line costs twice as much. A decoder makes
    // no line break of its own, so the lines keep their numbers.
    std::vector<std::string> decoded;
    if (report.utf8 && utf8Lines > 0)
        decoded = platform::SplitTextLines(
            platform::ToCp1251(QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))));

    std::unordered_set<std::string> seen;
    std::optional<Alphabet> alphabet;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines that are not Utf8 stay as the file holds them. The bound on i keeps the index good
        // should the decoded text split into fewer lines.
        const bool decode = kinds[i] == LineBytes::Utf8 && report.utf8 && i < decoded.size();
        const std::string& line = decode ? decoded[i] : lines[i];
        if (IsBlank(line))
            continue;
        // Comes before CheckWord, which would otherwise blame the letters of a line whose real
        // trouble is its encoding.
        if (const std::string* fault = encodingFault(kinds[i], report.utf8, lines[i], line)) {
            refuse(report, i + 1, *fault);
            continue;
        }
        Checked checked = CheckWord(line, alphabet);
        if (!checked.refusal.empty()) {
            refuse(report, i + 1, checked.refusal);
            continue;
        }
        // The word is already in upper case here, so "Дом" after "ДОМ" is a repeat. The set keeps
        // a copy, which leaves the word free to be moved into the report below.
        if (!seen.insert(checked.word).second) {
            ++report.duplicates;
            continue;
        }
        // Set by a word taken, never by a refused line. From then on CheckWord gets it and turns
        // down the other alphabet.
        if (!alphabet)
            alphabet = checked.alphabet;
        report.words.push_back(std::move(checked.word));
    }
    report.alphabet = alphabet.value_or(Alphabet::Russian);
    return report;
}

ListReport ReadWordListFile(const std::string& nativePath, const std::string& name)
{
    const std::string label = quoted(name);
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(nativePath, error);
    // Asked before the error code, which may be set for a missing path as well.
    if (status.type() == fs::file_type::not_found)
        return failed("файл "_cp + label + " не найден"_cp);
    if (error)
        return failed("файл "_cp + label + " не прочитать: "_cp + error.message());
    if (status.type() == fs::file_type::directory)
        return failed(label + " — это папка, а нужен файл со словами"_cp);
    // Must come before the open: opening a named pipe, for one, could wait for a writer without
    // end.
    if (status.type() != fs::file_type::regular)
        return failed(label + " — это не обычный файл, а нужен файл со словами"_cp);
    // Read at most one byte past the limit: a file growing meanwhile, or a
    // size the folder lies about, still costs no more than that.
    std::ifstream file(nativePath, std::ios::binary);
    // The one byte over the limit is what lets ReadWordList see that the file is too big.
    std::string bytes(kMaxListBytes + 1, '\0');
    if (file)
        file.read(bytes.data(), std::streamsize(bytes.size()));
    // A file shorter than the buffer sets both the fail and the end-of-file state, which is the
    // normal case. Failure without end of file means that the open or the read went wrong.
    if (!file && !file.eof())
        return failed("файл "_cp + label + " не прочитать: "_cp + std::strerror(errno));
    // Drops the zero filling past the bytes read; left in, it would make ReadWordList take the
    // file for a binary one.
    bytes.resize(std::size_t(file.gcount()));
    return ReadWordList(bytes);
}

std::string ReportText(const ListReport& report, const std::string& name)
{
    const std::string label = quoted(name);
    const std::string unchanged = "Свой словарь не изменён."_cp;
    if (!report.failure.empty())
        return "Не удалось взять слова: "_cp + report.failure + ".\n" + unchanged;
    std::string text;
    if (report.words.empty())
        text = "В файле "_cp + label + " нет ни одного подходящего слова. "_cp + unchanged;
    else
        text = "Из файла "_cp + label + " взято "_cp + CountedWords(report.words.size())
               + (report.alphabet == Alphabet::Russian ? " (русские буквы)."_cp : " (английские буквы)."_cp);
    if (report.duplicates > 0)
        text += "\nПовторы пропущены: "_cp + std::to_string(report.duplicates) + ".";
    if (report.refused > 0) {
        text += "\nНе взяты строки ("_cp + std::to_string(report.refused) + "):";
        for (const Refusal& refusal : report.firstRefusals)
            text += "\n  строка "_cp + std::to_string(refusal.line) + ": " + refusal.reason;
        // With 14 lines refused and 10 listed, the closing line counts the other 4.
        if (report.refused > report.firstRefusals.size())
            text += "\n  и ещё "_cp + Counted(report.refused - report.firstRefusals.size(), "строка"_cp, "строки"_cp, "строк"_cp) + ".";
    }
    if (!report.words.empty())
        text += "\nКлассическая игра теперь берёт слова из своего словаря."_cp;
    return text;
}

std::string CountedWords(std::size_t n)
{
    return Counted(n, "слово"_cp, "слова"_cp, "слов"_cp);
}

}  // namespace words
