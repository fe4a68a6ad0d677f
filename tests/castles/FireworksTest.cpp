// The show over a completed castle: its launch order and rhythm, the burst sounds, the wind-down
// on the destroy event and what a scene change leaves of it; the event castle's reward pop-up;
// and the shipped effect templates of the castle scene.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "castles/CastleFxTemplates.h"
#include "castles/EventCastleRewardPopupScript.h"
#include "castles/FireworksController.h"
#include "castles/effects/DerelictController.h"
#include "core/EventManager.h"
#include "core/LocalizedText.h"
#include "core/MusicManager.h"
#include "core/UIPrefabCache.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "tests/support/Harness.h"
#include "ui/FrameworkTemplates.h"

namespace {

using rw::castles::EventCastleRewardPopupScript;
using rw::castles::Firework;
using rw::castles::FireworksController;
using rw::core::EventManager;
using rw::core::MusicManager;

// One step is a hundredth of a second, so Step(50, kDt) covers half a second. The tolerances of
// one or two kDt below allow for events landing on whole frames.
constexpr float kDt = 1.0f / 100;

// Stands in for the weather controller on the menu's background object.
struct WeatherProbe : eng::Component {
    int calls = 0;
    // The count is reached through a call registered by name, so the code that asks for the
    // weather needs no knowledge of this type. The lambda holds this and must not outlive the
    // component.
    WeatherProbe() {
        RegisterCall("TryChangeWeather", [this] { ++calls; });
    }
};

class FireworksTest : public rwtest::EngineTest {
protected:
    // The old asset root is read before it is replaced, since TearDown has to put it back.
    // Component types are registered before a test instantiates a template, because the templates
    // name them.
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        // Every component the shipped templates name, as the game registers them.
        rw::app::RegisterComponentTypes();
        MusicManager::SetHooks({});
        // A new device for each test starts with no records, so one test's sounds can't show up in
        // another's comparison. It is installed before the sounds are loaded.
        device = std::make_shared<eng::NullAudioDevice>();
        eng::Audio::SetDevice(device);
        MusicManager::LoadSounds();
    }
    // The textures and the asset root are static state that would carry over into the next test,
    // so both are reset here before the engine itself is taken down.
    void TearDown() override {
        eng::Textures::Clear();
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }

    // The shipped show cut to its first three fireworks.
    FireworksController* MakeShow(uint64_t seed) {
        // The checks here are EXPECT and not ASSERT because GoogleTest's ASSERT macros return void
        // and this helper returns a pointer. Callers must therefore test the result for null
        // before they use it.
        eng::GameObject* root = eng::Templates::Instantiate("Prefabs/Castles/Effects/FireworksController");
        EXPECT_NE(root, nullptr);
        auto* show = root ? root->GetComponent<FireworksController>() : nullptr;
        EXPECT_NE(show, nullptr);
        if (!show) {
            return nullptr;
        }
        // If the template held fewer than three, the resize below would not cut the list but pad
        // it with empty handles, so the size is checked first.
        EXPECT_GE(show->fireworks.size(), 3u);
        show->fireworks.resize(3);
        // A fixed seed gives the same draws on each run, so the timing and sound checks can't pass
        // one time and fail the next.
        show->random.emplace(seed);
        return show;
    }

    // Every part of every firework lives a tenth of a second, so one is always free to launch.
    static void MakeQuick(FireworksController& show) {
        for (const auto& handle : show.fireworks) {
            Firework* f = handle.Get();
            // The parts are set up before their handles are read in the loop below.
            f->InitParticles();
            for (eng::ParticleSystem* p : {f->fireworkParticle.Get(), f->sparkles.Get(), f->burst.Get(),
                                           f->burstSparkles.Get(), f->burstSparkles_2.Get()}) {
                // Emission ends after 0.05 s and a particle lives 0.1 s, so what a system emits at
                // its start is gone 0.1 s later. Moving the bursts to time 0 keeps them inside the
                // shortened duration.
                p->startLifetime = 0.1f;
                p->duration = 0.05f;
                p->looping = false;
                for (auto& b : p->bursts) {
                    b.time = 0;
                }
            }
        }
    }

