// The sound module: SDL2_mixer on a single channel.
#include "platform/SoundModule.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <memory>
#include <type_traits>

namespace {

constexpr int kChannel = 0;
// SDL mixes every 23 ms while the device takes samples.
constexpr Uint64 kStallMs = 300;

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// While resting, SDL's audio part is shut down whole: nothing of the sound
// server's connection is kept, so a server restarted meanwhile is found anew.
class SdlMixerDevice final : public platform::ISoundDevice {
public:
    SdlMixerDevice() = default;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    // A device that no longer flows is left as it is: closing it would wait
    // for a server that does not answer, and the process is ending.
    ~SdlMixerDevice() override
    {
        if (flowing())
            rest();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }

    bool open() override
    {
        // SDL would take SIGINT and SIGTERM for itself; the program ends on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // What sound servers and mixers call the stream (else the file name and
        // "Audio Stream").
        SDL_SetHint(SDL_HINT_APP_NAME, "Тарквиль");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Звуки игры");
        return start();
    }

    bool play(const std::string& nativePath) override
    {
        if (!FOpen && !start())
            return false;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk(Mix_LoadWAV(nativePath.c_str()));
        if (!chunk)
            return false;
        stop();
        if (Mix_PlayChannel(kChannel, chunk.get(), 0) < 0)
            return false;
        FChunk = std::move(chunk);
        return true;
    }

    bool playing() const override { return FOpen && Mix_Playing(kChannel) != 0; }

    bool flowing() const override { return !FOpen || SDL_GetTicks64() - FLastMix.load() < kStallMs; }

    void stop() override
    {
        if (!FOpen)
            return;
        // The mixer may still read the chunk until the channel is halted.
        Mix_HaltChannel(kChannel);
        FChunk.reset();
    }

    void rest() override
    {
        if (!FOpen || !flowing())
            return;
        stop();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        FOpen = false;
    }

private:
    bool start()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(1);
        FLastMix = SDL_GetTicks64();
        Mix_SetPostMix(noteMix, this);
        // Opened again after a rest, SDL tries only the driver that worked: the
        // others would fail as well, and some say so at every try.
        if (const char* driver = SDL_GetCurrentAudioDriver())
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        FOpen = true;
        return true;
    }

    // Called by SDL's audio thread after every mix.
    static void noteMix(void* device, Uint8*, int)
    {
        static_cast<SdlMixerDevice*>(device)->FLastMix = SDL_GetTicks64();
    }

    bool FOpen = false;
    std::atomic<Uint64> FLastMix{0};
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
