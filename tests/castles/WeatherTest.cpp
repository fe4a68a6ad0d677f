// The castle scene's weather on its shipped template, headless with a seeded random source and
// the recording audio device: what the scene starts with per castle, when the weather is chosen
// again, the random sounds' rules, the lightning and what StopAll leaves.

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/effects/WeatherController.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace {

using rw::castles::CastleCatalogues;
using rw::castles::CastleTemplate;
using rw::castles::CastleUpgradesSO;
using rw::castles::EWeatherType;
using rw::castles::WeatherController;
using rw::core::GameManager;
using rw::core::MusicManager;
using rw::profile::CastleData;

// Puts up a game manager and a castles controller with seven plain castles, ids 0 to 6, so that an
// index into the template's DefaultObjects is also a castle id. The weather itself is not made
// here. Each test calls Make and may then change delays and sound lists before its first Step,
// because that step runs the weather's Start.
class WeatherTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The asset root is static and outlives the test, so the old value is kept here for
        // TearDown to put back.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        rw::app::RegisterComponentTypes();
        MusicManager::SetHooks({});
        device = std::make_shared<eng::NullAudioDevice>();
        // The fixture keeps its own share of the device it hands to the audio layer, so Played and
        // Count can read the records at any point of the test.
        eng::Audio::SetDevice(device);
        MusicManager::LoadSounds();
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        controller = engine().CreateGameObject("Castles")->AddComponent<rw::castles::CastlesUpgradesController>();
        gm->castlesUpgradesController = controller;
        CastleCatalogues catalogues;
        for (int id = 0; id < 7; ++id) {
            catalogues.Add(CastleTemplate{id, false, CastleUpgradesSO{}});
        }
        controller->SetCatalogues(std::move(catalogues));
        Player().CastlesData.clear();
        for (int id = 0; id < 7; ++id) {
            CastleData castle;
            castle.Id = id;
            Player().CastlesData.push_back(castle);
        }
        // Castle 2 and not 0: a backdrop picked by a default index of 0 would show up as wrong.
        Player().CurrentCastle = 2;
    }
    void TearDown() override {
        eng::Textures::Clear();
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

    rw::profile::UserData& Player() { return gm->Player(); }

    // The shipped weather, seeded; its Start (the scene's start) runs on the first step.
    WeatherController* Make(uint64_t seed = 1) {
        eng::GameObject* object = eng::Templates::Instantiate(WeatherController::TemplatePath);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a pointer. A failure therefore comes back as null, and
        // the callers assert on it themselves.
        EXPECT_NE(object, nullptr);
        WeatherController* weather = object ? object->GetComponent<WeatherController>() : nullptr;
        EXPECT_NE(weather, nullptr);
        if (weather) {
            // Seeded before the first Step, so whatever Start draws already comes from the seeded
            // source and a run can be repeated.
            weather->random.emplace(seed);
        }
        return weather;
    }

    // Filters the one-shot records by clip name and keeps their playing order and their
    // duplicates. Neighbours in the result are thus successive plays of the listed sounds, even if
    // the wind or another clip sounded between them.
    std::vector<std::string> Played(const std::vector<std::string>& of) const {
        std::vector<std::string> names;
        for (const auto& shot : device->RecordsOf(eng::AudioRecord::Kind::OneShot)) {
            if (std::find(of.begin(), of.end(), shot.clip) != of.end()) {
                names.push_back(shot.clip);
            }
        }
        return names;
    }
    int Count(const std::string& name) const { return static_cast<int>(Played({name}).size()); }
    // Reads the object's own flag, not that of its parents. An empty handle counts as not active.
    static bool Active(const eng::Handle<eng::GameObject>& o) { return o && o->activeSelf(); }

    std::shared_ptr<eng::NullAudioDevice> device;
    GameManager* gm = nullptr;
    rw::castles::CastlesUpgradesController* controller = nullptr;

private:
    std::filesystem::path _savedRoot;
};