    // One pass of the launch loop by hand, without the next one it schedules.
    static void Pass(FireworksController& show) {
        show.PlayFireworkParicle();
        // Without this the pending launch would fire during a later Step and the launch counts
        // checked after the passes would no longer match.
        show.CancelInvoke(FireworksController::LaunchLoopName);
    }

    // Keeps the order of the device's records, which the comparison with the launch order depends
    // on. Records of other kinds are left out.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> names;
        for (const auto& shot : device->RecordsOf(eng::AudioRecord::Kind::OneShot)) {
            names.push_back(shot.clip);
        }
        return names;
    }

    // The audio system plays through this same object; the fixture keeps its concrete type so that
    // tests can read the records back.
    std::shared_ptr<eng::NullAudioDevice> device;

private:
    std::filesystem::path _savedRoot;
};

TEST_F(FireworksTest, TheFirstLaunchIsTheFirstFireworkThenTheFirstNotPlayingAndNoneWhenAllPlay) {
    FireworksController* show = MakeShow(3);
    ASSERT_NE(show, nullptr);
    Firework* f[3] = {show->fireworks[0].Get(), show->fireworks[1].Get(), show->fireworks[2].Get()};
    // Activation launches the first firework itself and schedules the next launch. Cancelling that
    // leaves the three passes below as the sole source of launches.
    show->ActivateFireworks();
    show->CancelInvoke(FireworksController::LaunchLoopName);
    EXPECT_EQ(show->LastLaunched(), f[0]);
    EXPECT_TRUE(f[0]->IsPlaying());

    Pass(*show);
    EXPECT_EQ(show->LastLaunched(), f[1]) << "the first one is still in the air";
    Pass(*show);
    EXPECT_EQ(show->LastLaunched(), f[2]);
    Pass(*show);
    EXPECT_EQ(show->Launches(), 3) << "all three play: the pass launches nothing";

    // Once they have all burst and faded the list order counts again.
    ASSERT_TRUE(RunUntil([&] { return !f[0]->IsPlaying() && !f[1]->IsPlaying() && !f[2]->IsPlaying(); }, 1000,
                         "the fireworks to end", kDt));
    // This pass brings the count from 3 to 4. The loop above had to wait for all three, because a
    // pass skips a firework that still plays.
    Pass(*show);
    EXPECT_EQ(show->LastLaunched(), f[0]);
    EXPECT_EQ(show->Launches(), 4);
}

TEST_F(FireworksTest, LaunchesComeAFifthToThreeQuartersOfASecondApartAndEachBurstSoundsItsOwnDraw) {
    FireworksController* show = MakeShow(11);
    ASSERT_NE(show, nullptr);
    MakeQuick(*show);
    show->ActivateFireworks();
    // The launch made by activation is entered by hand at time 0 with its sound, since the loop
    // below notices just the launches that change the count after it.
    std::vector<float> times = {0};
    std::vector<std::string> drawn = {show->LastLaunched()->currentSound};
    float now = 0;
    // 800 steps are 8 s. Even with pauses of about three quarters of a second that leaves room for
    // ten launches after the first, so the check for at least ten entries holds.
    for (int i = 0; i < 800; ++i) {
        const int before = show->Launches();
        Step(1, kDt);
        now += kDt;
        // Pauses are far longer than a frame, so a changed count means one launch. The sound is
        // read in that same frame, before the firework can be launched again with another draw.
        if (show->Launches() != before) {
            times.push_back(now);
            drawn.push_back(show->LastLaunched()->currentSound);
        }
    }
    ASSERT_GE(times.size(), 10u);
    for (size_t i = 1; i < times.size(); ++i) {
        // A pause can end between two frames and is then seen on the next one, hence one kDt of
        // slack on either side.
        const float gap = times[i] - times[i - 1];
        EXPECT_GE(gap, FireworksController::MinLaunchPause - kDt) << "launch " << i;
        EXPECT_LE(gap, FireworksController::MaxLaunchPause + kDt) << "launch " << i;
    }
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), drawn.front()), 0);
    // The count equals the size when all draws are the same, so a single different sound is enough
    // to pass.
    EXPECT_LT(static_cast<size_t>(std::count(drawn.begin(), drawn.end(), drawn.front())), drawn.size())
        << "the sounds are drawn, not fixed";

    // Let the last rockets burst, then compare: the shoot once, then each launch's own sound.
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    // Half a second is ample for the shortened rockets still in the air. The launches have ended,
    // so the list of sounds can't grow beyond the draws collected above.
    Step(50, kDt);
    std::vector<std::string> expected = {FireworksController::ShootSound};
    // Bursts are expected in launch order, which works because MakeQuick gives each rocket the
    // same short flight.
    expected.insert(expected.end(), drawn.begin(), drawn.end());
    EXPECT_EQ(OneShots(), expected);
}

