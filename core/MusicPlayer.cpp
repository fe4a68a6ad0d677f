/*
 * Drives the volume of one audio source through fades. playMusic, stopMusic and setMusicVolume
 * mostly record a target and a start time, and Update, run once a frame, moves the level along
 * MusicEase and makes the change of state when the time is up.
 */
#include "core/MusicPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rw::core {

float MusicEase(float elapsed, float duration, float change) {
    if (duration <= 0) {
        return change;
    }
    const float p = elapsed / (duration / 2);
    if (p < 1) {
        return change / 2 * p * p * p;
    }
    const float q = p - 2;
    return change / 2 * (q * q * q + 2);
}

void MusicPlayer::Awake() {
    audioSource = gameObject().GetComponent<eng::AudioSource>();
    if (!audioSource) {
        audioSource = gameObject().AddComponent<eng::AudioSource>();
    }
    audioSource->SetLoop(true);
}

void MusicPlayer::playMusic(eng::ClipPtr clip, float fadeOutSeconds, float fadeInSeconds) {
    if (!clip || !audioSource) {
        return;
    }
    gameObject().SetName("Music Emitter - " + clip->name());
    // A playing source has to fade out first, so the clip waits in nextclip; a second request
    // during that fade replaces it.
    if (audioSource->isPlaying()) {
        fadeOut = fadeOutSeconds;
        fadeIn = fadeInSeconds;
        nextclip = std::move(clip);
        status = MusicPlayerStatus::FadingOut;
    } else {
        audioSource->SetVolume(0);
        audioSource->SetClip(std::move(clip));
        audioSource->Play();
        fadeIn = fadeInSeconds;
        status = MusicPlayerStatus::FadingIn;
    }
    fadeStart = eng::Time::time();
}

void MusicPlayer::stopMusic(float fadeOutSeconds) {
    fadeOut = fadeOutSeconds;
    // A clip left waiting here would start once the fade-out is over.
    nextclip.reset();
    status = MusicPlayerStatus::FadingOut;
    fadeStart = eng::Time::time();
}

void MusicPlayer::pauseMusic() {
    if (audioSource) {
        audioSource->Pause();
    }
}

void MusicPlayer::unpauseMusic() {
    if (audioSource) {
        audioSource->UnPause();
    }
}

void MusicPlayer::setMusicVolume(float newVolume, float duration) {
    volume = std::clamp(newVolume, 0.0f, 1.0f);
    // Starts from the level actually heard, so the change has no jump.
    smoothVolumeBeginValue = audioSource ? audioSource->volume() : 0.0f;
    smoothVolumeDuration = duration;
    smoothVolumeStart = eng::Time::time();
    if (duration > 0) {
        smoothVolume = true;
    } else if (status == MusicPlayerStatus::Playing && audioSource) {
        audioSource->SetVolume(volume);
    }
}

void MusicPlayer::Update() {
    if (!audioSource) {
        return;
    }
    const float now = eng::Time::time();
    if (smoothVolume) {
        // Fades write the same source volume and already aim at the new target, so the separate
        // smoothing is dropped.
        if (status != MusicPlayerStatus::Playing) {
            smoothVolume = false;
        } else {
            const float b = smoothVolumeBeginValue;
            const float e = now - smoothVolumeStart;
            if (b < volume) {
                audioSource->SetVolume(b + MusicEase(e, smoothVolumeDuration, volume - b));
            } else if (b > volume) {
                audioSource->SetVolume(b - MusicEase(e, smoothVolumeDuration, b - volume));
            }
            // Sets the exact target, overwriting an overshoot from a frame past the end.
            if (now > smoothVolumeStart + smoothVolumeDuration) {
                audioSource->SetVolume(volume);
                smoothVolume = false;
            }
        }
    }
    if (status == MusicPlayerStatus::FadingIn) {
        if (now < fadeStart + fadeIn) {
            audioSource->SetVolume(MusicEase(now - fadeStart, fadeIn, volume));
        } else {
            audioSource->SetVolume(volume);
            status = MusicPlayerStatus::Playing;
        }
    }
    if (status == MusicPlayerStatus::FadingOut) {
        if (now < fadeStart + fadeOut) {
            audioSource->SetVolume(volume - MusicEase(now - fadeStart, fadeOut, volume));
        } else {
            audioSource->Stop();
            audioSource->SetVolume(0);
            // Playing here means that no fade runs; the source itself may be silent.
            status = MusicPlayerStatus::Playing;
            if (nextclip) {
                audioSource->SetClip(std::move(nextclip));
                nextclip.reset();
                audioSource->Play();
                fadeStart = now;
                status = MusicPlayerStatus::FadingIn;
            }
        }
    }
}

} // namespace rw::core
