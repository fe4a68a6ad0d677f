// The board's presentation strategies and effects: the gold tiles' shine waves and glints, the
// blasts' effect, shake and shock wave, the boots announcement, and the board background.

#include <gtest/gtest.h>

#include "board/BoardShaker.h"
#include "board/effects/ChipAnimators.h"
#include "board/effects/PlayCountAnimators.h"
#include "board/model/TileAreaClip.h"
#include "board/effects/TrailRenderer.h"
#include "board/effects/UniqueTrailMaterial.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "board/effects/MatchBoardTilesShining.h"
#include "board/effects/WaveExploPostProcessing.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "core/EventController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "rules/strategies/BackgroundStrategy.h"
#include "rules/strategies/EffectsStrategy.h"
#include "tests/board/BoardInputSupport.h"
#include "tests/rules/AsciiBoard.h"

namespace rwtest {
namespace {

using rw::board::BoardValueType;
using rw::board::MatchBoardTilesShining;
using rw::board::WaveExploPostProcessing;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::rules::BackgroundStrategy;
using rw::rules::EffectsStrategy;

// One frame in seconds, for the calls that take their time as an argument, such as a strategy's
// Update.
constexpr float kDt = 1.0f / 60.0f;

// Boards for these tests are drawn as text rows, and their gold tiles carry a real shine
// component. The strategy's clock is moved by calling Update by hand, while the glints on the
// cells run with the engine's Step; a test that needs a wave to become a glint has to do both.
class ShineTest : public AsciiBoardTest {
protected:
    // The hooks are read back after the base set-up and only addShine is replaced, so whatever
    // else was set stays in force. The hook must be in place before a board is built, as it is
    // what gives the cells the component that ShineAt looks for.
    void SetUp() override {
        AsciiBoardTest::SetUp();
        rw::board::CellHooks hooks = Cell::Hooks();
        hooks.addShine = rw::board::AddTilesShining;
        Cell::SetHooks(hooks);
    }
    // The hooks are static, so they are emptied here; otherwise the shine hook would still be set
    // in the next test.
    void TearDown() override {
        Cell::SetHooks({});
        AsciiBoardTest::TearDown();
    }

    // Builds the board and returns its strategy, already initialised. The raw pointer is taken
    // before the move because the board owns the strategy afterwards; the reference is good only
    // as long as the board keeps it.
    EffectsStrategy& Effects(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles) {
        BuildBoard(pieces, tiles);
        auto owned = std::make_unique<EffectsStrategy>();
        EffectsStrategy* effects = owned.get();
        board->AddBoardStrategy(std::move(owned));
        effects->OnInit(*board);
        Step(1); // the glints start idle
        return *effects;
    }

    // Gives null for a cell without the component, so tests assert on it before using it.
    MatchBoardTilesShining* ShineAt(int x, int y) { return At(x, y).gameObject().GetComponent<MatchBoardTilesShining>(); }

