// The tutorials' UI steps over the shipped templates, headless: the arrow step with and without
// its blocking (what is lifted above what, and what is put back after the click), info pop-up
// steps (a guided purchase without its shop slot, the pop-ups that wait for their window, a
// dimmed pop-up), form steps and the kept tutorial window, a custom step's visual, a pop-up
// tutorial arriving while a board step runs, and steps whose arrow finds no target.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "castles/effects/EffectsTemplates.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "core/UiInterfaces.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tutorials/GameBoardTutorialActionsController.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialWindowController.h"
#include "tutorials/UITutorialAction.h"
#include "ui/FrameworkTemplates.h"
#include "ui/SimpleInfoPopUp.h"
#include "ui/UIFader.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::tutorials::MainTutorialsDataSO;
using rw::tutorials::MainTutorialsManager;
using rw::tutorials::TutorialAction;
using rw::tutorials::TutorialActionRegistry;
using rw::tutorials::TutorialActionType;
using rw::tutorials::TutorialStep;
using rw::tutorials::TutorialWindowController;
using Name = rw::profile::Consts::TutorialNames;
using Saving = rw::profile::UserTutorialsSavingData;
using State = Saving::TutorialShowingState;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
namespace Keys = rw::core::EventKeys;

// The asset root these tests load from, two levels above the test data directory. The path is not
// normalised, so the ".." parts stay in it.
const fs::path kAssets = fs::path(RUNEWICK_TEST_DATA) / ".." / ".." / "assets";

// A bare tutorial window: a root stretched over its parent that carries just the controller. The
// component type string has to equal the name SetUp registers TutorialWindowController under, and
// that registration has to come before the window is created.
constexpr const char* kWindowTemplate = R"(<template>
  <object name="TutorialWindowPrefab" layer="5">
    <component type="RectTransform" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"/>
    <component type="UITutorialStepsTest.TutorialWindow"/>
  </object>
</template>)";

// The scene's interface root for the flow.
class TestUiRoot : public eng::Component, public rw::core::IUiCreator {
public:
    // What both canvas getters return. SetUp fills it before it hands this root to the game flow;
    // until then it is null.
    eng::GameObject* canvas = nullptr;
    eng::Component& CreatorComponent() override { return *this; }
    void CreateUIs(const rw::core::SceneData&) override {}
    void CreatePopUps(const std::vector<rw::core::UIConsts::POP_UP_ID>&) override {}
    void CreateWindowFromXML(const rw::core::FormData&) override {}
    eng::GameObject* GetFormByID(rw::core::UIConsts::FORM_ID) override { return nullptr; }
    bool WindowExists(rw::core::UIConsts::FORM_ID) override { return false; }
    void RemoveWindowsFromList(rw::core::UIConsts::FORM_ID) override {}
    eng::GameObject* GetClicksCatcher() override { return nullptr; }
    eng::Color GetClicksCatcherColor() override { return {}; }
    void SetClicksCatcherColor(eng::Color) override {}
    eng::Tween TweenClicksCatcherColor(eng::Color, float) override { return {}; }
    eng::GameObject* GetUICamera() override { return nullptr; }
    eng::GameObject* GetUICanvas() override { return canvas; }
    eng::GameObject* GetUICanvasObject() override { return canvas; }
};

// Declared ahead because FakeBoardStep keeps a reference to the fixture. The bodies of
// FakeBoardStep's Start and Destroy follow the fixture, as they need its complete type to reach
// the counters.
class UITutorialSteps;

// A board step as the board's steps behave: it waits until the test completes it and counts
// its teardown.
class FakeBoardStep : public TutorialAction {
public:
    explicit FakeBoardStep(UITutorialSteps& test) : _test(test) {}
    void Start() override;
    void Destroy() override;

private:
    UITutorialSteps& _test;
};

// A custom step that hands over to its UI visual.
class HandOverStep : public TutorialAction {
public:
    void Start() override {
        // True for a ShopItemPurchasing step and false for the other custom kinds; the director
        // receives it along with the request to build the visual.
        const bool ownCallback =
            Step().customTutorialData.customActionType == rw::tutorials::TutorialNodeData::CustomActionType::ShopItemPurchasing;
        Director().InitUIActionByCustomTutorialData(ownCallback);
    }
};

