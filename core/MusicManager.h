#pragma once
// The game's music and sound service, all static.
//
// Music runs on two persistent music emitters, each an object with a MusicPlayer: one plays the
// current track, the other is free. A change of track is a crossfade: the current player fades
// out while the free one fades the new track in, then the two swap roles. Play modes: "map"
// (the map track), "match3" (the level rotation of "Track_1".."Track_7") and "" (one named track
// or nothing); asking for the mode already on does nothing, so a scene change never restarts
// the music that plays.
//
// Level rotation: each pick is a track other than the one before it, played n = 2 or 3 times
// through (the source loops); the next change is a timer of L x n - 4 seconds (L the clip's
// length), a delayed call bound to the then current emitter, so killing that emitter's tweens
// cancels it. A rotation opens with a track other than the profile's LastMatch3Track and
// writes its opening track back there. Draws come from the cosmetic random stream.
//
// Sound effects play by name from the sound table, as one-shots on the shared "Sound Emitter"
// whose volume is the sound volume. LoadSounds rebuilds the table for each scene: the scene's
// template-cache sounds, then every clip under "Sounds/", then a synthesised placeholder for
// each name the game plays that neither source had (GameSoundNames and the names registered
// from data). A name not in the table is logged once (UnknownSoundText) and plays nothing; its
// length is 0. Before the first LoadSounds, sounds play nothing and have length 0, silently.
//
// Tracks load from TRACKS_DIRECTORY + name on every request (the clip store caches the file's
// header only). The game's track names (GameTrackNames) fall back to placeholders; any other
// missing track logs MissingMusicText and leaves the music as it was.
//
// State: the class-wide fields below belong to the running engine: a new engine (every test)
// starts afresh, with no emitters and no sound table. The hooks are process-wide; app/ sets
// them once:
//   MusicManager::SetHooks({
//       .musicVolume = [] { return profile MusicVolume; },
//       .soundVolume = [] { return profile SoundVolume; },
//       .lastMatch3Track = [] { return profile LastMatch3Track; },
//       .setLastMatch3Track = [](const std::string& t) { profile LastMatch3Track = t; },
//       .sceneSounds = [] { the current UIPrefabCache's sounds as SceneSound },
//       .rootObject = [] { &GameManager's object },
//       .sceneCanvas = [] { the current scene's interface canvas object },
//   });
// An unset hook falls back to the profile's defaults (volumes 0.5, LastMatch3Track kept in the
// service for the run), no scene sounds, emitters at the top of the hierarchy.
//
// Emitters: the two music emitters ("Current Music Emitter", "Free Music Emitter") and the
// shared sound emitter are made on first use under the root object and survive scene loads;
// the pickaxe emitter ("Sound Emitter(pickaxe)") sits under the scene's canvas and ends with
// the scene (made again on the next stroke). Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MusicPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace rw::core {

class MusicManager {
public:
    static constexpr float CROSSFADE_TIME = 4.0f;
    static constexpr std::string_view TRACKS_DIRECTORY = "music/";
    static constexpr std::string_view SOUNDS_DIRECTORY = "Sounds";
    // Level tracks in the rotation (the game-wide MATCH_TRACKS_COUNT).
    static constexpr int MatchTracksCount = 7;
    static constexpr float DefaultVolume = 0.5f;
    static constexpr float PickaxeVolumeFactor = 0.2f;

    static constexpr std::string_view CurrentEmitterName = "Current Music Emitter";
    static constexpr std::string_view FreeEmitterName = "Free Music Emitter";
    static constexpr std::string_view SoundEmitterName = "Sound Emitter";
    static constexpr std::string_view PickaxeEmitterName = "Sound Emitter(pickaxe)";

    // "Could not find music \"<name>\" in Resources folder." (info)
    static constexpr std::string_view MissingMusicText = "Could not find music ";
    // "Sound not in the sound table: <name>" (warning, once per name and run)
    static constexpr std::string_view UnknownSoundText = "Sound not in the sound table: ";
    // "Sound file not found: <path>" (warning, once per path and run)
    static constexpr std::string_view MissingSoundFileText = "Sound file not found: ";
    // "Two different sounds are named <name>; the first is kept" (warning)
    static constexpr std::string_view DuplicateSoundText = "Two different sounds are named ";

    // A sound clip of the scene's template cache.
    struct SceneSound {
        std::string name;
        std::string path;
    };

    struct Hooks {
        std::function<float()> musicVolume;
        std::function<float()> soundVolume;
        std::function<std::string()> lastMatch3Track;
        std::function<void(const std::string&)> setLastMatch3Track;
        std::function<std::vector<SceneSound>()> sceneSounds;
        std::function<eng::GameObject*()> rootObject;
        std::function<eng::GameObject*()> sceneCanvas;
    };
    static void SetHooks(Hooks hooks);
    static const Hooks& hooks();

    // --- Class-wide state.
    // "", "map" or "match3".
    static std::string& PlayMode();
    static std::vector<std::string>& AvailableMath3Tracks();
    static std::string& lastMatch3Track();
    // The sound table; nullptr before the first LoadSounds.
    static const std::map<std::string, eng::ClipPtr, std::less<>>* Sounds();
    // The shared sound emitter's source, made on first use.
    static eng::AudioSource* SoundSource();
    // The pickaxe emitter's source, or nullptr while there is none.
    static eng::AudioSource* PickaxeSoundSource();
    static int& previousPickaxeSound();
    // The music players; both emitters are made on first use.
    static MusicPlayer* CurrentPlayer();
    static MusicPlayer* FreePlayer();

    // --- Music.
    static void InitMusicManager();
    static void PlayMapTrack();
    static void PlayMatch3Tracks();
    static void PlayNextMatch3Track();
    static void PlayTrack(const std::string& name, float crossfade);
    // Returns the clip's length in seconds, 0 when the track is missing.
    static float playCrossfade(const std::string& name, float fadeOut, float fadeIn);
    static float playCrossfade(const eng::ClipPtr& clip, float fadeOut, float fadeIn);
    static void play(const std::string& name, float fadeOut, float fadeIn);
    static void play(const eng::ClipPtr& clip, float fadeOut, float fadeIn);
    static void stop(float fadeOut);
    static void StopMusic();
    static void StopAll();
    static void pause();
    static void unpause();
    static void setLoop(bool loop);
    static void setMusicVolume(float volume, float duration);
    static void setSoundVolume(float volume);
    // Around an ad: true sets music (at once) and sound to 0; false puts both back to the
    // profile's volumes (music with no fade).
    static void MuteForAd(bool zero);

    // --- Sound effects.
    static void LoadSounds();
    static void playSound(std::string_view name);
    static void playSound(const eng::ClipPtr& clip);
    static void playSingleSound(std::string_view name);
    static void playSoundByPath(std::string_view path);
    // The clip of that name; nullptr (logged once) when the table lacks it.
    static eng::ClipPtr GetSound(std::string_view name);
    // The same without a log line, for callers that expect a miss.
    static eng::ClipPtr getSoundClip(std::string_view name);
    static float GetSoundLength(std::string_view name);
    static bool HaveSounds();
    static void StopAllSounds();
    static void PlayPickaxe();
    static void SetPickaxeSoundVolume(float factor);

    // --- Names that must always sound: placeholders stand in when assets/ lacks them.
    static const std::vector<std::string>& GameTrackNames();
    static const std::vector<std::string>& GameSoundNames();
    // Sound names that come from data (obstacle, firework and weather sounds, voice lines);
    // kept for this run and entered at the next LoadSounds.
    static void RegisterSoundNames(const std::vector<std::string>& names);
};

} // namespace rw::core
