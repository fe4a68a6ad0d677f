/*
 * Tests the music and sound manager by driving it through simulated time and reading what a
 * recording audio device was asked to play, stop or fire as a one-shot. The first fixture points
 * the asset root at a temporary folder and answers the manager's hooks from a small fake profile,
 * so a test decides which files exist and which volumes apply. Time moves only when a test steps
 * the engine, so a typical test makes a call, steps some seconds and then compares volumes and
 * records. The second fixture turns to the shipped assets and checks that the names the game uses
 * load as real clips.
 */
#include "core/MusicManager.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/MissingArt.h"
#include "core/MusicPlayer.h"
#include "core/UIPrefabCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlaceholder.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioRecord;
using Kind = eng::AudioRecord::Kind;
using rw::core::MusicManager;
using rw::core::MusicPlayer;
using rw::core::MusicPlayerStatus;

// A step such as 0.1 would gather rounding error, and the exact comparisons of start and stop
// times further down would fail.
constexpr float kStep = 0.25f; // exact in binary, so game times land on whole quarters

// Stands in for the player's saved settings. The hooks read it at the moment they are called, so a
// test changes a setting by assigning to a field. The two volumes differ so that a mix-up of music
// and sound shows.
struct FakeProfile {
    float music = 0.8f;
    float sound = 0.6f;
    std::string lastTrack;
    // Counts calls rather than changes, so writing the same track name twice would still be
    // noticed.
    int trackWrites = 0;
};

// Isolates the manager's shared static state for one test: device, asset root and hooks are
// installed in SetUp and taken out again in TearDown.
class MusicManagerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the temporary folder and the log used below
        // belong to it.
        EngineTest::SetUp();
        device = std::make_shared<eng::NullAudioDevice>();
        // The fixture keeps its own pointer to the device it installs, which is how the tests read
        // the records.
        eng::Audio::SetDevice(device);
        // The root is shared by the whole process, so the earlier value is kept for TearDown to
        // put back.
        _savedRoot = eng::Assets::Root();
        root = temp->path() / "assets";
        fs::create_directories(root);
        eng::Assets::SetRoot(root);
        // The root holds only what a test writes: the game's other names sound as stand-ins.
        log.ExpectWarning(std::string(rw::core::MissingArt::Prefix));
        // The hooks capture the fixture itself and look into the profile on each call; nothing is
        // copied when they are set.
        MusicManager::Hooks hooks;
        hooks.musicVolume = [this] { return profile.music; };
        hooks.soundVolume = [this] { return profile.sound; };
        hooks.lastMatch3Track = [this] { return profile.lastTrack; };
        hooks.setLastMatch3Track = [this](const std::string& t) {
            profile.lastTrack = t;
            ++profile.trackWrites;
        };
        MusicManager::SetHooks(std::move(hooks));
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, so they must be gone before it is destroyed;
        // otherwise a later call into the manager would reach a dead object.
        MusicManager::SetHooks({});
        eng::Audio::SetDevice(nullptr);
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

    // The seven level tracks as WAV files of this many seconds.
    void WriteTracks(int seconds) {
        // At 100 samples a second a 60 s track is only 6000 silent samples, which keeps the files
        // small while the length stays exact.
        for (int i = 1; i <= 7; ++i) {
            rwtest::WriteFile(root / ("music/Track_" + std::to_string(i) + ".wav"),
                              eng::EncodeWav(std::vector<int16_t>(static_cast<size_t>(seconds) * 100), 100));
        }
    }
    void WriteSound(const std::string& path, double seconds) {
        // A rate of 1000 lets fractions of a second come out whole: 1.25 s becomes 1250 samples.
        rwtest::WriteFile(root / (path + ".wav"),
                          eng::EncodeWav(std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), 1000));
    }

    // Plays of the level tracks, in order.
    std::vector<AudioRecord> LevelTrackPlays() const {
        std::vector<AudioRecord> out;
        for (const AudioRecord& r : device->RecordsOf(Kind::Play)) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Track_map and Track_9 share the prefix but lie outside the rotation and are
            // left out.
            if (r.clip.rfind("Track_", 0) == 0 && r.clip != "Track_map" && r.clip != "Track_9") {
                out.push_back(r);
            }
        }
        return out;
    }
    // The device stamps its records on the same clock, so a record's time can be compared directly
    // with this value.
    double Now() { return engine().time().unscaledTime; }
    // Adding a half before the cast rounds to the nearest step count: 3.75 s gives 15 steps. Times
    // that are not multiples of a quarter second are rounded to one.
    void Seconds(double s) { Step(static_cast<int>(s / kStep + 0.5), kStep); }
    static float Volume(MusicPlayer* player) { return player->audioSource->volume(); }

    std::shared_ptr<eng::NullAudioDevice> device;
    fs::path root;
    FakeProfile profile;

