// The board's shipped animations, built from the real asset cache with the game's component
// types: the tile destroy animations play their pictures once and hide, the crow's, owl's and
// special pieces' idle life follows the show-animations setting, the cave bottom's chest opens
// when asked, and the power-up dock's unlock bursts play in an interface.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

#include "board/actions/GetTileAction.h"
#include "board/effects/ChipAnimators.h"
#include "board/effects/FrameAnimator.h"
#include "board/effects/PlayCountAnimators.h"
#include "board/effects/TrailRenderer.h"
#include "board/effects/UniqueTrailMaterial.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace rwtest {
namespace {

using rw::board::FrameAnimator;
using rw::board::GetTileAction;
using rw::board::MatchPrefabsCache;
using rw::profile::ChipType;
using rw::profile::TileType;

// The tests run against the shipped asset folder, so a picture or template missing there fails
// here. The fixture owns none of the objects it makes; they live in the engine.
class BoardAnimations : public EngineTest {
protected:
    // The asset root is switched before anything is loaded, and the component types are registered
    // before the prefab cache is made. If the cache data does not load, the fatal assertion keeps
    // the test body from running with a null cache; TearDown still runs.
    void SetUp() override {
        EngineTest::SetUp();
        // The root is static and outlives the test, so the old value is kept for TearDown to put
        // back.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        RegisterShippedComponentTypes();
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        auto data = rw::board::MatchPrefabsCacheSO::Load();
        ASSERT_NE(data, nullptr);
        cache = engine().CreateGameObject("MatchPrefabsCache")->AddComponent<MatchPrefabsCache>(std::move(data));
    }
    // The engine goes down while the shipped root is still set; only then does the root return to
    // its old value for the tests that follow.
    void TearDown() override {
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // Both pointers are set in SetUp and belong to their game objects; they are valid until the
    // engine is torn down.
    rw::core::GameManager* root = nullptr;
    MatchPrefabsCache* cache = nullptr;

private:
    std::string _savedRoot;
};

TEST_F(BoardAnimations, EveryTileDestroyAnimationPlaysItsFramesOnceThenHides) {
    eng::GameObject* cell = engine().CreateGameObject("Cell");
    // The loop walks the enum's numeric range with both ends included. A tile type added between
    // the two is covered at once and needs its animation; one added after TT_IronBars is not
    // covered until the end of the loop moves.
    for (int type = static_cast<int>(TileType::TT_Ground); type <= static_cast<int>(TileType::TT_IronBars); ++type) {
        const std::string name(GetTileAction::DestroyAnimationName(static_cast<TileType>(type)));
        SCOPED_TRACE(name);
        ASSERT_TRUE(cache->animations().contains(name)) << "the tile removal skips a missing animation silently";
        eng::GameObject* anim = cache->InstantiateTileAnimation(name, cell);
        ASSERT_NE(anim, nullptr);
        auto* frames = anim->GetComponent<FrameAnimator>();
        auto* renderer = anim->GetComponent<eng::SpriteRenderer>();
        ASSERT_NE(frames, nullptr);
        ASSERT_NE(renderer, nullptr);
        // With a single picture the half-way check below, which wants a frame above 0, could not
        // hold.
        ASSERT_GT(frames->frames.size(), 1u);
        EXPECT_TRUE(renderer->sprite.IsValid());
        EXPECT_EQ(renderer->sprite.name, frames->frames.front().name);
        // Ten pictures of 0.05 s, for example, give 0.5 s: the first Step below runs 15 frames
        // (0.25 s) and the second 18, so 33 frames cover the 30 the animation needs.
        const float length = frames->frameTime * static_cast<float>(frames->frames.size());
        EXPECT_LT(length, GetTileAction::DestroyAnimationLife) << "it ends before the removal destroys it";

        Step(static_cast<int>(length * 30.0f)); // half way
        EXPECT_FALSE(frames->Ended());
        EXPECT_GT(frames->Frame(), 0);
        EXPECT_EQ(renderer->sprite.name, frames->frames[static_cast<size_t>(frames->Frame())].name);
        // Each cast drops less than one frame, so the two together lose less than two; the three
        // extra frames always carry the animation past its end.
        Step(static_cast<int>(length * 30.0f) + 3);
        EXPECT_TRUE(frames->Ended());
        EXPECT_FALSE(renderer->enabled()) << "the last picture does not stay on the board";
        EXPECT_FALSE(frames->enabled()) << "an ended animation no longer steps";
        engine().Destroy(anim);
    }
}

// With the setting off a piece keeps its drawn look and stays still; switching it on (the
// cell's "UpdateAnimationShowing" call) starts its idle life, and off stops it again.
TEST_F(BoardAnimations, PiecesIdleLifeFollowsTheShowAnimationsSetting) {
    // Each pass starts from one setting and ends on the other, so both switching on and switching
    // off are covered, each from a piece that began in the opposite state.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        // The setting is written before the pieces exist, so the first checks show what a piece
        // does with it on its own, before any message reaches it.
        root->Player().ShowAnimations = shown;
        eng::GameObject* board = engine().CreateGameObject("Cell");
        eng::GameObject* crow = cache->InstantiateChipObject(ChipType::Crow, board);
        eng::GameObject* owl = cache->InstantiateChipObject(ChipType::WhiteOwl, board);
        eng::GameObject* bomb = cache->InstantiateChipObject(ChipType::Bomb, board);
        eng::GameObject* amphora = cache->InstantiateChipObject(ChipType::Amphora, board);
        ASSERT_TRUE(crow && owl && bomb && amphora);
        Step(2);
        auto* head = crow->GetComponent<rw::board::CrowHeadChanger>();
        auto* eyes = owl->GetComponent<rw::board::OwlEyesBlinker>();
        ASSERT_NE(head, nullptr);
        ASSERT_NE(eyes, nullptr);
        ASSERT_TRUE(head->_renderer1 && head->_renderer2 && eyes->ARenderer);
        // For two bools, "not equal" means exactly one is true: neither two heads nor none.
        EXPECT_NE(head->_renderer1->enabled(), head->_renderer2->enabled()) << "one head pose at a time";
        EXPECT_EQ(head->Routines(), shown ? 1 : 0);
        EXPECT_EQ(eyes->Routines(), shown ? 1 : 0);
        for (eng::GameObject* special : {bomb, amphora}) {
            auto* idle = special->GetComponent<rw::board::ChipAnimationController>();
            ASSERT_NE(idle, nullptr);
            ASSERT_EQ(idle->_particleSystems.size(), 1u);
            EXPECT_EQ(idle->_particleSystems[0]->gameObject().activeSelf(), shown) << special->name();
        }

        // The crow turns its head within its longest pause, but only while shown.
        const bool firstPose = head->_renderer1->enabled();
        // The longest pause is turned into frames at 60 a second, with two to spare.
        Step(static_cast<int>(head->MaxDelay * 60.0f) + 2);
        // One comparison serves both passes: the pose must have changed when shown is true and
        // must be the same when it is false.
        EXPECT_EQ(head->_renderer1->enabled() != firstPose, shown);

        // The amphora gets no message, and the checks below leave it out. The flag sent is the
        // reverse of the one the pass began with.
        for (eng::GameObject* chip : {crow, owl, bomb}) {
            chip->SendMessage(rw::board::ChipAnimationController::UpdateCallName, !shown);
        }
        EXPECT_EQ(head->Routines(), shown ? 0 : 1);
        EXPECT_EQ(eyes->Routines(), shown ? 0 : 1);
        EXPECT_EQ(bomb->GetComponent<rw::board::ChipAnimationController>()->_particleSystems[0]->gameObject().activeSelf(),
                  !shown);
        // The step gives the engine a frame to finish the removal before the next pass builds its
        // own pieces.
        engine().Destroy(board);
        Step();
    }
}

TEST_F(BoardAnimations, CaveBottomShowsTheClosedChestUntilItIsOpened) {
    eng::GameObject* bottom = cache->InstantiateBackground("Cave_bottom", nullptr, false, true);
    ASSERT_NE(bottom, nullptr);
    auto* chest = bottom->GetComponent<rw::board::CaveBottomAnimator>();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(chest->ChestClosed && chest->ChestOpened);
    EXPECT_TRUE(chest->ChestClosed->activeSelf());
    EXPECT_FALSE(chest->ChestOpened->activeSelf());
    // No step follows the call, so the swap has to happen inside it and not on a later update.
    chest->PlayCollectPlantAnimation();
    EXPECT_FALSE(chest->ChestClosed->activeSelf());
    EXPECT_TRUE(chest->ChestOpened->activeSelf());
    // The next cave switches the bottom on again with its chest closed.
    bottom->SetActive(false);
    // Here too no frame runs before the checks: the chest must be reset by the switching off and
    // on itself.
    bottom->SetActive(true);
    EXPECT_TRUE(chest->ChestClosed->activeSelf());
    EXPECT_FALSE(chest->ChestOpened->activeSelf());
}

// The dock's unlock bursts ring out a few times, fade and take themselves away, before the dock
// would remove them (3 s and 5 s), leaving the dock they were put in.
TEST_F(BoardAnimations, UnlockBurstsPlayTheirCountFadeAndRemoveThemselves) {
    // The second value is the longest time in seconds the burst may stay, which makes the loop's
    // limit 180 frames for the first and 300 for the second.
    for (const auto& [name, life] : {std::pair{"Bonus_unlock_particle", 3.0f}, std::pair{"PowerUpSlotOpen_particle", 5.0f}}) {
        SCOPED_TRACE(name);
        const MatchPrefabsCache::TemplatePtr burst = cache->GetParticle(name);
        ASSERT_NE(burst, nullptr);
        eng::GameObject* dock = engine().CreateGameObject("Dock");
        eng::GameObject* object = eng::Templates::Instantiate(*burst, dock);
        ASSERT_NE(object, nullptr);
        eng::GameObject* ring = object->FindChild("Burst");
        ASSERT_NE(ring, nullptr);
        auto* image = ring->GetComponent<eng::UiImage>();
        auto* frames = ring->GetComponent<FrameAnimator>();
        auto* anim = ring->GetComponent<rw::board::UnlockObstacleAnimController>();
        ASSERT_TRUE(image && frames && anim);
        EXPECT_EQ(image->sprite.name, frames->frames.front().name);
        // The burst destroys itself during a Step, which leaves the raw pointers to it and its
        // parts dangling. The handle turns false at that moment, so it is what tells whether they
        // may still be used.
        const eng::Handle<eng::GameObject> held(object);
        // Both numbers are read now because anim and frames are gone by the time the loop ends.
        const int count = anim->Count;
        const float shown = static_cast<float>(count) * frames->Length();
        int frame = 0;
        while (held && frame < static_cast<int>(life * 60.0f)) {
            Step();
            ++frame;
            // The handle is asked again after the step, as that step may have removed the burst
            // and anim with it.
            if (held) {
                EXPECT_LE(anim->Plays(), count);
            }
        }
        EXPECT_FALSE(held) << "still there after " << life << " s";
        // Three plays of 0.5 s, for example, take 90 frames, so the burst would have to last at
        // least 91; the fade after the last play leaves room for that.
        EXPECT_GT(frame, static_cast<int>(shown * 60.0f)) << "every play shown";
        EXPECT_FALSE(dock->IsDestroying());
        engine().Destroy(dock);
        Step();
    }
}

// The vein's flying sparks leave a trail each, from a copy of the template's look of their own:
// a flight that tints its trail leaves the others as they were.
TEST_F(BoardAnimations, FlyingVeinSparksDrawTrailsOfTheirOwn) {
    eng::GameObject* first = cache->InstantiateBoardEffect("VeinFlyingParticle", nullptr);
    eng::GameObject* second = cache->InstantiateBoardEffect("VeinFlyingParticle", nullptr);
    ASSERT_TRUE(first && second);
    auto* trail = first->GetComponent<rw::board::TrailRenderer>();
    auto* own = first->GetComponent<rw::board::UniqueTrailMaterial>();
    auto* other = second->GetComponent<rw::board::UniqueTrailMaterial>();
    ASSERT_TRUE(trail && own && other);
    ASSERT_TRUE(own->material() && other->material());
    // The trail must draw through the very object that material() returns, or a tint set there
    // would not be seen.
    EXPECT_EQ(trail->material.get(), own->material());
    EXPECT_NE(own->material(), other->material());
    EXPECT_TRUE(own->material()->sprite.IsValid());
    own->material()->color.a = 0;
    EXPECT_GT(other->material()->color.a, 0.0f);
    for (int i = 1; i <= 6; ++i) {
        // The object moves before each step, so every frame sees it at a new place and the trail
        // has something to draw.
        first->transform().localPosition = {0.1f * static_cast<float>(i), 0, 0};
        Step();
    }
    EXPECT_GT(trail->PointCount(), 1u);
}

} // namespace
} // namespace rwtest
