#pragma once

#include "platform/Services.h"

#include <future>
#include <memory>

namespace platform {

class ISoundDevice;

// Wave files through SDL2_mixer on a single channel: a new sound stops the one
// still playing. SDL lives in the sound module (Modules.h), loaded with the audio
// device on first need: on a worker thread once prepare() has been called, else
// by the first sound. When the machine has no device (or the module is missing),
// every sound is refused without trying again.
class SdlSoundPlayer final : public ISoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void prepare() override;
    bool play(const std::string& path, bool wait) override;
    bool playing() const;

private:
    ISoundDevice* device();

    std::future<std::unique_ptr<ISoundDevice>> FOpening;
    std::unique_ptr<ISoundDevice> FDevice;
    bool FSettled = false;  // FDevice is what there is: open, or null for no sound
};

}  // namespace platform
