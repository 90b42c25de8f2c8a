#pragma once

#include "bestplayers/BestStore.h"
#include "platform/Services.h"

// What the game engine works with besides its view. The program passes the
// real ones (main), tests their fakes; the engine reaches nothing else.
struct GameServices {
    IBestStore& best;         // the best-players tables
    platform::IClock& clock;  // the date of an entry
};
