// The bomb and lightning tutorials on a headless HUD: the director creates the tutorial from the
// board scene's template, the passes play and end after four, a press stops them and lifts the
// shield, a returned power-up starts them again, a used one ends the tutorial, and what the
// tutorial added to the dock button goes with it.

#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tutorials/BasePowerUpsTutorial.h"
#include "tutorials/CustomTutorialAction.h"
#include "tutorials/MainTutorialsManager.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::profile::PowerUpType;
using rw::tutorials::BasePowerUpsTutorial;
using rw::tutorials::CustomTutorialAction;
using rw::tutorials::MainTutorialsDataSO;
using rw::tutorials::MainTutorialsManager;
using rw::tutorials::PowerUpActionsHandler;
using rw::tutorials::TutorialAction;
using rw::tutorials::TutorialActionRegistry;
using rw::tutorials::TutorialActionType;
using rw::tutorials::TutorialStep;
using Custom = rw::tutorials::TutorialNodeData::CustomActionType;
using Name = rw::profile::Consts::TutorialNames;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
namespace Keys = rw::core::EventKeys;

// One frame at sixty a second. Passing it explicitly ties the frame counts in these tests to the
// seconds named in the checks.
constexpr float Dt = 1.0f / 60.0f;

// Stands in for the step after the power-up step. It counts its starts and never completes, so the
// count shows when the director moved on and whether it did so more than once.
class NextStep : public TutorialAction {
public:
    explicit NextStep(int& started) : _started(started) {}
    void Start() override { ++_started; }

private:
    int& _started;
};

