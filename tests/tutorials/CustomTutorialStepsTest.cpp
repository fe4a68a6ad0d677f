// The director's custom steps over small inline assets, headless: what ends each kind of step,
// the guided castle purchase and shop purchase, the dialogue step, the quest path into the
// director, and the owned counts a tutorial hands out.

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Clock.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tutorials/CustomTutorialAction.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialData.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::tutorials::CustomTutorialAction;
using rw::tutorials::MainTutorialsDataSO;
using rw::tutorials::MainTutorialsManager;
using rw::tutorials::TutorialAction;
using rw::tutorials::TutorialActionRegistry;
using rw::tutorials::TutorialActionType;
using rw::tutorials::TutorialsHooks;
using rw::tutorials::TutorialStep;
using Custom = rw::tutorials::TutorialNodeData::CustomActionType;
using CallBack = rw::tutorials::BaseTutorialNodeSO::CallBackType;
using FORM_ID = rw::core::UIConsts::FORM_ID;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;
using Name = rw::profile::Consts::TutorialNames;
using Dialogue = rw::profile::Consts::DialoguesNames;
using Saving = rw::profile::UserTutorialsSavingData;
using State = Saving::TutorialShowingState;
using Element = rw::profile::CastleData::UpgradeState::ElementState;
namespace Keys = rw::core::EventKeys;

// A UI step that waits to be completed by the test (callback CustomAction registers nothing).
class WaitingStep : public TutorialAction {
public:
    // Keeps a reference to the caller's list, so that list has to outlive the step. The fixture
    // passes its own member, which every step of a test shares.
    explicit WaitingStep(std::vector<std::pair<Name, int>>& started) : _started(started) {}
    // Logs which step began and then does nothing more: it never completes itself, so the tutorial
    // stays on this step until a test calls Complete() on it.
    void Start() override {
        // The index comes from subtracting the address of the node's first action from the address
        // of this step. That only holds while Step() refers to an element inside
        // Node().tutorialsActions; a copy of the step would give a meaningless number. A step that
        // follows one custom step logs index 1.
        _started.emplace_back(Node().tutorialName, static_cast<int>(&Step() - Node().tutorialsActions.data()));
    }

private:
    std::vector<std::pair<Name, int>>& _started;
};

// Builds the JSON of a step that the registry turns into a WaitingStep. Action type 1 has to match
// the ui kind registered in SetUp.
nlohmann::json UiStep() {
    return {{"tutorialActionType", 1}, {"uiData", {{"uiType", 0}, {"callBack", static_cast<int>(CallBack::CustomAction)}}}};
}

// Merges the extra fields into the custom data beside the action type; a key given in both places
// takes the value from extra. With a dialogueName and a dialogueDelay as extra, customTutorialData
// ends up with three keys.
nlohmann::json CustomStep(Custom type, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json data = {{"customActionType", static_cast<int>(type)}};
    data.update(extra);
    return {{"tutorialActionType", 3}, {"customTutorialData", data}};
}

// The defaults describe a node for level 1 with start condition 0, which is what Run needs. The
// quest test passes its own condition and an empty level list instead.
nlohmann::json NodeJson(Name name, std::vector<nlohmann::json> actions, int condition = 0,
                        std::vector<int> levels = {1}) {
    return {{"tutorialName", static_cast<int>(name)},
            {"levelNumbers", levels},
            {"tutorialStartCondition", condition},
            {"tutorialsActions", actions}};
}

class CustomTutorialStepsTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        // Cleared first so that only the two factories below decide what a step becomes, whatever
        // was registered before.
        TutorialActionRegistry::Clear();
        TutorialActionRegistry::Register(TutorialActionType::ui, TutorialActionRegistry::AnyKind,
                                         [this](const TutorialStep&) { return std::make_unique<WaitingStep>(started); });
        TutorialActionRegistry::Register(TutorialActionType::custom, TutorialActionRegistry::AnyKind,
                                         [](const TutorialStep&) { return std::make_unique<CustomTutorialAction>(); });
        // The lambda reads asset at the time it is called, not now, so a test has to fill asset
        // before it calls LoadData. The requested name is ignored and the same JSON is returned
        // for each request.
        MainTutorialsDataSO::SetSource([this](std::string_view) -> std::optional<nlohmann::json> { return asset; });
        Listen(EventManager::OnAddDonkeyItemsAfterDialogueNeeded, "donkey items");
        Listen(EventManager::OnCartWindowBubbleDialogNeeded, "cart bubble");
        Listen(EventManager::OnBingoWindowActionStarted, "bingo intro");
        Listen(EventManager::OnTutorialsQueueIsEmpty, "queue empty");
    }
    void TearDown() override {
        // The function passed here is not the one Listen added, so removal depends on the owner,
        // this. Without it the channels would keep lambdas that point to a destroyed fixture.
        for (auto* channel : _channels) {
            *channel -= rw::core::MethodContainer(this, [](const EventDataPtr&) {});
        }
        TutorialActionRegistry::Clear();
        MainTutorialsDataSO::SetSource(nullptr);
        MainTutorialsManager::SetHooks({});
        EngineTest::TearDown();
    }

    // Subscribes to a channel and remembers it, so that TearDown can unsubscribe without a second
    // list of channels to keep in step.
    void Listen(rw::core::EventChannel& channel, std::string what) {
        channel += rw::core::MethodContainer(this, [this, what](const EventDataPtr&) {
            // The number after @ is how many waiting steps had started when the event came. "cart
            // bubble @0" therefore proves that the event was raised before the step after the
            // custom one began.
            events.push_back(what + " @" + std::to_string(started.size()));
        });
        _channels.push_back(&channel);
    }

    rw::profile::UserData& Player() { return gm->Player(); }

    // One node at level 1, started at once: the given steps, then a UI step that waits.
    MainTutorialsManager& Run(std::vector<nlohmann::json> steps, Name name = Name::TUTORIAL_1) {
        // The waiting step goes last, so with a single custom step given, the custom step has
        // index 0 and the waiting one index 1. CustomStepEnded relies on exactly this layout.
        steps.push_back(UiStep());
        asset = {{"tutorials", {NodeJson(name, steps)}}};
        return StartDirector();
    }
    // The level is set before the director loads, because the nodes made by Run are for level 1.
    // With scan false the data is loaded but CheckStartTutorials is not called, so the test itself
    // decides what starts first.
    MainTutorialsManager& StartDirector(bool scan = true) {
        Player().CurrentLevelNumber = 1;
        director = engine().CreateGameObject("Tutorials")->AddComponent<MainTutorialsManager>();
        director->LoadData(SCENE_ID::MATCH3);
        if (scan) {
            director->CheckStartTutorials();
        }
        return *director;
    }
    // The step after the custom one has started: the custom step ended.
    bool CustomStepEnded() const {
        // Looks for the pair of TUTORIAL_1 and index 1, so it only answers for a tutorial started
        // by Run with the default name and one leading custom step.
        return std::find(started.begin(), started.end(), std::pair{Name::TUTORIAL_1, 1}) != started.end();
    }
    // Returns a pointer into the player's vector, or null when the tutorial has no record. Adding
    // or clearing records can invalidate the pointer, so use it at once rather than keep it.
    Saving* Record(Name name) {
        for (Saving& r : Player().tutorialsSavingData) {
            if (r.tutorialName == name) {
                return &r;
            }
        }
        return nullptr;
    }
    static EventDataPtr WithForm(FORM_ID form) {
        auto data = std::make_shared<EventData>("OnHideWindowEvent");
        data->Set(Keys::form, form);
        return data;
    }
    static EventDataPtr DialogueEnd(const std::string& name) {
        auto data = std::make_shared<EventData>("OnDialogueFinished");
        data->Set(Keys::name, name);
        return data;
    }

    // Both components belong to game objects made by the engine, and these are plain pointers.
    // StartDirector replaces director, and destroying its object does not reset it to null.
    GameManager* gm = nullptr;
    MainTutorialsManager* director = nullptr;
    nlohmann::json asset;
    // One entry for each waiting step started, in order: the tutorial's name and the step's index
    // in its node.
    std::vector<std::pair<Name, int>> started;
    std::vector<std::string> events;