private:
    fs::path _savedRoot;
};

// With 60 s tracks, two rounds give 120 - 4 = 116 s and three give 180 - 4 = 176 s before the next
// track starts. Ten seeds are run so that both draws turn up.
TEST_F(MusicManagerTest, RotationChangesTrackAfterNTimesItsLengthLessTheCrossfade) {
    WriteTracks(60);
    MusicManager::InitMusicManager();
    std::set<int> delays;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding makes each pass repeatable, and the trace names the seed when an expectation
        // fails.
        eng::Random::Cosmetic().Seed(seed);
        // Going to the map track first leaves the level mode. Without that, the second pass would
        // find the mode already on and PlayMatch3Tracks would start nothing.
        MusicManager::PlayMapTrack();
        Seconds(5);
        // Clearing here drops the plays of the previous pass, so that index 0 below is the opening
        // track of this one.
        device->ClearRecords();
        const double start = Now();
        MusicManager::PlayMatch3Tracks();
        ASSERT_TRUE(
            RunUntil([&] { return LevelTrackPlays().size() >= 2; }, 1000, "the next level track", kStep));
        const auto plays = LevelTrackPlays();
        EXPECT_DOUBLE_EQ(plays[0].time, start);
        EXPECT_NE(plays[1].clip, plays[0].clip);
        const double delay = plays[1].time - start;
        EXPECT_TRUE(delay == 116 || delay == 176) << "60 s x 2 or 3, less 4 s: " << delay;
        delays.insert(static_cast<int>(delay));
        if (delay == 176) {
            // The old track fades out over the crossfade and stops at 180 s.
            Seconds(3.75);
            EXPECT_GT(device->Volume(plays[0].voice), 0.0f);
            Seconds(0.25);
            const auto stops = device->RecordsOf(Kind::Stop);
            ASSERT_FALSE(stops.empty());
            EXPECT_EQ(stops.back().voice, plays[0].voice);
            EXPECT_EQ(stops.back().clip, plays[0].clip);
            EXPECT_DOUBLE_EQ(stops.back().time, start + 180);
        }
    }
    EXPECT_EQ(delays, (std::set<int>{116, 176})) << "n is drawn from 2 and 3";
}

// Checks two separate rules: neighbouring tracks within a rotation differ, and a rotation's
// opening track differs from the one the profile remembers from last time.
TEST_F(MusicManagerTest, RotationNeverRepeatsAndEachOneOpensWithANewTrack) {
    // Short tracks make changes frequent: with 5 s the next one starts after 10 - 4 = 6 s or 15 -
    // 4 = 11 s.
    WriteTracks(5);
    profile.lastTrack = "Track_3";
    MusicManager::InitMusicManager();
    for (int rotation = 0; rotation < 15; ++rotation) {
        SCOPED_TRACE(rotation);
        // Read before the call, because starting the rotation overwrites the remembered track with
        // the new opener.
        const std::string before = profile.lastTrack;
        device->ClearRecords();
        MusicManager::PlayMatch3Tracks();
        MusicManager::PlayMatch3Tracks(); // the mode already on: nothing new
        auto plays = LevelTrackPlays();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_NE(plays[0].clip, before);
        EXPECT_EQ(profile.lastTrack, plays[0].clip);
        // The long first run allows at least 18 changes even if every gap is 11 s, which is why
        // more than 15 plays are expected. The later runs of 12 s still hold at least one change
        // each.
        Seconds(rotation == 0 ? 200 : 12);
        plays = LevelTrackPlays();
        if (rotation == 0) {
            EXPECT_GT(plays.size(), 15u);
        }
        for (size_t i = 1; i < plays.size(); ++i) {
            EXPECT_NE(plays[i].clip, plays[i - 1].clip) << i;
        }
        EXPECT_EQ(profile.lastTrack, plays[0].clip) << "only the opening track is written";
        // Leaves the level mode so that the next pass opens a fresh rotation, and gives the
        // crossfade time to finish.
        MusicManager::PlayMapTrack();
        Seconds(5);
    }
    // One write per rotation: neither the repeated call nor the later track changes have added
    // any.
    EXPECT_EQ(profile.trackWrites, 15);

    // A profile naming a track outside the rotation never brings it in.
    profile.lastTrack = "Track_9";
    MusicManager::PlayMatch3Tracks();
    Seconds(60);
    auto tracks = MusicManager::AvailableMath3Tracks();
    // The order of the list is not part of the check, so this local copy is sorted before it is
    // compared.
    std::sort(tracks.begin(), tracks.end());
    EXPECT_EQ(tracks, (std::vector<std::string>{"Track_1", "Track_2", "Track_3", "Track_4", "Track_5",
                                                "Track_6", "Track_7"}));
}