// Builds just enough of the board's HUD for the tutorial to attach itself to, with the real
// template loaded from the game's assets. The tutorial is reached only through the director, as in
// play, and the tests then drive it with frames, presses and board events.
class PowerUpTutorialTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        // The root has to point to the shipped assets before the templates are loaded below. The
        // previous root is kept so that TearDown can put it back.
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        rwtest::RegisterShippedComponentTypes();
        auto& types = eng::ComponentTypeRegistry::Global();
        // The type registry is global and outlives a test, so the tutorial's components are
        // registered only if an earlier test has not done so already.
        if (!types.Find("BasePowerUpsTutorial")) {
            rw::tutorials::RegisterPowerUpTutorialComponents(types);
        }
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        auto cache = std::make_shared<rw::core::UIPrefabsCacheSO>();
        cache->prefabs = {eng::Templates::Load("Prefabs/UI/Tutorials/PowerUpTutorialPrefab"),
                          eng::Templates::Load("Prefabs/UI/Tutorials/TutorialRaycastBlocker")};
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // the template. TearDown still runs.
        ASSERT_NE(cache->prefabs[0], nullptr) << "the tutorial's template is in the assets";
        engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(cache);

        canvas = engine().CreateGameObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::GraphicRaycaster>();
        // The test never hands these buttons to the tutorial, which has to find them in this tree
        // by itself. Names and nesting are therefore part of the test, spelling included.
        hud = Ui("match_3_main_menu", canvas);
        eng::GameObject* panel = Ui("PowerUpsPanel", hud);
        eng::GameObject* bombSlot = Ui("BombContainer", panel);
        // The two slots lie at different x positions, so the check of where the hand starts would
        // notice the wrong slot being used.
        bombSlot->transform().localPosition = {-300, -400, 0};
        bombButton = Ui("PowerUpBomb", bombSlot);
        eng::GameObject* lightningSlot = Ui("LightingContainer", panel);
        lightningSlot->transform().localPosition = {-100, -400, 0};
        lightningButton = Ui("PowerUpLighting", lightningSlot);

        TutorialActionRegistry::Clear();
        TutorialActionRegistry::Register(TutorialActionType::custom, TutorialActionRegistry::AnyKind,
                                         [](const TutorialStep&) { return std::make_unique<CustomTutorialAction>(); });
        TutorialActionRegistry::Register(TutorialActionType::ui, TutorialActionRegistry::AnyKind,
                                         [this](const TutorialStep&) { return std::make_unique<NextStep>(nextSteps); });
        MainTutorialsDataSO::SetSource([this](std::string_view) -> std::optional<nlohmann::json> { return asset; });
        // Keeps only unlocks that ask for the animation. The data and its unlock key are checked
        // first, because other changes to power-ups may come over the same channel without them.
        EventManager::OnPowerUpChangedEvent += rw::core::MethodContainer(this, [this](const EventDataPtr& ob) {
            if (ob && ob->Has(Keys::UnlockPowerUp) && ob->Get<bool>(Keys::ShowUnlockAnim)) {
                unlocked.push_back(static_cast<PowerUpType>(ob->Get<int>(Keys::UnlockPowerUp)));
            }
        });
    }
    void TearDown() override {
        // Must happen before the fixture goes, since the listener added in SetUp writes into its
        // unlocked member.
        EventManager::OnPowerUpChangedEvent -= rw::core::MethodContainer(this, [](const EventDataPtr&) {});
        TutorialActionRegistry::Clear();
        MainTutorialsDataSO::SetSource(nullptr);
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    static eng::GameObject* Ui(const char* name, eng::GameObject* parent) {
        eng::GameObject* o = eng::Engine::Current().CreateGameObject(name, parent);
        o->AddComponent<eng::RectTransform>();
        return o;
    }

    // A node at level 1 whose power-up step runs at once, followed by a waiting step.
    void StartTutorial(Custom type) {
        // Action type 3 matches the custom kind registered in SetUp and type 1 the ui kind, so the
        // node runs a real CustomTutorialAction first and a NextStep after it.
        const nlohmann::json custom = {{"tutorialActionType", 3},
                                       {"customTutorialData", {{"customActionType", static_cast<int>(type)}}}};
        const nlohmann::json next = {{"tutorialActionType", 1}, {"uiData", {{"uiType", 0}, {"callBack", 3}}}};
        asset = {{"tutorials",
                  {{{"tutorialName", static_cast<int>(Name::TUTORIAL_7)},
                    {"levelNumbers", {1}},
                    {"tutorialsActions", {custom, next}}}}}};
        gm->Player().CurrentLevelNumber = 1;
        director = engine().CreateGameObject("Tutorials")->AddComponent<MainTutorialsManager>();
        director->LoadData(SCENE_ID::MATCH3);
        director->CheckStartTutorials();
        // The tutorial is looked up right after the scan, with no frame between, so the director
        // has to create it while starting the step. A failed ASSERT leaves only this helper; the
        // calling test carries on.
        eng::GameObject* created = hud->FindChild(BasePowerUpsTutorial::TemplateName);
        ASSERT_NE(created, nullptr) << "made under the HUD";
        tutorialObject = created;
        tutorial = created->GetComponent<BasePowerUpsTutorial>();
        ASSERT_NE(tutorial.Get(), nullptr);
    }

    // Rounds to whole frames, so that float error does not drop one: 2.6 s is 156 frames and 4.5 s
    // is 270.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds / Dt)), Dt); }

    // False in three cases: the tutorial is gone, it has no shield yet, or the shield is switched
    // off. It can therefore be called at any point of a test.
    bool ShieldUp() const {
        eng::GameObject* shield = tutorial ? tutorial->raycastBlocker.Get() : nullptr;
        return shield && shield->activeSelf();
    }
    // Calls the trigger directly and does no raycast, so it tests what a press does and not
    // whether the shield would let it through.
    static void Press(eng::GameObject* button) {
        auto* trigger = button->GetComponent<eng::EventTrigger>();
        ASSERT_NE(trigger, nullptr);
        eng::PointerEventData data;
        trigger->OnPointerDown(data);
    }
    // Raises a board event whose data holds the power-up's type as an int under the type key.
    static void Board(rw::core::EventChannel& channel, PowerUpType type) {
        auto data = std::make_shared<EventData>(std::string(channel.RaiseName()));
        data->Set(Keys::type, static_cast<int>(type));
        channel.Raise(data);
    }

    GameManager* gm = nullptr;
    MainTutorialsManager* director = nullptr;
    eng::GameObject* canvas = nullptr;
    eng::GameObject* hud = nullptr;
    eng::GameObject* bombButton = nullptr;
    eng::GameObject* lightningButton = nullptr;
    // Handles turn false once their object is destroyed, which is how the tests see that the
    // tutorial has gone. The plain pointers above give no such sign.
    eng::Handle<eng::GameObject> tutorialObject;
    eng::Handle<BasePowerUpsTutorial> tutorial;
    nlohmann::json asset;
    int nextSteps = 0;
    std::vector<PowerUpType> unlocked;

private:
    std::filesystem::path _savedRoot;
};