TEST_F(FireworksTest, TheDestroyEventEndsTheLaunchesLetsRocketsBurstAndClearsUpAfterNineAndTenSeconds) {
    // The object carries the name the effect declares for its weather object, and the probe on it
    // counts the requests.
    eng::GameObject* fon = engine().CreateGameObject(rw::castles::RestoreNightToDayEffect::WeatherObjectName);
    auto* weather = fon->AddComponent<WeatherProbe>();
    FireworksController* show = MakeShow(5);
    ASSERT_NE(show, nullptr);
    // A handle turns false once its object is destroyed, so the loop below can watch the show and
    // the glow disappear without touching a dead pointer.
    eng::Handle<eng::GameObject> showObject(&show->gameObject());
    show->ActivateFireworks();
    Step(10, kDt); // the first rocket is in the air
    Firework* first = show->fireworks[0].Get();
    ASSERT_EQ(first->fireworkParticle->particleCount(), 1);

    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr); // a repeat changes nothing
    eng::GameObject* glow = show->NightToDayEffect();
    ASSERT_NE(glow, nullptr);
    eng::Handle<eng::GameObject> glowObject(glow);
    EXPECT_EQ(glow->parent(), nullptr) << "made on its own, not under the show";
    EXPECT_EQ(glow->transform().position(), FireworksController::NightToDayPosition);
    // Two requests were raised, so a second effect here would mean that the repeat had started its
    // own wind-down.
    EXPECT_EQ(engine().FindObjectsOfType<rw::castles::RestoreNightToDayEffect>().size(), 1u);

    // Frame by frame for eleven seconds: when the rocket in the air bursts, when the weather is
    // asked, when the glow and the show go.
    float t = 0, burstAt = -1, weatherAt = -1, glowGoneAt = -1, showGoneAt = -1;
    // Eleven seconds reach past the ten-second life of the show. Each time stays at -1 until its
    // event is first seen and is not overwritten afterwards.
    while (t < 11.0f) {
        Step(1, kDt);
        t += kDt;
        // The show's handle is tested before first is used, because the firework belongs to the
        // show and its raw pointer dangles once the show is gone.
        if (burstAt < 0 && showObject && first->burst->isPlaying()) {
            burstAt = t;
        }
        if (weatherAt < 0 && weather->calls > 0) {
            weatherAt = t;
        }
        if (glowGoneAt < 0 && !glowObject) {
            glowGoneAt = t;
        }
        if (showGoneAt < 0 && !showObject) {
            showGoneAt = t;
        }
    }
    EXPECT_GT(burstAt, 0) << "the rocket in the air still bursts";
    EXPECT_NEAR(weatherAt, rw::castles::RestoreNightToDayEffect::WeatherDelay, 2 * kDt);
    EXPECT_EQ(weather->calls, 1);
    EXPECT_NEAR(glowGoneAt, FireworksController::NightToDayLife, 2 * kDt);
    EXPECT_NEAR(showGoneAt, FireworksController::ShowLifeAfterDestroy, 2 * kDt);
    // A launch loop that survived the event would add burst sounds during these eleven seconds and
    // push the count above two.
    EXPECT_EQ(OneShots().size(), 2u) << "the shoot and the one burst: nothing else was launched";
}

