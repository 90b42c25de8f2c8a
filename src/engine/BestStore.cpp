/*
 * Keeps ranked tables in an INI file; reading and writing pass entries through the same
 * ScrambleText call, which must therefore undo itself.
 */
#include "engine/BestStore.h"

#include "support/Zt_Ini.h"
#include "support/Zt_tools.h"

namespace {

constexpr int kRanks = 10;

}  // namespace

std::vector<std::string> IniBestStore::ReadTable(const std::string& key)
{
    // Asked once per call, so the whole table comes from one file.
    const std::string file = FFile();
    std::vector<std::string> entries;
    for (int rank = 0; rank < kRanks; ++rank)
        entries.push_back(ScrambleText(IniReadStr(file, key, std::to_string(rank), ""), kScrambleKey));
    return entries;
}

void IniBestStore::WriteTable(const std::string& key, const std::vector<std::string>& entries)
{
    const std::string file = FFile();
    for (std::size_t rank = 0; rank < entries.size(); ++rank)
        IniWriteStr(file, key, std::to_string(rank), ScrambleText(entries[rank], kScrambleKey));
}