    // The cell changes first and the board is told second, so whoever hears of the taken tile
    // finds it no longer gold. The second step is the one that reaches the strategy.
    void TakeTile(int x, int y) {
        At(x, y).TileType = rw::profile::TileType::TT_Normal_2;
        board->SetBoardValue(BoardValueType::BVT_TileGet, 0, 0.0f, {x, y});
    }
};

// The delay is two seconds for each gold tile left, but at least four: six tiles give 12 s, five
// give 10 s, two give 4 s, and one would give 2 s but is raised to 4 s.
TEST_F(ShineTest, TheWaveComesEveryTwoSecondsPerTileLeftButNotUnderFour) {
    EffectsStrategy& effects = Effects({"......"}, {"gggggg"});
    ASSERT_NE(ShineAt(0, 0), nullptr);
    effects.ShineLevelTiles();
    struct Case {
        int left;
        float delay;
    };
    // Six tiles: 12 s; then as the tiles go.
    EXPECT_FLOAT_EQ(effects.ShineDelay(), 12.0f);
    const Case cases[] = {{5, 10.0f}, {2, 4.0f}, {1, 4.0f}};
    int x = 0;
    for (const Case& c : cases) {
        // x keeps counting from case to case. Tile 0 goes for the first case, tiles 1 to 3 for the
        // second and tile 4 for the third, which leaves only tile 5; that is why the checks below
        // look at it.
        while (static_cast<int>(effects.LevelTilesOf(0)) > c.left) {
            TakeTile(x++, 0);
        }
        EXPECT_FLOAT_EQ(effects.ShineDelay(), c.delay) << c.left << " left";
    }

    // The first wave on the next step, the next one a delay later, the taken tiles left out.
    effects.Update(*board, kDt);
    EXPECT_EQ(ShineAt(5, 0)->Orders(), 1);
    EXPECT_EQ(ShineAt(0, 0)->Orders(), 0);
    // 39 updates of 0.1 s make 3.9 s, just short of the 4 s delay, so no second wave is due. The
    // 0.15 s after them brings the total to 4.05 s and sets it off.
    for (int i = 0; i < 39; ++i) {
        effects.Update(*board, 0.1f);
    }
    EXPECT_EQ(ShineAt(5, 0)->Orders(), 1);
    effects.Update(*board, 0.15f);
    EXPECT_EQ(ShineAt(5, 0)->Orders(), 2);
    EXPECT_EQ(ShineAt(0, 0)->Orders(), 0);

    // An active area without gold tiles starts no wave.
    board->MatchBoardData().ActiveArea = 1;
    // Ten seconds is well past the 4 s delay, so a wave would be due if the area had tiles to
    // shine.
    effects.Update(*board, 10.0f);
    EXPECT_EQ(ShineAt(5, 0)->Orders(), 2);
}

// One row of sixteen tiles is long enough for the delay to be seen: the tile at x = 0 glints at
// once, while the one at x = 15 waits a full second.
TEST_F(ShineTest, EachTileGlintsAfterItsDiagonalDelayAndANewOrderRestartsTheWait) {
    EffectsStrategy& effects = Effects({"................"}, {"gggggggggggggggg"});
    MatchBoardTilesShining* first = ShineAt(0, 0);
    MatchBoardTilesShining* last = ShineAt(15, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->Delay, 1.0f);
    EXPECT_FALSE(effects.ShineUnlocked());
    // Without the unlock even ten seconds of updates give no order; the timer below zero marks a
    // tile with nothing to wait for.
    effects.Update(*board, 10.0f);
    EXPECT_LT(first->Timer(), 0.0f) << "nothing shines before the level's start";

    // Here the unlock comes as a board value, the way the rest of the game can send it, and not by
    // calling ShineLevelTiles directly.
    board->SetBoardValue(BoardValueType::BVT_ShineLevelTiles);
    // Update hands out the orders; the Step after it lets the tiles act on them.
    effects.Update(*board, kDt);
    Step(1);
    EXPECT_EQ(first->Glints(), 1) << "the top-left tile glints in the first frame";
    EXPECT_NEAR(first->GlowOffset(), 0.5f, 0.05f);
    EXPECT_EQ(last->Glints(), 0);
    Step(30);
    last->Shine(); // a new order half way restarts the wait
    // By now 81 frames (1.35 s) have passed since the first order, which would have glinted after
    // one second. Counted from the new order it is only 50 frames (0.83 s), so there is still no
    // glint; the 12 frames that follow make it 62 (1.03 s).
    Step(50);
    EXPECT_EQ(last->Glints(), 0);
    Step(12);
    EXPECT_EQ(last->Glints(), 1);
    Step(30);
    EXPECT_FLOAT_EQ(last->GlowOffset(), 0.0f) << "the glint ends at offset 0 after 0.45 s";
    EXPECT_FALSE(last->IsGlinting());
}

// Level 8 is the counterpart: its start animation ends in the same way, yet nothing is announced.
TEST_F(ShineTest, LevelNineAnnouncesTheBootsWhenTheStartAnimationEnds) {
    for (int level : {8, 9}) {
        std::vector<EventDataPtr> seen;
        // The event is static, and the handler writes to a local vector through a reference, so it
        // has to be taken off again before the vector goes out of scope at the end of the pass.
        EventManager::OnPowerUpChangedEvent += MethodContainer(&seen, [&seen](const EventDataPtr& ob) { seen.push_back(ob); });
        EffectsStrategy& effects = Effects({"..."}, {"g.g"});
        // The level is set after the strategy's OnInit, so the strategy has to read it when the
        // event arrives and not keep the one it found at the start.
        player().CurrentLevelNumber = level;
        EventManager::Current().CallOnStartLevelAnimationFinishedEvent(
            std::make_shared<rw::core::EventData>("OnStartLevelAnimationFinishedEvent"));
        // The shine is unlocked on both levels; only the announcement depends on the level number.
        EXPECT_TRUE(effects.ShineUnlocked());
        if (level == 9) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0]->Get<int>(rw::core::EventKeys::UnlockPowerUp),
                      static_cast<int>(rw::profile::PowerUpType::Boots));
            EXPECT_TRUE(seen[0]->Get<bool>(rw::core::EventKeys::ShowUnlockAnim));
        } else {
            EXPECT_TRUE(seen.empty());
        }
        effects.OnUnInit();
        // The subscription is found by its owner, the address of seen; the function given here is
        // empty and only fills the argument.
        EventManager::OnPowerUpChangedEvent -= MethodContainer(&seen, [](const EventDataPtr&) {});
    }
}

