#pragma once

#include <functional>
#include <optional>
#include <string>

// Whole-file reads and crash-safe rewrites of the small text files the game keeps
// (settings, INI files). Paths here are native (see NativePath).
namespace platform {

// The file's bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& nativePath);

// Read-modify-write under an exclusive lock on the file's directory, so two
// running copies of the game never lose each other's changes. edit gets the
// current content (nullopt: no file) and returns the new content, or nullopt to
// leave the file alone. The new content goes to a temporary file in the same
// directory, is synced and renamed over the old one: a reader sees either the
// old file or the new one, never a torn one. False when the file could not be
// written; the old file then stays as it was. Temporary files of this file
// left by a writer that was killed are removed first.
bool UpdateFile(const std::string& nativePath,
                const std::function<std::optional<std::string>(const std::optional<std::string>&)>& edit);

// Called after the temporary file is complete and just before the rename; a test
// throws or exits here to play a crash. An empty function removes the hook.
void SetBeforeRenameHookForTesting(std::function<void()> hook);

}  // namespace platform
