#pragma once

#include <string>

namespace platform {

// The executable's directory, ending in "/". Tests may point it elsewhere.
std::string ProgramDir();
void SetProgramDirForTesting(const std::string& dir);  // empty restores the real one

// $XDG_CONFIG_HOME/Zemtak/ (default ~/.config/Zemtak/): home of registry.reg.
std::string ConfigDir();
// $XDG_DATA_HOME/Zemtak/ (default ~/.local/share/Zemtak/): stands in for the
// Windows directory; created when first asked for.
std::string WindowsDir();

}  // namespace platform
