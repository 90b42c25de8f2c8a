/*
 * Resolves names against the folder and leaves reading to the platform layer.
 */
#include "engine/DataFolder.h"

#include "platform/Paths.h"
#include "platform/TextLines.h"

#include <filesystem>

bool DataFolder::HasFile(const std::string& name) const
{
    // A directory of that name gives false.
    return std::filesystem::is_regular_file(platform::NativePath(Path(name)));
}

std::vector<std::string> DataFolder::Lines(const std::string& name) const
{
    return platform::LoadTextLines(Path(name));
}
