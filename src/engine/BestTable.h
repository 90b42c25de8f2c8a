#pragma once

#include <string>
#include <vector>

class IBestStore;
class QDate;

// One row of a best-players table, as shown and as stored.
class BestRow {
public:
    BestRow() = default;
    BestRow(std::string score, std::string name, std::string date)
        : FScore(std::move(score)), FName(std::move(name)), FDate(std::move(date)) {}

    const std::string& Score() const { return FScore; }
    const std::string& Name() const { return FName; }
    const std::string& Date() const { return FDate; }
    void SetScore(std::string score) { FScore = std::move(score); }

    // Fields by position from a stored entry: score 1-6, name 8-32, date 34-43.
    static BestRow FromEntry(const std::string& entry);
    // Score, blank, name filled and cut to 25, blank, date: 43 characters with a date.
    std::string ToEntry() const;

private:
    std::string FScore;
    std::string FName;
    std::string FDate;
};

// The six-character score text of a won game: points per second times 100.
// No elapsed seconds counts as one; the result is held to 0 ... 999999 so that
// the field always reads back as a number.
std::string ResultText(int score, int elapsedSeconds);

// Orders the rows by score, highest first. A score field that is blank or does
// not read as a number becomes "000000" and counts as 0. Rows with equal scores
// keep their order, so an older entry stays ahead of a newer one.
void RankRows(std::vector<BestRow>& rows);

// Table key and title of a mode (classic: the category; quiz: the level and the
// cheat-sheet tick).
std::string ClassicTableKey(int category);
std::string QuizTableKey(int level, bool cheatSheet);
std::string ClassicTableTitle(const std::string& key);
std::string QuizTableTitle(int level, bool cheatSheet);

// Reads the table of the given key, adds the new row dated today (when score
// text or name is not empty) after the stored ones, ranks them, keeps ten and
// writes all ten back: even a plain showing rewrites the table. Returns the rows
// in rank order. A failed write raises before anything is shown.
std::vector<BestRow> UpdateBestTable(IBestStore& store, const std::string& key, const std::string& playerName,
                                     const std::string& scoreText, const QDate& today);
