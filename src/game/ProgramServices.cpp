/*
 * Builds the services from one data location and hands them to the window together with the
 * platform's clock, boxes and shell.
 */
#include "game/ProgramServices.h"

#include "platform/Services.h"

// Both path functions capture this and read location when called, so they are tied to this very
// object.
ProgramServices::ProgramServices(platform::DataLocation where)
    : location(std::move(where)), data(location.dir),
      best([this] { return platform::KeptFile(location, "brinmor.ini"); }),
      ownWords([this] { return platform::WritableDir(location) + "own-words.txt"; })
{
}

WindowServices ProgramServices::Services()
{
    return WindowServices{{settings, data, best, sound, platform::Clock(), ownWords}, platform::Dialogs(),
                          platform::Shell()};
}

void ProgramServices::PrepareSoundOnFirstInput()
{
    FFirstInput = platform::PrepareSoundOnFirstInput(sound);
}