// The ease is cubic at both ends. A quarter of the way it has covered 4 x 0.25^3 = 0.0625 of the
// distance, so a glide from 0.1 to 0.5 stands at 0.125; halfway it has covered exactly half.
// Falling glides mirror this.
TEST_F(MusicManagerTest, GlideFollowsTheCubicEaseAndGivesWayToAFade) {
    // InitMusicManager is not called in this test, so CurrentPlayer has to supply a usable player
    // by itself.
    MusicPlayer* player = MusicManager::CurrentPlayer();
    struct Case {
        float from, to, after, expected;
    };
    const Case cases[] = {
        {0.1f, 0.5f, 0.25f, 0.125f}, {0.1f, 0.5f, 0.5f, 0.3f},    {0.1f, 0.5f, 1.0f, 0.5f},
        {0.5f, 0.1f, 0.5f, 0.3f},    {0.5f, 0.1f, 0.75f, 0.125f}, {0.4f, 0.4f, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " after " << c.after);
        // Sets the level on the source directly, so the glide has a known starting point whatever
        // the previous case left behind.
        player->audioSource->SetVolume(c.from);
        player->setMusicVolume(c.to, 1.0f);
        // Steps of an eighth divide the case times evenly, so the sample falls exactly on the
        // wanted moment: 0.75 s is 6 steps.
        Step(static_cast<int>(c.after / 0.125f), 0.125f);
        EXPECT_NEAR(Volume(player), c.expected, 1e-5f);
        // Runs past the end of the glide, which must settle on the target exactly and switch
        // itself off.
        Seconds(1);
        EXPECT_FALSE(player->smoothVolume);
        EXPECT_FLOAT_EQ(Volume(player), c.to);
    }

    // A glide asked for during a fade is dropped; the fade ends at the new target.
    MusicManager::setMusicVolume(0.8f, 0);
    MusicManager::PlayTrack("Track_9", 2);
    MusicPlayer* fading = MusicManager::CurrentPlayer();
    Seconds(1);
    EXPECT_NEAR(Volume(fading), 0.4f, 1e-5f);
    MusicManager::setMusicVolume(0.2f, 3);
    Seconds(0.5);
    EXPECT_FALSE(fading->smoothVolume);
    // The fade is now 1.5 s into its own 2 s, and the level is what the ease gives there for the
    // new target 0.2. The 3 s asked for with the glide plays no part.
    EXPECT_NEAR(Volume(fading), rw::core::MusicEase(1.5f, 2, 0.2f), 1e-5f);
    Seconds(3);
    EXPECT_EQ(fading->status, MusicPlayerStatus::Playing);
    EXPECT_FLOAT_EQ(Volume(fading), 0.2f);
}

