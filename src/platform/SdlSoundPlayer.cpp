#include "platform/SdlSoundPlayer.h"

#include "platform/BlockingWait.h"
#include "platform/Modules.h"
#include "platform/Paths.h"
#include "platform/SoundModule.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {
namespace {

// How often a synchronous sound looks whether it has ended.
constexpr int kPollMs = 5;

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

SdlSoundPlayer::SdlSoundPlayer(int restAfterMs) : FRestAfterMs(restAfterMs) {}

// A device still being opened is waited for, so that it is closed in order.
SdlSoundPlayer::~SdlSoundPlayer()
{
    delete FRest.data();
}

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

// A device that takes no samples (its sink suspended, its server stopped) plays
// nothing that is heard: such a sound counts as not played.
bool SdlSoundPlayer::play(const std::string& path, bool wait)
{
    ISoundDevice* sound = device();
    if (!sound)
        return false;
    bool played = sound->play(NativePath(path)) >= 0;
    if (played && wait)
        played = waitForEnd(*sound);
    if (played && !sound->flowing()) {
        sound->stop();
        played = false;
    }
    restLater();
    return played;
}

// Until the sound has ended, or the program is asked to close (the sound then
// stops at once); false when the device stopped taking samples meanwhile.
bool SdlSoundPlayer::waitForEnd(ISoundDevice& sound)
{
    while (sound.playing()) {
        if (BlockingWait(kPollMs)) {
            sound.stop();
            return true;
        }
        if (!sound.flowing())
            return false;
    }
    return true;
}

void SdlSoundPlayer::restLater()
{
    if (!FRest) {
        if (!QCoreApplication::instance())
            return;
        FRest = new QTimer(QCoreApplication::instance());
        FRest->setSingleShot(true);
        FRest->setInterval(FRestAfterMs);
        QObject::connect(FRest, &QTimer::timeout, FRest, [this] { restIfQuiet(); });
    }
    FRest->start();
}

// Still playing (a long sound played without waiting), or taking no samples
// (closing would wait for the server): looked at again later.
void SdlSoundPlayer::restIfQuiet()
{
    if (!FDevice)
        return;
    if (FDevice->playing() || !FDevice->flowing())
        FRest->start();
    else
        FDevice->rest();
}

bool SdlSoundPlayer::playing() const
{
    return FSettled && FDevice && FDevice->playing();
}

}  // namespace platform
