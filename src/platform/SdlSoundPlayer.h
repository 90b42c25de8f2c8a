#pragma once

#include "platform/Services.h"

#include <QPointer>

#include <future>
#include <memory>

class QTimer;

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
class SdlSoundPlayer final : public ISoundPlayer {
public:
    static constexpr int kRestAfterMs = 2000;

    explicit SdlSoundPlayer(int restAfterMs = kRestAfterMs);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void prepare() override;
    bool play(const std::string& path, bool wait) override;
    bool playing() const;

private:
    ISoundDevice* device();
    bool waitForEnd(ISoundDevice& sound);
    void restLater();
    void restIfQuiet();

    std::future<std::unique_ptr<ISoundDevice>> FOpening;
    std::unique_ptr<ISoundDevice> FDevice;
    bool FSettled = false;  // FDevice is what there is: open, or null for no sound
    const int FRestAfterMs;
    QPointer<QTimer> FRest;  // one-shot, armed by every sound; owned by the application
};

}  // namespace platform
