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
    // any thread; every other call comes from the user-interface thread, after it.
    virtual bool open() = 0;
    // Starts a wave file, stopping the one still playing; false when the file
    // cannot be played, or when the device was resting and cannot be opened
    // again. The path is in the file system's encoding.
    virtual bool play(const std::string& nativePath) = 0;
    virtual bool playing() const = 0;
    // False while the open device has taken no samples for a while (its sound
    // server stopped, or the sink suspended): what plays is not heard, and
    // closing the stream would wait for the server.
    virtual bool flowing() const = 0;
    // Stops the sound still playing, if any.
    virtual void stop() = 0;
    // Closes the audio stream while no sound is wanted, so that the machine's
    // device may sleep; the next play opens it again. Only while it flows.
    virtual void rest() = 0;
};

using CreateSoundDevice = ISoundDevice*();
inline constexpr const char* kSoundModule = "brinmor_sound";
inline constexpr const char* kSoundEntry = "BrinmorCreateSoundDevice";

}  // namespace platform