// A board with a camera, a canvas, the shipped board cache and a shaker.
class BoardViewTest : public BoardInputTest {
protected:
    // The component types are registered before the cache is made, so its templates can name them.
    // The step at the end lets the new components start before a test uses them.
    void SetUp() override {
        BoardInputTest::SetUp();
        RegisterShippedComponentTypes();
        engine()
            .CreateGameObject("MatchPrefabsCache")
            ->AddComponent<rw::board::MatchPrefabsCache>(rw::board::MatchPrefabsCacheSO::Load());
        boardObject = engine().CreateGameObject("Board");
        board->BoardShaker = boardObject->AddComponent<rw::board::MatchBoardShaker>();
        Step(1);
    }

    // Each running shock wave is a component of its own on the camera, so the list's size is the
    // number of waves still going and an empty list means they have all removed themselves.
    std::vector<WaveExploPostProcessing*> Waves() const {
        return camera->gameObject().GetComponents<WaveExploPostProcessing>();
    }

    eng::GameObject* boardObject = nullptr;
};

// The number sent with the explosion picks effect and strength: 3 puts a CrossBomb with amplitude
// 0.015, 4 a Bomb with twice that, and 5 neither shakes nor sends a wave.
TEST_F(BoardViewTest, BlastsPutTheirEffectShakeTheBoardAndSendAShockWave) {
    Rows({"111", "111", "111"});
    // This strategy lives on the stack and is never given to the board, so the test calls OnInit,
    // OnSetValue and OnUnInit itself.
    EffectsStrategy effects;
    effects.OnInit(*board);
    struct Case {
        int id;
        const char* effect;
        float amplitude;
    };
    for (const Case c : {Case{3, "CrossBomb", 0.015f}, Case{4, "Bomb", 0.03f}}) {
        effects.OnSetValue(*board, BoardValueType::BVT_GlowChipExplosion, c.id, 0.0f, {1, 1});
        eng::GameObject* effect = At(1, 1)->gameObject().FindChild(c.effect);
        ASSERT_NE(effect, nullptr) << c.effect;
        EXPECT_TRUE(board->BoardShaker->IsShaking());
        // Exactly one wave in the second case also shows that the first case's wave is gone and
        // not counted again.
        ASSERT_EQ(Waves().size(), 1u);
        const auto* mat = Waves()[0]->material();
        ASSERT_NE(mat, nullptr);
        EXPECT_FLOAT_EQ(mat->_Amplitude, c.amplitude);
        // The effect destroys itself during the steps below, after which the raw pointer must not
        // be used; the handle then gives null.
        const eng::Handle<eng::GameObject> effectHandle(effect);
        // 65 frames are 1.08 s, a little over the second that effect, wave and shake may last.
        Step(65);
        EXPECT_FALSE(effectHandle.Get()) << "the effect goes after a second";
        EXPECT_TRUE(Waves().empty());
        EXPECT_FALSE(board->BoardShaker->IsShaking());
    }
    // An explosion with another number must leave the camera and the board alone.
    effects.OnSetValue(*board, BoardValueType::BVT_GlowChipExplosion, 5, 0.0f, {1, 1});
    EXPECT_TRUE(Waves().empty());
    EXPECT_FALSE(board->BoardShaker->IsShaking());
    effects.OnUnInit();
}

