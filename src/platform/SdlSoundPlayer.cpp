#include "platform/SdlSoundPlayer.h"

#include "platform/Modules.h"
#include "platform/Paths.h"
#include "platform/SoundModule.h"

#include <QtGlobal>

namespace platform {
namespace {

// Loads the module and opens the device; nullptr when there is no sound.
std::unique_ptr<ISoundDevice> openDevice()
{
    std::string error;
    auto* create = reinterpret_cast<CreateSoundDevice*>(ModuleSymbol(kSoundModule, kSoundEntry, &error));
    if (!create) {
        qWarning("No sound: %s", error.c_str());
        return nullptr;
    }
    std::unique_ptr<ISoundDevice> device(create());
    if (!device->open())
        return nullptr;
    return device;
}

}  // namespace

SdlSoundPlayer::SdlSoundPlayer() = default;

// A device still being opened is waited for, so that it is closed in order.
SdlSoundPlayer::~SdlSoundPlayer() = default;

void SdlSoundPlayer::prepare()
{
    if (FSettled || FOpening.valid())
        return;
    FOpening = std::async(std::launch::async, openDevice);
}

ISoundDevice* SdlSoundPlayer::device()
{
    if (!FSettled) {
        FDevice = FOpening.valid() ? FOpening.get() : openDevice();
        FSettled = true;
    }
    return FDevice.get();
}

bool SdlSoundPlayer::play(const std::string& path, bool wait)
{
    ISoundDevice* sound = device();
    return sound && sound->play(NativePath(path), wait);
}

bool SdlSoundPlayer::playing() const
{
    return FSettled && FDevice && FDevice->playing();
}

}  // namespace platform