private:
    std::vector<rw::core::EventChannel*> _channels;
};

using Raise = std::function<void()>;

// For each kind of step, raises events that must leave it running, then the one that must end it,
// and then all of them again to show that a finished step no longer listens.
TEST_F(CustomTutorialStepsTest, EachWindowDrivenStepEndsOnlyOnItsOwnEvent) {
    // The events are stored as callables, so that a case can list them before the step exists and
    // the loop can raise them at the right moment, the ending one twice. raisedAtStart holds what
    // the step itself has to announce as it begins.
    struct Case {
        const char* what;
        Custom type;
        std::vector<Raise> ignored;
        Raise ends;
        std::vector<std::string> raisedAtStart;
    };
    // The channel is captured by reference and the payload by shared pointer, so the callable can
    // be run repeatedly after this lambda returns. Left out, the payload is null, which also tests
    // that a step tolerates an event without data.
    auto raise = [](rw::core::EventChannel& channel, EventDataPtr data = nullptr) {
        return [&channel, data] { channel.Raise(data); };
    };
    // The ignored events are near misses: a hide event with no data or for another form, or the
    // finishing event of a different introduction. Bingo has two rows because either of two events
    // ends it, and each row needs a fresh step.
    const std::vector<Case> cases = {
        {"mine cart bubble ends when the mine cart window hides",
         Custom::ShowCartWindowBubbleDialog,
         {raise(EventManager::OnHideWindowEvent), raise(EventManager::OnHideWindowEvent, WithForm(FORM_ID::SHOP))},
         raise(EventManager::OnHideWindowEvent, WithForm(FORM_ID::MINE_CART_WINDOW)),
         {"cart bubble @0"}},
        {"bingo ends when its introduction ends",
         Custom::BingoWindowTutorial,
         {raise(EventManager::OnSudokuTutorFinishNeeded)},
         raise(EventManager::OnCompleteTUTORIAL_51),
         {"bingo intro @0"}},
        {"bingo ends when the player confirms closing it, introduction or not",
         Custom::BingoWindowTutorial,
         {raise(EventManager::OnHideWindowEvent, WithForm(FORM_ID::MINE_CART_WINDOW))},
         raise(EventManager::OnCloseBingoWindowConfirm),
         {"bingo intro @0"}},
        {"sudoku ends when its introduction ends",
         Custom::SudokuIntroductionTutorial,
         {raise(EventManager::OnRuvureduvTutorFinishNeeded), raise(EventManager::OnCompleteTUTORIAL_51)},
         raise(EventManager::OnSudokuTutorFinishNeeded),
         {}},
        {"merge game ends when its introduction ends",
         Custom::RuvureduvIntroductionTutorial,
         {raise(EventManager::OnSudokuTutorFinishNeeded)},
         raise(EventManager::OnRuvureduvTutorFinishNeeded),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        events.clear();
        // Without this the record left by the previous case would mark TUTORIAL_1 as known to the
        // player, and Run could not start it afresh.
        Player().tutorialsSavingData.clear();
        if (director) {
            // The old director is destroyed and a frame is stepped before the next one is made, so
            // that only one director answers the events of the coming case.
            engine().Destroy(&director->gameObject());
            Step();
        }
        Run({CustomStep(c.type)});
        ASSERT_EQ(started.size(), 0u) << "the custom step runs first";
        EXPECT_EQ(events, c.raisedAtStart);
        for (const Raise& r : c.ignored) {
            r();
        }
        EXPECT_FALSE(CustomStepEnded());
        c.ends();
        EXPECT_TRUE(CustomStepEnded());
        // Its listeners went with it: the same event again does not end the next step.
        c.ends();
        // After the repeated events the count must still be 1 and the tutorial still current. A
        // listener left behind would complete the waiting step, and the tutorial would then be
        // over.
        for (const Raise& r : c.ignored) {
            r();
        }
        EXPECT_EQ(started.size(), 1u);
        EXPECT_EQ(director->GetCurrentTutorialName(), Name::TUTORIAL_1);
    }
}

// A kind with no behaviour of its own has to complete inside Start, so the waiting step is already
// running when Run returns, with no frame stepped and no event raised.
TEST_F(CustomTutorialStepsTest, StepsWithNothingToRunEndAtOnceWithAWarning) {
    for (Custom type : {Custom::TutorialBattle, Custom::GemIntroduction, Custom::GemCollected}) {
        SCOPED_TRACE(static_cast<int>(type));
        started.clear();
        Player().tutorialsSavingData.clear();
        if (director) {
            engine().Destroy(&director->gameObject());
            Step();
        }
        // Announced before Run, because the warning is logged while Run is starting the step.
        log.ExpectWarning(MainTutorialsManager::NoCustomBehaviourText);
        Run({CustomStep(type)});
        EXPECT_TRUE(CustomStepEnded()) << "a step that never ends would hold the player";
    }
}

// Follows a dialogue step through its whole life: saved data checked at once, dialogue started
// after the delay, and completion only on the finish event that carries its own name. The two
// cases differ in whether the step also asks for the donkey items.
TEST_F(CustomTutorialStepsTest, DialogueStepStartsItsDialogueAfterTheDelayAndEndsWhenItFinishes) {
    struct Case {
        Dialogue dialogue;
        bool donkeyGift;
    };
    for (const Case& c : {Case{Dialogue::Rivive_4, true}, Case{Dialogue::Leprechaun_1, false}}) {
        SCOPED_TRACE(rw::profile::EnumName(c.dialogue));
        started.clear();
        events.clear();
        Player().tutorialsSavingData.clear();
        if (director) {
            engine().Destroy(&director->gameObject());
            Step();
        }
        std::vector<Dialogue> startedDialogues;
        std::vector<Dialogue> checked;
        // The hooks write into the vectors of this iteration, so each iteration installs a new set
        // before Run starts the step.
        TutorialsHooks hooks;
        hooks.startDialogue = [&](Dialogue d) { startedDialogues.push_back(d); };
        hooks.checkDialoguesData = [&](Dialogue d) { checked.push_back(d); };
        MainTutorialsManager::SetHooks(hooks);

        Run({CustomStep(Custom::ShowDialogue,
                        {{"dialogueName", static_cast<int>(c.dialogue)}, {"dialogueDelay", 0.5f}})});
        EXPECT_EQ(checked, std::vector<Dialogue>{c.dialogue}) << "its saved record is made at once";
        EXPECT_TRUE(startedDialogues.empty());
        // The delay of 0.5 s has to fall between the two checks, after 20 and after 35 frames. At
        // sixty frames a second that is 0.33 s and 0.58 s, with the dialogue due at frame 30.
        Step(20);
        EXPECT_TRUE(startedDialogues.empty()) << "not before the delay";
        Step(15);
        EXPECT_EQ(startedDialogues, std::vector<Dialogue>{c.dialogue});

        // Three events that must not end the step: no data at all, data without a name, and the
        // name of a different dialogue.
        EventManager::OnDialogueFinished.Raise(nullptr);
        EventManager::OnDialogueFinished.Raise(std::make_shared<EventData>("OnDialogueFinished"));
        EventManager::OnDialogueFinished.Raise(DialogueEnd("Rivive_5"));
        EXPECT_FALSE(CustomStepEnded()) << "another dialogue, or none named, is ignored";
        // The event carries the dialogue's name as text, so the step's enum value is turned into
        // the same text with EnumName before it is raised.
        EventManager::OnDialogueFinished.Raise(DialogueEnd(rw::profile::EnumName(c.dialogue)));
        EXPECT_TRUE(CustomStepEnded());
        // The donkey's gift is asked for before the next step starts (with none started yet).
        EXPECT_EQ(events, c.donkeyGift ? std::vector<std::string>{"donkey items @0"} : std::vector<std::string>{});
    }
}

// The delayed start must not outlive its step. The director is destroyed before any frame runs,
// and then 60 frames pass, well beyond the half second at which the dialogue would have begun.
TEST_F(CustomTutorialStepsTest, DialogueStepInterruptedBeforeItsDelayStartsNoDialogue) {
    std::vector<Dialogue> startedDialogues;
    TutorialsHooks hooks;
    hooks.startDialogue = [&](Dialogue d) { startedDialogues.push_back(d); };
    MainTutorialsManager::SetHooks(hooks);
    Run({CustomStep(Custom::ShowDialogue,
                    {{"dialogueName", static_cast<int>(Dialogue::Rivive_4)}, {"dialogueDelay", 0.5f}})});
    engine().Destroy(&director->gameObject());
    Step(60);
    EXPECT_TRUE(startedDialogues.empty());
}

// When the wanted element cannot be bought, the step ends the whole tutorial instead of just
// itself, and the tutorial is saved as shown so that it does not come back.
TEST_F(CustomTutorialStepsTest, CastleStepForAnElementNoLongerToBuyEndsTheTutorialAsShown) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<std::string, Element>>> castles;
    };
    // In the first case the second castle is the first to hold "Wall", and there it is finished.
    // The search has to stop at that castle: going on to the third, where "Wall" is available,
    // would wrongly start the guided purchase.
    const std::vector<Case> cases = {
        {"built in the first castle that holds it, though open in a later one",
         {{{"Tower", Element::available}}, {{"Wall", Element::finished}}, {{"Wall", Element::available}}}},
        {"in no castle", {{{"Tower", Element::available}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        Player().tutorialsSavingData.clear();
        if (director) {
            engine().Destroy(&director->gameObject());
            Step();
        }
        Player().CastlesData.clear();
        for (const auto& states : c.castles) {
            rw::profile::CastleData castle;
            for (const auto& [name, state] : states) {
                rw::profile::CastleData::UpgradeState upgrade;
                upgrade.upgradeName = name;
                upgrade.elementState = state;
                castle.upgradesStates.push_back(upgrade);
            }
            Player().CastlesData.push_back(castle);
        }
        // Run adds its own waiting step, so the node has the castle step and two waiting steps
        // behind it. An empty started list shows that neither of them was reached.
        Run({CustomStep(Custom::UpgradePurchasing, {{"upgradeName", "Wall"}}), UiStep()});
        EXPECT_TRUE(started.empty()) << "the tutorial's remaining steps are skipped";
        ASSERT_NE(Record(Name::TUTORIAL_1), nullptr);
        EXPECT_EQ(Record(Name::TUTORIAL_1)->tutorialState, State::Shown);
        EXPECT_EQ(director->GetCurrentTutorialName(), Name::none);
    }
}

// The answer has to follow the action now running, not merely the presence of a castle step
// somewhere in the node.
TEST_F(CustomTutorialStepsTest, UpgradePurchaseIsWantedOnlyWhileACastleStepIsTheAction) {
    rw::profile::CastleData castle;
    rw::profile::CastleData::UpgradeState wall;
    wall.upgradeName = "Wall";
    wall.elementState = Element::available;
    castle.upgradesStates.push_back(wall);
    // The wall must be available here; otherwise the castle step would end the tutorial at once,
    // as in the test above, and never be the current action.
    Player().CastlesData = {castle};
    // The castle step waits for the steal pop-up to close, so it is the action for a while.
    nlohmann::json castleStep = CustomStep(Custom::UpgradePurchasing, {{"upgradeName", "Wall"}});
    castleStep["actionRequirement"] = 6;
    Run({UiStep(), castleStep});
    EXPECT_FALSE(director->CheckUpgradePurchasingNeededByAction()) << "a UI step is running";
    // Completing the waiting step by hand moves the director on to the castle step, which then
    // holds at its requirement. That is why the same question now gets the opposite answer.
    director->CurrentStep()->Complete();
    EXPECT_TRUE(director->CheckUpgradePurchasingNeededByAction());
}

TEST_F(CustomTutorialStepsTest, ShopStepWithBestDealRunsTheSaleAnHourFromNowInUniversalTime) {
    // Local time three hours ahead of universal time: the end must not move with it.
    clock->SetLocalOffset(3 * 3600);
    // Starts as true so that the later check for false proves the step reset it.
    Player().FlashSaleShown = true;
    eng::GameObject* slot = engine().CreateGameObject("ItemSlot");
    std::vector<std::string> asked;
    std::vector<std::pair<int, bool>> looks;
    TutorialsHooks hooks;
    // Records the name it was asked for and returns the same object each time, so the test can
    // check both the lookup and that the look is applied to this very slot.
    hooks.shopSlot = [&](const std::string& name) {
        asked.push_back(name);
        return slot;
    };
    hooks.shopSlotTutorialLook = [&](eng::GameObject* s, int type, bool on) {
        EXPECT_EQ(s, slot);
        looks.emplace_back(type, on);
    };
    MainTutorialsManager::SetHooks(hooks);
    const int item = 3;
    Run({CustomStep(Custom::ShopItemPurchasing, {{"shopItemName", item}, {"slotSaleType", 1}})});

    EXPECT_EQ(asked, std::vector<std::string>{rw::profile::EnumName(static_cast<rw::profile::ShopItemType>(item))});
    // The sum is exact because no frame is stepped after Run. With local time three hours ahead, a
    // sale end computed from local time would lie four hours after universal now and fail here.
    EXPECT_EQ(Player().FlashSaleEndTime, eng::Clock::UtcNow().ticks + eng::DateTime::TicksPerHour);
    EXPECT_FALSE(Player().FlashSaleShown) << "the sale shows again for the new hour";
    // The 1 is the slotSaleType given in the step's data, handed through to the hook when the look
    // is switched on.
    EXPECT_EQ(looks, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(director->currentAction->customTutorialData.tutorialPopUp.callBack, CallBack::ShopItemPurchased)
        << "the step's pop-up waits for a purchase";

    // Closing or reopening the shop and letting 600 frames pass must not release the player from
    // the step.
    EventManager::OnHideWindowEvent.Raise(WithForm(FORM_ID::SHOP));
    EventManager::OnOpenedWindowEvent.Raise(WithForm(FORM_ID::SHOP));
    Step(600);
    EXPECT_FALSE(CustomStepEnded()) << "only a purchase ends the step";
    auto bought = std::make_shared<EventData>("OnShopItemPurchased");
    EventManager::OnShopItemPurchased.Raise(bought);
    EXPECT_TRUE(CustomStepEnded());
    // The second entry has the same type with false: the step undoes the look it applied, and it
    // does so as part of ending.
    EXPECT_EQ(looks, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}})) << "the slot's hold goes";
}