TEST_F(FireworksTest, NothingOfTheShowRunsAfterASceneChange) {
    int weatherCalls = 0;
    engine().RegisterScene("Menu", [](eng::Engine&) {});
    engine().RegisterScene("Board", [&weatherCalls](eng::Engine& e) {
        auto* probe = e.CreateGameObject(rw::castles::RestoreNightToDayEffect::WeatherObjectName)
                          ->AddComponent<WeatherProbe>();
        // The scene builds its own probe out of the test's reach, so the calls are counted in a
        // local variable that outlives the scene.
        probe->RegisterCall("TryChangeWeather", [&weatherCalls] { ++weatherCalls; });
    });
    engine().LoadScene("Menu");
    Step();
    FireworksController* show = MakeShow(9);
    ASSERT_NE(show, nullptr);
    show->ActivateFireworks();
    Step(30, kDt);
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    // Taken after the destroy request and before the change of scene, so it includes the sounds
    // already played and a later one shows as a difference.
    const size_t sounds = OneShots().size();
    engine().LoadScene("Board");
    // Twelve seconds run past the nine and ten second lives, so a timer left over from the old
    // scene would have fired by the end.
    Step(1200, kDt);
    EXPECT_EQ(engine().FindObjectsOfType<FireworksController>(true).size(), 0u);
    EXPECT_EQ(engine().FindObjectsOfType<rw::castles::RestoreNightToDayEffect>(true).size(), 0u);
    EXPECT_EQ(weatherCalls, 0) << "the glow went with its scene before it asked for the weather";
    EXPECT_EQ(OneShots().size(), sounds) << "no burst of the old scene sounds in the new one";
    // A destroy request in the new scene reaches no show.
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    // No check follows: the test passes if the request and the frames after it run without a
    // failure.
    Step(10, kDt);
}

TEST_F(FireworksTest, RewardPopUpFillsItsSlotsInOrderAndCallsBackOnlyOnceHidden) {
    eng::GameObject* canvas = engine().CreateGameObject("UICanvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* root =
        eng::Templates::Instantiate("Prefabs/Castles/Effects/EventCastleRewardPopup", canvas);
    ASSERT_NE(root, nullptr);
    auto* popup = root->GetComponent<EventCastleRewardPopupScript>();
    ASSERT_NE(popup, nullptr);
    eng::Handle<eng::GameObject> popupObject(root);
    Step();

    // Each reward pairs a picture with an amount. The placeholder textures are told apart by their
    // sprite names, which is what the slots are compared by.
    const std::vector<EventCastleRewardPopupScript::Reward> rewards = {
        {eng::Sprite::FromTexture(eng::Textures::Placeholder("gold", 64, 64), "gold"), 1500},
        {eng::Sprite::FromTexture(eng::Textures::Placeholder("gems", 64, 64), "gems"), 25},
        {eng::Sprite::FromTexture(eng::Textures::Placeholder("bomb", 64, 64), "bomb"), 3},
    };
    int called = 0;
    popup->ShowReward(rewards, [&called] { ++called; });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(popup->rewardImages[i]);
        EXPECT_EQ(popup->rewardImages[i]->sprite.name, rewards[static_cast<size_t>(i)].first.name);
        EXPECT_TRUE(popup->rewardImages[i]->gameObject().activeSelf());
        EXPECT_EQ(popup->rewardsTexts[i]->text, std::to_string(rewards[static_cast<size_t>(i)].second));
    }
    // Three rewards fill slots 0 to 2. The remaining ones must be switched off with empty text, or
    // the template's sample content would show.
    for (int i = 3; i < EventCastleRewardPopupScript::SlotCount; ++i) {
        ASSERT_TRUE(popup->rewardImages[i]) << "slot " << i;
        EXPECT_FALSE(popup->rewardImages[i]->gameObject().activeSelf()) << "slot " << i << " keeps its template look";
        EXPECT_EQ(popup->rewardsTexts[i]->text, "");
    }
    // isHiding stays true until the slide-in is over, so waiting for it to turn false means the
    // pop-up stands in place.
    ASSERT_TRUE(RunUntil([&] { return !popup->isHiding(); }, 300, "the slide-in", kDt));
    // The claim button pulses.
    eng::Button* claim = popup->claimButton.Get();
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(eng::Tweens::IsTweening(&claim->gameObject()));

    claim->onClick.Invoke();
    EXPECT_EQ(called, 0) << "not while it slides out";
    // The pop-up is destroyed by the time the callback arrives, so from here on the raw pointers
    // popup, root and claim must not be used. The handle answers for them.
    ASSERT_TRUE(RunUntil([&] { return called > 0; }, 300, "the callback", kDt));
    EXPECT_FALSE(popupObject) << "the pop-up destroys itself before it calls back";
    // Another 0.3 s gives a second callback the chance to show up before the count is compared
    // with 1.
    Step(30, kDt);
    EXPECT_EQ(called, 1);
}

