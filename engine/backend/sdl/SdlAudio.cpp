/*
 * Plays sound through SDL_mixer and chooses between that and the silent null device.
 * SdlAudio::Start opens the audio subsystem and the mixer and installs an SdlAudioDevice, or
 * installs the null device when a step fails. The device maps each voice to mixer channels: a
 * table beside the mixer's own says which voice started what on each channel, and decoded clips
 * are shared through a cache with a size limit. Stop closes the device before the mixer, because
 * sources may still hold a pointer to it.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlaceholder.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// The buffer length in sample frames: 1024 at 44100 Hz is about 23 ms of sound per refill.
constexpr int kChunkSize = 1024;

using ChunkPtr = std::shared_ptr<Mix_Chunk>;

// Clamps and then scales to the mixer's range of 0 to 128: 0.5 gives 64, and a one-shot whose
// product is 1.5 gives 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The counter's origin is arbitrary, so only differences between two readings mean anything.
double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Owns the voices, the channel table and the chunk cache. After Close it can outlive the mixer:
// _open is false, so Live answers false and Start returns -1 without a mixer call.
class SdlAudioDevice final : public IAudioDevice {
public:
    // The table must be as long as the mixer's channel list. SdlAudio::Start allocates the same
    // number just before it makes the device, and FreeChannel grows both together.
    SdlAudioDevice() : _channels(SdlAudio::kInitialChannels) {}
    ~SdlAudioDevice() override { Close(); }

    // Halts every channel and frees every chunk; the device answers nothing afterwards.
    void Close() {
        if (!_open) {
            return;
        }
        // Sound stops before the table and the cache give up their references, as the last
        // reference to a chunk frees the memory the mixer plays from.
        Mix_HaltChannel(-1);
        _channels.clear();
        _chunks.clear();
        _voices.clear();
        _open = false;
    }

    VoiceId CreateVoice() override {
        const VoiceId id = _nextVoice++;
        _voices.emplace(id, Voice{});
        return id;
    }

    void DestroyVoice(VoiceId voice) override {
        // Channels refer to the voice by id, so they are halted and cleared before the id goes.
        Stop(voice);
        _voices.erase(voice);
    }

    void Play(VoiceId voice, const ClipPtr& clip, bool loop) override {
        Voice* v = Find(voice);
        if (!v || !clip) {
            return;
        }
        // Comes before Start so that the old clip's channel is free again and can be reused at
        // once. The old clip is cut even when the new one then fails to start.
        HaltMain(voice, *v);
        v->paused = false;
        v->loop = loop;
        v->clip = clip;
        v->mainChannel = Start(voice, clip, loop, 1.0f, *v);
        v->startedAt = PlayTime(); // after the decode: the clock starts with the sound
        ResumeHeldOneShots(voice, *v);
    }

    void Stop(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v || !_open) {
            return;
        }
        // Covers the main clip and the one-shots alike, since both are in the table under the
        // voice's id. Clearing an entry also lets go of its chunk, which the cache may then evict.
        for (size_t ch = 0; ch < _channels.size(); ++ch) {
            if (_channels[ch].voice == voice) {
                if (Live(static_cast<int>(ch))) {
                    Mix_HaltChannel(static_cast<int>(ch));
                }
                _channels[ch] = Channel{};
            }
        }
        v->mainChannel = -1;
        v->paused = false;
    }

    void Pause(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v || v->paused) {
            return;
        }
        v->paused = true;
        v->pausedAt = PlayTime();
        ForLive(voice, [](int ch) { Mix_Pause(ch); });
    }

    void Resume(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v || !v->paused) {
            return;
        }
        v->paused = false;
        // Moves the start on by the held time: started at 10, paused at 12 and resumed at 15 gives
        // 13, so Time reads 2 again.
        v->startedAt += PlayTime() - v->pausedAt;
        // While the application is paused the channels stay held; SetApplicationPaused(false)
        // resumes them, as the voice no longer counts as paused.
        if (!_appPaused) {
            ForLive(voice, [](int ch) { Mix_Resume(ch); });
        }
    }

    void SetVolume(VoiceId voice, float volume) override {
        Voice* v = Find(voice);
        if (!v) {
            return;
        }
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        // Works from the scale kept per channel, not from the channel's present volume, so
        // clamping loses nothing. A one-shot of scale 3 on a voice at 0.5 plays at full volume;
        // lowering the voice to 0.2 gives 0.6.
        ForLive(voice, [this, v](int ch) {
            Mix_Volume(ch, MixVolume(v->volume * _channels[static_cast<size_t>(ch)].scale));
        });
    }

    void SetLoop(VoiceId voice, bool loop) override {
        // The mixer fixes a channel's loop count when it starts; the next Play uses this.
        if (Voice* v = Find(voice)) {
            v->loop = loop;
        }
    }

    void PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) override {
        Voice* v = Find(voice);
        if (!v || !clip) {
            return;
        }
        const int ch = Start(voice, clip, false, std::max(0.0f, volumeScale), *v);
        // A one-shot on a paused voice takes its channel now but is held until Resume or Play lets
        // it go.
        if (ch >= 0 && (v->paused || _appPaused)) {
            Mix_Pause(ch);
        }
    }

    bool IsPlaying(VoiceId voice) const override {
        const Voice* v = Find(voice);
        return v && !v->paused && v->mainChannel >= 0 && Live(v->mainChannel);
    }

    float Time(VoiceId voice) const override {
        const Voice* v = Find(voice);
        if (!v || v->mainChannel < 0 || !Live(v->mainChannel) || !v->clip) {
            return 0;
        }
        const double length = v->clip->exactLength();
        const double position = std::max(0.0, (v->paused ? v->pausedAt : PlayTime()) - v->startedAt);
        // The start time is not moved as the mixer loops, so the position is wrapped here: 5 s
        // into a 2 s loop reads 1.
        return static_cast<float>(length > 0 ? std::fmod(position, length) : 0.0);
    }

    void SetApplicationPaused(bool paused) override {
        if (paused == _appPaused || !_open) {
            return;
        }
        const double now = NowSeconds();
        if (paused) {
            _appPausedAt = now;
        } else {
            // Adding the finished pause to the total keeps PlayTime continuous, so the voices'
            // start times need no change.
            _appPausedTotal += now - _appPausedAt;
        }
        _appPaused = paused;
        for (size_t ch = 0; ch < _channels.size(); ++ch) {
            const int c = static_cast<int>(ch);
            if (!Live(c)) {
                continue;
            }
            if (paused) {
                // Voice pauses and the application pause share the mixer's one pause state per
                // channel. On the way back, only channels whose voice is not paused itself may
                // resume.
                Mix_Pause(c);
            } else if (const Voice* v = Find(_channels[ch].voice); v && !v->paused) {
                Mix_Resume(c);
            }
        }
    }

private:
    // What this device last started on a mixer channel. An entry outlives its sound: it stays
    // until the voice is stopped, its main clip is replaced or another sound takes the channel,
    // which is why Live also asks the mixer. Voice 0 marks an unused entry, as ids start at 1.
    struct Channel {
        VoiceId voice = 0;
        float scale = 1;
        ChunkPtr chunk; // keeps the chunk alive while the channel may play it
    };
    // startedAt and pausedAt are PlayTime values and follow the main clip only. One-shots have no
    // clock here; the mixer alone knows when they end.
    struct Voice {
        ClipPtr clip;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        int mainChannel = -1;
        double startedAt = 0;
        double pausedAt = 0;
    };
    // bytes remembers what was added to _cachedBytes, so eviction takes off the same amount.
    struct CacheEntry {
        ChunkPtr chunk;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };

    Voice* Find(VoiceId voice) {
        auto it = _voices.find(voice);
        return it == _voices.end() ? nullptr : &it->second;
    }
    const Voice* Find(VoiceId voice) const {
        auto it = _voices.find(voice);
        return it == _voices.end() ? nullptr : &it->second;
    }

    // Playback time: SDL's clock without the time the application spent paused.
    double PlayTime() const {
        const double now = NowSeconds();
        return now - _appPausedTotal - (_appPaused ? now - _appPausedAt : 0.0);
    }

    // The channel still plays (or holds) the chunk this device started on it.
    bool Live(int ch) const {
        if (!_open || ch < 0 || static_cast<size_t>(ch) >= _channels.size()) {
            return false;
        }
        const Channel& c = _channels[static_cast<size_t>(ch)];
        return c.voice != 0 && c.chunk && Mix_Playing(ch) && Mix_GetChunk(ch) == c.chunk.get();
    }

    template <typename Fn> void ForLive(VoiceId voice, Fn&& fn) {
        for (size_t ch = 0; ch < _channels.size(); ++ch) {
            if (_channels[ch].voice == voice && Live(static_cast<int>(ch))) {
                fn(static_cast<int>(ch));
            }
        }
    }

    void HaltMain(VoiceId voice, Voice& v) {
        // The main clip may have ended and its channel gone to another voice. The voice check
        // keeps that voice's sound from being halted and its entry from being wiped.
        if (v.mainChannel >= 0 && static_cast<size_t>(v.mainChannel) < _channels.size() &&
            _channels[static_cast<size_t>(v.mainChannel)].voice == voice) {
            if (Live(v.mainChannel)) {
                Mix_HaltChannel(v.mainChannel);
            }
            _channels[static_cast<size_t>(v.mainChannel)] = Channel{};
        }
        v.mainChannel = -1;
    }

    // Play on a paused voice resumes it, one-shots included.
    void ResumeHeldOneShots(VoiceId voice, const Voice& v) {
        // Play has already marked the voice as running, so its channels only need holding here
        // until the application comes back.
        if (_appPaused) {
            ForLive(voice, [](int ch) { Mix_Pause(ch); });
            return;
        }
        ForLive(voice, [&v](int ch) {
            // The main channel was started a moment ago and is not held; only the older one-shots
            // need resuming.
            if (ch != v.mainChannel) {
                Mix_Resume(ch);
            }
        });
    }

    // Returns a channel with nothing on it, or -1 when the limit is reached. Mix_Playing also
    // counts paused channels, so held sounds do not lose theirs.
    int FreeChannel() {
        for (size_t ch = 0; ch < _channels.size(); ++ch) {
            if (!Mix_Playing(static_cast<int>(ch))) {
                return static_cast<int>(ch);
            }
        }
        if (static_cast<int>(_channels.size()) >= SdlAudio::kMaxChannels) {
            return -1;
        }
        // Doubles the count up to the limit. The first added channel has the old size as its
        // index: growing from 16 to 32 returns 16. Channels already playing are not disturbed.
        const size_t grown = std::min<size_t>(_channels.size() * 2, SdlAudio::kMaxChannels);
        const size_t first = _channels.size();
        Mix_AllocateChannels(static_cast<int>(grown));
        _channels.resize(grown);
        return static_cast<int>(first);
    }

    // Shared by Play and PlayOneShot. Returns the mixer channel, or -1 when the device is closed,
    // no chunk can be made, no channel is free or the mixer refuses; the channel table is left as
    // it was in those cases.
    int Start(VoiceId voice, const ClipPtr& clip, bool loop, float scale, const Voice& v) {
        if (!_open) {
            return -1;
        }
        ChunkPtr chunk = ChunkFor(*clip);
        if (!chunk) {
            return -1;
        }
        const int ch = FreeChannel();
        if (ch < 0) {
            // Logged once in the device's life, so a busy scene does not fill the log.
            if (!_warnedFull) {
                Log::Warning(Cat("Every audio channel is busy; a sound was dropped: ", clip->path()));
                _warnedFull = true;
            }
            return -1;
        }
        // The volume goes on before the start, so a quiet sound never begins with a burst.
        Mix_Volume(ch, MixVolume(v.volume * scale));
        if (Mix_PlayChannel(ch, chunk.get(), loop ? -1 : 0) < 0) {
            Log::Error(Cat("A sound could not start: ", clip->path(), ": ", Mix_GetError()));
            return -1;
        }
        if (_appPaused) {
            Mix_Pause(ch);
        }
        // Written only after the start succeeded. The previous entry's chunk reference is dropped
        // here, and the new one keeps the chunk from being evicted.
        _channels[static_cast<size_t>(ch)] = Channel{voice, scale, std::move(chunk)};
        return ch;
    }

    // Ties Mix_FreeChunk to the last reference, whether the cache or a channel holds it.
    static ChunkPtr Wrap(Mix_Chunk* chunk) {
        return chunk ? ChunkPtr(chunk, [](Mix_Chunk* c) { Mix_FreeChunk(c); }) : nullptr;
    }

    // Wrapping the samples as a WAV lets the mixer convert them from the placeholder rate to the
    // output format. The 1 makes it close the reader; the chunk has its own copy of the sound, so
    // wav may go at return.
    static ChunkPtr FromPcm(const std::vector<int16_t>& pcm) {
        const std::string wav = EncodeWav(pcm, kPlaceholderRate);
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        return rw ? Wrap(Mix_LoadWAV_RW(rw, 1)) : nullptr;
    }

    // Returns the decoded clip, from the cache if possible. A clip whose file fails to decode gets
    // the generated placeholder, and that is cached too, so the file is not tried again while the
    // entry lasts.
    ChunkPtr ChunkFor(const AudioClip& clip) {
        if (auto it = _chunks.find(clip.id()); it != _chunks.end()) {
            it->second.lastUse = ++_useCounter;
            return it->second.chunk;
        }
        ChunkPtr chunk;
        if (!clip.isPlaceholder()) {
            chunk = Wrap(Mix_LoadWAV(clip.file().string().c_str()));
            // insert reports true only for an id not seen before, so each clip's failure is logged
            // once, even if it is evicted and decoded again.
            if (!chunk && _decodeFailures.insert(clip.id()).second) {
                Log::Error(Cat(SdlAudio::DecodeFailedText, clip.path(), ": ", Mix_GetError()));
            }
        }
        if (!chunk) {
            chunk = FromPcm(PlaceholderPcm(clip.name(), clip.kind()));
        }
        if (!chunk) {
            return nullptr;
        }
        const size_t bytes = chunk->alen;
        // The lookup above found no entry for this id, so the bytes are not counted twice. The
        // local chunk is a second reference that keeps Trim from evicting the new entry at once,
        // even if it exceeds the limit by itself.
        _chunks[clip.id()] = CacheEntry{chunk, bytes, ++_useCounter};
        _cachedBytes += bytes;
        Trim();
        return chunk;
    }

    // Frees the least recently used chunks that nothing plays until the cache fits again.
    void Trim() {
        while (_cachedBytes > SdlAudio::kCacheBytes) {
            auto victim = _chunks.end();
            for (auto it = _chunks.begin(); it != _chunks.end(); ++it) {
                // A count of 1 means that only the cache holds the chunk. Among those, the
                // smallest lastUse is the oldest use, as the counter rises with every request.
                if (it->second.chunk.use_count() == 1 &&
                    (victim == _chunks.end() || it->second.lastUse < victim->second.lastUse)) {
                    victim = it;
                }
            }
            if (victim == _chunks.end()) {
                return; // everything cached is in use
            }
            _cachedBytes -= victim->second.bytes;
            _chunks.erase(victim);
        }
    }

    bool _open = true;
    std::vector<Channel> _channels; // index = mixer channel
    std::map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    std::map<uint64_t, CacheEntry> _chunks; // by clip id
    size_t _cachedBytes = 0;
    uint64_t _useCounter = 0;
    std::set<uint64_t> _decodeFailures;
    bool _warnedFull = false;
    bool _appPaused = false;
    double _appPausedAt = 0;
    double _appPausedTotal = 0;
};

// What SdlAudio::Start has brought up so far. Stop reads it to undo just those steps, so it also
// works after a start that failed halfway.
struct State {
    std::shared_ptr<SdlAudioDevice> device;
    bool subsystem = false;
    bool mixer = false;
};

State& TheState() {
    static State state;
    return state;
}

// Callers that have something to undo call Stop first; the other way round, Stop would remove the
// null device again.
void Silent(const std::string& reason) {
    Log::Info(Cat(SdlAudio::NoDeviceText, reason));
    Audio::SetDevice(std::make_shared<NullAudioDevice>());
}

} // namespace

bool SdlAudio::Start() {
    State& s = TheState();
    if (s.device) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Silent(SDL_GetError());
        return false;
    }
    s.subsystem = true;
    // A driver that discards the sound is no device: the null device keeps the same times
    // without decoding anything. The disk driver keeps it, in a file.
    const char* driver = SDL_GetCurrentAudioDriver();
    // Copied into a string because the name is still needed after Stop has shut the subsystem
    // down.
    const std::string driverName = driver ? driver : "";
    if (driverName.empty() || driverName == "dummy") {
        Stop();
        Silent(driverName.empty() ? "no audio driver" : Cat("the \"", driverName, "\" driver"));
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3); // missing codecs show when a clip fails to decode
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkSize) != 0) {
        // Taken before Stop, whose own SDL calls could replace the error text.
        const std::string reason = Mix_GetError();
        Stop();
        Silent(reason);
        return false;
    }
    s.mixer = true;
    Mix_AllocateChannels(kInitialChannels);
    s.device = std::make_shared<SdlAudioDevice>();
    Audio::SetDevice(s.device);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Asks the mixer for the rate and channels it really opened, which can differ from those
    // requested.
    Mix_QuerySpec(&frequency, &format, &channels);
    Log::Info(Cat("Audio: ", driverName, ", ", frequency, " Hz, ", channels, " channels"));
    return true;
}

// Undoes Start in reverse: the device lets go of its channels and chunks while the mixer is still
// open, then the mixer closes, then the subsystem. The cleared flags keep a second call from
// closing anything twice.
void SdlAudio::Stop() {
    State& s = TheState();
    if (s.device) {
        s.device->Close();
        s.device.reset();
    }
    Audio::SetDevice(nullptr);
    if (s.mixer) {
        Mix_CloseAudio();
        s.mixer = false;
    }
    Mix_Quit();
    if (s.subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.subsystem = false;
    }
}

void SdlAudio::SetApplicationPaused(bool paused) {
    // Goes through the current device, not through TheState, so the null device put in by Silent
    // is paused as well.
    Audio::Device().SetApplicationPaused(paused);
}

} // namespace eng