// Asks for the same sale as the test above, but the hook finds no slot. The step has to end before
// it touches the sale, so the end time stays 0 and the player is not left waiting for something
// that cannot be bought.
TEST_F(CustomTutorialStepsTest, ShopStepSkipsAMissingSlotAndLeavesTheSaleAlone) {
    TutorialsHooks hooks;
    hooks.shopSlot = [](const std::string&) -> eng::GameObject* { return nullptr; };
    MainTutorialsManager::SetHooks(hooks);
    Run({CustomStep(Custom::ShopItemPurchasing, {{"shopItemName", 3}, {"slotSaleType", 1}})});
    EXPECT_TRUE(CustomStepEnded());
    EXPECT_EQ(Player().FlashSaleEndTime, 0);
}

// The exact count of 1 also catches a step that shows the button twice. The flag on the player has
// to be set by the time Run returns, since no frame is stepped.
TEST_F(CustomTutorialStepsTest, SlotMachineStepShowsTheButtonAndMarksItIntroduced) {
    int shown = 0;
    TutorialsHooks hooks;
    hooks.showSlotMachineButton = [&] { ++shown; };
    MainTutorialsManager::SetHooks(hooks);
    Run({CustomStep(Custom::IntroduceSlotMachine)});
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Player().slotMachineIntroduced);
}

