#include "platform/SdlSoundPlayer.h"

#include "platform/Modules.h"
#include "platform/Paths.h"
#include "platform/SoundModule.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {
namespace {

// How often a synchronous sound looks whether it has ended.
constexpr int kPollMs = 5;
// A device that stops taking samples (its sound server stopped or gone) leaves
// a sound playing for ever: this long after its own length it is given up.
constexpr std::chrono::milliseconds kStallMargin{1000};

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

bool SdlSoundPlayer::play(const std::string& path, bool wait)
{
    ISoundDevice* sound = device();
    if (!sound)
        return false;
    const int length = sound->play(NativePath(path));
    if (length >= 0) {
        FSoundEnds = SteadyClock::now() + std::chrono::milliseconds(length);
        if (wait)
            waitForEnd(*sound);
    }
    restLater();
    return length >= 0;
}

// Until the sound has ended, or the program is asked to close: the sound then
// stops at once.
void SdlSoundPlayer::waitForEnd(ISoundDevice& sound)
{
    while (sound.playing()) {
        if (SleepUnlessCloseRequested(kPollMs)) {
            sound.stop();
            return;
        }
        if (stalled()) {
            sound.rest();  // the next sound opens the device anew
            return;
        }
    }
}

bool SdlSoundPlayer::stalled() const
{
    return SteadyClock::now() > FSoundEnds + kStallMargin;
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

void SdlSoundPlayer::restIfQuiet()
{
    if (!FDevice)
        return;
    if (FDevice->playing() && !stalled())
        FRest->start();  // a long sound played without waiting
    else
        FDevice->rest();
}

bool SdlSoundPlayer::playing() const
{
    return FSettled && FDevice && FDevice->playing();
}

}  // namespace platform
