#pragma once

#include <string>

// Paths in the game are Windows-1251 text like every other string; NativePath
// turns one into what the file system calls take.
namespace platform {

// The executable's directory, ending in "/". Tests may point it elsewhere.
std::string ProgramDir();
void SetProgramDirForTesting(const std::string& dir);  // empty restores the real one

// $XDG_CONFIG_HOME/Zemtak/ (default ~/.config/Zemtak/): home of registry.reg.
std::string ConfigDir();
// $XDG_DATA_HOME/Zemtak/ (default ~/.local/share/Zemtak/): stands in for the
// Windows directory; created when first asked for.
std::string WindowsDir();

// Windows-1251 path to the file system's encoding; "\" separators become "/", so
// names such as "DIC\7.dic" work as written.
std::string NativePath(const std::string& path);

}  // namespace platform