class UITutorialSteps : public rwtest::EngineTest {
protected:
    // Builds the scene in dependency order: the asset root and empty caches first, then the
    // component types, then the manager and UI root, then the prefab cache, and last the hooks
    // through which the director gets its steps, data and arrows. No director exists yet; Start
    // creates it once a test has chosen its nodes.
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(kAssets);
        // Both caches are emptied after the root changes, so that nothing loaded under the
        // previous root is served to these tests.
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
        rwtest::RegisterShippedComponentTypes();
        auto& types = eng::ComponentTypeRegistry::Global();
        // The type registry is global and may already hold these types from an earlier test in the
        // same process. One type name per group serves as the probe for that whole group, so each
        // group is registered once.
        if (!types.Find("UIButton")) {
            rw::ui::RegisterWindowFrameworkComponents(types);
        }
        if (!types.Find("SimpleInfoPopUp")) {
            rw::ui::RegisterInfoPopUpComponents(types);
        }
        if (!types.Find("SpriteOutlineManager")) {
            rw::castles::RegisterCastleEffectsComponents(types);
        }
        if (!types.Find("UITutorialStepsTest.TutorialWindow")) {
            types.Register<TutorialWindowController>("UITutorialStepsTest.TutorialWindow");
        }
        // The raycast points in the arrow test rely on this size: (960, 540) is the centre of a
        // 1920 x 1080 screen.
        eng::UiSystem::SetScreenSize({1920, 1080});

        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        ui = engine().CreateGameObject("UICreator")->AddComponent<TestUiRoot>();
        // The canvas is in place before InitInNewScene below, so the flow never sees a UI root
        // without one.
        ui->canvas = engine().CreateGameObject("UICanvas");
        ui->canvas->AddComponent<eng::Canvas>();
        ui->canvas->AddComponent<eng::GraphicRaycaster>();
        // The test scene lists no background menu.
        log.ExpectWarning("names no background menu");
        gm->GameFlow->InitInNewScene(ui);

        auto cache = std::make_shared<rw::core::UIPrefabsCacheSO>();
        for (const char* path : {"Prefabs/UI/Tutorials/SimpleUIArrow", "Prefabs/Match3/SimpleArrow",
                                 "Prefabs/UI/Tutorials/InfoPopUp", "Prefabs/UI/Tutorials/TutorialRaycastBlocker",
                                 "Prefabs/UI/Tutorials/InvisibleImage", "Prefabs/UI/Tutorials/UIFader"}) {
            auto tmpl = eng::Templates::Load(path);
            // A template that fails to load ends SetUp here. GoogleTest then skips the test body
            // but still runs TearDown, which copes with hooks that were never installed, since it
            // just clears them.
            ASSERT_NE(tmpl, nullptr) << path;
            cache->prefabs.push_back(tmpl);
        }
        cache->prefabs.push_back(eng::Templates::Parse("TutorialWindowPrefab", kWindowTemplate));
        engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(cache);