// Follows one untouched run along its timeline. A pass takes 4.5 s, so four of them end at 18 s;
// the checks sit about 0.1 s after each moment to leave room for frame rounding.
TEST_F(PowerUpTutorialTest, UntouchedPassesPlayFourTimesThenTheTutorialEndsAndTakesItsPartsAway) {
    struct Case {
        Custom type;
        PowerUpType power;
    };
    for (const Case& c : {Case{Custom::BombTutorial, PowerUpType::Bomb}, Case{Custom::LightingTutorial, PowerUpType::Lightning}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        unlocked.clear();
        nextSteps = 0;
        // Both cases use TUTORIAL_7, so its record has to go before the second case can start it
        // again.
        gm->Player().tutorialsSavingData.clear();
        eng::GameObject* button = c.power == PowerUpType::Bomb ? bombButton : lightningButton;
        StartTutorial(c.type);
        EXPECT_EQ(unlocked, std::vector<PowerUpType>{c.power}) << "the dock unlocks the slot with its effect";
        EXPECT_EQ(tutorial->DockButton(), button);
        EXPECT_NE(button->GetComponent<PowerUpActionsHandler>(), nullptr);
        EXPECT_FALSE(ShieldUp()) << "the first pass waits for the next frame";

        // This single frame starts the first pass, and the times named below are counted from
        // here.
        Step(1, Dt);
        EXPECT_EQ(tutorial->currentPlayingTimes, 1);
        ASSERT_TRUE(ShieldUp());
        EXPECT_EQ(tutorial->ShieldCanvas()->sortingLayerName, "UITutorials");
        EXPECT_EQ(tutorial->ShieldCanvas()->sortingOrder, 9);
        ASSERT_NE(tutorial->ButtonCanvas(), nullptr);
        EXPECT_EQ(tutorial->ButtonCanvas()->sortingOrder, 10) << "the button lies above the shield";
        const eng::Vec3 slot = button->parent()->transform().position();
        EXPECT_NEAR(tutorial->HandWithPowerUp->transform().position().x, slot.x, 0.01f) << "the hand starts at the slot";

        // Now 2.6 s into the pass: the carrier has arrived, while the effect due at 2.9 s must
        // still be hidden.
        Seconds(2.6f);
        const eng::Vec3 carried = tutorial->HandWithPowerUp->transform().position();
        EXPECT_NEAR(carried.x, 0, 0.5f) << "the power-up reaches the world origin at 2.5 s";
        EXPECT_NEAR(carried.y, 0, 0.5f);
        EXPECT_TRUE(tutorial->powerUpPicture->activeSelf());
        EXPECT_FALSE(tutorial->particlePowerUpEffect->activeSelf());
        // Now at 2.95 s, between the effect appearing and the picture hiding.
        Seconds(0.35f);
        EXPECT_TRUE(tutorial->particlePowerUpEffect->activeSelf()) << "the effect shows at 2.9 s";
        Seconds(0.15f);
        EXPECT_FALSE(tutorial->powerUpPicture->activeSelf()) << "the picture hides at 3.0 s";
        // Brings the total to 4.6 s, just into the second pass.
        Seconds(1.5f);
        EXPECT_EQ(tutorial->currentPlayingTimes, 2) << "the next pass begins at 4.5 s";

        // Two more passes bring the total to 13.6 s, and the fourth pass began at 13.5 s. It is
        // still playing, so the director must not have moved on yet.
        Seconds(4.5f * 2);
        EXPECT_EQ(tutorial->currentPlayingTimes, 4);
        EXPECT_EQ(nextSteps, 0);
        Seconds(4.5f);
        EXPECT_EQ(nextSteps, 1) << "after the fourth pass the director goes on with the node";
        // The next step starts first and the tutorial object goes a frame later, so the removal
        // checks need this frame.
        Step(1, Dt);
        EXPECT_FALSE(tutorialObject) << "the director destroys the tutorial";
        // SetUp gave the button none of these components, so whatever is found here would be
        // something the tutorial left behind.
        EXPECT_EQ(button->GetComponent<PowerUpActionsHandler>(), nullptr);
        EXPECT_EQ(button->GetComponent<eng::EventTrigger>(), nullptr) << "the pointer-down entry goes with its owner";
        EXPECT_EQ(button->GetComponent<eng::GraphicRaycaster>(), nullptr);
        EXPECT_EQ(button->GetComponent<eng::Canvas>(), nullptr);
        EXPECT_EQ(canvas->FindChild(BasePowerUpsTutorial::RaycastBlockerName), nullptr) << "the shield is gone";
        engine().Destroy(&director->gameObject());
        Step(1, Dt);
    }
}

// A press has to cancel everything the running pass still had planned, and a returned power-up has
// to begin a full new set of four instead of resuming the old count.
TEST_F(PowerUpTutorialTest, PressStopsThePassesAndReturningThePowerUpStartsThemAgainAtPassOne) {
    StartTutorial(Custom::BombTutorial);
    Step(1, Dt);
    // Into the second pass, after its carrier arrived: its effect, picture and next pass are due.
    Seconds(4.5f + 2.7f);
    ASSERT_EQ(tutorial->currentPlayingTimes, 2);
    Press(bombButton);
    // The count goes back to 0 rather than staying at 2, which is why the return later gives pass
    // 1 and four whole passes.
    EXPECT_EQ(tutorial->currentPlayingTimes, 0);
    EXPECT_FALSE(ShieldUp()) << "after a press the whole screen takes touches";
    EXPECT_FALSE(tutorial->HandWithPowerUp->activeSelf()) << "the demonstration is hidden";
    EXPECT_EQ(tutorial->ButtonCanvas()->sortingOrder, 10) << "the button stays lifted until the end";

    // The player holds the power-up: no pass starts and no shield comes back meanwhile.
    Seconds(10);
    // Ten seconds are longer than two passes, so a timer left over from the cancelled pass would
    // have shown itself by now.
    EXPECT_EQ(tutorial->currentPlayingTimes, 0);
    EXPECT_FALSE(ShieldUp());
    EXPECT_EQ(nextSteps, 0);

    Press(bombButton);
    EXPECT_EQ(tutorial->currentPlayingTimes, 0) << "a second press changes nothing";

    // Any power-up returned to the dock starts the demonstration again.
    Board(EventManager::OnPowerUpDropedOnFieldEvent, PowerUpType::Lightning);
    // Checked without stepping a frame: unlike the first start, this one takes effect inside the
    // event.
    EXPECT_EQ(tutorial->currentPlayingTimes, 1);
    EXPECT_TRUE(ShieldUp());
    // Four passes need 18 s. At 17.5 s the tutorial must still be running, and the extra second
    // takes it to 18.5 s, past the end.
    Seconds(4.5f * 4 - 0.5f);
    EXPECT_EQ(nextSteps, 0) << "four full passes again";
    Seconds(1);
    EXPECT_EQ(nextSteps, 1);
}

// Runs twice, with and without a pointer-down trigger that the button already owned, because the
// clean-up has to tell the two apart: remove a trigger it added, but take only its own entry out
// of one it found.
TEST_F(PowerUpTutorialTest, UsingAnyPowerUpEndsTheTutorialAndLaterPressesReachNothing) {
    for (bool ownTrigger : {false, true}) {
        SCOPED_TRACE(ownTrigger);
        nextSteps = 0;
        gm->Player().tutorialsSavingData.clear();
        int ownPresses = 0;
        if (ownTrigger) {
            // Added before the tutorial starts, so that the tutorial finds an existing trigger on
            // the button.
            bombButton->AddComponent<eng::EventTrigger>()->AddListener(eng::EventTriggerType::PointerDown,
                                                                       [&](eng::PointerEventData&) { ++ownPresses; });
        }
        StartTutorial(Custom::BombTutorial);
        Step(1, Dt);
        Press(bombButton);
        // The tutorial is about the bomb, and the event names the lightning on purpose: the type
        // does not matter for ending it.
        Board(EventManager::OnPowerUpUsedEvent, PowerUpType::Lightning);
        EXPECT_EQ(nextSteps, 1) << "any power-up used on the board ends the tutorial";
        Step(1, Dt);
        EXPECT_FALSE(tutorialObject);
        EXPECT_EQ(bombButton->GetComponent<PowerUpActionsHandler>(), nullptr);
        auto* trigger = bombButton->GetComponent<eng::EventTrigger>();
        if (ownTrigger) {
            ASSERT_NE(trigger, nullptr) << "the HUD's own trigger stays";
            EXPECT_EQ(trigger->triggers.size(), 1u) << "only the tutorial's entry goes";
            Press(bombButton);
            // One press came during the tutorial and one after it. A count of 2 shows that the
            // button's own listener worked alongside the tutorial's entry and survived its
            // removal.
            EXPECT_EQ(ownPresses, 2);
        } else {
            EXPECT_EQ(trigger, nullptr);
        }
        // Events raised after the end must find no listener. If one were left, it could complete
        // the step again and push the director past NextStep.
        Board(EventManager::OnPowerUpUsedEvent, PowerUpType::Bomb);
        Board(EventManager::OnPowerUpDropedOnFieldEvent, PowerUpType::Bomb);
        EXPECT_EQ(nextSteps, 1) << "the next step is not ended by the finished tutorial";
        engine().Destroy(&director->gameObject());
        // Only the case with its own trigger still has one here. It is destroyed because its
        // listener refers to ownPresses, which ends with this iteration.
        if (trigger) {
            engine().Destroy(trigger);
        }
        Step(1, Dt);
    }
}

// Here the step is cut off in the middle of a pass with the shield up. Destroying the director has
// to clean up the same parts as a normal end, or the shield would go on blocking the screen.
TEST_F(PowerUpTutorialTest, TutorialGoesWithItsStepWhenTheDirectorGoes) {
    StartTutorial(Custom::LightingTutorial);
    Step(1, Dt);
    ASSERT_TRUE(ShieldUp());
    engine().Destroy(&director->gameObject());
    Step(1, Dt);
    EXPECT_FALSE(tutorialObject);
    EXPECT_EQ(lightningButton->GetComponent<PowerUpActionsHandler>(), nullptr);
    EXPECT_EQ(lightningButton->GetComponent<eng::EventTrigger>(), nullptr);
    EXPECT_EQ(canvas->FindChild(BasePowerUpsTutorial::RaycastBlockerName), nullptr);
}

// Does not use StartTutorial, because that helper asserts that the tutorial object was made, and
// here it must not be.
TEST_F(PowerUpTutorialTest, MissingTemplateSkipsTheStep) {
    // With no loader set there is nowhere to get the template from. This has to happen before the
    // director starts the step.
    gm->projectHelper->prefabCacheLoader = {};
    log.ExpectWarning(MainTutorialsManager::PowerUpTutorialMissingText);
    const nlohmann::json custom = {{"tutorialActionType", 3}, {"customTutorialData", {{"customActionType", 0}}}};
    const nlohmann::json next = {{"tutorialActionType", 1}, {"uiData", {{"uiType", 0}, {"callBack", 3}}}};
    asset = {{"tutorials",
              {{{"tutorialName", static_cast<int>(Name::TUTORIAL_7)}, {"levelNumbers", {1}}, {"tutorialsActions", {custom, next}}}}}};
    gm->Player().CurrentLevelNumber = 1;
    director = engine().CreateGameObject("Tutorials")->AddComponent<MainTutorialsManager>();
    director->LoadData(SCENE_ID::MATCH3);
    director->CheckStartTutorials();
    // The next step has started without a frame being stepped, so a missing template ends the step
    // at once and does not hold the player.
    EXPECT_EQ(nextSteps, 1);
}

} // namespace
