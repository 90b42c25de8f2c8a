#pragma once

#include <string>

// The sound module's side of the sound player (see Modules.h): one wave at a
// time on the machine's default audio device through SDL2_mixer. The module
// exports kSoundEntry, a CreateSoundDevice.
namespace platform {

class ISoundDevice {
public:
    virtual ~ISoundDevice() = default;
    // Opens the audio device: false when the machine has none. Called once, on
    // any thread; every other call comes from the user-interface thread.
    virtual bool open() = 0;
    // Plays a wave file, stopping the one still playing; with wait, returns when
    // it has ended. The path is in the file system's encoding. False when the
    // file cannot be played.
    virtual bool play(const std::string& nativePath, bool wait) = 0;
    virtual bool playing() const = 0;
};

using CreateSoundDevice = ISoundDevice*();
inline constexpr const char* kSoundModule = "brinmor_sound";
inline constexpr const char* kSoundEntry = "BrinmorCreateSoundDevice";

}  // namespace platform
