#pragma once

#include "engine/BestStore.h"
#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/WordListStore.h"
#include "platform/Services.h"

// What the game engine works with besides its view. The program passes the
// real ones (ProgramServices), tests their fakes; the engine reaches nothing else.
struct GameServices {
    ISettingsStore& settings;       // the player's choices and the rotation counters
    IDataFolder& data;              // the dictionaries, the question file, the sounds
    IBestStore& best;               // the best-players tables
    platform::ISoundPlayer& sound;
    platform::IClock& clock;        // the date of an entry, the silent pause
    IWordListStore& ownWords;       // the player's own word list
};
