#include "EngineFakes.h"

#include "platform/Errors.h"

std::vector<std::string> FakeBestStore::ReadTable(const std::string& key)
{
    std::vector<std::string> entries = tables[key];
    entries.resize(10);
    return entries;
}

void FakeBestStore::WriteTable(const std::string& key, const std::vector<std::string>& entries)
{
    if (refuseWrites)
        throw platform::Error("Unable to write to brinmor.ini");
    tables[key] = entries;
    ++writes;
}
