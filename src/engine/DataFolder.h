#pragma once

#include <string>
#include <vector>

// The game's data folder as the game reads it: dictionaries, the question
// file, sounds, pictures and titles. Names are relative to it, with "\" or "/"
// between folders ("DIC\7.dic"); texts are Windows-1251.
class IDataFolder {
public:
    virtual ~IDataFolder() = default;
    // The folder itself, ending in "/".
    virtual std::string Dir() const = 0;
    // True when a file of that name is there.
    virtual bool HasFile(const std::string& name) const = 0;
    // The file's lines, as platform::LoadTextLines cuts them; throws
    // platform::Error naming the file when it cannot be read.
    virtual std::vector<std::string> Lines(const std::string& name) const = 0;

    // The full path, for what reads the file itself (the sound player, the pictures).
    std::string Path(const std::string& name) const { return Dir() + name; }
};

// A folder of the file system.
class DataFolder final : public IDataFolder {
public:
    explicit DataFolder(std::string dir) : FDir(std::move(dir)) {}

    std::string Dir() const override { return FDir; }
    bool HasFile(const std::string& name) const override;
    std::vector<std::string> Lines(const std::string& name) const override;

private:
    std::string FDir;
};
