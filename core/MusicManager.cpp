/*
 * Turns requests for a map, level or named track into crossfades between two music emitters, and
 * requests for a sound name into a table lookup and a one-shot. The shared data sits in one State
 * that TheState hands out and wipes when the engine changes, while the hooks sit beside it and
 * outlive the engine. Track changes go through LoadTrack and playCrossfade, which swaps the
 * emitters; PlayNextMatch3Track then hangs a timer on the new current one that calls it again.
 * LoadSounds has to fill the table before a name can sound, whereas playSoundByPath goes round the
 * table.
 */
#include "core/MusicManager.h"

#include <algorithm>
#include <set>

#include "core/MissingArt.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"

namespace rw::core {

namespace {

using eng::ClipPtr;
using SoundTable = std::map<std::string, ClipPtr, std::less<>>;

// Data of one engine run. The handles may be empty, either because nothing was made yet or because
// the object is gone, so code tests them before use. An empty optional in sounds means LoadSounds
// has not run, which differs from a table that lacks a name.
struct State {
    uint64_t engineSerial = 0;
    std::string playMode;
    std::vector<std::string> playlist;
    std::string lastMatch3Track;
    std::optional<SoundTable> sounds;
    eng::Handle<MusicPlayer> current;
    eng::Handle<MusicPlayer> free;
    eng::Handle<eng::AudioSource> soundSource;
    eng::Handle<eng::AudioSource> pickaxeSource;
    int previousPickaxeSound = 0;
    // Stand-in for the profile's LastMatch3Track while no hook is set.
    std::string storedLastMatch3Track;
    std::set<std::string, std::less<>> reported; // unknown names and paths already logged
    std::vector<std::string> registeredNames;
};

// Returns the one State, first replacing it with a fresh one when the serial of the running engine
// differs from the stored serial; with no engine the serial counts as 0. The object itself is
// static, so a reference stays valid across calls, though a change of engine resets what it refers
// to.
State& TheState() {
    static State s;
    const uint64_t serial = eng::Engine::HasCurrent() ? eng::Engine::Current().Serial() : 0;
    if (s.engineSerial != serial) {
        s = State{};
        // Has to follow the reset, which puts engineSerial back to 0; without it the next call
        // would see a difference again and wipe the state once more.
        s.engineSerial = serial;
    }
    return s;
}

// Kept apart from State so that the reset in TheState does not drop the callbacks.
MusicManager::Hooks& TheHooks() {
    static MusicManager::Hooks hooks;
    return hooks;
}

float ProfileMusicVolume() {
    const auto& h = TheHooks();
    return h.musicVolume ? h.musicVolume() : MusicManager::DefaultVolume;
}

float ProfileSoundVolume() {
    const auto& h = TheHooks();
    return h.soundVolume ? h.soundVolume() : MusicManager::DefaultVolume;
}

std::string ProfileLastMatch3Track() {
    const auto& h = TheHooks();
    return h.lastMatch3Track ? h.lastMatch3Track() : TheState().storedLastMatch3Track;
}

void SetProfileLastMatch3Track(const std::string& track) {
    const auto& h = TheHooks();
    if (h.setLastMatch3Track) {
        h.setLastMatch3Track(track);
    } else {
        TheState().storedLastMatch3Track = track;
    }
}

// A persistent object under the root object (or at the top, kept across scene loads).
eng::GameObject* MakePersistent(std::string_view name) {
    auto& engine = eng::Engine::Current();
    eng::GameObject* parent = TheHooks().rootObject ? TheHooks().rootObject() : nullptr;
    eng::GameObject* object = engine.CreateGameObject(std::string(name), parent);
    engine.DontDestroyOnLoad(object);
    return object;
}

MusicPlayer* MakeMusicEmitter(std::string_view name) {
    return MakePersistent(name)->AddComponent<MusicPlayer>();
}

// Tests the two handles separately, so an emitter that still exists keeps its player and its music
// when the other has to be made.
void EnsureMusicEmitters() {
    State& s = TheState();
    if (!s.current) {
        s.current = MakeMusicEmitter(MusicManager::CurrentEmitterName);
    }
    if (!s.free) {
        s.free = MakeMusicEmitter(MusicManager::FreeEmitterName);
    }
}

// Cancels the rotation timers (and any other tween) bound to a music emitter.
void CancelTimers(const eng::Handle<MusicPlayer>& player) {
    // An empty handle is passed over rather than filled, so cancelling timers does not create
    // emitters as a side effect.
    if (MusicPlayer* p = player.Get()) {
        eng::Tweens::Kill(&p->gameObject());
    }
}

void CancelAllTimers() {
    State& s = TheState();
    CancelTimers(s.current);
    CancelTimers(s.free);
}

bool IsGameTrack(std::string_view name) {
    const auto& names = MusicManager::GameTrackNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A game track falls back to a placeholder and is reported as missing art, so the rotation keeps
// its timing without the file. Another name may give a null clip, which callers take as a sign to
// leave the music alone.
ClipPtr LoadTrack(const std::string& name) {
    const std::string path = eng::Cat(MusicManager::TRACKS_DIRECTORY, name);
    ClipPtr clip = IsGameTrack(name) ? eng::AudioClips::LoadOrPlaceholder(path, eng::ClipKind::Music)
                                     : eng::AudioClips::Load(path, eng::ClipKind::Music);
    if (clip && clip->isPlaceholder()) {
        MissingArt::Report(MissingArt::Music, name);
    }
    if (!clip) {
        eng::Log::Info(eng::Cat(MusicManager::MissingMusicText, "\"", name, "\" in Resources folder."));
    }
    return clip;
}

void ReportOnce(std::string_view text, std::string_view what) {
    State& s = TheState();
    // The insert succeeds the first time a text is met, and that result decides whether to log.
    // The set belongs to State, so a new engine logs the same name again.
    if (s.reported.insert(std::string(what)).second) {
        eng::Log::Warning(eng::Cat(text, what));
    }
}

// Adds the clip under the name; a different clip already there keeps its place.
void Enter(SoundTable& table, const std::string& name, ClipPtr clip) {
    if (!clip || name.empty()) {
        return;
    }
    // emplace leaves an existing entry untouched, so the order in which LoadSounds enters its
    // sources decides which clip wins. The clip is copied in, not moved, because its path is still
    // needed for the comparison below.
    auto [it, added] = table.emplace(name, clip);
    // The same file reached through both sources is one sound, not a clash.
    if (!added && it->second->path() != clip->path()) {
        eng::Log::Warning(eng::Cat(MusicManager::DuplicateSoundText, name, "; the first is kept"));
    }
}

// Looks a name up in the table; logs an unknown name once.
ClipPtr Lookup(std::string_view name, bool report) {
    State& s = TheState();
    // No table yet is not an unknown name: returning before the report keeps early calls out of
    // the log and out of the reported set.
    if (!s.sounds) {
        return nullptr;
    }
    if (auto it = s.sounds->find(name); it != s.sounds->end()) {
        // A game name the assets lack sounds as its stand-in, and says so.
        if (it->second->isPlaceholder()) {
            MissingArt::Report(MissingArt::Sound, name);
        }
        return it->second;
    }
    if (report) {
        ReportOnce(MusicManager::UnknownSoundText, name);
    }
    return nullptr;
}

} // namespace

// --- Hooks and state

void MusicManager::SetHooks(Hooks hooks) {
    TheHooks() = std::move(hooks);
}

const MusicManager::Hooks& MusicManager::hooks() {
    return TheHooks();
}

std::string& MusicManager::PlayMode() {
    return TheState().playMode;
}

std::vector<std::string>& MusicManager::AvailableMath3Tracks() {
    return TheState().playlist;
}

std::string& MusicManager::lastMatch3Track() {
    return TheState().lastMatch3Track;
}

const std::map<std::string, ClipPtr, std::less<>>* MusicManager::Sounds() {
    State& s = TheState();
    return s.sounds ? &*s.sounds : nullptr;
}

eng::AudioSource* MusicManager::SoundSource() {
    State& s = TheState();
    // The profile volume is read once, when the emitter is made; later changes reach it through
    // setSoundVolume.
    if (!s.soundSource) {
        auto* source = MakePersistent(SoundEmitterName)->AddComponent<eng::AudioSource>();
        source->SetLoop(false);
        source->SetVolume(ProfileSoundVolume());
        s.soundSource = source;
    }
    return s.soundSource.Get();
}

eng::AudioSource* MusicManager::PickaxeSoundSource() {
    return TheState().pickaxeSource.Get();
}

int& MusicManager::previousPickaxeSound() {
    return TheState().previousPickaxeSound;
}

MusicPlayer* MusicManager::CurrentPlayer() {
    EnsureMusicEmitters();
    return TheState().current.Get();
}

MusicPlayer* MusicManager::FreePlayer() {
    EnsureMusicEmitters();
    return TheState().free.Get();
}

// --- Music

void MusicManager::InitMusicManager() {
    State& s = TheState();
    // The calls below also make the two emitters if they do not exist yet. Emptying playMode lets
    // the next PlayMapTrack or PlayMatch3Tracks start, and a rotation timer that fires while the
    // mode is empty returns from PlayNextMatch3Track without effect.
    s.lastMatch3Track.clear();
    setLoop(true);
    setMusicVolume(DefaultVolume, 0);
    s.playlist.clear();
    s.playMode.clear();
}

void MusicManager::PlayMapTrack() {
    State& s = TheState();
    if (s.playMode == "map") {
        return;
    }
    s.playMode = "map";
    // The rotation timer hangs on one of the two emitters, and the crossfade below swaps their
    // roles, so both are cleared before it.
    CancelAllTimers();
    playCrossfade("Track_map", CROSSFADE_TIME, CROSSFADE_TIME);
}

void MusicManager::PlayMatch3Tracks() {
    State& s = TheState();
    if (s.playMode == "match3") {
        return;
    }
    // The profile's track becomes the previous one, so that PlayNextMatch3Track leaves it out of
    // the opening draw. An empty name excludes nothing, and the seven tracks are then all
    // candidates.
    s.lastMatch3Track = ProfileLastMatch3Track();
    // Set before PlayNextMatch3Track is called, which returns at once in another mode.
    s.playMode = "match3";
    s.playlist.clear();
    for (int i = 1; i <= MatchTracksCount; ++i) {
        s.playlist.push_back(eng::Cat("Track_", i));
    }
    CancelTimers(s.current);
    PlayNextMatch3Track();
    // By now lastMatch3Track holds the opening pick. Later picks of the rotation are not written
    // back here, so the profile remembers what a level opened with.
    SetProfileLastMatch3Track(TheState().lastMatch3Track);
}

// One step of the rotation, called by PlayMatch3Tracks and then by its own timer. The previous
// track is taken out of the playlist, one of the rest is drawn, and the previous one goes back in.
// With seven tracks and Track_3 as previous, the draw is among six and the list ends with seven
// again, Track_3 last.
void MusicManager::PlayNextMatch3Track() {
    State& s = TheState();
    if (s.playMode != "match3") {
        return;
    }
    EnsureMusicEmitters();
    // A direct call may come while the timer of the last step is still pending; dropping it keeps
    // two chains of changes from running side by side.
    CancelTimers(s.current);
    const std::string previous = s.lastMatch3Track;
    // Only a track that was in the playlist goes back in: a stale or foreign name from the
    // profile must not join the rotation.
    bool tookOut = false;
    if (!previous.empty()) {
        if (auto it = std::find(s.playlist.begin(), s.playlist.end(), previous); it != s.playlist.end()) {
            s.playlist.erase(it);
            tookOut = true;
        }
    }
    // A playlist whose one entry is the previous track is empty at this point. The entry is put
    // back and the music goes on looping, with no further timer.
    if (s.playlist.empty()) {
        if (tookOut) {
            s.playlist.push_back(previous);
        }
        return;
    }
    // The upper bound is exclusive: with six entries left the index runs from 0 to 5. The empty
    // case has returned above, so the range holds at least one value.
    const int index = eng::Random::Cosmetic().Range(0, static_cast<int>(s.playlist.size()));
    const std::string pick = s.playlist[static_cast<size_t>(index)];
    s.lastMatch3Track = pick;
    // Put back after the draw, so it could not be picked now but can be picked in the step after
    // this one.
    if (tookOut) {
        s.playlist.push_back(previous);
    }
    ClipPtr clip = LoadTrack(pick);
    if (!clip) {
        return; // no fade, no swap, and no next change
    }
    const float length = playCrossfade(clip, CROSSFADE_TIME, CROSSFADE_TIME);
    const int times = eng::Random::Cosmetic().Range(2, 4);
    // Read after playCrossfade, whose swap has made the emitter with the new track the current
    // one; the timer belongs on that emitter.
    if (MusicPlayer* current = TheState().current.Get()) {
        // For a clip of 60 s and two passes the delay is 60 * 2 - 4 = 116 s, so the next crossfade
        // covers the last 4 s of the second pass.
        eng::Tweens::DelayedCall(length * static_cast<float>(times) - CROSSFADE_TIME, [] {
            PlayNextMatch3Track();
        }).SetTarget(&current->gameObject());
    }
}

void MusicManager::PlayTrack(const std::string& name, float crossfade) {
    // Leaves the map or level mode, so a later PlayMapTrack or PlayMatch3Tracks starts its music
    // instead of taking it as already on.
    TheState().playMode.clear();
    CancelAllTimers();
    playCrossfade(name, crossfade, crossfade);
}

float MusicManager::playCrossfade(const std::string& name, float fadeOut, float fadeIn) {
    ClipPtr clip = LoadTrack(name);
    return clip ? playCrossfade(clip, fadeOut, fadeIn) : 0.0f;
}

float MusicManager::playCrossfade(const ClipPtr& clip, float fadeOut, float fadeIn) {
    if (!clip) {
        return 0;
    }
    // Makes sure both handles are filled, since they are used below without a test.
    EnsureMusicEmitters();
    State& s = TheState();
    s.current->stopMusic(fadeOut);
    // The fade-out of 0 matters when the free emitter still sounds from an earlier crossfade: the
    // clip is then queued, and the player's next Update cuts the old track and starts the new one.
    // On a silent emitter the clip starts right away.
    s.free->playMusic(clip, 0, fadeIn);
    // Swapped last, since the two calls above rely on the old roles. Code that wants the emitter
    // of the new track has to ask for current after this.
    std::swap(s.current, s.free);
    return clip->length();
}

void MusicManager::play(const std::string& name, float fadeOut, float fadeIn) {
    if (ClipPtr clip = LoadTrack(name)) {
        play(clip, fadeOut, fadeIn);
    }
}

void MusicManager::play(const ClipPtr& clip, float fadeOut, float fadeIn) {
    if (clip) {
        // Changes the track on one emitter with no swap: a track that plays there fades out
        // completely before the new one fades in.
        CurrentPlayer()->playMusic(clip, fadeOut, fadeIn);
    }
}

void MusicManager::stop(float fadeOut) {
    CurrentPlayer()->stopMusic(fadeOut);
    // The free emitter may still be fading out from the last crossfade, so it gets the new fade
    // time as well.
    FreePlayer()->stopMusic(fadeOut);
}

void MusicManager::StopMusic() {
    CancelAllTimers();
    CurrentPlayer()->stopMusic(CROSSFADE_TIME);
}

void MusicManager::StopAll() {
    stop(0);
    if (eng::AudioSource* source = TheState().soundSource.Get()) {
        source->Stop();
    }
}

void MusicManager::pause() {
    CurrentPlayer()->pauseMusic();
    FreePlayer()->pauseMusic();
}

void MusicManager::unpause() {
    for (MusicPlayer* player : {CurrentPlayer(), FreePlayer()}) {
        // A source that is already playing is left alone.
        if (player->audioSource && !player->audioSource->isPlaying()) {
            player->unpauseMusic();
        }
    }
}

void MusicManager::setLoop(bool loop) {
    for (MusicPlayer* player : {CurrentPlayer(), FreePlayer()}) {
        if (player->audioSource) {
            player->audioSource->SetLoop(loop);
        }
    }
}

void MusicManager::setMusicVolume(float volume, float duration) {
    // Both players get the volume, because the free one uses it as the target of its fade at the
    // next crossfade.
    CurrentPlayer()->setMusicVolume(volume, duration);
    FreePlayer()->setMusicVolume(volume, duration);
}

void MusicManager::setSoundVolume(float volume) {
    SoundSource()->SetVolume(volume);
}

// Unmuting reads the profile afresh, so a volume changed in the profile during the ad takes
// effect.
void MusicManager::MuteForAd(bool zero) {
    setMusicVolume(zero ? 0.0f : ProfileMusicVolume(), 0);
    setSoundVolume(zero ? 0.0f : ProfileSoundVolume());
}

// --- Sound effects

void MusicManager::LoadSounds() {
    // Built aside and put in place at the end, so a lookup made meanwhile, for example from the
    // sceneSounds hook, still sees the previous table whole.
    SoundTable table;
    if (const auto& sceneSounds = TheHooks().sceneSounds) {
        for (const SceneSound& sound : sceneSounds()) {
            ClipPtr clip = eng::AudioClips::LoadOrPlaceholder(sound.path, eng::ClipKind::Effect);
            Enter(table, sound.name.empty() ? clip->name() : sound.name, clip);
        }
    }
    for (ClipPtr& clip : eng::AudioClips::LoadFolder(SOUNDS_DIRECTORY)) {
        // The name is copied out before the clip is moved; asking for it inside the call could
        // come after the move, as the order of arguments is not fixed.
        const std::string name = clip->name();
        Enter(table, name, std::move(clip));
    }
    State& s = TheState();
    // Fills gaps, so it has to run after both sources of real clips. The placeholder gets the path
    // the file would have, such as Sounds/bomb for "bomb".
    auto addPlaceholder = [&table](const std::string& name) {
        if (!table.contains(name)) {
            table.emplace(name, eng::AudioClips::Placeholder(eng::Cat(SOUNDS_DIRECTORY, "/", name),
                                                             eng::ClipKind::Effect));
        }
    };
    for (const std::string& name : GameSoundNames()) {
        addPlaceholder(name);
    }
    for (const std::string& name : s.registeredNames) {
        addPlaceholder(name);
    }
    s.sounds = std::move(table);
}

void MusicManager::playSound(std::string_view name) {
    if (ClipPtr clip = Lookup(name, true)) {
        playSound(clip);
    }
}

void MusicManager::playSound(const ClipPtr& clip) {
    if (clip) {
        SoundSource()->PlayOneShot(clip);
    }
}

void MusicManager::playSingleSound(std::string_view name) {
    playSound(name);
}

void MusicManager::playSoundByPath(std::string_view path) {
    if (ClipPtr clip = eng::AudioClips::Load(path)) {
        playSound(clip);
    } else {
        ReportOnce(MissingSoundFileText, path);
    }
}

ClipPtr MusicManager::GetSound(std::string_view name) {
    return Lookup(name, true);
}

ClipPtr MusicManager::getSoundClip(std::string_view name) {
    return Lookup(name, false);
}

float MusicManager::GetSoundLength(std::string_view name) {
    ClipPtr clip = Lookup(name, true);
    return clip ? clip->length() : 0.0f;
}

bool MusicManager::HaveSounds() {
    return TheState().sounds.has_value();
}

void MusicManager::StopAllSounds() {
    if (eng::AudioSource* source = TheState().soundSource.Get()) {
        source->Stop();
    }
}

void MusicManager::PlayPickaxe() {
    State& s = TheState();
    // The handle is empty before the first stroke and again once the scene has taken the emitter
    // with it.
    if (!s.pickaxeSource) {
        // Under the scene's canvas, or at the top of the scene: either way it ends with it.
        eng::GameObject* canvas = TheHooks().sceneCanvas ? TheHooks().sceneCanvas() : nullptr;
        eng::GameObject* object =
            eng::Engine::Current().CreateGameObject(std::string(PickaxeEmitterName), canvas);
        auto* source = object->AddComponent<eng::AudioSource>();
        source->SetLoop(false);
        // At the default profile volume this is 0.5 * 0.2 = 0.1.
        source->SetVolume(ProfileSoundVolume() * PickaxeVolumeFactor);
        s.pickaxeSource = source;
    }
    int stroke = 0;
    // Draws 1 to 4 until the number differs from the last stroke, so no sample comes twice
    // running. The stored number starts at 0, which is not a possible draw, so the first one is
    // accepted as it comes.
    do {
        stroke = eng::Random::Cosmetic().Range(1, 5);
    } while (stroke == s.previousPickaxeSound);
    s.previousPickaxeSound = stroke;
    eng::AudioSource* source = s.pickaxeSource.Get();
    // Stroke 3 asks for "rockpile_pickaxe03"; GameSoundNames lists the four names, so after
    // LoadSounds the table has them at least as placeholders.
    source->SetClip(getSoundClip(eng::Cat("rockpile_pickaxe0", stroke)));
    source->Play();
}

void MusicManager::SetPickaxeSoundVolume(float factor) {
    // The factor scales the profile volume and is not stored: an emitter made later starts with
    // PickaxeVolumeFactor.
    if (eng::AudioSource* source = TheState().pickaxeSource.Get()) {
        source->SetVolume(ProfileSoundVolume() * factor);
    }
}

// --- Names

const std::vector<std::string>& MusicManager::GameTrackNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"Track_map"};
        for (int i = 1; i <= MatchTracksCount; ++i) {
            n.push_back(eng::Cat("Track_", i));
        }
        n.push_back("Track_9");
        n.push_back("RW_intro");
        return n;
    }();
    return names;
}

