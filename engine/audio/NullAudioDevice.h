#pragma once
// The silent device. It plays nothing, but keeps each voice's state as a real device would
// (what plays, where, at which volume, whether a clip without loop has run out) and records
// every request, so tests and headless runs can check what the game asked to hear.
//
// Time is the frame clock: the running engine's unscaled time (audio does not slow down with
// the game's time scale), or 0 with no engine running; nothing advances on its own. A clip
// started at t has run out once t + length has passed; a looping one never does. Time held
// while a voice or the application is paused does not count.
//
// The record keeps the last kRecordLimit entries, so a long headless run cannot grow it without
// bound.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

struct AudioRecord {
    enum class Kind { Play, OneShot, Stop, Pause, Resume };
    Kind kind;
    VoiceId voice;
    std::string clip; // the clip's name; for Stop, Pause and Resume the voice's main clip ("" if none)
    float volume;     // what it sounds at: the voice's volume (x the one-shot's factor)
    bool loop;        // Play: whether the clip loops
    double time;      // device time of the request
};

const char* AudioRecordKindName(AudioRecord::Kind kind);

class NullAudioDevice final : public IAudioDevice {
public:
    static constexpr size_t kRecordLimit = 4096;

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const ClipPtr& clip, bool loop) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) override;
    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetApplicationPaused(bool paused) override;

    // --- For tests.
    const std::deque<AudioRecord>& records() const { return _records; }
    std::vector<AudioRecord> RecordsOf(AudioRecord::Kind kind) const;
    void ClearRecords() { _records.clear(); }
    float Volume(VoiceId voice) const;
    // The voice's main clip (playing or not), or nullptr.
    ClipPtr Clip(VoiceId voice) const;
    // Names of the one-shots still sounding on the voice.
    std::vector<std::string> OneShotsPlaying(VoiceId voice) const;
    size_t VoiceCount() const { return _voices.size(); }
    bool applicationPaused() const { return _appPaused; }
    // Device time now, in seconds.
    double Now() const;

private:
    struct Playback {
        ClipPtr clip;
        double startedAt = 0; // device time at which position 0 was (moved on by pauses)
        float scale = 1;
    };
    struct Voice {
        Playback main;
        bool hasMain = false;
        bool loop = false;
        bool paused = false;
        double pausedAt = 0;
        float volume = 1;
        std::vector<Playback> oneShots;
    };

    // Time that counts for playback: frozen while the application is paused.
    double PlayTime() const;
    bool Sounding(const Voice& v, const Playback& p, bool loop) const;
    double Position(const Voice& v, const Playback& p) const;
    void Prune(Voice& v) const;
    void Record(AudioRecord::Kind kind, VoiceId voice, const std::string& clip, float volume,
                bool loop = false);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    std::deque<AudioRecord> _records;
    bool _appPaused = false;
    double _appPausedAt = 0;
    double _appPausedTotal = 0; // seconds the application spent paused
};

} // namespace eng
