// The tutorial director over a small fixture asset, headless: the level scan per start
// condition, event-started nodes, priorities with the interrupted step resumed, dependencies,
// repeatable nodes, the requirement table, every callback type, the saved records and the
// start-up chain released when nothing more can run. Steps are stand-ins registered the way the
// real UI and board steps plug in.

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/ui/Selectable.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialData.h"
#include "ui/BaseUIController.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::tutorials::MainTutorialsDataSO;
using rw::tutorials::MainTutorialsManager;
using rw::tutorials::TutorialAction;
using rw::tutorials::TutorialActionRegistry;
using rw::tutorials::TutorialActionType;
using rw::tutorials::TutorialsHooks;
using rw::tutorials::TutorialStep;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
using Name = rw::profile::Consts::TutorialNames;
using CallBack = rw::tutorials::BaseTutorialNodeSO::CallBackType;
using Saving = rw::profile::UserTutorialsSavingData;
using State = Saving::TutorialShowingState;
namespace Keys = rw::core::EventKeys;

// Runs the tutorial director against an editable JSON asset and checks which steps start, in what
// order, and what is saved. Start sets the level, loads the asset and usually scans it; raised
// events then queue or start nodes, and the registry supplies a FakeStep for each UI or board
// action. Each FakeStep writes itself into the fixture's started list and ends through
// CompleteStep or a callback wait. Hooks, the registry, the data source and the event channels are
// static, and the saved records last for a whole test, so looping tests reset records and destroy
// the director between cases.
class TutorialDirectorTest;

// A step as the real ones behave: it records its start, waits for its callback type on the
// fixture's target and completes through its own completion.
class FakeStep : public TutorialAction {
public:
    // The step only borrows the fixture, which must outlive it. The class needs nothing but the
    // forward declaration here; the two method bodies stand below the fixture because they touch
    // its members.
    explicit FakeStep(TutorialDirectorTest& test) : _test(test) {}
    void Start() override;
    void Destroy() override;

private:
    TutorialDirectorTest& _test;
};

// Owns what a test changes: the player through the game manager, the asset JSON, the hooks and the
// current director. Counters and the started list run on for a whole test unless the test resets
// them.
class TutorialDirectorTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        // The registry is static, so entries from an earlier test could still be there. Clearing
        // first leaves only the two factories registered below.
        TutorialActionRegistry::Clear();
        // Both action types get the same factory, and AnyKind makes it serve each kind within a
        // type. The factory captures this, so it must not be used once the fixture is gone;
        // TearDown clears it.
        for (TutorialActionType type : {TutorialActionType::ui, TutorialActionType::gameBoard}) {
            TutorialActionRegistry::Register(
                type, TutorialActionRegistry::AnyKind,
                [this](const TutorialStep&) { return std::make_unique<FakeStep>(*this); });
        }
        asset = nlohmann::json::parse(
            rwtest::ReadFile(std::string(RUNEWICK_TEST_DATA) + "/tutorials/MainTutorialsData_Fixture.json"));
        // The source returns the member as it is when the director loads, not as it is now. That
        // is why tests may edit or replace asset at any point before they call Start.
        MainTutorialsDataSO::SetSource(
            [this](std::string_view) -> std::optional<nlohmann::json> { return asset; });
        EventManager::OnTutorialsQueueIsEmpty +=
            rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr&) { ++queueEmptyEvents; });
    }
    void TearDown() override {
        // Two lambdas cannot be compared, so the handler is taken off by its owner: the same this
        // pointer with an empty body stands for the one added in SetUp.
        EventManager::OnTutorialsQueueIsEmpty -=
            rw::core::MethodContainer(this, [](const rw::core::EventDataPtr&) {});
        // The factories and the data source hold a pointer to this fixture, and hooks may refer to
        // locals of a test. All three are dropped while the fixture still exists, before the
        // engine goes down.
        TutorialActionRegistry::Clear();
        MainTutorialsDataSO::SetSource(nullptr);
        MainTutorialsManager::SetHooks({});
        EngineTest::TearDown();
    }

    rw::profile::UserData& Player() { return gm->Player(); }

    // The level is written before loading and scanning because the scan picks nodes by it. With
    // scan false nothing has started yet, and the test sets the director going itself through
    // Handle or ShowTutorial. Each call makes a new director and overwrites the pointer, so a test
    // that calls it twice destroys the previous one first.
    MainTutorialsManager& Start(int level, bool scan = true) {
        Player().CurrentLevelNumber = level;
        director = engine().CreateGameObject("Tutorials")->AddComponent<MainTutorialsManager>();
        director->LoadData(SCENE_ID::MATCH3);
        if (scan) {
            director->CheckStartTutorials();
        }
        return *director;
    }

    // Finds the first record of the name, or null when there is none. The pointer goes into the
    // player's vector, so it holds only until that vector is changed; the tests look it up again
    // for each check. Null is also a useful answer: it shows that the director never considered
    // the node.
    Saving* Record(Name name) {
        for (Saving& r : Player().tutorialsSavingData) {
            if (r.tutorialName == name) {
                return &r;
            }
        }
        return nullptr;
    }
    // Ends the running step as its own code would. A failed assertion leaves only this helper, not
    // the test that called it; it is there to avoid a call through null.
    void CompleteStep() {
        ASSERT_NE(director->CurrentStep(), nullptr) << "a step runs";
        director->CurrentStep()->Complete();
    }
    // Takes the payload by value so that a caller can pass a temporary or nullptr. A null payload
    // is a real case here: the battle intro test raises one on purpose.
    static void Raise(rw::core::EventChannel& channel, std::shared_ptr<EventData> data) {
        channel.Raise(data);
    }
    static std::shared_ptr<EventData> Form(const char* id, FORM_ID form) {
        auto data = std::make_shared<EventData>(id);
        data->Set(Keys::form, form);
        return data;
    }

public:
    GameManager* gm = nullptr;
    MainTutorialsManager* director = nullptr;
    // Read again at each load, so an edit made before Start takes effect and one made afterwards
    // does not reach a director that has already loaded.
    nlohmann::json asset;
    // (tutorial, action index) of every step started, in order.
    std::vector<std::pair<Name, int>> started;
    // Counts steps taken down for whatever reason: a completed step and an interrupted one both
    // add one.
    int destroyed = 0;
    int queueEmptyEvents = 0;
    // The object handed to the callback wait of a UI step. It stays null in tests that do not need
    // one; a test that does must set it before Start, because the step reads it as it starts.
    eng::GameObject* target = nullptr;
};

