#pragma once

#include "platform/Services.h"

#include <QTimer>

#include <memory>

namespace platform {

class ISoundDevice;

// Wave files through SDL2_mixer on a single channel: a new sound stops the one
// still playing. SDL lives in the sound module (Modules.h), loaded with the audio
// device on first need: on a worker thread once prepare() has been called, else
// by the first sound. When the machine has no device (or the module is missing),
// every sound is refused without trying again.
//
// The audio stream rests (is closed) once nothing has played for restAfterMs, so
// that the sound server may let the machine's device sleep; the next sound opens
// it again. A sound server gone meanwhile only makes those sounds fail; a sink
// that takes no samples (suspended) makes them count as not played.
//
// The player owns its worker: destroying it waits up to kOpeningWaitMs for a
// device still being opened and closes it in order. A worker that takes longer
// (a sound server that does not answer) is abandoned: what it opens is never
// used nor closed, and it touches nothing that the player or the exit tears down
// (modules stay loaded to the end, Modules.h). The program's player belongs to
// ProgramServices, so that all this happens before the application goes.
class SdlSoundPlayer final : public ISoundPlayer {
public:
    static constexpr int kRestAfterMs = 2000;
    // Opening takes 30 to 100 ms here; ten times that before giving up on it.
    static constexpr int kOpeningWaitMs = 1000;

    explicit SdlSoundPlayer(int restAfterMs = kRestAfterMs);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void prepare() override;
    bool play(const std::string& path, bool wait) override;
    bool playing() const;

private:
    struct Opening;

    ISoundDevice* device();
    bool waitForEnd(ISoundDevice& sound);
    void restLater();
    void restIfQuiet();

    std::shared_ptr<Opening> FOpening;  // shared with the worker while it runs
    std::unique_ptr<ISoundDevice> FDevice;
    bool FSettled = false;  // FDevice is what there is: open, or null for no sound
    QTimer FRest;  // one-shot, armed by every sound; goes first, before FDevice
};

}  // namespace platform