        // The registry is shared between tests, so it is emptied before the three step kinds are
        // registered. UI steps use the real UITutorialAction, while board and custom steps use the
        // small classes above.
        TutorialActionRegistry::Clear();
        TutorialActionRegistry::Register(TutorialActionType::ui, TutorialActionRegistry::AnyKind,
                                         [](const TutorialStep&) { return std::make_unique<rw::tutorials::UITutorialAction>(); });
        TutorialActionRegistry::Register(TutorialActionType::gameBoard, TutorialActionRegistry::AnyKind,
                                         [this](const TutorialStep&) { return std::make_unique<FakeBoardStep>(*this); });
        TutorialActionRegistry::Register(TutorialActionType::custom, TutorialActionRegistry::AnyKind,
                                         [](const TutorialStep&) { return std::make_unique<HandOverStep>(); });
        // The requested name is ignored and the current value of asset is returned, copied at the
        // moment of the call. That is why Start assigns asset before it asks the director to load.
        MainTutorialsDataSO::SetSource([this](std::string_view) -> std::optional<json> { return asset; });
        rw::ui::SetTutorialArrowFactory(&arrows);
    }
    // Takes out the global hooks that point into this fixture (the arrow factory, the board step
    // lambda, the data source) before the engine goes down and the fixture dies. The asset root is
    // restored last.
    void TearDown() override {
        rw::ui::SetTutorialArrowFactory(nullptr);
        TutorialActionRegistry::Clear();
        MainTutorialsDataSO::SetSource(nullptr);
        // Drops hooks a test may have installed, such as the shop slot lookup of the guided
        // purchase, so that they do not reach the next test.
        MainTutorialsManager::SetHooks({});
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // A node of level 1 with these steps.
    static json Node(Name name, std::vector<json> steps, int priority = 1, int condition = 0) {
        // The level listed here matches the CurrentLevelNumber that Start sets. The steps are
        // wrapped in an explicit json so that a node with a single step still holds an array of
        // steps.
        return {{"tutorialName", static_cast<int>(name)},
                {"levelNumbers", json::array({1})},
                {"tutorialStartCondition", condition},
                {"priority", priority},
                {"tutorialsActions", json(std::move(steps))}};
    }
    // Action type 1 selects a UI step; the tests below write 2 for a board step and 3 for a custom
    // one.
    static json UIStep(json uiData) { return {{"tutorialActionType", 1}, {"uiData", std::move(uiData)}}; }
    // The target is a path below the UI root, such as "Panel/Buy". Obstacle blocking is on in each
    // arrow step made here, which lets a test watch ObstaclesIsBlocked go up and down with the
    // step.
    static json ArrowStep(const std::string& target, bool block, bool fader) {
        return UIStep({{"uiType", 2},
                       {"callBack", 0},
                       {"arrowData",
                        {{"linkedGameObjectName", target},
                         {"arrowType", 2},
                         {"blockOtherUIElements", block},
                         {"fader", fader},
                         {"blockObstacles", true}}}});
    }
    // A step that ends when its window reports Closed. The arrow record is written in either case,
    // and containsArrow decides whether the step asks for it. Tests also append a plain form step
    // to keep a tutorial unfinished after the step they examine.
    static json FormStep(bool containsArrow = false, const std::string& arrowTarget = "") {
        return UIStep({{"uiType", 1},
                       {"callBack", 4},
                       {"formData",
                        {{"textID", "Tutorial_1_text"},
                         {"containsArrow", containsArrow},
                         {"linkedArrow", {{"linkedGameObjectName", arrowTarget}, {"arrowType", 4}}}}}});
    }

    // Sets the node list and the player's level before the director loads and checks for
    // tutorials, since a matching tutorial starts within CheckStartTutorials. The first step is
    // therefore already running on return. An empty list gives a director with nothing to run.
    MainTutorialsManager& Start(std::vector<json> nodes) {
        asset = {{"tutorials", nodes}};
        gm->Player().CurrentLevelNumber = 1;
        // Stored in the member before loading, because the arrow factory asks for the director
        // through it as soon as a step wants an arrow.
        director = engine().CreateGameObject("Tutorials")->AddComponent<MainTutorialsManager>();
        director->LoadData(SCENE_ID::MATCH3);
        director->CheckStartTutorials();
        return *director;
    }

    // A button under the UI root.
    eng::GameObject* Button(const std::string& name, eng::GameObject* parent = nullptr) {
        // Without a parent the button becomes a direct child of the UI root, after those already
        // there. Creation order therefore decides which of two overlapping buttons is on top.
        eng::GameObject* object = engine().CreateGameObject(name, parent ? parent : ui->canvas);
        eng::RectTransform::Of(*object);
        object->AddComponent<eng::UiImage>();
        object->AddComponent<eng::Button>();
        return object;
    }
    // Ends a case of a table: the director and everything under the UI root go, and the saved
    // progress with them.
    void NextCase() {
        if (director) {
            // The director goes first, and its pointer is cleared so that the arrow factory cannot
            // hand out a destroyed one before the next Start.
            engine().Destroy(&director->gameObject());
            director = nullptr;
        }
        // A copy of the list, so that the loop does not depend on how destroying a child changes
        // the original.
        const std::vector<eng::GameObject*> children = ui->canvas->children();
        for (eng::GameObject* child : children) {
            engine().Destroy(child);
        }
        // One step lets the pending destruction finish before the next case creates objects of the
        // same names.
        Step();
        // Without this the next case would find TUTORIAL_1 already advanced or shown and would not
        // begin at its first step.
        gm->Player().tutorialsSavingData.clear();
        boardStepsStarted = boardStepsDestroyed = 0;
    }
    // Steps of 0.01 s. The added 0.5 rounds to the nearest count: 0.16 s becomes 16 steps even if
    // the float product lands just under 16, where plain truncation would give 15.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 100 + 0.5f), 0.01f); }
    // Calls the click handlers directly and does no raycast, so it works on a covered button too.
    // Whether a tap would really reach the button has to be checked apart, as the arrow test does.
    static void Press(eng::GameObject* button) { button->GetComponent<eng::Button>()->onClick.Invoke(); }

    // Null when the tutorial has no saved progress. The pointer leads into the player's own data,
    // so tests fetch it anew for each check and do not hold it across steps that may add or clear
    // records.
    Saving* Record(Name name) {
        for (Saving& r : gm->Player().tutorialsSavingData) {
            if (r.tutorialName == name) {
                return &r;
            }
        }
        return nullptr;
    }
    // A missing record counts as not shown.
    bool Shown(Name name) { return Record(name) && Record(name)->tutorialState == State::Shown; }

    // The children of the UI root made from a template of that name.
    std::vector<eng::GameObject*> UnderUI(const std::string& name) {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* child : ui->canvas->children()) {
            // An object marked for destruction can still be listed until the engine steps.
            // Skipping it lets a test check right after a click that something was taken down.
            if (child->name() == name && !child->IsDestroying()) {
                out.push_back(child);
            }
        }
        return out;
    }
    static eng::Canvas* Layer(eng::GameObject* object) { return object->GetComponent<eng::Canvas>(); }
    static bool Receives(eng::GameObject* object) { return object->GetComponent<eng::GraphicRaycaster>() != nullptr; }
    // Checks the layer that raises an element above the normal UI. The tests expect order 8 for
    // the dimming and 10 for what must stay above it. The ASSERT leaves only this helper, so the
    // calling test goes on after a missing layer.
    static void ExpectLifted(eng::GameObject* object, int order, const char* what) {
        eng::Canvas* layer = Layer(object);
        ASSERT_NE(layer, nullptr) << what;
        EXPECT_TRUE(layer->overrideSorting) << what;
        EXPECT_EQ(layer->sortingLayerName, "UITutorials") << what;
        EXPECT_EQ(layer->sortingOrder, order) << what;
    }