void FakeStep::Start() {
    // The index is worked out by pointer distance, so Step() must refer to the element inside the
    // node's own action list. The third action lies two elements after data() and gives 2; a copy
    // of the step would give a meaningless number.
    const int index = static_cast<int>(&Step() - Node().tutorialsActions.data());
    _test.started.emplace_back(Node().tutorialName, index);
    // Board steps register no wait at all, so in these tests only CompleteStep ends them.
    if (Step().tutorialActionType == TutorialActionType::ui) {
        // Some steps end through the director, as the window steps do.
        MainTutorialsManager& director = Director();
        // A functionName of "director" in the asset picks the route: CompleteAction ends whatever
        // step the director is running, while Complete ends this step alone. The difference
        // matters when a wait outlives its step, which the test on leftover listeners relies on.
        const bool throughDirector = Step().uiData.functionName == "director";
        Director().WaitForCallback(Step().uiData.callBack, _test.target, [this, &director, throughDirector] {
            if (throughDirector) {
                director.CompleteAction();
            } else {
                Complete();
            }
        });
    }
}

// Nothing is unregistered here. The wait was made through the director, so it is the director that
// has to keep it from firing for a step that is gone.
void FakeStep::Destroy() {
    ++_test.destroyed;
}

using Started = std::vector<std::pair<Name, int>>;

TEST_F(TutorialDirectorTest, LevelScanStartsAtStartNodesAndListsTheOthersByCondition) {
    // Level 1: TUTORIAL_1 (AtStart) runs, TUTORIAL_1_2 (ShopIsOpened, shop closed) waits for the
    // shop, TUTORIAL_2 (ShownDialogue at -1) waits for its dialogue, TUTORIAL_2_2 (no levels) is
    // never considered, TUTORIAL_2_3 (-1, MovedToSpecificBoard 2) waits for its area, TUTORIAL_3
    // belongs to level 2.
    Start(1);
    EXPECT_EQ(started, (Started{{Name::TUTORIAL_1, 0}}));
    EXPECT_TRUE(director->TutorialsActivated);
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_1);
    std::vector<Name> byEvent;
    // The order is compared as well as the content. TUTORIAL_2 is not expected although it waits
    // too: waiting for a dialogue does not put a node into this list.
    for (const auto* node : director->tutorialsByEventQueueList) {
        byEvent.push_back(node->tutorialName);
    }
    EXPECT_EQ(byEvent, (std::vector<Name>{Name::TUTORIAL_1_2, Name::TUTORIAL_2_3}));
    // Considering a node is what creates its saved record, so the lack of one proves that the scan
    // passed it by.
    EXPECT_EQ(Record(Name::TUTORIAL_2_2), nullptr) << "a node without levels is never checked";
    EXPECT_EQ(Record(Name::TUTORIAL_3), nullptr) << "another level's node is never checked";

    // The shop opens: TUTORIAL_1_2 queues behind the running node (equal priority) and runs next.
    Raise(EventManager::OnOpenedWindowEvent, Form("OnOpenedWindowEvent", FORM_ID::SHOP));
    // The running TUTORIAL_1 is not part of the queue, so one entry means just TUTORIAL_1_2.
    // TUTORIAL_1 has two steps, hence the two completions that follow.
    ASSERT_EQ(director->tutorialsQueueList.size(), 1u);
    CompleteStep();
    CompleteStep();
    EXPECT_EQ(Record(Name::TUTORIAL_1)->tutorialState, State::Shown);
    EXPECT_EQ(started.back(), (std::pair{Name::TUTORIAL_1_2, 0}));

    // Moving to another area than 2 starts nothing; area 2 queues TUTORIAL_2_3.
    auto move = [](int board) {
        auto data = std::make_shared<EventData>("OnMoveToBoardEvent");
        data->Set(Keys::BoardId, board);
        Raise(EventManager::OnMoveToBoardEvent, data);
    };
    // TUTORIAL_1_2 is running by now. An event for the wrong area must leave the queue empty, and
    // it must not use up the listener either, or the move to area 2 would find nobody waiting.
    move(1);
    EXPECT_TRUE(director->tutorialsQueueList.empty());
    move(2);
    ASSERT_EQ(director->tutorialsQueueList.size(), 1u);
    CompleteStep();
    EXPECT_EQ(started.back(), (std::pair{Name::TUTORIAL_2_3, 0}));
}

