#pragma once

#include <functional>
#include <string>
#include <vector>

// Where the best-players tables are kept: ten entries (plain text) for each
// table key, rank 0 the best.
class IBestStore {
public:
    virtual ~IBestStore() = default;
    // The ten entries of the table; an entry that is missing is empty.
    virtual std::vector<std::string> ReadTable(const std::string& key) = 0;
    // Stores the entries rank by rank. Throws platform::Error when one cannot be
    // written; the ranks written before it keep their new entries.
    virtual void WriteTable(const std::string& key, const std::vector<std::string>& entries) = 0;
};

// The tables in an INI file: one section per table key, the idents "0" … "9"
// holding the entries scrambled with the one scrambling key.
class IniBestStore final : public IBestStore {
public:
    // file names the INI file, asked again at every reading and writing: an
    // installed game carries the table over to the player's folder first.
    explicit IniBestStore(std::function<std::string()> file) : FFile(std::move(file)) {}

    std::vector<std::string> ReadTable(const std::string& key) override;
    void WriteTable(const std::string& key, const std::vector<std::string>& entries) override;

private:
    std::function<std::string()> FFile;
};