// Two emitters take turns: the free one receives the new clip and becomes current, while the
// former current one fades out and becomes free. The steps below build on each other, so their
// order matters.
TEST_F(MusicManagerTest, CrossfadeFadesOneEmitterOutAsTheOtherFadesIn) {
    MusicManager::InitMusicManager();
    MusicManager::setMusicVolume(1, 0);
    const float length = MusicManager::playCrossfade("Track_9", 2, 2);
    EXPECT_DOUBLE_EQ(length, static_cast<float>(eng::PlaceholderSamples("Track_9", eng::ClipKind::Music)) /
                                 eng::kPlaceholderRate);
    MusicPlayer* first = MusicManager::CurrentPlayer();
    EXPECT_EQ(first->gameObject().name(), "Music Emitter - Track_9");
    Seconds(2);
    EXPECT_FLOAT_EQ(Volume(first), 1.0f);

    MusicManager::PlayTrack("RW_intro", 2);
    MusicPlayer* second = MusicManager::CurrentPlayer();
    ASSERT_NE(second, first);
    EXPECT_EQ(MusicManager::FreePlayer(), first) << "the two emitters swapped roles";
    Seconds(1);
    // Halfway through the ease both emitters stand at half of the full volume, so neither jumps
    // ahead of the other.
    EXPECT_NEAR(Volume(first), 0.5f, 1e-5f);
    EXPECT_NEAR(Volume(second), 0.5f, 1e-5f);
    Seconds(1);
    EXPECT_FALSE(first->audioSource->isPlaying());
    EXPECT_FLOAT_EQ(Volume(first), 0.0f);
    EXPECT_FLOAT_EQ(Volume(second), 1.0f);

    // Onto an emitter still sounding: its old clip is cut on the next step, the new one fades in.
    MusicManager::PlayTrack("Track_9", 2);
    // Only one of the two seconds has passed, so the free emitter has not yet fallen silent when
    // the next track asks for it.
    Seconds(1);
    device->ClearRecords();
    MusicManager::PlayTrack("Track_map", 2); // the free emitter still fades RW_intro out
    // The call itself starts nothing while the emitter is busy; the cut and the new start both
    // wait for the next step.
    EXPECT_TRUE(device->RecordsOf(Kind::Play).empty());
    Step(1, kStep);
    const auto plays = device->RecordsOf(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Track_map");
    EXPECT_EQ(device->RecordsOf(Kind::Stop).front().clip, "RW_intro");

    // A crossfade of 0 ends on the first step.
    Seconds(3);
    MusicManager::PlayTrack("RW_intro", 0);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(Volume(MusicManager::CurrentPlayer()), 1.0f);
    EXPECT_FALSE(MusicManager::FreePlayer()->audioSource->isPlaying());

    // A track that does not exist changes nothing.
    MusicPlayer* before = MusicManager::CurrentPlayer();
    device->ClearRecords();
    // A missing track returns 0 and must be rejected before the emitters swap, otherwise the music
    // now playing would fade away with nothing to replace it. The five seconds stepped below
    // outlast the 4 s fade, so a wrongly started one would show.
    EXPECT_EQ(MusicManager::playCrossfade("Track_42", 4, 4), 0.0f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Could not find music \"Track_42\" in Resources folder."));
    EXPECT_EQ(MusicManager::CurrentPlayer(), before);
    Seconds(5);
    EXPECT_TRUE(before->audioSource->isPlaying());
    EXPECT_TRUE(device->records().empty());
}