TEST_F(BoardViewTest, EachWaveHasItsOwnValuesPushesOutwardsAndRemovesItself) {
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    // Each call to Get adds a new component instead of handing back the first one, so two blasts
    // can run at once with different centres and strengths.
    WaveExploPostProcessing* a = WaveExploPostProcessing::Get(camera);
    WaveExploPostProcessing* b = WaveExploPostProcessing::Get(camera);
    a->StartIt({0, 0}, 0.03f);
    b->StartIt({screen.x * 0.25f, 0}, 0.01f);
    ASSERT_NE(a->material(), b->material());
    // StartIt takes an offset in pixels from the middle of the screen, and the material holds a
    // fraction of the screen. No offset gives 0.5; a quarter of the width gives 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(a->material()->_CenterX, 0.5f);
    EXPECT_FLOAT_EQ(a->material()->_CenterY, 0.5f);
    EXPECT_FLOAT_EQ(b->material()->_CenterX, 0.75f);
    EXPECT_TRUE(a->HasAuxiliary());
    EXPECT_EQ(eng::RenderSystem::Current().worldPostEffectCount(), 2u);

    Step(30);
    // After half a second the ring has grown to about two thirds of the screen's height.
    EXPECT_NEAR(a->Radius(), 0.67f, 0.03f);
    // A quad on the ring moves away from the centre; one far inside it stays.
    const eng::Vec2 centre{screen.x * 0.5f, screen.y * 0.5f};
    // The radius is counted in screen heights, also sideways, so it is multiplied by screen.y and
    // not by screen.x. On a screen 600 high, 0.67 is 402 pixels from the centre.
    const eng::Vec2 onRing{centre.x + a->Radius() * screen.y, centre.y};
    EXPECT_GT(a->Displacement(onRing, screen).x, 0.0f);
    // The point lies straight to the right of the centre, so a push outwards has no vertical part.
    EXPECT_FLOAT_EQ(a->Displacement(onRing, screen).y, 0.0f);
    EXPECT_EQ(a->Displacement({centre.x + 5, centre.y}, screen).x, 0.0f);
    eng::DrawList list;
    // The quad is 8 by 8 with its middle on the ring, which puts its left edge at onRing.x - 4;
    // any larger x after Apply means it was pushed outwards.
    eng::QuadCommand quad;
    quad.texture = eng::Textures::Placeholder("wave_probe", 8, 8);
    quad.src = {0, 0, 8, 8};
    quad.dst = {onRing.x - 4, onRing.y - 4, 8, 8};
    list.AddQuad(quad);
    a->Apply(list, 0, screen);
    EXPECT_GT(std::get<eng::QuadCommand>(list.commands()[0]).dst.x, onRing.x - 4);

    // With the 30 frames above this makes 62, just over a second, when both waves have to be over.
    Step(32);
    EXPECT_TRUE(Waves().empty());
    EXPECT_EQ(eng::RenderSystem::Current().worldPostEffectCount(), 0u);
    // The helper object is shared by name, so it must be gone once the last wave has ended.
    EXPECT_EQ(engine().Find(WaveExploPostProcessing::AuxiliaryName), nullptr);
}