public:
    // The engine owns the objects behind these three pointers. The director is null before Start
    // and after NextCase.
    GameManager* gm = nullptr;
    TestUiRoot* ui = nullptr;
    MainTutorialsManager* director = nullptr;
    // Reads director at each call, so the factory can be installed in SetUp before a director
    // exists and follows the new one in each case.
    rw::tutorials::DirectorArrowFactory arrows{[this] { return director; }};
    // The tutorials document the data source returns; Start fills it.
    json asset;
    // Both counters run on through a case and are reset by NextCase, so a board step that is
    // started again shows up as 2.
    int boardStepsStarted = 0;
    int boardStepsDestroyed = 0;

private:
    fs::path _savedRoot;
};

void FakeBoardStep::Start() {
    ++_test.boardStepsStarted;
    // The board step's controller, whose callback completes the step.
    auto* controller = Director().gameObject().AddComponent<rw::tutorials::GameBoardTutorialActionsController>();
    // The callback captures this step, so it must not outlive it; Destroy clears it for that
    // reason. A test completes the step by calling SendCallback on the controller.
    controller->SetActionCallback([this] { Complete(); });
    Director().GBTutorialController = controller;
}

void FakeBoardStep::Destroy() {
    ++_test.boardStepsDestroyed;
    // The controller may already be gone, in which case there is nothing to undo. Otherwise the
    // callback is emptied before the component is destroyed, so a late call cannot reach a step
    // that has ended.
    if (auto* controller = Director().GBTutorialController.Get()) {
        controller->SetActionCallback({});
        eng::Engine::Current().Destroy(controller);
    }
}