// Follows the sound table from empty to loaded, then checks clashes between its sources, names
// without a file, and names it does not hold.
TEST_F(MusicManagerTest, SoundTableNamesEverySoundAndUnknownNamesAreLoggedOnce) {
    // Before the first table: silence, length 0, nothing logged.
    MusicManager::playSound("button_click");
    EXPECT_FALSE(MusicManager::HaveSounds());
    EXPECT_EQ(MusicManager::GetSoundLength("button_click"), 0.0f);
    EXPECT_TRUE(device->records().empty());

    WriteSound("Sounds/button_click", 0.5);
    WriteSound("Sounds/ui/extra", 1.25);
    WriteSound("Other/extra", 0.75);
    // Takes the hooks now in place and adds one, so the volume hooks from SetUp stay active.
    MusicManager::Hooks hooks = MusicManager::hooks();
    // The list covers three cases: a name only the scene has, a name with the same path as the
    // folder's file, and a name that leads to a different file. Only the last one is a clash.
    hooks.sceneSounds = [] {
        return std::vector<MusicManager::SceneSound>{{"scene_only", "Scenes/scene_only"},
                                                     {"button_click", "Sounds/button_click"},
                                                     {"extra", "Other/extra"}};
    };
    MusicManager::SetHooks(hooks);
    log.ExpectWarning(std::string(MusicManager::DuplicateSoundText) + "extra");
    MusicManager::RegisterSoundNames({"obstacle_unlock_gears"});
    MusicManager::LoadSounds();
    ASSERT_TRUE(MusicManager::HaveSounds());
    EXPECT_EQ(log.Count(MusicManager::DuplicateSoundText), 1)
        << "the same file from both sources is no clash";
    EXPECT_FLOAT_EQ(MusicManager::GetSoundLength("button_click"), 0.5f);
    // The folder's file of that name lasts 1.25 s and the scene's 0.75 s, so the length tells
    // which of them was kept.
    EXPECT_FLOAT_EQ(MusicManager::GetSoundLength("extra"), 0.75f) << "the scene's sound comes first";
    for (const char* name :
         {"scene_only", "bomb", "rewarding chime 55", "match_create_8", "sequence_match_5", "star3",
          "rockpile_pickaxe04", "blacksmith_greeting_7", "obstacle_unlock_gears"}) {
        EXPECT_NEAR(MusicManager::GetSoundLength(name),
                    static_cast<double>(eng::PlaceholderSamples(name, eng::ClipKind::Effect)) /
                        eng::kPlaceholderRate,
                    1e-6)
            << name;
    }

    // A stand-in says which name the assets lack, once; a shipped file is not reported.
    EXPECT_EQ(log.Count("Missing art: sound obstacle_unlock_gears"), 1);
    EXPECT_FALSE(log.Contains("Missing art: sound button_click"));

    MusicManager::playSound("button_click");
    MusicManager::playSingleSound("bomb");
    const auto shots = device->RecordsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "button_click");
    EXPECT_FLOAT_EQ(shots[0].volume, profile.sound);
    eng::AudioSource* emitter = MusicManager::SoundSource();
    EXPECT_EQ(emitter->gameObject().name(), "Sound Emitter");
    EXPECT_EQ(emitter->gameObject().sceneName(), "DontDestroyOnLoad");
    // Both sounds share one emitter and overlap on it. No time has been stepped since they
    // started, so both still count as playing.
    EXPECT_EQ(device->OneShotsPlaying(emitter->voice()).size(), 2u);
    MusicManager::StopAllSounds();
    EXPECT_TRUE(device->OneShotsPlaying(emitter->voice()).empty());

    // A name not in the table: logged once, silent, length 0, never a failure.
    log.ExpectWarning(std::string(MusicManager::UnknownSoundText) + "no_such_sound");
    device->ClearRecords();
    MusicManager::playSound("no_such_sound");
    MusicManager::playSound("no_such_sound");
    EXPECT_EQ(MusicManager::GetSoundLength("no_such_sound"), 0.0f);
    EXPECT_EQ(MusicManager::GetSound("no_such_sound"), nullptr);
    // This lookup also returns null for an unknown name but logs nothing, unlike playSound, so it
    // suits callers that merely want to know.
    EXPECT_EQ(MusicManager::getSoundClip("quietly_missing"), nullptr);
    // Several calls used the unknown name, yet it is reported a single time.
    EXPECT_EQ(log.Count("no_such_sound"), 1);
    EXPECT_FALSE(log.Contains("quietly_missing"));
    EXPECT_TRUE(device->records().empty());

    MusicManager::setSoundVolume(0.3f);
    MusicManager::playSoundByPath("Sounds/ui/extra");
    // The level set by hand applies to later one-shots, although the profile still says 0.6.
    EXPECT_FLOAT_EQ(device->RecordsOf(Kind::OneShot).back().volume, 0.3f);
}

