#include "EngineFakes.h"

#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

#include <algorithm>

namespace {

std::string slashed(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

}  // namespace

std::int32_t FakeSettings::ReadInt(const std::string& name, std::int32_t def)
{
    const auto found = values.find(name);
    // Stored text that does not parse as an integer gives def, just as a missing value does.
    return found == values.end() ? def : platform::TryStrToInt(found->second).value_or(def);
}

bool FakeSettings::ReadBool(const std::string& name, bool def)
{
    return ReadInt(name, def ? 1 : 0) != 0;
}

void FakeSettings::WriteInt(const std::string& name, std::int32_t value)
{
    // Raised before the assignment, so a refused write leaves the old value in place.
    if (refuseWrites)
        throw platform::Error("Failed to set data for '" + name + "'");
    values[name] = std::to_string(value);
}

void FakeSettings::WriteBool(const std::string& name, bool value)
{
    WriteInt(name, value ? 1 : 0);
}

std::string FakeSettings::ReadText(const std::string& name, const std::string& fallback)
{
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

void FakeDataFolder::writeFile(const std::string& name, const std::string& bytes)
{
    files[slashed(name)] = bytes;
}

bool FakeDataFolder::HasFile(const std::string& name) const
{
    return files.count(slashed(name)) != 0;
}

std::vector<std::string> FakeDataFolder::Lines(const std::string& name) const
{
    const auto found = files.find(slashed(name));
    if (found == files.end())
        throw platform::Error("Cannot open file \"" + Path(name) + "\".");
    return platform::SplitTextLines(found->second);
}

std::vector<std::string> FakeBestStore::ReadTable(const std::string& key)
{
    // Indexing adds an empty table for an unknown key. The padding or cutting to ten entries is
    // done on a copy, so a stored table keeps its length.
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

EngineFakes::EngineFakes()
{
    const auto note = [this](const std::string& entry) { view.note(entry); };
    sound.note = note;
    clock.note = note;
}

void FakeWordListStore::Save(const std::vector<std::string>& list)
{
    if (refuseWrites)
        throw platform::Error("Cannot write the word list");
    words = list;
}