// Runs the same arrow step with nothing lifted, with the blocker, with the fader, and with the
// fader over a target that has its own layer. Each case checks the layers while the step runs,
// what a tap hits, and what is restored after the click.
TEST_F(UITutorialSteps, ArrowStepLiftsWhatItBlocksAndPutsItBackAfterTheClick) {
    struct Case {
        const char* what;
        bool block;
        bool fader;
        bool targetHasLayer; // a window root with a canvas layer of its own
    };
    for (const Case& c : {Case{"arrow only", false, false, false}, Case{"blocker", true, false, false},
                          Case{"fader", false, true, false}, Case{"fader over an own layer", false, true, true}}) {
        SCOPED_TRACE(c.what);
        // A full-screen button behind a panel whose button (100 x 100, at the centre) the
        // arrow points at.
        eng::GameObject* behind = Button("Behind");
        eng::RectTransform::Of(*behind)->SetAnchors({0, 0}, {1, 1});
        eng::RectTransform::Of(*behind)->SetSizeDelta({0, 0});
        eng::GameObject* panel = engine().CreateGameObject("Panel", ui->canvas);
        eng::RectTransform::Of(*panel);
        eng::GameObject* target = Button("Buy", panel);
        // The last case gives the target a layer with values of its own (UI, 3), so the test can
        // tell restoring a layer from removing an added one.
        if (c.targetHasLayer) {
            eng::Canvas* own = target->AddComponent<eng::Canvas>();
            own->sortingLayerName = "UI";
            own->sortingOrder = 3;
        }
        // The form step after the arrow keeps the tutorial open, so the click shows as
        // nextActionID going from 0 to 1.
        Start({Node(Name::TUTORIAL_1, {ArrowStep("Panel/Buy", c.block, c.fader), FormStep()})});

        std::vector<eng::GameObject*> arrowsUp = UnderUI("SimpleUIArrow");
        ASSERT_EQ(arrowsUp.size(), 1u);
        eng::GameObject* arrow = arrowsUp[0];
        EXPECT_TRUE(director->ObstaclesIsBlocked);
        const auto faders = UnderUI("UIFader");
        const auto blockers = UnderUI("TutorialRaycastBlocker");
        EXPECT_EQ(faders.size(), c.fader ? 1u : 0u);
        // The fader takes the blocker's place: one shade at most is expected, and with a fader it
        // is not the blocker.
        EXPECT_EQ(blockers.size(), c.block && !c.fader ? 1u : 0u);
        if (!c.block && !c.fader) {
            EXPECT_EQ(Layer(target), nullptr) << "nothing is lifted";
            EXPECT_EQ(Layer(arrow), nullptr);
        } else {
            eng::GameObject* shade = c.fader ? faders[0] : blockers[0];
            ExpectLifted(shade, 8, "the dimming");
            EXPECT_TRUE(Receives(shade)) << "the dimming takes the taps that miss the target";
            ExpectLifted(target, 10, "the target");
            EXPECT_TRUE(Receives(target));
            ExpectLifted(arrow, 10, "the arrow");
        }
        // A handle turns false once its object is gone, where the raw pointer would dangle. It
        // stays empty in the cases without a fader.
        eng::Handle<eng::GameObject> fader(c.fader ? faders[0] : nullptr);
        Step(60, 1.0f / 60); // the fader fades in
        if (fader) {
            EXPECT_GT(fader->GetComponent<eng::UiImage>()->color.a, 0.5f);
        }
        // A tap on the target reaches it; one beside it reaches only the dimming, if any.
        eng::UiSystem::UpdateCanvases();
        // The target spans 910 to 1010 across and 490 to 590 up, so the screen centre hits it. The
        // point (200, 200) lies outside it but inside the full-screen button and the shade.
        EXPECT_EQ(eng::UiSystem::RaycastTopmost({960, 540}).gameObject, target);
        eng::GameObject* beside = eng::UiSystem::RaycastTopmost({200, 200}).gameObject;
        if (!c.block && !c.fader) {
            EXPECT_EQ(beside, behind);
        } else {
            EXPECT_EQ(beside, c.fader ? UnderUI("UIFader")[0] : UnderUI("TutorialRaycastBlocker")[0]);
        }

        Press(target);
        EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 1) << "the click completes the step";
        EXPECT_FALSE(director->ObstaclesIsBlocked);
        // Checked before any further step: the blocker goes with the click itself, while the fader
        // and the arrow are given a second to fade out.
        EXPECT_TRUE(UnderUI("TutorialRaycastBlocker").empty());
        if (c.targetHasLayer) {
            ASSERT_NE(Layer(target), nullptr) << "the target's own layer stays";
            EXPECT_EQ(Layer(target)->sortingLayerName, "UI");
            EXPECT_EQ(Layer(target)->sortingOrder, 3);
            // The test never turned overrideSorting on for the target's own layer, so lowering
            // must turn it off again along with restoring name and order.
            EXPECT_FALSE(Layer(target)->overrideSorting);
        } else {
            EXPECT_EQ(Layer(target), nullptr) << "the added layer goes";
        }
        // Holds with and without an own layer, because the target had no raycaster before the
        // step; the one added by lifting must go in both cases.
        EXPECT_FALSE(Receives(target));
        Step(60, 1.0f / 60);
        EXPECT_FALSE(fader) << "the fader fades out and goes";
        EXPECT_TRUE(UnderUI("SimpleUIArrow").empty()) << "the arrow fades out and goes";
        NextCase();
    }
}

