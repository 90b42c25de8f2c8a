/*
 * Builds the keys, titles and fixed-width entries of the best-players tables and keeps their rows
 * ranked. UpdateBestTable reads a table, parses the entries, adds the new result, sorts through
 * RankRows, cuts to ten and writes back the rows it returns.
 */
#include "engine/BestTable.h"

#include "engine/BestStore.h"
#include "engine/Counted.h"
#include "engine/WordList.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "support/Zt_tools.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

constexpr int kRows = 10;
constexpr int kNameWidth = 25;
const std::string kNoScore = "000000";

// substr throws when the start lies past the end, so an entry cut short gives empty fields
// instead.
std::string Field(const std::string& text, std::size_t first, std::size_t width)
{
    return first < text.size() ? text.substr(first, width) : std::string();
}

}  // namespace

BestRow BestRow::FromEntry(const std::string& entry)
{
    // Score in columns 0 to 5, name in 7 to 31, date from 33; ToEntry puts blanks in 6 and 32.
    return BestRow(Field(entry, 0, 6), Field(entry, 7, kNameWidth), Field(entry, 33, 10));
}

std::string BestRow::ToEntry() const
{
    // The score must already be six characters wide, or name and date land in the wrong columns.
    return FScore + ' ' + CopyFirst(PadRight(FName, kNameWidth, ' '), kNameWidth) + ' ' + FDate;
}

std::string ResultText(int score, int elapsedSeconds)
{
    // A time of zero or less counts as one second, which avoids dividing by zero. 250 points in 40
    // seconds give 25000 / 40 = 625, returned as "000625".
    const std::int64_t seconds = std::max(elapsedSeconds, 1);
    const std::int64_t result = std::clamp<std::int64_t>(std::int64_t(score) * 100 / seconds, 0, 999999);
    return PadLeft(std::to_string(result), 6, '0');
}

void RankRows(std::vector<BestRow>& rows)
{
    std::vector<std::int32_t> values;
    for (BestRow& row : rows) {
        const auto value = platform::TryStrToInt(row.Score());
        if (!value)
            row.SetScore(kNoScore);
        values.push_back(value.value_or(0));
    }
    // Indices are sorted, not rows, because values pairs with rows by position; the stable sort
    // keeps ties in input order, which UpdateBestTable counts on.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&values](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    std::vector<BestRow> ranked;
    ranked.reserve(rows.size());
    for (std::size_t i : order)
        ranked.push_back(rows[i]);
    rows = std::move(ranked);
}

std::string ClassicTableKey(int category)
{
    return "- " + std::to_string(category);
}

std::string QuizTableKey(int level, bool cheatSheet)
{
    return std::to_string(level) + (cheatSheet ? "1" : "0");
}

std::string ClassicTableTitle(const std::string& key)
{
    // The fixed keys go first: "- 98" would otherwise parse as a number and read as 98 letters.
    if (key == "- 98")
        return "Классическая игра {разносортица}"_cp;
    if (key == "- 99")
        return "Английские слова"_cp;
    if (key == ClassicTableKey(words::kOwnCategory))
        return "Свой словарь"_cp;
    // The noun agrees with the number: "- 3 буквы", "- 7 букв".
    const std::optional<std::int32_t> letters =
        key.rfind("- ", 0) == 0 ? platform::TryStrToInt(std::string_view(key).substr(2)) : std::nullopt;
    if (letters && *letters > 0)
        return "Классическая игра - "_cp + Counted(std::size_t(*letters), "буква"_cp, "буквы"_cp, "букв"_cp);
    return "Классическая игра "_cp + key + " букв"_cp;
}

std::string QuizTableTitle(int level, bool cheatSheet)
{
    std::string title;
    switch (level) {
    case 1: title = "Школьник"_cp; break;
    case 2: title = "Студент"_cp; break;
    case 3: title = "Профессор"_cp; break;
    default: break;
    }
    if (cheatSheet)
        title += " со шпаргалкой"_cp;
    return title;
}

std::vector<BestRow> UpdateBestTable(IBestStore& store, const std::string& key, const std::string& playerName,
                                     const std::string& scoreText, const QDate& today)
{
    // With neither score nor name no row is added, yet the table is still ranked and written back.
    const bool newEntry = !scoreText.empty() || !playerName.empty();
    std::vector<BestRow> rows;
    for (const std::string& entry : store.ReadTable(key))
        rows.push_back(BestRow::FromEntry(entry));
    rows.resize(kRows);
    // The new result goes behind the stored rows: on equal scores the older entry wins.
    if (newEntry)
        rows.emplace_back(PadLeft(scoreText, 6, '0'), playerName,
                          today.toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    RankRows(rows);
    // A new entry makes eleven rows; the lowest goes, perhaps the new one itself.
    rows.resize(kRows);
    std::vector<std::string> entries;
    for (const BestRow& row : rows)
        entries.push_back(row.ToEntry());
    store.WriteTable(key, entries);
    return rows;
}