TEST_F(BoardViewTest, TheBackgroundFollowsTheLevelFadesInUnlessReloadedAndMovesSlowerThanTheCamera) {
    // Each pair is a level and its background's number. The numbers do not rise with the level: 7
    // gives 9, and 8 goes back to 3.
    const std::pair<int, int> choice[] = {{4, 3}, {5, 6}, {6, 7}, {7, 9}, {8, 3}};
    for (auto [level, number] : choice) {
        EXPECT_EQ(BackgroundStrategy::BackgroundFor(level), number) << "level " << level;
    }
    Rows({"1111", "1111", "1111"});
    board->BoardSize = {4, 3};
    // The fade-in is for a run that draws (a window): one frame drawn.
    eng::DrawList frame;
    eng::RenderSystem::Current().BuildWorld(frame, eng::UiSystem::ScreenSize());
    for (bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "reloaded" : "first start");
        // The pause is cleared before each pass, so the input pause seen after OnInit comes from
        // this strategy and not from the pass before.
        board->PauseType = rw::board::BoardPauseType::BPT_None;
        player->CurrentLevelNumber = 6;
        eng::GameObject* background = engine().CreateGameObject("Background");
        BackgroundStrategy strategy(background, reloaded);
        strategy.OnInit(*board);
        ASSERT_NE(strategy.BackgroundObject(), nullptr);
        EXPECT_EQ(strategy.BackgroundObject()->name(), "Background_7");
        // The fader exists only on a first start, and input stays paused as long as it runs; a
        // reload shows the field at once and pauses nothing.
        EXPECT_EQ(strategy.FieldFader() != nullptr, !reloaded);
        EXPECT_EQ(board->PauseType,
                  reloaded ? rw::board::BoardPauseType::BPT_None : rw::board::BoardPauseType::BPT_Input);
        // 95 frames are about 1.6 s, enough for the fade to end and lift its own pause. In the
        // reloaded pass both checks were true from the start.
        Step(95);
        EXPECT_EQ(strategy.FieldFader(), nullptr);
        EXPECT_EQ(board->PauseType, rw::board::BoardPauseType::BPT_None);

        // The last cell's target shows the picture's far end; targets past the board clamp.
        const BackgroundStrategy::PixelRect r = strategy.BackLevelRectInPixels();
        // The board is 4 by 3, so its last cell is 3,2. The target 9,7 lies outside and must end
        // at the same place.
        for (BoardPos target : {BoardPos{3, 2}, BoardPos{9, 7}}) {
            strategy.OnSetValue(*board, BoardValueType::BVT_CameraMoves, 0, 0.0f, target);
            // The rectangle is in pixels and the transform in world units, at 100 pixels to the
            // unit.
            EXPECT_NEAR(background->transform().position().x, r.x2 / 100.0f, 1e-4f);
            EXPECT_NEAR(background->transform().position().y, r.y2 / 100.0f, 1e-4f);
        }
        // With 1 and 0.5 in place of the zeros above, the move takes half a second instead of
        // happening at once; 31 frames are just over that.
        strategy.OnSetValue(*board, BoardValueType::BVT_CameraMoves, 1, 0.5f, BoardPos{0, 0});
        Step(31);
        EXPECT_NEAR(background->transform().position().x, r.x1 / 100.0f, 1e-3f) << "animated, in its time";

        // A cave swaps the picture for its own; leaving it restores picture and scale.
        eng::SpriteRenderer* picture = strategy.BackgroundObject()->GetComponent<eng::SpriteRenderer>();
        // Texture and scale are kept before the cave changes them, to compare with exactly once it
        // is left.
        const eng::TextureId shown = picture->sprite.texture;
        const eng::Vec3 scale = background->transform().localScale;
        // The area's type is changed before the camera's move is announced, because the strategy
        // chooses the picture when that value arrives.
        board->MatchBoardData().AreaData[0].BoardType = BoardType::Cave;
        strategy.OnSetValue(*board, BoardValueType::BVT_CameraMovesToBoard, 1, 1.0f, BoardPos{});
        EXPECT_NE(picture->sprite.texture, shown);
        // The cave's picture fills the camera's view wherever the camera goes (down to the
        // cave's bottom, far past any parallax rectangle).
        eng::Camera* camera = board->GetCamera();
        ASSERT_NE(camera, nullptr);
        for (float y : {0.0f, -40.0f}) {
            camera->transform().SetPosition({1.0f, y, camera->transform().position().z});
            // The camera was moved directly and no board value was sent, so it is Update that has
            // to bring the picture after it.
            strategy.Update(*board, 0.016f);
            const eng::Rect view = BackgroundStrategy::OrthographicBounds(*camera, eng::UiSystem::ScreenSize());
            const eng::TextureInfo* info = eng::Textures::Info(picture->sprite.texture);
            ASSERT_NE(info, nullptr);
            const eng::Vec3 at = strategy.BackgroundObject()->transform().position();
            // Parent and child scale multiply, as the picture hangs under the background object.
            // This scale hides the outer one of the same name inside the loop only.
            const float scale = background->transform().localScale.x * strategy.BackgroundObject()->transform().localScale.x;
            const float ppu = picture->sprite.pixelsPerUnit > 0 ? picture->sprite.pixelsPerUnit : 100.0f;
            // A texture 1000 pixels wide at 100 pixels per unit and scale 1.5 is 15 units wide, so
            // its half is 7.5. The four checks below want each edge of the picture on or beyond
            // the matching edge of the view.
            const float halfW = info->width / ppu * scale / 2, halfH = info->height / ppu * scale / 2;
            EXPECT_LE(at.x - halfW, view.x) << "camera at " << y;
            EXPECT_GE(at.x + halfW, view.x + view.width) << "camera at " << y;
            EXPECT_LE(at.y - halfH, view.y) << "camera at " << y;
            EXPECT_GE(at.y + halfH, view.y + view.height) << "camera at " << y;
        }
        board->MatchBoardData().AreaData[0].BoardType = BoardType::Normal;
        strategy.OnSetValue(*board, BoardValueType::BVT_CameraMovesToBoard, 1, 1.0f, BoardPos{});
        EXPECT_EQ(picture->sprite.texture, shown);
        EXPECT_EQ(background->transform().localScale, scale);
        // The strategy is closed before the object it was built on is destroyed.
        strategy.OnUnInit();
        engine().Destroy(background);
        Step(1);
    }
}