// The pickaxe has an emitter of its own that hangs under the scene's canvas, so it disappears with
// the scene, unlike the general sound emitter.
TEST_F(MusicManagerTest, PickaxeNeverRepeatsAStrokeAndEndsWithItsScene) {
    engine().RegisterScene("Mine", [](eng::Engine& e) { e.CreateGameObject("Canvas"); });
    engine().RegisterScene("Elsewhere", [](eng::Engine&) {});
    engine().LoadScene("Mine");
    Step();
    MusicManager::Hooks hooks = MusicManager::hooks();
    // The canvas is looked up at each call rather than stored, so the hook holds no pointer to an
    // object of a scene that has been left.
    hooks.sceneCanvas = [this] { return engine().Find("Canvas"); };
    MusicManager::SetHooks(hooks);
    MusicManager::LoadSounds();

    std::set<std::string> used;
    for (int i = 0; i < 200; ++i) {
        MusicManager::PlayPickaxe();
        Step(1, 0.05f);
    }
    // Strokes are recorded as plays and not as one-shots, with exactly one record for each call.
    const auto strokes = device->RecordsOf(Kind::Play);
    ASSERT_EQ(strokes.size(), 200u);
    for (size_t i = 0; i < strokes.size(); ++i) {
        used.insert(strokes[i].clip);
        if (i > 0) {
            EXPECT_NE(strokes[i].clip, strokes[i - 1].clip) << i;
        }
    }
    EXPECT_EQ(used, (std::set<std::string>{"rockpile_pickaxe01", "rockpile_pickaxe02", "rockpile_pickaxe03",
                                           "rockpile_pickaxe04"}));
    eng::AudioSource* pickaxe = MusicManager::PickaxeSoundSource();
    ASSERT_NE(pickaxe, nullptr);
    EXPECT_EQ(pickaxe->gameObject().name(), "Sound Emitter(pickaxe)");
    EXPECT_EQ(pickaxe->gameObject().parent(), engine().Find("Canvas"));
    // The pickaxe volume is a factor on the profile's sound volume: 0.6 x 0.2 = 0.12 to begin
    // with, and the full 0.6 once the factor is set to 1.
    EXPECT_FLOAT_EQ(pickaxe->volume(), profile.sound * 0.2f);
    MusicManager::SetPickaxeSoundVolume(1);
    EXPECT_FLOAT_EQ(pickaxe->volume(), profile.sound);

    engine().LoadScene("Elsewhere");
    Step();
    EXPECT_EQ(MusicManager::PickaxeSoundSource(), nullptr);
    MusicManager::SetPickaxeSoundVolume(1); // no emitter: nothing to do
    MusicManager::PlayPickaxe();
    ASSERT_NE(MusicManager::PickaxeSoundSource(), nullptr);
    // The new emitter starts at the factor 0.2 again. Neither the 1 given to the old emitter nor
    // the 1 given while there was none is remembered.
    EXPECT_FLOAT_EQ(MusicManager::PickaxeSoundSource()->volume(), profile.sound * 0.2f);
}

// Mutes once during a fade-in and once during a glide, because the two are handled differently:
// the fade is led to 0, while the glide is cut off at once.
TEST_F(MusicManagerTest, MuteForAnAdAndRestoreTheProfileVolumes) {
    eng::GameObject* rootObject = engine().CreateGameObject("GameManager");
    // The object is kept across scene loads, and the emitters become its children through the
    // hook.
    engine().DontDestroyOnLoad(rootObject);
    MusicManager::Hooks hooks = MusicManager::hooks();
    hooks.rootObject = [rootObject] { return rootObject; };
    MusicManager::SetHooks(hooks);
    MusicManager::InitMusicManager();
    EXPECT_EQ(MusicManager::CurrentPlayer()->gameObject().parent(), rootObject);
    EXPECT_EQ(MusicManager::FreePlayer()->gameObject().name(), "Free Music Emitter");
    // After initialisation the player holds 0.5 and not the profile's 0.8, so the test sets the
    // profile volume itself on the next line.
    EXPECT_FLOAT_EQ(MusicManager::CurrentPlayer()->volume, 0.5f);
    MusicManager::setMusicVolume(profile.music, 0);
    MusicManager::PlayMapTrack();
    MusicPlayer* music = MusicManager::CurrentPlayer();
    Seconds(2);
    EXPECT_GT(Volume(music), 0.0f);

    // Mid fade-in: the fade ends at 0.
    MusicManager::MuteForAd(true);
    EXPECT_FLOAT_EQ(MusicManager::SoundSource()->volume(), 0.0f);
    Seconds(3);
    EXPECT_FLOAT_EQ(Volume(music), 0.0f);
    EXPECT_TRUE(music->audioSource->isPlaying()) << "muted, not stopped";
    MusicManager::MuteForAd(false);
    // Unmuting takes effect without a step, for the music as well as for the sounds.
    EXPECT_FLOAT_EQ(Volume(music), profile.music);
    EXPECT_FLOAT_EQ(MusicManager::SoundSource()->volume(), profile.sound);

    // Mid glide (a dialogue lowering the music): muted at once and kept there.
    MusicManager::setMusicVolume(0.1f, 1);
    Seconds(0.5);
    MusicManager::MuteForAd(true);
    EXPECT_FLOAT_EQ(Volume(music), 0.0f);
    // Longer than what was left of the glide, so a glide still running would have lifted the
    // volume off 0 by now.
    Seconds(2);
    EXPECT_FLOAT_EQ(Volume(music), 0.0f);
    MusicManager::MuteForAd(false);
    // The music returns to the profile's 0.8, not to the 0.1 that the interrupted glide was
    // heading for.
    EXPECT_FLOAT_EQ(Volume(music), profile.music);
}