TEST_F(TutorialDirectorTest, ShownDialogueAndOpenShopNodesStartAtTheScan) {
    struct Case {
        const char* what;
        bool dialogueShown;
        bool shopOpen;
        Started first;
    };
    const Case cases[] = {
        {"dialogue shown", true, false, {{Name::TUTORIAL_2, 0}}},
        {"shop open", false, true, {{Name::TUTORIAL_1_2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        // The first case leaves records behind. Cleared, each case begins with a player who has
        // seen no tutorial.
        Player().tutorialsSavingData.clear();
        // Only the two nodes under test are at level 1.
        asset["tutorials"][0]["levelNumbers"] = nlohmann::json::array();
        TutorialsHooks hooks;
        // The case is captured by value because the hook is stored statically and stays in place
        // after this iteration ends.
        hooks.dialogueShown = [c](rw::profile::Consts::DialoguesNames) { return c.dialogueShown; };
        MainTutorialsManager::SetHooks(hooks);
        eng::GameObject* shop = nullptr;
        // The window goes into the opened list before Start, since this node must start from the
        // scan itself and no opening event is raised. The controller's FormID is what marks the
        // object as the shop.
        if (c.shopOpen) {
            shop = engine().CreateGameObject("Shop");
            shop->AddComponent<rw::ui::BaseUIController>()->FormID = FORM_ID::SHOP;
            gm->GameFlow->AddWindowToOpenedList(shop);
        }
        Start(1);
        EXPECT_EQ(started, c.first);
        if (shop) {
            // The list holds the shop object, so it is emptied before the object is destroyed;
            // otherwise the next case would scan a list with a dead window in it.
            gm->GameFlow->openedWindowsList.clear();
            engine().Destroy(shop);
        }
        engine().Destroy(&director->gameObject());
        // Here Step is the fixture's frame step, not the action data that FakeStep reads under the
        // same name. One frame lets the destruction take effect before the next director is made.
        Step();
    }
}

// The energy tutorial starts at the donkey's story point only where something can open the
// energy pop-up its step waits for; otherwise it would hold the menu's chain for good.
TEST_F(TutorialDirectorTest, EnergyTutorialWaitsForAnEnergyPopUpToOpen) {
    for (const bool popUp : {false, true}) {
        SCOPED_TRACE(popUp ? "pop-up there" : "no pop-up");
        started.clear();
        Player().tutorialsSavingData.clear();
        // The first two nodes lose their levels so that neither can start in place of the node
        // under test.
        asset["tutorials"][0]["levelNumbers"] = nlohmann::json::array();
        asset["tutorials"][1]["levelNumbers"] = nlohmann::json::array();
        asset["tutorials"][2]["tutorialStartCondition"] = 21; // DonkeyOutOfEnergy
        TutorialsHooks hooks;
        // The story point is reached in both passes, so the only thing that differs between them
        // is whether someone listens for the pop-up request.
        hooks.donkeyStoryPoint = [] { return true; };
        MainTutorialsManager::SetHooks(hooks);
        // The body is empty because the handler is never meant to do anything. Its presence on the
        // channel is what tells the director that the pop-up can be opened, so it has to be added
        // before Start runs the scan.
        const auto opener = rw::core::MethodContainer(this, [](const rw::core::EventDataPtr&) {});
        if (popUp) {
            EventManager::OnDonkeyEnergyPopupNeeded += opener;
        }
        Start(1);
        const Started expected = popUp ? Started{{Name::TUTORIAL_2, 0}} : Started{};
        EXPECT_EQ(started, expected);
        EXPECT_EQ(director->TutorialsActivated, popUp);
        if (popUp) {
            // The channel is static, so the handler is removed here; left on, it would make the
            // pop-up look available to later tests.
            EventManager::OnDonkeyEnergyPopupNeeded -= opener;
        }
        engine().Destroy(&director->gameObject());
        Step();
    }
}

TEST_F(TutorialDirectorTest, EventStartedNodesStartOnTheirOwnEventOnly) {
    using PopUp = rw::core::UIConsts::POP_UP_ID;
    using PopUpAction = rw::core::UIConsts::POP_UP_ACTION_TYPE;
    using C = MainTutorialsManager::StartCondition;
    auto popUp = [](PopUpAction action, PopUp id) {
        auto data = std::make_shared<EventData>("OnPopUpAction");
        data->Set(Keys::actionType, action).Set(Keys::popUpID, id);
        Raise(EventManager::OnPopUpAction, data);
    };
    // Builds a function that raises the event later, when the case is run. The channel is captured
    // by reference, the key and value by copy, so each table entry keeps its own payload.
    auto with = [](rw::core::EventChannel& channel, const char* id, std::string_view key,
                   rw::core::EventValue v) {
        return [&channel, id, key, v] {
            auto data = std::make_shared<EventData>(id);
            data->Set(key, v);
            channel.Raise(data);
        };
    };
    struct Case {
        const char* what;
        C condition;
        std::function<void()> wrong;
        std::function<void()> right;
        int framesLater = 0;
    };
    // In each pair the wrong happening is close to the right one and differs in one respect: a
    // null payload, CLOSED for OPENED, another pop-up or form, "bomb" for "bomb+amphora", another
    // key, stun false for true. The last pair raises the same event twice and differs only in
    // whether the player holds an item.
    const Case cases[] = {
        {"battle intro closed", C::BattleClicked,
         [] { Raise(EventManager::OnBattleIntroClosedEvent, nullptr); },
         [] {
             Raise(EventManager::OnBattleIntroClosedEvent,
                   std::make_shared<EventData>("OnBattleIntroClosedEvent"));
         }},
        {"completion bar", C::LevelCompletionBarIsShown,
         [&] { popUp(PopUpAction::CLOSED, PopUp::LEVEL_COMPLETION_BAR); },
         [&] { popUp(PopUpAction::OPENED, PopUp::LEVEL_COMPLETION_BAR); }},
        {"donkey panel", C::DonkeyPanelIsShown,
         [&] { popUp(PopUpAction::OPENED, PopUp::LEVEL_COMPLETION_BAR); },
         [&] { popUp(PopUpAction::OPENED, PopUp::DONKEY_POP_UP); }},
        {"minigame", C::MinigameOpened,
         with(EventManager::OnOpenFormNeededEvent, "OnOpenFormNeededEvent", Keys::form, FORM_ID::HELP),
         with(EventManager::OnOpenFormNeededEvent, "OnOpenFormNeededEvent", Keys::form,
              FORM_ID::MINIGAME_WINDOW)},
        {"bomb amphora", C::AfterBombAmphoraCreated,
         with(EventManager::OnBombAmphoraCreated, "OnBombAmphoraCreated", Keys::parameter, "bomb"),
         with(EventManager::OnBombAmphoraCreated, "OnBombAmphoraCreated", Keys::parameter, "bomb+amphora")},
        {"gold tiles cleared", C::GoldTilesCleared,
         with(EventManager::OnShowLevelTilesClearedNotify, "OnShowLevelTilesClearedNotify", Keys::BoardType,
              1),
         with(EventManager::OnShowLevelTilesClearedNotify, "OnShowLevelTilesClearedNotify", Keys::Type, 1)},
        {"stun in battle", C::BattleMatch5,
         with(EventManager::OnAttackInBattle, "OnAttackInBattle", Keys::stun, false),
         with(EventManager::OnAttackInBattle, "OnAttackInBattle", Keys::stun, true), 130},
        {"item held", C::ObstacleItemCollectedOrUsed,
         [] {
             Raise(EventManager::OnObstacleItemCollectedEvent,
                   std::make_shared<EventData>("OnObstacleItemCollectedEvent"));
         },
         [this] {
             // The item is added before the event is raised. The event carries no data, so the
             // director has to look into the player's items at that moment and would find them
             // empty otherwise.
             Player().ObstacleItems.Add(rw::profile::ItemType::PhoenixFeather, 1);
             Raise(EventManager::OnObstacleItemCollectedEvent,
                   std::make_shared<EventData>("OnObstacleItemCollectedEvent"));
         }},
    };
    // These answers are the same for all cases, so conditions that also ask about the board, the
    // area or the turn do not decide the outcome; the event does.
    TutorialsHooks hooks;
    hooks.gemBlockerOnBoard = [] { return true; };
    hooks.activeArea = [] { return -1; };
    hooks.playersBattleTurn = [] { return true; };
    MainTutorialsManager::SetHooks(hooks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        Player().tutorialsSavingData.clear();
        // An item left over from an earlier case would make the wrong event of the last one start
        // the node.
        Player().ObstacleItems = {};
        asset = {{"tutorials",
                  {{{"tutorialName", 1},
                    {"levelNumbers", {1}},
                    {"tutorialStartCondition", static_cast<int>(c.condition)},
                    {"tutorialsActions",
                     {{{"tutorialActionType", 1}, {"uiData", {{"uiType", 0}, {"callBack", 3}}}}}}}}}};
        Start(1);
        c.wrong();
        // The wrong event gets the full delay and one frame more before the check, so a late start
        // would be noticed: 131 frames for the stun case, one frame for the others.
        Step(c.framesLater + 1);
        EXPECT_TRUE(started.empty());
        c.right();
        if (c.framesLater) {
            // For the stun case this is 65 frames with no start allowed, then 130 more, 195 in
            // all. The test therefore pins the delay only to somewhere between those two points
            // and survives small changes to it.
            Step(c.framesLater / 2);
            EXPECT_TRUE(started.empty()) << "not before its delay";
            Step(c.framesLater);
        }
        EXPECT_EQ(started, (Started{{Name::TUTORIAL_1, 0}}));
        engine().Destroy(&director->gameObject());
        Step();
    }
}

TEST_F(TutorialDirectorTest, HigherPriorityInterruptsAndTheInterruptedStepResumes) {
    Start(3);
    ASSERT_EQ(started, (Started{{Name::TUTORIAL_10, 0}}));
    CompleteStep();
    EXPECT_EQ(Record(Name::TUTORIAL_10)->nextActionID, 1);

    // A portal opens: TUTORIAL_11 (priority 2) interrupts step 1 of TUTORIAL_10 (priority 1).
    auto portal = std::make_shared<EventData>("OnPortalUnlocked");
    portal->Set(Keys::property, "portal");
    Raise(EventManager::OnPortalUnlocked, portal);
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_11);
    // One takedown comes from the completed step 0 of TUTORIAL_10, the other from its interrupted
    // step 1.
    EXPECT_EQ(destroyed, 2) << "the interrupted step is taken down";
    // A query for the interrupted tutorial while another runs changes nothing.
    EXPECT_FALSE(director->CheckToShownTutorial(Name::TUTORIAL_10));
    // Still the first step of TUTORIAL_11. Had the query loaded the saved index of TUTORIAL_10,
    // this would read 1.
    EXPECT_EQ(director->currentActionID, 0);

    // Equal priority never interrupts: the repeatable power-up node queues.
    auto bomb = std::make_shared<EventData>("OnPowerUpUsedEvent");
    bomb->Set(Keys::type, 2);
    Raise(EventManager::OnPowerUpUsedEvent, bomb);
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_11);

    // TUTORIAL_15 has been in the queue since the bomb, yet the interrupted node goes first.
    CompleteStep(); // TUTORIAL_11 is done; TUTORIAL_10 resumes at its interrupted step
    EXPECT_EQ(Record(Name::TUTORIAL_11)->tutorialState, State::Shown);
    EXPECT_EQ(started.back(), (std::pair{Name::TUTORIAL_10, 1}));
    EXPECT_EQ(director->currentActionID, 1);
    CompleteStep();
    // The saved index goes from 1 to 2. If the director had kept the index of the interrupting
    // tutorial, which was 0, the record would now say 1 and a step would be shown again.
    EXPECT_EQ(Record(Name::TUTORIAL_10)->nextActionID, 2) << "the index went on from the resumed step";
    CompleteStep();
    EXPECT_EQ(Record(Name::TUTORIAL_10)->tutorialState, State::Shown);
    // Step 1 of TUTORIAL_10 appears twice because an interrupted step starts afresh. The queued
    // TUTORIAL_15 comes only after all three steps of TUTORIAL_10.
    EXPECT_EQ(started, (Started{{Name::TUTORIAL_10, 0},
                                {Name::TUTORIAL_10, 1}, // interrupted
                                {Name::TUTORIAL_11, 0},
                                {Name::TUTORIAL_10, 1},
                                {Name::TUTORIAL_10, 2},
                                {Name::TUTORIAL_15, 0}}));
}

TEST_F(TutorialDirectorTest, ANodeAskedForByNameInterruptsToo) {
    asset["tutorials"][7]["levelNumbers"] = nlohmann::json::array(); // TUTORIAL_11: not met by the scan
    Start(3);
    // With no levels the node is neither started nor listed by the scan, so this call alone brings
    // it up. It must follow the same interruption rule as a node started by an event.
    director->ShowTutorial(Name::TUTORIAL_11);
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_11);
    CompleteStep();
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_10) << "the interrupted node resumes";
}