// The objects here are put together by hand from single components, so each test decides which
// parts a piece has. The GameManager is there for the player's settings, which the idle animations
// read.
class AnimatorsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
    }
    eng::SpriteRenderer* Sprite(eng::GameObject* parent, const char* name) {
        eng::GameObject* o = engine().CreateGameObject(name);
        o->transform().SetParent(&parent->transform(), false);
        return o->AddComponent<eng::SpriteRenderer>();
    }
    rw::core::GameManager* root = nullptr;
};

TEST_F(AnimatorsTest, IdleAnimationsFollowTheSettingWithOneRoutineAtATime) {
    root->Player().ShowAnimations = false;
    eng::GameObject* chip = engine().CreateGameObject("Chip_10_1");
    eng::GameObject* sparkle = engine().CreateGameObject("Idle");
    sparkle->transform().SetParent(&chip->transform(), false);
    auto* particles = sparkle->AddComponent<eng::ParticleSystem>();
    auto* crow = chip->AddComponent<rw::board::CrowHeadChanger>();
    // The fields are filled in before the first Step, so the component finds its particles and
    // both heads when it starts.
    crow->_particleSystems = {particles};
    crow->_renderer1 = Sprite(chip, "Head1");
    crow->_renderer2 = Sprite(chip, "Head2");
    eng::GameObject* plain = engine().CreateGameObject("Chip_1_1");
    eng::GameObject* plainSparkle = engine().CreateGameObject("Idle");
    plainSparkle->transform().SetParent(&plain->transform(), false);
    plain->AddComponent<rw::board::ChipAnimationController>()->_particleSystems = {
        plainSparkle->AddComponent<eng::ParticleSystem>()};
    Step(1);
    EXPECT_FALSE(plainSparkle->activeSelf()) << "a plain piece's idle particles off with the setting off";
    EXPECT_EQ(crow->Routines(), 0) << "a crow keeps its pose and does not animate";
    EXPECT_NE(crow->_renderer1->enabled(), crow->_renderer2->enabled()) << "one pose drawn";

    // The setting reaches the piece by name, as the cell sends it.
    chip->SendMessage(rw::board::ChipAnimationController::UpdateCallName, true);
    chip->SendMessage(rw::board::ChipAnimationController::UpdateCallName, false);
    // Switching off twice in a row must do no harm, and switching on again afterwards must leave
    // one routine running, not one for each time it was switched on.
    chip->SendMessage(rw::board::ChipAnimationController::UpdateCallName, false);
    EXPECT_FALSE(sparkle->activeSelf());
    chip->SendMessage(rw::board::ChipAnimationController::UpdateCallName, true);
    EXPECT_TRUE(sparkle->activeSelf());
    EXPECT_EQ(crow->Routines(), 1);
    const bool pose1 = crow->_renderer1->enabled();
    // Eight seconds is the longest pause between two turns; two frames are added to be past it.
    Step(8 * 60 + 2);
    EXPECT_NE(crow->_renderer1->enabled(), pose1) << "the head turned within the longest pause";

    // An inactive piece ignores the setting.
    chip->SetActive(false);
    // The method is called directly, so the test for an inactive piece has to be in the method
    // itself. The sparkle's activeSelf is its own flag and stays true although its parent is off.
    crow->UpdateAnimationsState(false);
    EXPECT_TRUE(sparkle->activeSelf());
}

