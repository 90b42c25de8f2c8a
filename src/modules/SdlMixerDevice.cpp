// The sound module: SDL2_mixer on a single channel.
#include "platform/SoundModule.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <type_traits>

namespace {

constexpr int kChannel = 0;

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

class SdlMixerDevice final : public platform::ISoundDevice {
public:
    SdlMixerDevice() = default;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    ~SdlMixerDevice() override
    {
        if (!FOpen)
            return;
        stop();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() override
    {
        // SDL would take SIGINT and SIGTERM for itself; the program ends on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(1);
        FOpen = true;
        return true;
    }

    bool play(const std::string& nativePath, bool wait) override
    {
        if (!FOpen)
            return false;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk(Mix_LoadWAV(nativePath.c_str()));
        if (!chunk)
            return false;
        stop();
        if (Mix_PlayChannel(kChannel, chunk.get(), 0) < 0)
            return false;
        FChunk = std::move(chunk);
        while (wait && Mix_Playing(kChannel))
            SDL_Delay(5);
        return true;
    }

    bool playing() const override { return FOpen && Mix_Playing(kChannel) != 0; }

private:
    void stop()
    {
        // The mixer may still read the chunk until the channel is halted.
        Mix_HaltChannel(kChannel);
        FChunk.reset();
    }

    bool FOpen = false;
    std::unique_ptr<Mix_Chunk, ChunkFree> FChunk;
};

}  // namespace

// The caller owns the device it gets.
extern "C" platform::ISoundDevice* BrinmorCreateSoundDevice()
{
    return new SdlMixerDevice;
}

// The entry's type must stay what the program expects.
static_assert(std::is_same_v<decltype(BrinmorCreateSoundDevice), platform::CreateSoundDevice>);