TEST_F(TutorialDirectorTest, RepeatableNodeStaysNotShownAndResumesAtItsSavedStep) {
    asset["tutorials"][6]["levelNumbers"] = nlohmann::json::array(); // TUTORIAL_10 off level 3
    int shownEvents = 0;
    // The handler writes to a local of this test, so it is removed again on the last line, while
    // that local still exists.
    EventManager::OnTutorialIsShown +=
        rw::core::MethodContainer(this, [&shownEvents](const rw::core::EventDataPtr&) { ++shownEvents; });
    Start(3);
    auto bomb = std::make_shared<EventData>("OnPowerUpUsedEvent");
    bomb->Set(Keys::type, 2);
    Raise(EventManager::OnPowerUpUsedEvent, bomb);
    ASSERT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_15);
    CompleteStep();
    CompleteStep();
    CompleteStep();
    // All three steps have run, yet the node is not marked as shown and no shown event is raised.
    // The saved index stays on 2, the last step, and does not go back to 0; the second run below
    // begins there.
    EXPECT_EQ(Record(Name::TUTORIAL_15)->tutorialState, State::NotShown);
    EXPECT_EQ(Record(Name::TUTORIAL_15)->nextActionID, 2);
    EXPECT_EQ(shownEvents, 0);
    EXPECT_EQ(queueEmptyEvents, 1);
    started.clear();
    // The one power-up node let its listener go after the first use; a new check listens again.
    director->CheckStartTutorials();
    // The same payload object is raised again. Without the check before it nothing would start,
    // because the first use took the listener off.
    Raise(EventManager::OnPowerUpUsedEvent, bomb);
    EXPECT_EQ(started, (Started{{Name::TUTORIAL_15, 2}})) << "the second run starts at its saved step";
    EventManager::OnTutorialIsShown -= rw::core::MethodContainer(this, [](const rw::core::EventDataPtr&) {});
}

