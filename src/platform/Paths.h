#pragma once

#include <string>

// Paths in the game are Windows-1251 text like every other string; NativePath
// turns one into what the file system calls take.
namespace platform {

// Where the game's data lies, ending in "/", and whether that is the
// executable's own folder (a build folder or an unpacked copy) rather than an
// installed data folder.
struct DataLocation {
    std::string dir;
    bool besideExecutable = true;
};

// The rule for an executable in exeDir: its own folder when the game's files lie
// beside it, else the installed data folder at the place the build was
// configured for, relative to exeDir so that any install prefix works. That
// folder is returned even when it is missing, so the error can name it.
DataLocation LocateData(const std::string& exeDir);

// The game's data folder: LocateData of the running executable, and its dir.
const DataLocation& ProgramData();
std::string ProgramDir();

// $XDG_CONFIG_HOME/Zemtak/ (default ~/.config/Zemtak/): home of registry.reg.
std::string ConfigDir();
// $XDG_DATA_HOME/Zemtak/ (default ~/.local/share/Zemtak/): stands in for the
// Windows directory; created when first asked for.
std::string WindowsDir();
// $XDG_DATA_HOME/Zemtak/Brinmor/: the player's own copies of the files the game
// keeps beside its data. Not created here.
std::string PlayerDataDir();

// The folder for the files the game writes beside its data (the best-players
// table): the data folder itself when it lies beside the executable and may be
// written, else PlayerDataDir, created when first asked for. An installed data
// folder is never written, not even by root.
std::string WritableDir(const DataLocation& data);

// The file of that name in WritableDir, for a file the game reads and rewrites.
// When it is not there yet but a copy lies in the data folder, that copy is
// carried over first, so reads see the writable folder's copy, else the data
// folder's, and nothing kept in the old copy is lost. A failure here is left to
// the write that follows, which reports it.
std::string KeptFile(const DataLocation& data, const std::string& name);

// Windows-1251 path to the file system's encoding; "\" separators become "/", so
// names such as "DIC\7.dic" work as written.
std::string NativePath(const std::string& path);

}  // namespace platform