TEST_F(AnimatorsTest, AHammerPlaysItsCountFadesAndGoesWithItsParent) {
    eng::GameObject* holder = engine().CreateGameObject("HammerHolder");
    eng::GameObject* hammer = engine().CreateGameObject("Hammer");
    hammer->transform().SetParent(&holder->transform(), false);
    eng::SpriteRenderer* sprite = hammer->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("hammer_probe", 8, 8));
    auto* dust = engine().CreateGameObject("Dust")->AddComponent<eng::ParticleSystem>();
    auto* anim = hammer->AddComponent<rw::board::HammerAnimController>();
    anim->DustParticles = {dust};
    // The holder is expected to be destroyed, so it is watched through a handle and not through
    // the raw pointer.
    const eng::Handle<eng::GameObject> holderHandle(holder);
    // Three plays of 0.5 s, 0.3 s apart: 2.1 s; then the fade.
    Step(static_cast<int>(2.1f * 60) + 2);
    EXPECT_EQ(anim->Plays(), 3);
    // The dust stops being made once the last play is over, which gives what is already in the air
    // time to settle.
    EXPECT_EQ(dust->rateOverTime, 0.0f);
    // 25 frames, about 0.42 s, cover the fade. The objects stay after it, with the hammer no
    // longer visible.
    Step(25);
    EXPECT_NEAR(sprite->color.a, 0.0f, 1e-3f);
    EXPECT_TRUE(holderHandle.Get()) << "the dust settles for 10 s";
    // It is the holder that has to go here, not just the hammer under it.
    Step(10 * 60 + 2);
    EXPECT_FALSE(holderHandle.Get());
}

// The window is given in fractions of the picture. On this 128-pixel picture 0.28125 is pixel 36
// and 0.71875 is pixel 92, so a centred square of 56 pixels is shown; fully open it runs from 0 to
// 1.
TEST_F(AnimatorsTest, TheRockWindowShowsTheItemsMiddleUntilShowAllOpensIt) {
    eng::GameObject* item = engine().CreateGameObject("Item");
    eng::SpriteRenderer* sprite = item->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("rock_item_probe", 128, 128));
    auto* clip = item->AddComponent<rw::board::TileAreaClip>();
    Step(1);
    const eng::Material* mat = clip->material();
    ASSERT_NE(mat, nullptr);
    // The renderer and the clip must share one material, or the window values read below would not
    // be the ones drawn.
    EXPECT_EQ(sprite->material.get(), mat) << "the item's renderer draws through the window";
    EXPECT_EQ(mat->shader, eng::Material::ClipAreaShader);
    for (const char* value : {"_MinX", "_MinY"}) {
        EXPECT_FLOAT_EQ(mat->GetFloat(value), 0.28125f) << value;
    }
    for (const char* value : {"_MaxX", "_MaxY"}) {
        EXPECT_FLOAT_EQ(mat->GetFloat(value), 0.71875f) << value;
    }
    eng::GameObject* rim = item->FindChild(rw::board::TileAreaClip::TopBorderName);
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->GetComponent<eng::SpriteRenderer>()->sortingLayerName, "Blockers");

    // The window is opened by a message sent by name, so renaming the method breaks it without a
    // compile error.
    item->SendMessage("ShowAll");
    // 14 frames are about 0.23 s; the window must have finished opening by then.
    Step(14);
    EXPECT_FLOAT_EQ(mat->GetFloat("_MinX"), 0.0f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_MaxY"), 1.0f);
}

