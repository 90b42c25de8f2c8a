/*
 * Keeps the player's words in a text file, one to a line, replaced whole on saving and split back
 * into words on loading.
 */
#include "engine/WordListStore.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/TextLines.h"

#include <algorithm>

std::vector<std::string> WordListFile::Load()
{
    const auto bytes = platform::ReadWholeFile(platform::NativePath(FFile()));
    if (!bytes)
        return {};
    std::vector<std::string> words = platform::SplitTextLines(*bytes);
    // Drops empty lines, so that none comes back as a word.
    std::erase(words, std::string());
    return words;
}

void WordListFile::Save(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += word + "\n";
    const std::string file = FFile();
    // The callback ignores the old content, so nothing of it is merged in.
    if (!platform::UpdateFile(platform::NativePath(file), [&](const auto&) { return std::optional(text); }))
        throw platform::Error("Не удалось записать свой словарь в файл "_cp + file);
}
