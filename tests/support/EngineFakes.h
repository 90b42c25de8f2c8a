#pragma once

#include "bestplayers/BestStore.h"

#include <map>
#include <string>
#include <vector>

// Fakes for the engine's own services, kept in memory. Texts are Windows-1251.

// The best-players tables: ten plain entries per key, as the engine wrote them.
struct FakeBestStore final : IBestStore {
    std::map<std::string, std::vector<std::string>> tables;
    bool refuseWrites = false;  // every write raises, as a full disk would
    int writes = 0;             // tables written

    std::vector<std::string> ReadTable(const std::string& key) override;
    void WriteTable(const std::string& key, const std::vector<std::string>& entries) override;
};
