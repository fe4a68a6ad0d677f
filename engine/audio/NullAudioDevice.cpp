/*
 * Simulates playback with arithmetic on timestamps instead of sound. Each voice keeps the start
 * times of its main clip and one-shots, and whether one still sounds is worked out on demand from
 * the elapsed time and the clip's length. Pauses work in two layers: an application pause freezes
 * PlayTime for the whole device, while a voice pause freezes that voice's position until Resume
 * moves its start times on. Play, Stop, Pause, Resume and PlayOneShot also append to the record,
 * but only when the voice exists.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

const char* AudioRecordKindName(AudioRecord::Kind kind) {
    switch (kind) {
    case AudioRecord::Kind::Play:
        return "Play";
    case AudioRecord::Kind::OneShot:
        return "OneShot";
    case AudioRecord::Kind::Stop:
        return "Stop";
    case AudioRecord::Kind::Pause:
        return "Pause";
    case AudioRecord::Kind::Resume:
        return "Resume";
    }
    return "?";
}

// Not corrected for pauses: records are stamped with this clock, while playback positions use
// PlayTime.
double NullAudioDevice::Now() const {
    return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0;
}

// Subtracts both the finished application pauses and the one in progress, so the value does not
// jump when a pause ends. With 2 s of earlier pauses and a pause begun at 10, a Now() of 14 gives
// 14 - 2 - 4 = 8; ending the pause there makes the total 6, and 14 - 6 is 8 again.
double NullAudioDevice::PlayTime() const {
    const double now = Now();
    // The clamp covers a clock that reads less than it did at the pause, as when Now() falls to 0
    // because no engine runs any more.
    const double held = _appPaused ? std::max(0.0, now - _appPausedAt) : 0.0;
    return now - _appPausedTotal - held;
}

double NullAudioDevice::Position(const Voice& v, const Playback& p) const {
    return (v.paused ? v.pausedAt : PlayTime()) - p.startedAt;
}

// The end is exclusive: a 2 s clip without loop has run out at position 2.0 exactly.
bool NullAudioDevice::Sounding(const Voice& v, const Playback& p, bool loop) const {
    return p.clip && (loop || Position(v, p) < p.clip->exactLength());
}

// Only PlayOneShot calls this, to keep the list from growing. Queries test Sounding themselves, so
// a finished entry left here is not reported.
void NullAudioDevice::Prune(Voice& v) const {
    std::erase_if(v.oneShots, [this, &v](const Playback& p) { return !Sounding(v, p, false); });
}

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

void NullAudioDevice::Record(AudioRecord::Kind kind, VoiceId voice, const std::string& clip, float volume,
                             bool loop) {
    _records.push_back(AudioRecord{kind, voice, clip, volume, loop, Now()});
    while (_records.size() > kRecordLimit) {
        _records.pop_front();
    }
}

VoiceId NullAudioDevice::CreateVoice() {
    const VoiceId id = _nextVoice++;
    _voices.emplace(id, Voice{});
    return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) {
    _voices.erase(voice);
}

void NullAudioDevice::Play(VoiceId voice, const ClipPtr& clip, bool loop) {
    Voice* v = Find(voice);
    if (!v || !clip) {
        return;
    }
    // Resuming a paused voice first, so its one-shots go on from where they were held.
    if (v->paused) {
        Resume(voice);
    }
    // Overwriting the playback cuts the previous main clip without a Stop record; one-shots are
    // left alone.
    v->main = Playback{clip, PlayTime(), 1};
    v->hasMain = true;
    v->loop = loop;
    Record(AudioRecord::Kind::Play, voice, clip->name(), v->volume, loop);
}

void NullAudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    // Stop clears hasMain but not main.clip, so a later Stop or Pause still records the last
    // clip's name while Clip() answers nullptr.
    Record(AudioRecord::Kind::Stop, voice, v->main.clip ? v->main.clip->name() : "", v->volume);
    v->hasMain = false;
    v->paused = false;
    v->oneShots.clear();
}

void NullAudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->paused) {
        return;
    }
    v->pausedAt = PlayTime();
    v->paused = true;
    Record(AudioRecord::Kind::Pause, voice, v->main.clip ? v->main.clip->name() : "", v->volume);
}

void NullAudioDevice::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) {
        return;
    }
    // Moving the start times on by the held time keeps each position: started at 10, paused at 12
    // and resumed at 15 gives a start of 13, so the position is 2 again.
    const double held = PlayTime() - v->pausedAt;
    v->main.startedAt += held;
    for (Playback& p : v->oneShots) {
        p.startedAt += held;
    }
    v->paused = false;
    Record(AudioRecord::Kind::Resume, voice, v->main.clip ? v->main.clip->name() : "", v->volume);
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void NullAudioDevice::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    // A clip that has already run out stays finished; one still sounding keeps its position.
    if (v->hasMain && v->loop && !loop && v->main.clip) {
        // Drops the whole rounds already played, so the clip ends with the current round instead
        // of at once. For a 2 s clip at position 5, floor(2.5) * 2 = 4 is added to the start,
        // leaving position 1 and one more second to sound.
        const double length = v->main.clip->exactLength();
        const double position = Position(*v, v->main);
        if (length > 0 && position >= length) {
            v->main.startedAt += std::floor(position / length) * length;
        }
    }
    v->loop = loop;
}

void NullAudioDevice::PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip) {
        return;
    }
    Prune(*v);
    const float scale = std::max(0.0f, volumeScale);
    // On a paused voice the one-shot starts at pausedAt, so it waits at position 0 and Resume
    // shifts it with the others.
    v->oneShots.push_back(Playback{clip, v->paused ? v->pausedAt : PlayTime(), scale});
    Record(AudioRecord::Kind::OneShot, voice, clip->name(), std::min(1.0f, v->volume * scale));
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->hasMain && !v->paused && Sounding(*v, v->main, v->loop);
}

float NullAudioDevice::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->hasMain || !Sounding(*v, v->main, v->loop)) {
        return 0;
    }
    const double length = v->main.clip->exactLength();
    const double position = std::max(0.0, Position(*v, v->main));
    // Wraps a looping clip into its current round; the length test keeps fmod from dividing by
    // zero.
    return static_cast<float>(length > 0 ? std::fmod(position, length) : 0.0);
}

void NullAudioDevice::SetApplicationPaused(bool paused) {
    // A repeated pause must not move _appPausedAt forward, or the first part of the pause would
    // count as playback.
    if (paused == _appPaused) {
        return;
    }
    const double now = Now();
    if (paused) {
        _appPausedAt = now;
    } else {
        _appPausedTotal += std::max(0.0, now - _appPausedAt);
    }
    _appPaused = paused;
}

std::vector<AudioRecord> NullAudioDevice::RecordsOf(AudioRecord::Kind kind) const {
    std::vector<AudioRecord> out;
    std::copy_if(_records.begin(), _records.end(), std::back_inserter(out),
                 [kind](const AudioRecord& r) { return r.kind == kind; });
    return out;
}

float NullAudioDevice::Volume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

ClipPtr NullAudioDevice::Clip(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->hasMain ? v->main.clip : nullptr;
}

std::vector<std::string> NullAudioDevice::OneShotsPlaying(VoiceId voice) const {
    std::vector<std::string> names;
    if (const Voice* v = Find(voice)) {
        for (const Playback& p : v->oneShots) {
            if (Sounding(*v, p, false)) {
                names.push_back(p.clip->name());
            }
        }
    }
    return names;
}

} // namespace eng
