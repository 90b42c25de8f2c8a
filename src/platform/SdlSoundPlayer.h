#pragma once

#include "Services.h"

#include <memory>

struct Mix_Chunk;

namespace platform {

// Wave files through SDL2_mixer on a single channel: a new sound stops the one
// still playing. The audio device is opened on the first sound; when the machine
// has none, that first attempt fails at once and every sound after it is refused
// without trying again.
class SdlSoundPlayer final : public ISoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    bool play(const std::string& path, bool wait) override;
    bool playing() const;

private:
    enum class Device { Unopened, Open, Failed };
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };

    bool openDevice();
    void stop();

    Device FDevice = Device::Unopened;
    std::unique_ptr<Mix_Chunk, ChunkFree> FChunk;
};

}  // namespace platform