TEST_F(TutorialDirectorTest, BlockedHeadStaysQueuedAndTheChainIsReleased) {
    Start(3);
    auto dialogue = std::make_shared<EventData>("OnDialogueFinished");
    dialogue->Set(Keys::name, "Rivive_1");
    Raise(EventManager::OnDialogueFinished, dialogue); // TUTORIAL_12 depends on 13 or 14: queued
    // TUTORIAL_10 is running and not counted, so the one entry is TUTORIAL_12.
    ASSERT_EQ(director->tutorialsQueueList.size(), 1u);
    // Both flags are set by hand to the state in which gameplay and the chain are held. The
    // director must undo this itself when it finds that nothing can run, or the player would be
    // stuck behind a tutorial that never shows.
    director->GameplayIsBlocked = true; // as a forced match leaves it
    director->runNextChain = false;
    // The three steps of TUTORIAL_10. After the last one the director turns to the queue and finds
    // only the blocked node.
    CompleteStep();
    CompleteStep();
    CompleteStep();
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::none);
    ASSERT_EQ(director->tutorialsQueueList.size(), 1u) << "the blocked node stays queued";
    EXPECT_EQ(director->tutorialsQueueList.front()->tutorialName, Name::TUTORIAL_12);
    EXPECT_FALSE(director->TutorialsActivated);
    EXPECT_FALSE(director->GameplayIsBlocked) << "no tutorial holds the board any more";
    EXPECT_TRUE(director->runNextChain);
    // The event means that nothing more can run now, not that the list is empty: TUTORIAL_12 is
    // still in it.
    EXPECT_EQ(queueEmptyEvents, 1);
    // Asked for again while nothing runs and it is still blocked: no tutorial claims to run.
    Raise(EventManager::OnDialogueFinished, dialogue);
    EXPECT_FALSE(director->TutorialsActivated);
    // The second request for the same node adds no duplicate entry.
    EXPECT_EQ(director->tutorialsQueueList.size(), 1u);

    // One dependency shown is enough: the next request starts the head of the queue.
    Player().tutorialsSavingData.push_back(Saving{Name::TUTORIAL_14, State::Shown, 0});
    // Adding the record by hand tells the director nothing, so the event is raised again to make
    // it look at the queue once more.
    Raise(EventManager::OnDialogueFinished, dialogue);
    EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_12);
}

TEST_F(TutorialDirectorTest, ChainLinkHandsOnWhenNoTutorialRuns) {
    // A link that only counts how often it is reached. SetNext hands back its argument and stores
    // nothing, since this link is the last of the chain.
    struct NextLink : eng::Component, rw::core::IChainHandler {
        int handled = 0;
        IChainHandler* SetNext(IChainHandler* h) override { return h; }
        void Handle() override { ++handled; }
        eng::Component& LinkComponent() override { return *this; }
    };
    auto* next = engine().CreateGameObject("Next")->AddComponent<NextLink>();
    // No scan here: Handle has to start the tutorials by itself, as it does when the chain reaches
    // the director.
    Start(3, false);
    director->SetNext(next);
    director->Handle(); // TUTORIAL_10 starts and holds the chain
    // Several frames pass so that a chain wrongly handed on later than Handle itself would also be
    // caught.
    Step(3);
    EXPECT_EQ(next->handled, 0);
    for (int i = 0; i < 3; ++i) {
        CompleteStep();
    }
    // The hand-over may come a frame after the last step, so two frames are allowed. The count
    // must be exactly 1, because a second call would run the following links twice.
    Step(2);
    EXPECT_EQ(next->handled, 1);
}

TEST_F(TutorialDirectorTest, ResumeIndexIsReadWhenTheNodeStartsAndClamped) {
    struct Case {
        int saved;
        int first;
        bool warns;
    };
    // TUTORIAL_10 has three steps, so valid indexes are 0 to 2. A saved 1 is used as it stands, 7
    // is brought down to 2 and -3 up to 0; only the two changed values give a warning.
    for (const Case& c : {Case{1, 1, false}, Case{7, 2, true}, Case{-3, 0, true}}) {
        SCOPED_TRACE(c.saved);
        started.clear();
        // The record is in place before the director exists, as with a loaded profile. Assigning
        // the whole vector also removes what the previous case saved.
        Player().tutorialsSavingData = {Saving{Name::TUTORIAL_10, State::NotShown, c.saved}};
        if (c.warns) {
            // The warning has to be announced before Start, since it is logged while the node
            // starts.
            log.ExpectWarning(MainTutorialsManager::ResumeClampedText);
        }
        Start(3);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.front(), (std::pair{Name::TUTORIAL_10, c.first}));
        EXPECT_EQ(director->currentActionID, c.first);
        engine().Destroy(&director->gameObject());
        Step();
    }
}

TEST_F(TutorialDirectorTest, StealButtonRequirementWaitsAtLevel13UntilTheButtonIsUsable) {
    // Three answers are possible: false for a button that cannot be used yet, true for one that
    // can, and no value when there is no button. The hook captures the variable by reference, so
    // assigning to it later changes what the director is told.
    std::optional<bool> usable = false;
    TutorialsHooks hooks;
    hooks.stealButtonUsable = [&usable] { return usable; };
    MainTutorialsManager::SetHooks(hooks);
    Start(13);
    Step(5);
    EXPECT_TRUE(started.empty()) << "the button cannot be pressed yet";
    usable = true;
    // The assignment raises no event, so the director can only notice it by asking the hook again
    // as frames pass.
    Step(2);
    EXPECT_EQ(started, (Started{{Name::TUTORIAL_16, 0}}));

    // No steal button to wait for: the step goes on at once.
    engine().Destroy(&director->gameObject());
    Step();
    started.clear();
    Player().tutorialsSavingData.clear();
    usable = std::nullopt;
    Start(13);
    // No frame is stepped after Start: without a button the requirement must be met inside the
    // scan itself.
    EXPECT_EQ(started, (Started{{Name::TUTORIAL_16, 0}}));
}

// An asset of one node at level 1 whose single step has the given requirement and callback.
nlohmann::json OneStep(int requirement, int callBack, int windowType = 0, int form = 0) {
    // No start condition is given, so the node takes the default one and is ready at the scan. The
    // callers cast their enum values to int because the asset stores plain numbers.
    nlohmann::json step = {
        {"tutorialActionType", 1},
        {"actionRequirement", requirement},
        {"uiData",
         {{"uiType", 0}, {"callBack", callBack}, {"callbackWindowType", windowType}, {"formID", form}}}};
    return {{"tutorials", {{{"tutorialName", 1}, {"levelNumbers", {1}}, {"tutorialsActions", {step}}}}}};
}