// Calls SetElementUIOrder directly. The order 0 passed when lowering is not applied: the canvas
// keeps 10 and its override, and just the layer name returns to "UI". The last argument decides
// whether the raycaster is removed.
TEST_F(UITutorialSteps, LoweringAnElementChangesOnlyItsLayer) {
    eng::GameObject* object = Button("Element");
    auto* canvas = object->AddComponent<eng::Canvas>();
    rw::tutorials::SetElementUIOrder(*canvas, true, 10, true);
    EXPECT_TRUE(Receives(object));
    rw::tutorials::SetElementUIOrder(*canvas, false, 0, false);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 10);
    EXPECT_TRUE(Receives(object)) << "the receiver goes only when asked";
    rw::tutorials::SetElementUIOrder(*canvas, false, 0, true);
    EXPECT_FALSE(Receives(object));
}

// The shop slot hook finds nothing, so there is no button for the player to press. The step must
// then finish by itself, during Start, and leave no pop-up behind; otherwise the tutorial would
// hang on it.
TEST_F(UITutorialSteps, AGuidedPurchaseWithoutItsShopSlotCompletesAtOnce) {
    rw::tutorials::TutorialsHooks hooks;
    hooks.shopSlot = [](const std::string&) -> eng::GameObject* { return nullptr; };
    // Installed before Start, because the step already runs inside it.
    MainTutorialsManager::SetHooks(hooks);
    json purchase = {{"tutorialActionType", 3},
                     {"customTutorialData",
                      {{"customActionType", 6},
                       {"shopItemName", 1},
                       {"popUp", true},
                       {"tutorialPopUp", {{"textID", "Tutor_Shop_1"}, {"targetName", "Shop/Slots"}, {"callBack", 7}}}}}};
    Start({Node(Name::TUTORIAL_1, {purchase, FormStep()})});
    EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 1);
    EXPECT_TRUE(UnderUI("InfoPopUp").empty());
}

TEST_F(UITutorialSteps, ShopAndFirstUpgradePopUpsWaitForTheirWindow) {
    struct Case {
        const char* textID;
        float placedAfter;
    };
    // Each case passes the same 0.1 to CreateTutorialPopUp, yet the two named texts are expected
    // to be placed only after 0.2 s. The checks bracket that moment: for 0.2 at 0.16 s and 0.24 s,
    // for 0.1 at 0.06 s and 0.14 s.
    for (const Case& c : {Case{"Tutor_Shop_1", 0.2f}, Case{"Tutor_FirstUpgrade_Text", 0.2f}, Case{"Tutor_Other", 0.1f}}) {
        SCOPED_TRACE(c.textID);
        Start({});
        eng::GameObject* target = Button("Target");
        target->transform().SetPosition({700, 300, 0});
        rw::tutorials::TutorialNodeData::TutorialPopUpData record;
        record.textID = c.textID;
        rw::ui::SimpleInfoPopUp* popUp = director->CreateTutorialPopUp(target, record, true, 0.1f);
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->gameObject().parent(), ui->canvas);
        eng::GameObject* bubble = &popUp->popUpImg->gameObject();
        // Where the bubble sits before placement. Comparing with this value shows that it has not
        // moved yet, without fixing the waiting position in the test.
        const float parked = bubble->transform().position().x;
        StepSeconds(c.placedAfter - 0.04f);
        EXPECT_EQ(bubble->transform().position().x, parked) << "not placed yet";
        StepSeconds(0.08f);
        EXPECT_NEAR(bubble->transform().position().x, 700, 0.5f) << "placed at its target";
        NextCase();
    }
}

// The pop-up points at one element but waits for a click on another. Both have to be lifted above
// the fader, or the player could not press the button that ends the step.
TEST_F(UITutorialSteps, DimmedPopUpLiftsItselfItsTargetAndTheButtonToPress) {
    eng::GameObject* panel = Button("Panel");
    eng::GameObject* press = Button("Press");
    json popUp = UIStep({{"uiType", 3},
                         {"callBack", 0},
                         {"popUpData",
                          {{"textID", "OK"}, {"targetName", "Panel"}, {"targetCallbackName", "Press"}, {"fader", true}}}});
    Start({Node(Name::TUTORIAL_1, {popUp, FormStep()})});
    const auto popUps = UnderUI("InfoPopUp");
    const auto faders = UnderUI("UIFader");
    ASSERT_EQ(popUps.size(), 1u);
    ASSERT_EQ(faders.size(), 1u);
    ExpectLifted(faders[0], 8, "the fader");
    ExpectLifted(popUps[0], 10, "the pop-up");
    ExpectLifted(panel, 10, "the target");
    ExpectLifted(press, 10, "the button to press, outside the target");
    EXPECT_TRUE(Receives(faders[0]) && Receives(panel) && Receives(press));

    // The panel is a working button too, so this shows that targetCallbackName, and not
    // targetName, picks the element whose click counts.
    Press(panel);
    EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 0) << "the target itself is not what ends the step";
    Press(press);
    EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 1);
    EXPECT_EQ(Layer(panel), nullptr);
    EXPECT_EQ(Layer(press), nullptr);
    EXPECT_FALSE(Receives(press));
    // Handles are taken while both objects still exist; after the fade the raw pointers may no
    // longer be used.
    eng::Handle<eng::GameObject> fader(faders[0]), bubble(popUps[0]);
    StepSeconds(1.0f);
    EXPECT_FALSE(fader);
    EXPECT_FALSE(bubble);
}