const std::vector<std::string>& MusicManager::GameSoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {
            "all_red_tiles_cleared",
            "battle",
            "battle board bomb stuns opponent",
            "battle board bomb stuns opponent_2",
            "battle board spell cast on opponent",
            "board_cleared",
            "bomb",
            "bomb_amphora_create",
            "brilliant",
            "building",
            "button_click",
            "buy_item_from_shop",
            "castles_switch",
            "cave_lit_up",
            "chain_break",
            "chains_upgrades",
            "collect_chronicle_rune",
            "collect_item",
            "combo_whoosh",
            "crate_destroy",
            "difference_collect",
            "dirt_blocker_cleared",
            "dirt_destroy",
            "firework_explode_1",
            "firework_explode_2",
            "firework_explode_3",
            "firework_shoot",
            "fire_powerup_start",
            "fog tile disappears",
            "gears_back",
            "gears_final",
            "gears_grab",
            "gears_pin",
            "gift_open",
            "goal_tile_remove",
            "grass_destroy",
            "ice_break",
            "ice_crack",
            "level_start_text_fly_in_out",
            "level_summary_counting",
            "lightning",
            "menu_slide_in",
            "morningstar_hit",
            "new_power-up_unlock",
            "new_star_achieved",
            "no_more_moves",
            "obstacle gem goes to obstacle",
            "obstacle gem goes to obstacle_2",
            "outro_0",
            "phoenix_feather_use",
            "piece_pop",
            "pipes_rotate",
            "pipes_water",
            "portal_activate",
            "portal_use",
            "Rain",
            "ran_out_of_moves",
            "resource_vein_deplete",
            "resource_vein_match",
            "rewarding",
            "rewarding chime 28",
            "rewarding chime 31",
            "rewarding chime 33",
            "rewarding chime 55",
            "rewarding sound of the cave",
            "rewarding_riff_2",
            "rockpile_pickaxe",
            "rune_rock_destroy",
            "sand_destroy",
            "sequence_complete",
            "shop_change_tabs",
            "slot_machine_level_pull",
            "slow_machine_coin_drop",
            "slow_machine_slot_stop",
            "spellcasting_back",
            "spellcasting_cast",
            "tornado",
            "treasure_chest_unlock",
            "use_boots_power-up",
            "user",
            "user lose battle",
            "user wins battle",
            "weather_strong_rain",
            "weather_strong_rain_thunder",
            "weather_wind",
            "Wind",
        };
        // Names the callers compose.
        for (int i = 1; i <= 4; ++i) {
            // The range has to match the draw in PlayPickaxe, which composes the same names.
            n.push_back(eng::Cat("rockpile_pickaxe0", i));
        }
        for (int i = 1; i <= 8; ++i) {
            n.push_back(eng::Cat("match_create_", i)); // by cascade depth, 8 and deeper share the last
        }
        for (int i = 1; i <= 5; ++i) {
            n.push_back(eng::Cat("sequence_match_", i)); // one per slot of the five-chip sequence
        }
        for (int i = 1; i <= 3; ++i) {
            n.push_back(eng::Cat("star", i));
        }
        for (int i = 1; i <= 7; ++i) {
            n.push_back(eng::Cat("blacksmith_greeting_", i));
        }
        return n;
    }();
    return names;
}

void MusicManager::RegisterSoundNames(const std::vector<std::string>& names) {
    auto& registered = TheState().registeredNames;
    for (const std::string& name : names) {
        // Repeats and empty names are dropped here. The list lives in State, so names have to be
        // registered again after a new engine starts.
        if (!name.empty() && std::find(registered.begin(), registered.end(), name) == registered.end()) {
            registered.push_back(name);
        }
    }
}

} // namespace rw::core
