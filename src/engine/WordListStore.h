#pragma once

#include <functional>
#include <string>
#include <vector>

// Where the player's own word list is kept once taken: its words (upper case,
// Windows-1251), one a line, so that the list survives the file it came from.
class IWordListStore {
public:
    virtual ~IWordListStore() = default;
    // The words kept; empty when there is no list. Never throws: a kept list
    // that cannot be read is no list.
    virtual std::vector<std::string> Load() = 0;
    // Replaces the list whole. Throws platform::Error when it cannot be
    // written; the old list then stays as it was.
    virtual void Save(const std::vector<std::string>& words) = 0;
};

// The list in a file of the player's writable folder, rewritten atomically.
class WordListFile final : public IWordListStore {
public:
    // file names the file (Windows-1251 path), asked at every reading and
    // writing, as the best-players file is.
    explicit WordListFile(std::function<std::string()> file) : FFile(std::move(file)) {}

    std::vector<std::string> Load() override;
    void Save(const std::vector<std::string>& words) override;

private:
    std::function<std::string()> FFile;
};