// The director keeps one window for form steps and reuses it, whereas GetNewTutorialWindow makes
// another at each call and leaves the kept one in place. Being last among the canvas children is
// what puts a window on top.
TEST_F(UITutorialSteps, FormStepsShareTheKeptWindowAndFreshWindowsAreNotKept) {
    Start({Node(Name::TUTORIAL_1, {FormStep(), FormStep()})});
    TutorialWindowController* kept = director->tutorialWindow.Get();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->gameObject().parent(), ui->canvas);
    kept->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Closed);
    EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 1);
    Button("OpenedMeanwhile");
    // The second form step shows the same window, on top of what opened meanwhile.
    EXPECT_EQ(director->tutorialWindow.Get(), kept);
    // Called by hand after the other button was added, since the second step had already begun by
    // then; it must bring the kept window to the end of the children.
    director->CreateTutorialWindow({});
    EXPECT_EQ(ui->canvas->children().back(), &kept->gameObject());
    kept->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Closed);
    EXPECT_TRUE(Shown(Name::TUTORIAL_1));

    TutorialWindowController* fresh = director->GetNewTutorialWindow();
    TutorialWindowController* another = director->GetNewTutorialWindow();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(another, nullptr);
    EXPECT_NE(fresh, kept);
    EXPECT_NE(fresh, another);
    EXPECT_EQ(director->tutorialWindow.Get(), kept);
    EXPECT_EQ(ui->canvas->children().back(), &another->gameObject());
}

// With form, arrow and pop-up all requested, the form wins and the other two are not created. The
// target exists, so their absence is not due to a missing object.
TEST_F(UITutorialSteps, ACustomStepWithEveryVisualSetShowsTheWindow) {
    Button("Target");
    json custom = {{"tutorialActionType", 3},
                   {"customTutorialData",
                    {{"customActionType", 2},
                     {"form", true},
                     {"arrow", true},
                     {"popUp", true},
                     {"formData", {{"textID", "Tutorial_1_text"}}},
                     {"tutorialPopUp", {{"textID", "OK"}, {"targetName", "Target"}}}}}};
    Start({Node(Name::TUTORIAL_1, {custom, FormStep()})});
    ASSERT_NE(director->tutorialWindow.Get(), nullptr);
    EXPECT_TRUE(UnderUI("SimpleUIArrow").empty());
    EXPECT_TRUE(UnderUI("InfoPopUp").empty());
    director->tutorialWindow->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Closed);
    EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 1) << "the window's closing ends the step";
}

