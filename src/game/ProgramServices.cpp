#include "game/ProgramServices.h"

#include "platform/Services.h"

ProgramServices::ProgramServices(platform::DataLocation where)
    : location(std::move(where)), data(location.dir),
      best([this] { return platform::KeptFile(location, "brinmor.ini"); })
{
}

WindowServices ProgramServices::Services()
{
    return WindowServices{{settings, data, best, platform::SoundPlayer(), platform::Clock()},
                          platform::Dialogs(), platform::Shell()};
}