// The callback belongs to the queue and not to the one tutorial: it comes when nothing is left to
// run, at once if nothing could start, and one time only.
TEST_F(CustomTutorialStepsTest, QuestTutorialCallsBackWhenTheQueueRunsEmpty) {
    constexpr int FinishedQuest = 16;
    // stepsBeforeCallback is the number of waiting steps the test has to complete before the
    // callback is due; 0 means that it has to come inside StartTutorialByQuest.
    struct Case {
        const char* what;
        bool alreadyShown;
        bool blockedByDependency;
        bool secondQueued;
        int stepsBeforeCallback;
    };
    const std::vector<Case> cases = {
        {"already shown: at once", true, false, false, 0},
        {"startable: once it has run", false, false, false, 1},
        {"startable with another queued behind: once both have run", false, false, true, 2},
        {"waiting for a tutorial not shown yet with none running: at once", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        Player().tutorialsSavingData.clear();
        if (director) {
            engine().Destroy(&director->gameObject());
            Step();
        }
        nlohmann::json quest = NodeJson(Name::TUTORIAL_5, {UiStep()}, FinishedQuest, {});
        if (c.blockedByDependency) {
            // TUTORIAL_4 has no node in the asset and no record, so the dependency stays unmet for
            // the whole case.
            quest["dependsOnTutorials"] = {static_cast<int>(Name::TUTORIAL_4)};
        }
        asset = {{"tutorials", {quest, NodeJson(Name::TUTORIAL_6, {UiStep()}, FinishedQuest, {})}}};
        // No scan, so nothing is running or queued when the quest call arrives.
        StartDirector(false);
        // The record is added after the director has loaded, so the shown state has to be read
        // from the player when the quest call is made.
        if (c.alreadyShown) {
            Player().tutorialsSavingData.push_back(Saving{Name::TUTORIAL_5, State::Shown, 0});
        }
        int calls = 0;
        director->StartTutorialByQuest([&] { ++calls; }, Name::TUTORIAL_5);
        if (c.secondQueued) {
            director->ShowTutorial(Name::TUTORIAL_6);
        }
        // Checks for an early callback before each completion. With TUTORIAL_6 queued, completing
        // the step of TUTORIAL_5 must leave calls at 0, and only the second completion brings it
        // to 1.
        for (int i = 0; i < c.stepsBeforeCallback; ++i) {
            EXPECT_EQ(calls, 0) << "before step " << i;
            ASSERT_NE(director->CurrentStep(), nullptr);
            director->CurrentStep()->Complete();
        }
        EXPECT_EQ(calls, 1);
        // Once only: a later empty queue does not call it again.
        director->ShowTutorial(Name::TUTORIAL_6);
        // CurrentStep may be null here: in the queued case TUTORIAL_6 has already run, so asking
        // for it again need not start anything.
        if (director->CurrentStep()) {
            director->CurrentStep()->Complete();
        }
        EXPECT_EQ(calls, 1);
    }
}

// The grants raise the stock to a minimum of 1 feather and 3 carrots; they do not add to it. One
// carrot becomes 3, not 4, and 7 carrots stay 7. An empty carrot count means that the player has
// no entry for them at all, which has to work like zero.
TEST_F(CustomTutorialStepsTest, TutorialStockTopsUpAndNeverLowersWhatThePlayerOwns) {
    using rw::profile::DonkeyItems;
    struct Case {
        int feathers;
        std::optional<int> carrots;
        int feathersAfter;
        int carrotsAfter;
    };
    for (const Case& c : {Case{0, std::nullopt, 1, 3}, Case{0, 1, 1, 3}, Case{5, 7, 5, 7}, Case{1, 3, 1, 3}}) {
        SCOPED_TRACE(c.feathers);
        Player().PhoenixFeathersCount = c.feathers;
        // Cleared for each case, so that carrots set by the previous one do not pass for the
        // missing entry.
        Player().DonkeyItems.Clear();
        if (c.carrots) {
            Player().DonkeyItems.Set(DonkeyItems::Carrots, *c.carrots);
        }
        MainTutorialsManager::GiveTutorialFeather(Player());
        MainTutorialsManager::GiveTutorialCarrots(Player());
        EXPECT_EQ(Player().PhoenixFeathersCount, c.feathersAfter);
        EXPECT_EQ(Player().DonkeyItems[DonkeyItems::Carrots], c.carrotsAfter);
    }
}

} // namespace