TEST_F(WeatherTest, TheSceneStartsWithTheCastlesBackdropAndWindAndSunOnceEveryCastleIsFinished) {
    WeatherController* weather = Make();
    ASSERT_NE(weather, nullptr);
    ASSERT_EQ(weather->DefaultObjects.size(), 7u);
    ASSERT_FALSE(weather->NormalSounds.empty());
    // Equal bounds make the random pause exactly one second. The 70 steps further down are a
    // little over one second at 60 steps a second, so one sound has played and the second is not
    // yet due.
    weather->NormalSoundsMinDelay = weather->NormalSoundsMaxDelay = 1;
    Step();
    EXPECT_EQ(weather->WeatherType, EWeatherType::Normal);
    EXPECT_EQ(weather->CurrentCastle, 2);
    for (size_t i = 0; i < weather->DefaultObjects.size(); ++i) {
        EXPECT_EQ(Active(weather->DefaultObjects[i]), i == 2) << "backdrop " << i;
    }
    EXPECT_FALSE(Active(weather->FogObjects) || Active(weather->RainObjects) || Active(weather->HeavyRainObjects));
    EXPECT_EQ(Count("Wind"), 1);
    Step(70);
    EXPECT_EQ(Played(weather->NormalSounds).size(), 1u) << "a normal sound after the pause";

    // Every castle finished: the next castle shown gets the sun, the wind and nothing else.
    for (CastleData& castle : Player().CastlesData) {
        castle.castleState = CastleData::CastleUpgradeState::finished;
    }
    // The castle has to change along with the finished states: for the castle already shown,
    // TryChangeWeather keeps the weather it has, and the sun would not come.
    Player().CurrentCastle = 3;
    weather->TryChangeWeather();
    EXPECT_EQ(weather->WeatherType, EWeatherType::Sun);
    EXPECT_TRUE(Active(weather->DefaultObjects[3]));
    // Counted after the switch, so the sound already played in normal weather is part of the base.
    // The 200 steps that follow are over three seconds, time for three more sounds at a one second
    // pause if the routine still ran.
    const size_t normalBefore = Played(weather->NormalSounds).size();
    Step(200);
    EXPECT_EQ(Played(weather->NormalSounds).size(), normalBefore) << "no random sounds in the sun";
    EXPECT_GE(Count("Wind"), 2) << "the wind loops on";
}

TEST_F(WeatherTest, ChoosingAgainForTheSameCastleChangesNothing) {
    WeatherController* weather = Make();
    ASSERT_NE(weather, nullptr);
    Step();
    const size_t records = device->records().size();
    weather->TryChangeWeather();
    // Rain is forced by hand so that the next call has something to spoil. If TryChangeWeather
    // chose again for castle 2, the weather would fall back to Normal, as it does below once the
    // castle becomes 4.
    weather->ChangeWeather(EWeatherType::Rain);
    weather->TryChangeWeather();
    EXPECT_EQ(weather->WeatherType, EWeatherType::Rain) << "the castle did not change";
    EXPECT_TRUE(Active(weather->RainObjects));
    EXPECT_GT(device->records().size(), records);
    Player().CurrentCastle = 4;
    weather->TryChangeWeather();
    EXPECT_EQ(weather->WeatherType, EWeatherType::Normal) << "a switch brings back the bad weather";
    EXPECT_FALSE(Active(weather->RainObjects));
}

TEST_F(WeatherTest, RandomSoundsRepeatASingleSoundNeverRepeatOneOfTwoAndEndOnAnEmptyList) {
    struct Case {
        const char* what;
        std::vector<std::string> sounds;
        // The run lasts 605 steps, about ten seconds, and a pause is at most one second, so some
        // ten plays are due. Nine leaves room for pauses that are rounded up to whole frames.
        int minPlays;
    };
    const std::vector<Case> cases = {
        {"one", {"weather_bird_1"}, 9},
        {"two", {"weather_bird_1", "weather_bird_2"}, 9},
        {"three", {"weather_bird_1", "weather_bird_2", "weather_crow"}, 9},
        {"none", {}, 0},
    };
    for (uint64_t seed : {1u, 2u, 3u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            WeatherController* weather = Make(seed);
            ASSERT_NE(weather, nullptr);
            weather->NormalSounds = c.sounds;
            weather->NormalSoundsMinDelay = 0.5f;
            weather->NormalSoundsMaxDelay = 1.0f;
            device->ClearRecords();
            Step(10 * 60 + 5);
            // Looks for all three names whatever the case lists, so a sound from outside the
            // case's own list would be caught too, by the count of distinct names below.
            const auto played = Played({"weather_bird_1", "weather_bird_2", "weather_crow"});
            EXPECT_GE(static_cast<int>(played.size()), c.minPlays);
            if (c.sounds.empty()) {
                EXPECT_TRUE(played.empty());
            }
            // A list of one is left out, since its only sound has to follow itself.
            for (size_t i = 1; i < played.size() && c.sounds.size() > 1; ++i) {
                EXPECT_NE(played[i], played[i - 1]) << "play " << i;
            }
            std::set<std::string> distinct(played.begin(), played.end());
            EXPECT_EQ(distinct.size(), c.sounds.size()) << "every sound of the list comes up";
            // All cases share one scene and one device. Without the Destroy, and the Step that
            // lets it take effect, the old weather would go on playing into the next case's
            // records.
            engine().Destroy(&weather->gameObject());
            Step();
        }
    }
}

