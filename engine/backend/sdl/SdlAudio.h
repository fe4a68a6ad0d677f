#pragma once
// Sound through SDL2_mixer. Start opens the mixer and installs its device as the engine's
// audio device (AudioDevice.h); Stop closes it and goes back to the default null device. The
// SDL backend calls both from its Init and Shutdown, and passes the application's pause state
// on every frame.
//
// No sound card, or SDL's "dummy" driver (SDL_AUDIODRIVER=dummy), is not a failure: one info
// line (NoDeviceText) is logged and a null device is installed, so the game starts and runs
// silently and still keeps clip times. SDL's "disk" driver is a real device: it writes what the
// mixer outputs to SDL_DISKAUDIOFILE (44.1 kHz, 16-bit stereo), which is how the mix is checked
// on a machine without a sound card.
//
// How voices map onto the mixer: every voice, music included, plays Mix_Chunks on mixer
// channels; Mix_Music is not used. The game crossfades between two music emitters, which needs
// two streams sounding at once with independent volumes, and SDL_mixer has only one Mix_Music
// stream; chunks on channels give any number of them, each with its own Mix_Volume. A voice's
// main clip takes one channel; each one-shot takes another for as long as it sounds (the
// channel count grows on demand up to kMaxChannels; beyond it a one-shot is dropped). Music is
// therefore decoded whole into memory when first played: decoded chunks are cached by clip and
// the least recently used ones are freed once the cache passes kCacheBytes (a chunk that is
// sounding is never freed).
//
// Placeholders (AudioPlaceholder.h) are turned into chunks from their synthesised samples, and
// a file SDL_mixer cannot decode plays as its placeholder (logged once). Voice times are kept
// on SDL's clock from the moment of the play, paused along with the voice and the application.
//
// Looping is fixed when a clip starts: SetLoop takes effect at the next Play (the mixer cannot
// change the loop count of a channel that is playing).

#include <cstddef>
#include <string_view>

namespace eng {

class SdlAudio {
public:
    // "No audio device, the game runs silently: <reason>" (info)
    static constexpr std::string_view NoDeviceText = "No audio device, the game runs silently: ";
    // "Audio clip could not be decoded, playing a placeholder: <path>: <reason>" (error, once per clip)
    static constexpr std::string_view DecodeFailedText =
        "Audio clip could not be decoded, playing a placeholder: ";

    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 128;
    static constexpr size_t kCacheBytes = size_t{160} << 20;

    // True when real sound plays; false when the null device was installed instead.
    static bool Start();
    static void Stop();
    // Holds (true) or continues (false) everything that sounds; called once per frame.
    static void SetApplicationPaused(bool paused);
};

} // namespace eng
