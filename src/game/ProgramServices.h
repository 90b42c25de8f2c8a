#pragma once

#include "engine/BestStore.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/WordListStore.h"
#include "game/Game.h"
#include "platform/Paths.h"

// The program's real services, wired in this one place: the per-user
// settings, the data folder the executable found, the best-players file kept
// there or in the player's folder, the player's own word list beside it, and
// the platform's sound player, clock, boxes and desktop shell.
struct ProgramServices {
    explicit ProgramServices(platform::DataLocation where = platform::ProgramData());
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // What the main window is built with.
    WindowServices Services();

    platform::DataLocation location;
    RegistrySettings settings;
    DataFolder data;
    IniBestStore best;
    WordListFile ownWords;
};
