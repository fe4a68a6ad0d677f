/*
 * Drives one device voice for a component. The first Play or PlayOneShot to pass its checks
 * creates the voice, and Release gives it up on disable, destroy or destruction. Volume and loop
 * are also kept here, so values set without a voice reach the next one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace eng {

AudioSource::~AudioSource() {
    Release(); // a source that never woke has no OnDestroy
}

VoiceId AudioSource::Ensure() {
    if (_voice == 0) {
        // Stored with the voice because an id means something only to the device that issued it.
        _device = Audio::DevicePtr();
        _voice = _device->CreateVoice();
        _device->SetVolume(_voice, _volume);
        _device->SetLoop(_voice, _loop);
    }
    return _voice;
}

void AudioSource::Release() {
    if (_voice != 0 && _device) {
        _device->DestroyVoice(_voice);
    }
    // Clearing both makes repeated calls harmless, as OnDisable, OnDestroy and the destructor may
    // each run.
    _voice = 0;
    _device.reset();
}

void AudioSource::SetClip(ClipPtr clip) {
    if (clip == _clip) {
        return;
    }
    if (_voice != 0 && _device->IsPlaying(_voice)) {
        _device->Stop(_voice);
    }
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice != 0) {
        _device->SetVolume(_voice, _volume);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice != 0) {
        _device->SetLoop(_voice, _loop);
    }
}

void AudioSource::Play() {
    // Checked before Ensure, so a disabled source does not gain a new voice after OnDisable
    // released it.
    if (!_clip || !isActiveAndEnabled()) {
        return;
    }
    Ensure();
    _device->Play(_voice, _clip, _loop);
}

void AudioSource::Stop() {
    if (_voice != 0) {
        _device->Stop(_voice);
    }
}

void AudioSource::Pause() {
    if (_voice != 0) {
        _device->Pause(_voice);
    }
}

void AudioSource::UnPause() {
    if (_voice != 0) {
        _device->Resume(_voice);
    }
}

void AudioSource::PlayOneShot(const ClipPtr& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) {
        return;
    }
    Ensure();
    _device->PlayOneShot(_voice, clip, volumeScale);
}

bool AudioSource::isPlaying() const {
    return _voice != 0 && _device->IsPlaying(_voice);
}

float AudioSource::time() const {
    return _voice != 0 ? _device->Time(_voice) : 0.0f;
}

void AudioSource::OnDisable() {
    Release();
}

void AudioSource::OnDestroy() {
    Release();
}

} // namespace eng