TEST_F(MusicManagerTest, StopAllPauseAndUnpause) {
    MusicManager::InitMusicManager();
    MusicManager::LoadSounds();
    MusicManager::PlayMapTrack();
    Seconds(5);
    MusicPlayer* music = MusicManager::CurrentPlayer();
    MusicManager::pause();
    EXPECT_FALSE(music->audioSource->isPlaying());
    const float held = music->audioSource->time();
    Seconds(2);
    // A paused source keeps its position while engine time goes on, so unpausing continues from
    // the same place.
    EXPECT_FLOAT_EQ(music->audioSource->time(), held);
    MusicManager::unpause();
    EXPECT_TRUE(music->audioSource->isPlaying());

    MusicManager::playSound("bomb");
    MusicManager::StopAll();
    // One-shots end within the call itself, whereas the music needs one more step.
    EXPECT_TRUE(device->OneShotsPlaying(MusicManager::SoundSource()->voice()).empty());
    Step(1, kStep);
    EXPECT_FALSE(music->audioSource->isPlaying()) << "a fade of 0 ends on the next step";
    EXPECT_FALSE(MusicManager::FreePlayer()->audioSource->isPlaying());
    // Stopping the sound does not leave the mode: the manager still reports the map.
    EXPECT_EQ(MusicManager::PlayMode(), "map");
}

// The shipped assets: every track and effect the game names is a readable file of a sensible
// length (no stand-in), and the scenes' lists point at clips of the names they give.
class ShippedAudio : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        // Empty hooks leave out any scene list or profile, so the names are checked against the
        // asset folder alone.
        MusicManager::SetHooks({});
    }
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

private:
    fs::path _savedRoot;
};

TEST_F(ShippedAudio, EveryNameTheGamePlaysIsARealClipAndTheScenesListsPointAtThem) {
    for (const std::string& name : MusicManager::GameTrackNames()) {
        const eng::ClipPtr clip =
            eng::AudioClips::Load(std::string(MusicManager::TRACKS_DIRECTORY) + name, eng::ClipKind::Music);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->isPlaceholder()) << name;
        // A real little piece, long enough not to wear thin as it loops.
        EXPECT_GE(clip->length(), 20.0f) << name;
        EXPECT_LE(clip->length(), 90.0f) << name;
    }
    // The table must be loaded before getSoundClip can find the names below.
    MusicManager::LoadSounds();
    for (const std::string& name : MusicManager::GameSoundNames()) {
        const eng::ClipPtr clip = MusicManager::getSoundClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->isPlaceholder()) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
        EXPECT_LT(clip->length(), 8.0f) << name << ": an effect, not a loop of music";
    }
    for (const char* scene : {"Data/UIPrefabs/GameBoardScene", "Data/UIPrefabs/MainMenu"}) {
        const auto asset = rw::core::UIPrefabsCacheSO::Load(scene);
        ASSERT_TRUE(asset) << scene;
        EXPECT_FALSE(asset->sounds.empty()) << scene;
        for (const rw::core::CachedAsset& sound : asset->sounds) {
            const eng::ClipPtr clip = eng::AudioClips::Load(sound.path);
            ASSERT_NE(clip, nullptr) << scene << ": " << sound.path;
            // A scene entry pairs a name with a path. If the clip there had another name, asking
            // for the sound by name would play a different effect.
            EXPECT_EQ(clip->name(), sound.name) << scene;
        }
    }
}

} // namespace