TEST_F(TutorialDirectorTest, EveryCallbackTypeEndsItsStepOnceOnItsOwnHappening) {
    using Response = rw::ui::WindowCallbackData::WindowAction;
    // Answers through the target's own controller, unlike the two helpers below it, which raise
    // channel events carrying a form. The table uses this to tell a wait on the target from a wait
    // on a form.
    auto window = [this](Response action) {
        target->GetComponent<rw::ui::BaseUIController>()->SendCallbackResponse(action);
    };
    auto opened = [](FORM_ID f) { Raise(EventManager::OnOpenedWindowEvent, Form("OnOpenedWindowEvent", f)); };
    auto hidden = [](FORM_ID f) { Raise(EventManager::OnHideWindowEvent, Form("CallOnHideWindowEvent", f)); };
    auto click = [this] { target->GetComponent<eng::Button>()->onClick.Invoke(); };
    auto bought = [] {
        Raise(EventManager::OnShopItemPurchased, std::make_shared<EventData>("OnShopItemPurchased"));
    };
    struct Case {
        const char* what;
        CallBack type;
        int windowType;
        std::function<void()> wrong; // must not end the step
        std::function<void()> right; // ends it (null: the step ends at once)
    };
    // With window type 0 the wait goes by the form set in the asset, TUTOR, and another form or
    // the other kind of event must not end it. With window type 1 it goes by the target's
    // controller, so even an event with the right form is ignored.
    const Case cases[] = {
        {"click", CallBack::ClickBtnCallback, 0, bought, click},
        {"opened window", CallBack::OpenedWindow, 0, [&] { opened(FORM_ID::HELP); },
         [&] { opened(FORM_ID::TUTOR); }},
        {"opened target window", CallBack::OpenedWindow, 1, [&] { opened(FORM_ID::TUTOR); },
         [&] { window(Response::Closed); }},
        {"closed window", CallBack::ClosedWindow, 0, [&] { opened(FORM_ID::TUTOR); },
         [&] { hidden(FORM_ID::TUTOR); }},
        {"closed target window", CallBack::ClosedWindow, 1, [&] { hidden(FORM_ID::TUTOR); },
         [&] { window(Response::Opened); }},
        {"tutorial window closed", CallBack::TutorialWindowClosed, 0, [&] { window(Response::Opened); },
         [&] { window(Response::Closed); }},
        {"custom window action", CallBack::CustomWindowAction, 0, {}, {}},
        {"shop item purchased", CallBack::ShopItemPurchased, 0, click, bought},
        {"custom action",
         CallBack::CustomAction,
         0,
         [&] {
             click();
             bought();
             window(Response::Closed);
         },
         {}},
        {"pop-up closed",
         CallBack::PopUpClosed,
         0,
         [&] {
             // A hidden window must not be taken for a closed pop-up, even when its form is the
             // one in the asset.
             hidden(FORM_ID::TUTOR);
             bought();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        Player().tutorialsSavingData.clear();
        // The target and its components exist before Start, because the step registers its wait on
        // them while it is starting.
        target = engine().CreateGameObject("Target");
        target->AddComponent<eng::Button>();
        target->AddComponent<rw::ui::BaseUIController>();
        asset = OneStep(0, static_cast<int>(c.type), c.windowType, static_cast<int>(FORM_ID::TUTOR));
        Start(1);
        ASSERT_EQ(started.size(), 1u);
        // An empty right function has two meanings in the table. CustomWindowAction ends by itself
        // as it starts; CustomAction and PopUpClosed keep running until the step's own code
        // completes them.
        const bool atOnce = c.type == CallBack::CustomWindowAction;
        if (c.wrong) {
            c.wrong();
        }
        // One comparison covers both kinds: after the wrong happening the tutorial is shown
        // exactly when its step was one that ends at once.
        EXPECT_EQ(Record(Name::TUTORIAL_1)->tutorialState == State::Shown, atOnce);
        if (c.right) {
            c.right();
            EXPECT_EQ(Record(Name::TUTORIAL_1)->tutorialState, State::Shown);
            // Once: the happening again, with the step gone, changes nothing and fails nothing.
            c.right();
        } else if (!atOnce) {
            EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_1) << "the step completes itself";
        }
        // The queue can run empty only if the single step has ended, so the event must have come
        // for each case but the two that go on waiting. The counter is then reset, as it would
        // otherwise carry over into the next case.
        EXPECT_EQ(queueEmptyEvents > 0, c.right || atOnce);
        queueEmptyEvents = 0;
        engine().Destroy(&director->gameObject());
        engine().Destroy(target);
        Step();
    }
}

TEST_F(TutorialDirectorTest, RequirementsOpenTheirWindowOrWaitForTheirEvent) {
    std::vector<std::string> requests;
    // Makes a handler that writes one line per request, with the form number when there is one:
    // "open 13" for a form, plain "fader" without. The payload may be null, so it is checked
    // before it is read.
    auto record = [&](const char* what) {
        return [&requests, what](const rw::core::EventDataPtr& ob) {
            std::string line = what;
            if (ob && ob->Has(Keys::form)) {
                line += " " + std::to_string(static_cast<int>(ob->Get<FORM_ID>(Keys::form)));
            }
            requests.push_back(line);
        };
    };
    EventManager::OnOpenFormNeededEvent += rw::core::MethodContainer(this, record("open"));
    EventManager::OnWindowFaderNeeded += rw::core::MethodContainer(&requests, record("fader"));
    auto raise = [](rw::core::EventChannel& ch) { ch.Raise(nullptr); };
    using R = MainTutorialsManager::Requirement;
    struct Case {
        const char* what;
        R requirement;
        std::vector<std::string> asked;
        std::function<void()> satisfy;
        bool skipped = false;
    };
    // The list of expected requests is compared as a whole and in order. The shop must ask for its
    // form first and then the fader; an empty list means that the director opens nothing and only
    // waits for the event.
    const Case cases[] = {
        {"shop",
         R::OpenedShop,
         {"open 0", "fader"},
         [] { Raise(EventManager::OnOpenedWindowEvent, Form("OnOpenedWindowEvent", FORM_ID::SHOP)); }},
        {"power-up buy",
         R::OpenedPowerupBuyWindow,
         {"open 13"},
         [] { Raise(EventManager::OnOpenedWindowEvent, Form("OnOpenedWindowEvent", FORM_ID::POWERUP_BUY)); }},
        {"slot machine",
         R::OpenedSlotMachineWindow,
         {"open 11"},
         [] {
             Raise(EventManager::OnOpenedWindowEvent, Form("OnOpenedWindowEvent", FORM_ID::SLOT_MACHINE));
         }},
        {"donkey items: another window first",
         R::OpenedDonkeyItemsPanel,
         {},
         [] { Raise(EventManager::OnOpenedWindowEvent, Form("OnOpenedWindowEvent", FORM_ID::HELP)); },
         true},
        {"steal result",
         R::ClosedStealResultPopup,
         {},
         [&] { raise(EventManager::OnStealResultPopupClosed); }},
        {"mine cart", R::MineCartWindowShowed, {}, [&] { raise(EventManager::OnMineCartWindowShowed); }},
        {"donkey energy",
         R::OpenedDonkeyEnergyPopup,
         {},
         [&] { raise(EventManager::OnDonkeyEnergyPopupTurnedOn); }},
        {"bingo ball", R::BingoBallDrops, {}, [&] { raise(EventManager::OnBingoBallDrops); }},
        {"minigame", R::OpenedMinigameWindow, {}, [&] { raise(EventManager::OnMinigameCreated); }},
        {"trophy", R::OpenedTrophyWindow, {}, [&] { raise(EventManager::OnTrophyWindowShowed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        requests.clear();
        Player().tutorialsSavingData.clear();
        // CustomAction is chosen because such a step never ends by itself. It is still running
        // when the event is raised a second time, so an extra start would show.
        asset = OneStep(static_cast<int>(c.requirement), static_cast<int>(CallBack::CustomAction));
        Start(1);
        EXPECT_TRUE(started.empty()) << "the step waits for its requirement";
        EXPECT_EQ(requests, c.asked);
        c.satisfy();
        if (c.skipped) {
            // Another window came first, so the step was dropped without starting. It was the only
            // one, which is why the tutorial as a whole counts as shown.
            EXPECT_TRUE(started.empty());
            EXPECT_EQ(Record(Name::TUTORIAL_1)->tutorialState, State::Shown) << "the step was given up";
        } else {
            EXPECT_EQ(started.size(), 1u);
            c.satisfy(); // a second happening starts nothing more
            EXPECT_EQ(started.size(), 1u);
        }
        // While this flag is set, GetAllowToOpenWindow answers true for any window. It must not
        // stay on after the director has opened the window it needed.
        EXPECT_FALSE(director->allowShowingWindowByTutorials);
        engine().Destroy(&director->gameObject());
        Step();
    }
    // The handlers write to the local list of this test, so both are removed before it goes out of
    // scope.
    EventManager::OnOpenFormNeededEvent -=
        rw::core::MethodContainer(this, [](const rw::core::EventDataPtr&) {});
    EventManager::OnWindowFaderNeeded -=
        rw::core::MethodContainer(&requests, [](const rw::core::EventDataPtr&) {});
}

TEST_F(TutorialDirectorTest, AStepCompletesOnceAndLeftoverListenersNeverEndTheNextStep) {
    // Two steps waiting for a purchase. The first is completed by its own code while its wait
    // is still registered: the purchase that follows belongs to the second step only.
    nlohmann::json step = {{"tutorialActionType", 1},
                           {"uiData", {{"uiType", 0}, {"callBack", 7}, {"functionName", "director"}}}};
    // Three steps are needed so that one is still waiting after the purchase. The "director" route
    // matters as well: a leftover wait that called Complete would only reach a finished step,
    // while CompleteAction would end the step now running.
    asset = {{"tutorials",
              {{{"tutorialName", 1}, {"levelNumbers", {1}}, {"tutorialsActions", {step, step, step}}}}}};
    Start(1);
    // The pointer is kept past the completion, so the director must not free a finished step at
    // once; the second Complete is called on the same object.
    TutorialAction* first = director->CurrentStep();
    first->Complete();
    first->Complete(); // a second completion of the same step does nothing
    EXPECT_EQ(started, (Started{{Name::TUTORIAL_1, 0}, {Name::TUTORIAL_1, 1}}));
    Raise(EventManager::OnShopItemPurchased, std::make_shared<EventData>("OnShopItemPurchased"));
    EXPECT_EQ(started.size(), 3u) << "one purchase ends one step";
    EXPECT_EQ(Record(Name::TUTORIAL_1)->nextActionID, 2);
    // Steps 0 and 1 have been taken down. Had the leftover wait of step 0 fired too, step 2 would
    // have ended as well and this would be 3.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(TutorialDirectorTest, WindowsAndHintsFollowTheRunningStep) {
    struct Case {
        const char* what;
        int startCondition;
        int boardCondition; // -1: a UI step
        bool windows;
        bool hints;
    };
    // Windows are held back only by a forced match in a node with start condition 0; the same
    // match in a node started by an event lets them through. Hints are hidden only by the obstacle
    // pop-up step.
    const Case cases[] = {
        {"UI step", 0, -1, true, true},
        {"forced match at start", 0, 0, false, true},
        {"forced match 5 at start", 0, 2, false, true},
        {"forced match on an event", 11, 0, true, true},
        {"obstacle pop-up step", 0, 9, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().tutorialsSavingData.clear();
        nlohmann::json step =
            c.boardCondition < 0
                ? nlohmann::json{{"tutorialActionType", 1}, {"uiData", {{"uiType", 0}, {"callBack", 3}}}}
                : nlohmann::json{{"tutorialActionType", 2},
                                 {"gameBoardData", {{"condition", c.boardCondition}}}};
        asset = {{"tutorials",
                  {{{"tutorialName", 1},
                    {"levelNumbers", {1}},
                    {"tutorialStartCondition", c.startCondition},
                    {"tutorialsActions", {step}}}}}};
        Start(1, false);
        // Started by name and without a scan, because a node with start condition 11 would
        // otherwise wait for its event. This way all cases reach the running step by the same
        // path.
        director->ShowTutorial(Name::TUTORIAL_1);
        ASSERT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_1);
        EXPECT_EQ(director->GetAllowToOpenWindow(), c.windows);
        EXPECT_EQ(director->GetAllowToShowHints(), c.hints);
        // The permission overrides the block of a forced match, so in the two cases that expect
        // false above the answer changes to true.
        director->allowShowingWindowByTutorials = true; // a step opening its own window
        EXPECT_TRUE(director->GetAllowToOpenWindow());
        CompleteStep();
        EXPECT_TRUE(director->GetAllowToOpenWindow());
        EXPECT_TRUE(director->GetAllowToShowHints());
        engine().Destroy(&director->gameObject());
        Step();
    }
}

TEST_F(TutorialDirectorTest, ShownQueriesReadTheSavedRecords) {
    Start(1);
    // The order of the two records is the point: the unshown one comes first, so a search that
    // stops at the first match and one that looks at all of them give different answers.
    // TUTORIAL_3 belongs to level 2, so the scan has added no record of its own.
    Player().tutorialsSavingData.push_back(Saving{Name::TUTORIAL_3, State::NotShown, 0});
    Player().tutorialsSavingData.push_back(Saving{Name::TUTORIAL_3, State::Shown, 0});
    EXPECT_TRUE(director->IsTutorialShown(Name::TUTORIAL_3)) << "any record of the name counts";
    EXPECT_FALSE(director->CheckToShownTutorial(Name::TUTORIAL_3)) << "the director's check takes the first";
}

TEST_F(TutorialDirectorTest, QuestTutorialCallsBackWhenTheQueueRunsEmpty) {
    // With this start condition the scan leaves the node alone, and it runs only when the quest
    // asks for it.
    asset["tutorials"][0]["tutorialStartCondition"] = 16; // TUTORIAL_1: FinishedQuest
    Start(1);
    int called = 0;
    director->StartTutorialByQuest([&called] { ++called; }, Name::TUTORIAL_1);
    // The callback must wait while the tutorial is running; it comes after the second and last
    // step.
    EXPECT_EQ(called, 0);
    CompleteStep();
    CompleteStep();
    EXPECT_EQ(called, 1);
    // Nothing is left to show, so the callback has to come within this call. If it did not, the
    // quest would wait for a tutorial that never runs.
    director->StartTutorialByQuest([&called] { ++called; }, Name::TUTORIAL_1); // already shown
    EXPECT_EQ(called, 2);
}

TEST_F(TutorialDirectorTest, BrokenOrMissingAssetLeavesTheSceneWithoutTutorials) {
    struct Case {
        const char* what;
        std::optional<nlohmann::json> json;
        const char* line;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "is missing or not JSON"},
        {"not an object", nlohmann::json::array(), "is not an object"},
        {"no list", nlohmann::json{{"nodes", 1}}, "has no list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainTutorialsDataSO::SetSource([&c](std::string_view) { return c.json; });
        // The expected line is announced before Start because loading happens inside it. Start
        // also runs the scan, which has to cope with a director that has no data.
        log.ExpectError(c.line);
        Start(1);
        EXPECT_FALSE(director->inited);
        // A request by name must be harmless in this state too: no step starts, and the log says
        // that there is no data.
        director->ShowTutorial(Name::TUTORIAL_1);
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(log.Contains(MainTutorialsManager::NoDataText));
        engine().Destroy(&director->gameObject());
        Step();
    }
}

// Reads the JSON directly, without engine or director, so it needs a log capture of its own.
TEST(TutorialData, BadNodesAreLeftOutAndTheRestIsRead) {
    rwtest::LogCapture log;
    log.ExpectWarning("node 0 is left out");
    log.ExpectWarning("node 1 is left out: unknown tutorial name 99");
    log.ExpectWarning("Stored member 'priority'");
    // Three entries, each with its own fate: the string is no node at all, 99 is not a known name,
    // and the third is kept although its priority has the wrong kind.
    nlohmann::json json = {
        {"tutorials",
         {"not a node",
          {{"tutorialName", 99}},
          {{"tutorialName", 35},
           {"priority", "high"},
           {"levelNumbers", {4, -1}},
           {"tutorialsActions", {{{"tutorialActionType", 2}, {"gameBoardData", {{"condition", 1}}}}}}}}}};
    auto data = MainTutorialsDataSO::FromJson(json, "fixture");
    ASSERT_TRUE(data);
    // The kept node was third in the JSON and is now at index 0, so positions in the loaded list
    // need not match those in the asset.
    ASSERT_EQ(data->tutorials.size(), 1u);
    const auto& node = data->tutorials[0];
    EXPECT_EQ(node.tutorialName, Name::UI_TUTORIAL_1);
    EXPECT_EQ(node.priority, 1) << "a member of the wrong kind keeps its default";
    // The -1 is kept as an ordinary entry; reading does not filter or interpret level numbers.
    EXPECT_EQ(node.levelNumbers, (std::vector<int>{4, -1}));
    ASSERT_EQ(node.tutorialsActions.size(), 1u);
    EXPECT_EQ(node.tutorialsActions[0].gameBoardData.condition,
              rw::tutorials::TutorialNodeData::TutorialGameBoardData::TutorialGameBoardCondition::Match4);
    EXPECT_EQ(node.tutorialsActions[0].uiData.popUpData.clickable, true) << "defaults of absent records";
    EXPECT_EQ(node.tutorialsActions[0].customTutorialData.shopItemName, -1);
    // Fails on anything logged beyond the three announced warnings, so the absent members must
    // take their defaults silently.
    log.CheckUnexpected();
}

TEST(TutorialData, SavedRecordsKeepTheirJsonForm) {
    const std::vector<Saving> records = {{Name::TUTORIAL_1, State::Shown, 0},
                                         {Name::UI_TUTORIAL_3, State::NotShown, 4}};
    // ordered_json keeps keys in the order in which they were written, so the dump checks that
    // order too. Plain nlohmann::json would sort them by name and put nextActionID first.
    const nlohmann::ordered_json json = records;
    EXPECT_EQ(json.dump(), R"([{"tutorialName":1,"tutorialState":2,"nextActionID":0},)"
                           R"({"tutorialName":57,"tutorialState":0,"nextActionID":4}])");
    // Reading is lenient: an absent state becomes NotShown, an unknown key is ignored, and an
    // empty object still gives a record, with the name none, instead of being dropped.
    const auto back = nlohmann::json::parse(R"([{"tutorialName":57,"nextActionID":4,"extra":true},{}])")
                          .get<std::vector<Saving>>();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].tutorialName, Name::UI_TUTORIAL_3);
    EXPECT_EQ(back[0].tutorialState, State::NotShown);
    EXPECT_EQ(back[0].nextActionID, 4);
    EXPECT_EQ(back[1].tutorialName, Name::none);
}

} // namespace
