#pragma once
// The audio device: what a backend implements to make sound. The engine's audio sources talk
// to it through voices; a voice is one source's playback slot: one main clip (played, looped,
// paused, stopped) plus any number of one-shots layered on it. The voice's volume applies to
// its main clip and, scaled by each one's own factor, to every one-shot it carries, including
// those already sounding.
//
// Devices:
//   NullAudioDevice (NullAudioDevice.h)  plays nothing, records what was asked, and keeps
//                                         time by the frame clock: tests, headless runs and
//                                         machines with no audio device;
//   the SDL_mixer device (engine/backend/sdl/SdlAudio.h), installed by the SDL backend.
// Clip lengths come from the clips themselves (AudioClip.h), so every device agrees on them.
//
// The current device is process-wide, like the font metrics: a backend installs its device in
// Init and removes it in Shutdown; until one is installed (and after), a default null device
// answers. Sources keep the device they made their voice on, so swapping devices never sends a
// voice to the wrong one. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace eng {

using VoiceId = uint32_t; // 0 is no voice

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    virtual VoiceId CreateVoice() = 0;
    // Stops everything on the voice and forgets it; later calls with the id do nothing.
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Starts the clip from its beginning as the voice's main clip (cutting the previous one),
    // looping or once, at the voice's volume. A paused voice is resumed.
    virtual void Play(VoiceId voice, const ClipPtr& clip, bool loop) = 0;
    // Stops the main clip and every one-shot of the voice.
    virtual void Stop(VoiceId voice) = 0;
    // Holds the main clip and the one-shots where they are; Resume continues them.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0; // 0..1
    // Takes effect on the main clip's next pass through its end (a device may only honour it
    // at the next Play).
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Plays the clip once on top of whatever the voice plays, at volume x volumeScale.
    virtual void PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) = 0;

    // The main clip sounds: started, not paused, not stopped, not run out.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the main clip (within the clip: a looping clip starts again at 0); 0 when
    // nothing plays.
    virtual float Time(VoiceId voice) const = 0;

    // The application went to the background (true) or came back (false): everything holds,
    // and on return exactly what sounded before goes on. Voices paused on their own stay paused.
    virtual void SetApplicationPaused(bool paused) = 0;
};

class NullAudioDevice;

class Audio {
public:
    // The installed device, or the default null device.
    static IAudioDevice& Device();
    static std::shared_ptr<IAudioDevice> DevicePtr();
    // Installs a device; nullptr goes back to the default null device.
    static void SetDevice(std::shared_ptr<IAudioDevice> device);
    // The default null device (the one answering while no device is installed).
    static NullAudioDevice& DefaultNullDevice();
};

} // namespace eng