// The board tutorial has priority 2 and the pop-up tutorial 5, 2 or 1. Only the strictly higher 5
// interrupts; at equal or lower priority it waits until the board tutorial is done.
TEST_F(UITutorialSteps, APopUpTutorialTakesDownTheBoardStepOnlyWhenItPreEmpts) {
    struct Case {
        const char* what;
        int donkeyPriority;
        bool preempts;
    };
    for (const Case& c : {Case{"higher priority", 5, true}, Case{"same priority", 2, false},
                          Case{"lower priority", 1, false}}) {
        SCOPED_TRACE(c.what);
        json board = {{"tutorialActionType", 2}, {"gameBoardData", {{"condition", 0}, {"fader", true}}}};
        Start({Node(Name::TUTORIAL_1, {board}, 2),
               Node(Name::TUTORIAL_2, {FormStep()}, c.donkeyPriority, /*DonkeyPanelIsShown*/ 13)});
        ASSERT_EQ(boardStepsStarted, 1);
        // This event meets the second node's start condition: the donkey pop-up has been opened.
        auto data = std::make_shared<rw::core::EventData>("OnPopUpAction");
        data->Set(Keys::actionType, rw::core::UIConsts::POP_UP_ACTION_TYPE::OPENED);
        data->Set(Keys::popUpID, rw::core::UIConsts::POP_UP_ID::DONKEY_POP_UP);
        EventManager::OnPopUpAction.Raise(data);
        Step();
        if (c.preempts) {
            EXPECT_EQ(boardStepsDestroyed, 1) << "the board step's own teardown ran";
            EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_2);
            // Closing the window finishes the one-step TUTORIAL_2. The interrupted board tutorial
            // then starts its step afresh, which brings the start count to 2.
            director->tutorialWindow->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Closed);
            EXPECT_TRUE(Shown(Name::TUTORIAL_2));
            EXPECT_EQ(boardStepsStarted, 2) << "the board step runs again";
        } else {
            EXPECT_EQ(boardStepsDestroyed, 0) << "a queued tutorial leaves the board step running";
            EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_1);
            EXPECT_EQ(director->tutorialWindow.Get(), nullptr);
            ASSERT_NE(director->GBTutorialController.Get(), nullptr) << "the board step's controller stays";
            // Runs the callback set in FakeBoardStep::Start, which completes the board tutorial's
            // only step and so frees the way for the queued tutorial.
            director->GBTutorialController->SendCallback();
            EXPECT_TRUE(Shown(Name::TUTORIAL_1));
            EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_2) << "then the queued one runs";
        }
        NextCase();
    }
}

// A step that cannot find its target must complete exactly once and drop whatever it was waiting
// for. A leftover wait on the kept window would let a later Closed end the wrong step.
TEST_F(UITutorialSteps, AStepWhoseArrowFindsNoTargetCompletesOnceAndLeavesNoWait) {
    struct Case {
        const char* what;
        json step;
    };
    // Each follows a form step, so the kept tutorial window is there to be waited for.
    for (const Case& c : {Case{"arrow step", ArrowStep("Missing", true, true)},
                          Case{"form step with an arrow", FormStep(true, "Missing")}}) {
        SCOPED_TRACE(c.what);
        log.ExpectWarning("Arrow actions is skiped. target object is null");
        eng::GameObject* next = Button("Next");
        // Steps 0 to 3: a form, the step without a target, an arrow on a real button, and a
        // closing form. Ending step 0 should pass straight through step 1 and stop at index 2.
        Start({Node(Name::TUTORIAL_1, {FormStep(), c.step, ArrowStep("Next", false, false), FormStep()})});
        TutorialWindowController* window = director->tutorialWindow.Get();
        ASSERT_NE(window, nullptr);
        window->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Closed);
        EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 2) << "the step without target completed at once";
        EXPECT_TRUE(UnderUI("UIFader").empty());
        EXPECT_TRUE(UnderUI("TutorialRaycastBlocker").empty());
        EXPECT_EQ(UnderUI("SimpleUIArrow").size(), 1u) << "only the next step's arrow";

        // The window reports Closed again while the arrow step is running. The index must stay at
        // 2, and only the press on the button moves it to 3.
        window->SendCallbackResponse(rw::ui::WindowCallbackData::WindowAction::Closed);
        EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 2) << "no wait of the finished step ends the next";
        Press(next);
        EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 3);
        NextCase();
    }
}

// A lighter fixture for checks on the asset data alone: it sets the asset root and clears the
// caches, with no manager, canvas or director.
class UITutorialTemplates : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(kAssets);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

private:
    fs::path _savedRoot;
};

// The UI steps look their templates up in the scene's prefab cache, so each of the two scenes has
// to list them. Names are compared by the last path segment: "Prefabs/UI/Tutorials/UIFader" counts
// as "UIFader".
TEST_F(UITutorialTemplates, BothScenesCacheTheTemplatesOfTheUISteps) {
    for (const char* scene : {"Data/UIPrefabs/MainMenu", "Data/UIPrefabs/GameBoardScene"}) {
        SCOPED_TRACE(scene);
        auto cache = rw::core::UIPrefabsCacheSO::Load(scene);
        ASSERT_NE(cache, nullptr);
        std::vector<std::string> names;
        for (const auto& tmpl : cache->prefabs) {
            names.emplace_back(rw::core::UIPrefabCache::LastSegment(tmpl->path()));
        }
        for (const char* wanted :
             {"SimpleUIArrow", "SimpleArrow", "InfoPopUp", "TutorialRaycastBlocker", "UIFader", "InvisibleImage"}) {
            EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
        }
    }
}

} // namespace
