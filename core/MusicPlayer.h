#pragma once
// One music emitter's player: the component on each of the two music emitter objects, with the
// emitter's looping audio source. It fades a clip in, fades it out (and then, if one waits,
// fades the next clip in) and glides the volume; the music service (MusicManager) drives it only
// through the operations below and its fields.
//
// Per frame (Update), in this order, on game time (Time::time()):
//   1. glide: dropped while a fade runs (the fade ends at the new target instead); otherwise the
//      source moves from the glide's start volume towards `volume` along the cubic ease, and is
//      set to `volume` once the glide's time is past;
//   2. fade-in: the source rises from 0 to `volume` over `fadeIn`, then status Playing;
//   3. fade-out: the source falls from `volume` to 0 over `fadeOut`, then it stops at volume 0;
//      a pending `nextclip` then starts and fades in (on the following frames).
// A fade of length 0 ends on the first step after it began.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace rw::core {

enum class MusicPlayerStatus { Playing = 0, FadingOut = 1, FadingIn = 2 };

// The cubic ease in and out: with p = elapsed / (duration / 2), change / 2 x p^3 while p < 1,
// else change / 2 x ((p - 2)^3 + 2). 0 at the start, half the change at half time, all of it at
// the end; a duration of 0 or less gives the whole change.
float MusicEase(float elapsed, float duration, float change);

class MusicPlayer : public eng::Component {
public:
    // Not fading (whether or not a clip sounds), or which fade runs.
    MusicPlayerStatus status = MusicPlayerStatus::Playing;
    // Starts when the running fade-out ends.
    eng::ClipPtr nextclip;
    float fadeOut = 0;   // seconds of the running or next fade-out
    float fadeIn = 0;    // seconds of the running or next fade-in
    float fadeStart = 0; // game time at which the running fade began
    float volume = 1;    // target volume, 0..1
    bool smoothVolume = false;
    float smoothVolumeBeginValue = 0;
    float smoothVolumeDuration = 0;
    float smoothVolumeStart = 0;
    // The emitter's source, added with this component, looping.
    eng::AudioSource* audioSource = nullptr;

    // Renames the emitter "Music Emitter - <clip>". A sounding source fades out over fadeOut
    // first and the clip follows with fadeIn; a silent one starts the clip at once, fading in.
    void playMusic(eng::ClipPtr clip, float fadeOut, float fadeIn);
    // Fades the clip out over fadeOut; nothing follows.
    void stopMusic(float fadeOut);
    void pauseMusic();
    void unpauseMusic();
    // The new target (clamped to 0..1): glides there over duration; with 0, at once unless a
    // fade runs, which then ends at the new target.
    void setMusicVolume(float volume, float duration);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace rw::core
