#pragma once

#include "engine/BestStore.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/WordListStore.h"
#include "game/Game.h"
#include "platform/Paths.h"
#include "platform/SdlSoundPlayer.h"

#include <QObject>

#include <memory>

// The program's real services, wired in this one place: the per-user
// settings, the data folder the executable found, the best-players file kept
// there or in the player's folder, the player's own word list beside it, the
// sound player, and the platform's clock, boxes and desktop shell.
//
// Made in main after the application and destroyed before it, it owns what
// holds a thread or a loaded module (the sound player and its device-opening
// worker), so that none of it is left for the exit handlers. (The banner's
// workers belong to the banner, in the main window.)
struct ProgramServices {
    explicit ProgramServices(platform::DataLocation where = platform::ProgramData());
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // What the main window is built with.
    WindowServices Services();
    // The sound player gets ready at the application's first input (see
    // platform::PrepareSoundOnFirstInput).
    void PrepareSoundOnFirstInput();

    platform::DataLocation location;
    RegistrySettings settings;
    DataFolder data;
    IniBestStore best;
    WordListFile ownWords;
    platform::SdlSoundPlayer sound;

private:
    std::unique_ptr<QObject> FFirstInput;  // goes before the player
};