TEST_F(FireworksTest, EveryShippedEffectTemplateBuildsWithoutALogLine) {
    // The main menu's template cache lists the cached ones; the castle templates name the rest.
    auto cache = rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/MainMenu");
    ASSERT_NE(cache, nullptr);
    std::vector<std::string> names;
    for (const auto& prefab : cache->prefabs) {
        // The cache holds full template paths, while the list below gives bare names:
        // "Prefabs/Castles/Effects/Fire" is compared as "Fire".
        names.push_back(std::string(rw::core::UIPrefabCache::LastSegment(prefab->path())));
    }
    for (const char* needed : {"FireworksController", "Crack_1", "DerelictEffect", "DerelictEffect_1",
                               "DerelictEffect_2", "SmokeEffect", "Fire", "EventCastleRewardPopup"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed << " is not cached";
    }
    eng::GameObject* canvas = engine().CreateGameObject("UICanvas");
    canvas->AddComponent<eng::Canvas>();
    for (const char* path :
         {"Prefabs/Castles/Effects/FireworksController", "Prefabs/Castles/Effects/Firework",
          "Prefabs/Castles/Effects/RestoreNightToDay", "Prefabs/Castles/Effects/Crack_1",
          "Prefabs/Castles/Effects/DerelictEffect", "Prefabs/Castles/Effects/DerelictEffect_1",
          "Prefabs/Castles/Effects/DerelictEffect_2", "Prefabs/Castles/Effects/SmokeEffect",
          "Prefabs/Castles/Effects/Fire", "Prefabs/Castles/Effects/UpgradeSparkles",
          "Prefabs/Castles/Effects/EventCastleRewardPopup"}) {
        SCOPED_TRACE(path);
        // A placeholder picture or an unknown part would be a log line, which fails the test.
        ASSERT_NE(eng::Templates::Instantiate(path, canvas), nullptr);
    }
    // Running for 1.2 s lets the effects start and play, so a log line they write while running
    // fails the test as well as one written while building.
    Step(120, kDt);
    // The shipped show is complete: five fireworks, each with its five systems.
    FireworksController* show = engine().FindObjectOfType<FireworksController>();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->fireworks.size(), 5u);
    // The show was never activated here, so its parts are set up by hand before their handles are
    // checked.
    show->Initialize();
    for (const auto& f : show->fireworks) {
        EXPECT_TRUE(f->burstSparkles_2) << f->gameObject().Path();
    }
    // A decay effect lifts all of its systems.
    auto* derelict = engine().FindObjectOfType<rw::castles::DerelictController>();
    ASSERT_NE(derelict, nullptr);
    ASSERT_EQ(derelict->allParticles.size(), 2u);
    // The order is written to each system of the effect; checking all of allParticles catches one
    // that was left behind on its old layer.
    derelict->SetOrderInLayer(47);
    for (const auto& p : derelict->allParticles) {
        EXPECT_EQ(p->sortingOrder, 47);
    }
}

} // namespace
