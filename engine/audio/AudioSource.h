#pragma once
// A component that plays audio clips: one main clip (music, a looped ambience, a stroke that
// cuts the previous one) and any number of one-shots on top of it (interface and board
// sounds sharing one emitter). Every source plays in 2D: no position, distance or Doppler.
//
// The source makes its voice on the current device (AudioDevice.h) when it first needs one and
// keeps that device; it stops and releases the voice when it is disabled or destroyed, so a
// source that ends with its scene cuts whatever it played. Volume, loop and clip are kept on
// the component and survive that (a re-enabled source plays at the volume it had).
//
// Volume is 0..1 (clamped) and applies at once to the main clip and to every one-shot still
// sounding. Setting a different clip stops the main clip (as a player swapping the record
// would); Play starts the clip from its beginning, cutting the previous play and resuming a
// paused source. isPlaying is the main clip's state; one-shots are not counted. A source that
// is not active and enabled plays nothing.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const ClipPtr& clip() const { return _clip; }
    void SetClip(ClipPtr clip);
    float volume() const { return _volume; }
    void SetVolume(float volume);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const ClipPtr& clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    // The device voice, 0 before the first use (tests read the null device by it).
    VoiceId voice() const { return _voice; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId Ensure();
    void Release();

    ClipPtr _clip;
    float _volume = 1;
    bool _loop = false;
    std::shared_ptr<IAudioDevice> _device;
    VoiceId _voice = 0;
};

} // namespace eng
