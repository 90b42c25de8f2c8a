#include "platform/SdlSoundPlayer.h"

#include "platform/BlockingWait.h"
#include "platform/Modules.h"
#include "platform/Paths.h"
#include "platform/SoundModule.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// How often a synchronous sound looks whether it has ended.
constexpr int kPollMs = 5;

// Loads the module and opens the device; nullptr when there is no sound, and
// then error says why when the module is to blame. Any thread: it prints nothing.
std::unique_ptr<ISoundDevice> openDevice(std::string& error)
{
    auto* create = reinterpret_cast<CreateSoundDevice*>(ModuleSymbol(kSoundModule, kSoundEntry, &error));
    if (!create)
        return nullptr;
    std::unique_ptr<ISoundDevice> device(create());
    if (!device->open())
        return nullptr;
    return device;
}

}  // namespace

// What the player and its worker share. A player that stops waiting marks it
// abandoned; the worker then keeps what it opened to itself.
struct SdlSoundPlayer::Opening {
    std::mutex lock;
    std::condition_variable settled;
    bool done = false;
    bool abandoned = false;
    std::unique_ptr<ISoundDevice> device;
    std::string error;
};

SdlSoundPlayer::SdlSoundPlayer(int restAfterMs)
{
    FRest.setSingleShot(true);
    FRest.setInterval(restAfterMs);
    QObject::connect(&FRest, &QTimer::timeout, &FRest, [this] { restIfQuiet(); });
}

// A device still being opened is waited for, within bounds, so that it is
// closed in order (FDevice goes after this body).
SdlSoundPlayer::~SdlSoundPlayer()
{
    if (!FOpening)
        return;
    Opening& opening = *FOpening;
    std::unique_lock guard(opening.lock);
    if (opening.settled.wait_for(guard, std::chrono::milliseconds(kOpeningWaitMs), [&] { return opening.done; }))
        FDevice = std::move(opening.device);
    else
        opening.abandoned = true;
}

void SdlSoundPlayer::prepare()
{
    if (FSettled || FOpening)
        return;
    auto opening = std::make_shared<Opening>();
    try {
        std::thread([opening] {
            std::string error;
            std::unique_ptr<ISoundDevice> device = openDevice(error);
            const std::lock_guard guard(opening->lock);
            // Closing it here could run beside the exit's teardown: it is left
            // open for the little time the process has.
            if (opening->abandoned)
                static_cast<void>(device.release());
            opening->device = std::move(device);
            opening->error = std::move(error);
            opening->done = true;
            opening->settled.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return;  // no thread to be had: the first sound opens the device itself
    }
    FOpening = std::move(opening);
}

ISoundDevice* SdlSoundPlayer::device()
{
    if (!FSettled) {
        std::string error;
        if (FOpening) {
            std::unique_lock guard(FOpening->lock);
            FOpening->settled.wait(guard, [this] { return FOpening->done; });
            FDevice = std::move(FOpening->device);
            error = std::move(FOpening->error);
        } else {
            FDevice = openDevice(error);
        }
        FOpening.reset();
        if (!error.empty())
            qWarning("No sound: %s", error.c_str());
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
    bool played = sound->play(NativePath(path));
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

// Without an application there is no event loop to time the rest.
void SdlSoundPlayer::restLater()
{
    if (QCoreApplication::instance())
        FRest.start();
}

// Still playing (a long sound played without waiting), or taking no samples
// (closing would wait for the server): looked at again later.
void SdlSoundPlayer::restIfQuiet()
{
    if (!FDevice)
        return;
    if (FDevice->playing() || !FDevice->flowing())
        FRest.start();
    else
        FDevice->rest();
}

bool SdlSoundPlayer::playing() const
{
    return FSettled && FDevice && FDevice->playing();
}

}  // namespace platform
