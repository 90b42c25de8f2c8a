#include "SdlSoundPlayer.h"

#include "Paths.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {
namespace {

constexpr int kChannel = 0;

}  // namespace

void SdlSoundPlayer::ChunkFree::operator()(Mix_Chunk* chunk) const
{
    Mix_FreeChunk(chunk);
}

SdlSoundPlayer::SdlSoundPlayer() = default;

SdlSoundPlayer::~SdlSoundPlayer()
{
    if (FDevice != Device::Open)
        return;
    stop();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::openDevice()
{
    if (FDevice != Device::Unopened)
        return FDevice == Device::Open;
    FDevice = Device::Failed;
    // SDL would take SIGINT and SIGTERM for itself; the program ends on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    FDevice = Device::Open;
    return true;
}

void SdlSoundPlayer::stop()
{
    // The mixer may still read the chunk until the channel is halted.
    Mix_HaltChannel(kChannel);
    FChunk.reset();
}

bool SdlSoundPlayer::play(const std::string& path, bool wait)
{
    if (!openDevice())
        return false;
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk(Mix_LoadWAV(NativePath(path).c_str()));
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

bool SdlSoundPlayer::playing() const
{
    return FDevice == Device::Open && Mix_Playing(kChannel) != 0;
}

}  // namespace platform
