#pragma once

#include "engine/BestStore.h"
#include "engine/DataFolder.h"
#include "engine/GameServices.h"
#include "engine/Preferences.h"
#include "engine/WordListStore.h"
#include "FakeGameView.h"
#include "ServiceFakes.h"

#include <map>
#include <string>
#include <vector>

// Fakes for the engine's own services, kept in memory. Texts are Windows-1251.

// The settings store: every value as the text it is stored as.
struct FakeSettings final : ISettingsStore {
    std::map<std::string, std::string> values;
    bool refuseWrites = false;  // every write raises, as an unwritable settings file does
    std::string owner = "Owner";

    std::int32_t ReadInt(const std::string& name, std::int32_t def) override;
    bool ReadBool(const std::string& name, bool def) override;
    void WriteInt(const std::string& name, std::int32_t value) override;
    void WriteBool(const std::string& name, bool value) override;
    std::string ReadText(const std::string& name, const std::string& fallback) override;
    std::string RegisteredOwner() override { return owner; }
};

// The data folder: files by name ("\" and "/" alike), in a folder that is
// nowhere on disk.
struct FakeDataFolder final : IDataFolder {
    std::map<std::string, std::string> files;

    // A file of the folder, as stored.
    void writeFile(const std::string& name, const std::string& bytes);

    std::string Dir() const override { return "/fake/data/"; }
    bool HasFile(const std::string& name) const override;
    std::vector<std::string> Lines(const std::string& name) const override;
};

// The best-players tables: ten plain entries per key, as the engine wrote them.
struct FakeBestStore final : IBestStore {
    std::map<std::string, std::vector<std::string>> tables;
    bool refuseWrites = false;  // every write raises, as a full disk would
    int writes = 0;             // tables written

    std::vector<std::string> ReadTable(const std::string& key) override;
    void WriteTable(const std::string& key, const std::vector<std::string>& entries) override;
};

// The player's own list, as the engine would keep it.
struct FakeWordListStore final : IWordListStore {
    std::vector<std::string> words;
    bool refuseWrites = false;  // every write raises, as a full disk would

    std::vector<std::string> Load() override { return words; }
    void Save(const std::vector<std::string>& list) override;
};

// The engine's view and services, all fakes. The sounds and the pauses go into
// the view's journal as "sound:<name>" and "pause:<ms>", so a test reads one
// sequence of what the player sees and hears.
struct EngineFakes {
    EngineFakes();
    EngineFakes(const EngineFakes&) = delete;
    EngineFakes& operator=(const EngineFakes&) = delete;

    FakeGameView view;
    FakeSettings settings;
    FakeDataFolder data;
    FakeBestStore best;
    FakeSound sound;
    FakeClock clock;
    FakeWordListStore ownWords;
    GameServices services{settings, data, best, sound, clock, ownWords};
    Preferences prefs{settings};
};