TEST_F(WeatherTest, HeavyRainStrikesNoBoltTwiceInARowWithThreeFlashesAndOneThunderEach) {
    WeatherController* weather = Make(5);
    ASSERT_NE(weather, nullptr);
    ASSERT_GE(weather->Lightnings.size(), 2u);
    Step();
    weather->LightningsMinDelay = weather->LightningsMaxDelay = 1.0f;
    weather->ChangeWeather(EWeatherType::HeavyRain);
    EXPECT_TRUE(Active(weather->HeavyRainObjects));
    EXPECT_FALSE(Active(weather->RainObjects));

    std::vector<int> struck;
    std::vector<int> flashes(weather->Lightnings.size(), 0);
    std::vector<bool> was(weather->Lightnings.size(), false);
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // Steps of a hundredth of a second, finer than the usual frame, so that a short flash is
        // less likely to fall between two looks. The 720 steps make 7.2 seconds, enough for the
        // five strikes asked for below.
        Step(1, 1.0f / 100);
        for (size_t i = 0; i < weather->Lightnings.size(); ++i) {
            const bool on = Active(weather->Lightnings[i]);
            if (on && !was[i]) {
                ++flashes[i];
                // Only the change from off to on counts as a flash. With three flashes to a
                // strike, a bolt's flashes 1, 4, 7 and so on open a new strike, and that is when
                // the bolt is noted and its place checked.
                if (flashes[i] % 3 == 1) {
                    struck.push_back(static_cast<int>(i));
                    const float x = weather->Lightnings[i]->transform().localPosition.x;
                    EXPECT_GE(x, weather->LightningMinX);
                    EXPECT_LE(x, weather->LightningMaxX);
                }
            }
            was[i] = on;
        }
    }
    ASSERT_GE(struck.size(), 5u);
    for (size_t i = 1; i < struck.size(); ++i) {
        EXPECT_NE(struck[i], struck[i - 1]) << "strike " << i;
    }
    int total = 0;
    for (int f : flashes) {
        total += f;
    }
    const int thunders = Count(std::string(WeatherController::ThunderSound));
    EXPECT_EQ(thunders, static_cast<int>(struck.size()));
    EXPECT_LE(total, thunders * 3);
    // The loop can end in the middle of a strike, so the last one may lack flashes. With 6
    // thunders the total has to lie between 15 and 18.
    EXPECT_GE(total, (thunders - 1) * 3) << "three flashes per strike (the last may still run)";
    EXPECT_GE(Count(std::string(WeatherController::HeavyRainSound)), 1);
}

TEST_F(WeatherTest, StopAllLeavesNoBoltInViewAndNoWeatherObjectActive) {
    WeatherController* weather = Make(9);
    ASSERT_NE(weather, nullptr);
    Step();
    weather->LightningsMinDelay = weather->LightningsMaxDelay = 0.2f;
    weather->ChangeWeather(EWeatherType::HeavyRain);
    ASSERT_TRUE(RunUntil([&] { return weather->IsStriking(); }, 120, "a strike"));
    // A few frames into the strike, so that StopAll has a running routine to cut off and not just
    // a waiting one.
    Step(3);
    weather->StopAll();
    for (const auto& bolt : weather->Lightnings) {
        EXPECT_EQ(bolt->transform().localPosition.x, WeatherController::ParkedX);
    }
    for (const auto* o : {&weather->FogObjects, &weather->RainObjects, &weather->HeavyRainObjects}) {
        EXPECT_FALSE(Active(*o));
    }
    for (const auto& backdrop : weather->DefaultObjects) {
        EXPECT_FALSE(Active(backdrop));
    }
    const size_t thunders = Count(std::string(WeatherController::ThunderSound));
    // Five seconds against a pause of 0.2 seconds: a lightning routine that survived StopAll would
    // thunder many times, and it would also move a bolt away from ParkedX, which is why the bolts
    // are checked a second time.
    Step(300);
    EXPECT_EQ(static_cast<size_t>(Count(std::string(WeatherController::ThunderSound))), thunders)
        << "no routine runs on";
    for (const auto& bolt : weather->Lightnings) {
        EXPECT_EQ(bolt->transform().localPosition.x, WeatherController::ParkedX);
    }
}

TEST_F(WeatherTest, TheNightToDayGlowAndTheCastleSwitchReachTheWeatherByItsObject) {
    WeatherController* weather = Make();
    ASSERT_NE(weather, nullptr);
    Step();
    EXPECT_EQ(WeatherController::Find(), weather);
    Player().CurrentCastle = 5;
    // The call goes by the object's name and the method's name as text, so renaming either one
    // breaks it without a compile error. CurrentCastle is set first, because the method acts only
    // on a changed castle.
    eng::Engine::Current().Find("MainMenuFon")->SendMessage("TryChangeWeather");
    EXPECT_EQ(weather->CurrentCastle, 5);
    EXPECT_TRUE(Active(weather->DefaultObjects[5]));
}

} // namespace