// Two flights made from one trail template: each gets its own copy of the look, so fading one
// leaves the other; the trail follows its object and lets the old points fade and go.
TEST_F(AnimatorsTest, EachTrailAnimatesItsOwnCopyOfTheTemplatesMaterial) {
    // The template is instantiated with a registry filled here, so the test needs only the render
    // and trail types and not the game's whole set.
    eng::ComponentTypeRegistry registry;
    eng::RegisterRenderComponents(registry);
    rw::board::RegisterTrailComponents(registry);
    const auto tmpl = eng::Templates::Parse("trail_probe", R"(<template><object name="Flight">
        <component type="TrailRenderer" time="0.5" startWidth="1" endWidth="0.2"/>
        <component type="UniqueTrailMaterial" sprite="Sprites/Board/Effects/spark_gold" color="1,0.9,0.5,1"/>
      </object></template>)");
    ASSERT_NE(tmpl, nullptr);
    eng::GameObject* first = eng::Templates::Instantiate(*tmpl, nullptr, registry);
    eng::GameObject* second = eng::Templates::Instantiate(*tmpl, nullptr, registry);
    ASSERT_TRUE(first && second);
    auto* a = first->GetComponent<rw::board::UniqueTrailMaterial>();
    auto* b = second->GetComponent<rw::board::UniqueTrailMaterial>();
    ASSERT_TRUE(a->material() && b->material());
    EXPECT_NE(a->material(), b->material());
    EXPECT_EQ(first->GetComponent<rw::board::TrailRenderer>()->material.get(), a->material());
    // Three materials are in play: one for each flight and the source they were copied from. Only
    // the first flight's may change.
    a->material()->color.a = 0.25f;
    EXPECT_EQ(b->material()->color.a, 1.0f) << "the other flight keeps its look";
    EXPECT_EQ(a->SourceMaterial->color.a, 1.0f) << "and so does the template's";

    // Moving 0.1 a frame: one point per frame, none older than half a second.
    auto* trail = first->GetComponent<rw::board::TrailRenderer>();
    // Sixty frames are one second, twice a point's life, so old points have been dropping out for
    // a while when they are counted. The last position is 0.1 * 59 = 5.9.
    for (int frame = 0; frame < 60; ++frame) {
        first->transform().SetPosition({0.1f * static_cast<float>(frame), 0, 0});
        Step(1, kDt);
    }
    // A life of 0.5 s at 60 frames a second leaves 30 points; two either way are allowed for the
    // ones just being added or dropped.
    EXPECT_NEAR(static_cast<float>(trail->PointCount()), 0.5f / kDt, 2.0f);
    std::vector<eng::SpriteRenderer*> pieces;
    for (eng::GameObject* child : first->children()) {
        // The trail draws each point with a child object. Inactive children draw nothing and are
        // left out, so the number found must match the points.
        if (child->activeSelf()) {
            pieces.push_back(child->GetComponent<eng::SpriteRenderer>());
        }
    }
    ASSERT_EQ(pieces.size(), trail->PointCount());
    EXPECT_NEAR(pieces.front()->transform().position().x, 5.9f, 1e-3f) << "the head is where the object is";
    EXPECT_GT(pieces.front()->color.a, pieces.back()->color.a) << "older points are fainter";
    // The template narrows the trail from width 1 at the head to 0.2 at the end, and the pieces
    // come in that order, newest first.
    EXPECT_GT(pieces.front()->transform().localScale.x, pieces.back()->transform().localScale.x);
    EXPECT_NEAR(pieces.front()->color.a, 0.25f, 0.01f) << "drawn with its own material";

    // Destroying one flight takes its own copy with it and must not reach the other's.
    engine().Destroy(first);
    Step(1, kDt);
    EXPECT_EQ(b->material()->color.a, 1.0f);
}

} // namespace
} // namespace rwtest
