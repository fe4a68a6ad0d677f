// The quests of the main menu over the shipped game, headless: the quest link offers a due
// quest in its tab and window and hands on; accepting hides the window; a completed quest is
// claimed through the double-reward offer and the reward pop-up, granted once, and its tab
// goes; a quest with a pre-quest dialogue gets its tab only when the dialogue ends, and no
// other quest is offered until it is accepted. Daily quests: progress, renewal and the queue.

#include <gtest/gtest.h>
#include "engine/ui/RectTransform.h"

#include <memory>
#include <set>
#include <string>
#include <nlohmann/json.hpp>
#include <tuple>

#include "app/GameWiring.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MissingArt.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "meta/ChainController.h"
#include "meta/quests/DailyQuestManager.h"
#include "meta/quests/DoubleQuestRewardOfferWindow.h"
#include "meta/quests/QuestController.h"
#include "meta/quests/QuestDialogues.h"
#include "meta/quests/QuestWindowUIController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialData.h"
#include "tests/app/ShippedGameTest.h"
#include "ui/RewardWithCallback.h"

namespace {

using rw::core::GameManager;
using rw::meta::DoubleQuestRewardOfferWindow;
using rw::meta::QuestController;
using rw::meta::QuestWindowUIController;
using rw::profile::Quest;
using Name = rw::profile::QuestsSO::QuestName;
using Req = rw::profile::QuestsSO::QuestRequirement;
using DialoguesNames = rw::profile::Consts::DialoguesNames;

// The dialogue director as the quests see it: starts the dialogues it is told to have.
class FakeDialogues : public rw::meta::IQuestDialogues {
public:
    // Dialogues the fake agrees to start, each once. A test may add to the set while the game is
    // running.
    std::set<DialoguesNames> unshown;
    // Names in the order they were started, so a test can check both which dialogue ran and that
    // it ran a single time.
    std::vector<DialoguesNames> started;
    // erase returns how many entries it removed, so a name not in unshown gives 0 and the answer
    // false: nothing to wait for. A listed name is removed as it starts, so asking again for the
    // same dialogue also gives false.
    bool CheckQuestsDialogue(DialoguesNames name) override {
        if (!unshown.erase(name)) {
            return false;
        }
        started.push_back(name);
        return true;
    }
    // Ends a dialogue by raising the event on the shared event manager. It touches no member of
    // the fake, and whatever listens reacts within this call.
    static void Finish() {
        auto data = std::make_shared<rw::core::EventData>("OnDialogueFinished");
        rw::core::EventManager::Current().CallOnDialogueFinished(data);
    }
};

// Fixture for the menu quests. A test saves a profile first, then starts the game and waits for
// the menu's chain. Controller, Window, Player and Current reach into the running game, so they
// have a meaning only after that start.
class Quests : public rwtest::ShippedGameTest {
protected:
    void TearDown() override {
        // The installed answer is global and would carry a test's fake into the next test, so it
        // is taken out before the base class tears the game down.
        rw::meta::IQuestDialogues::Install(nullptr);
        rwtest::ShippedGameTest::TearDown();
    }

    // The story's dialogues are not what these tests are about: none holds the chain.
    static void SaveProfile(int level) { SavePlayer(level, true); }

    // The game's start installs the dialogue director's answer for the quests; a test's fake
    // replaces it before the menu asks.
    void StartInTheMainMenu(std::shared_ptr<rw::meta::IQuestDialogues> dialogues = nullptr) {
        rw::app::StartGame(engine());
        if (dialogues) {
            rw::meta::IQuestDialogues::Install(dialogues);
        }
        // The conditions run from the scene down to the quest controller, and && stops at the
        // first one not there yet, so a half-built menu is polled again instead of dereferenced. A
        // failed ASSERT leaves just this helper, which is why callers check HasFatalFailure before
        // going on.
        ASSERT_TRUE(RunUntil(
            [&] {
                GameManager* gm = GameManager::Instance();
                return engine().ActiveSceneName() == "MainMenu" && gm && gm->ChainController &&
                       gm->ChainController->isWorking && Controller();
            },
            300, "the main menu's chain"));
    }

    // Null while the game manager or its chain runner is missing, or when the runner's quest
    // handler is of another type. The start's wait relies on that null to keep polling.
    static QuestController* Controller() {
        GameManager* gm = GameManager::Instance();
        rw::meta::ChainController* runner = gm ? gm->ChainController.Get() : nullptr;
        return runner ? dynamic_cast<QuestController*>(runner->QuestsHandler.Get()) : nullptr;
    }
    // Dereferences without a check, so call it only once StartInTheMainMenu has succeeded.
    static QuestWindowUIController& Window() { return *Controller()->Window(); }
    static rw::profile::UserData& Player() { return GameManager::Instance()->Player(); }
    // Gives a pointer into the player's own CurrentQuests: writing through it changes the profile,
    // and null means the quest is not current. Look the quest up again after quests are added or
    // completed instead of keeping an old pointer.
    static Quest* Current(Name name) {
        for (Quest& quest : Player().CurrentQuests) {
            if (quest.QuestData.Name == name) {
                return &quest;
            }
        }
        return nullptr;
    }
    // The chain counts as ended when the runner's isWorking drops. The offer's window may still be
    // on its way in at that moment, so tests wait for it separately.
    bool RunUntilChainEnds() {
        return RunUntil([] { return !GameManager::Instance()->ChainController->isWorking; }, 600, "the chain's end");
    }
    // A player at level 5 in the main menu who has accepted the first quest offered.
    void AcceptTheFirstQuest() {
        SaveProfile(5);
        StartInTheMainMenu();
        // The ASSERT inside StartInTheMainMenu returned from that function alone. Without this
        // check the code below would use a menu that never came up.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(RunUntilChainEnds());
        ASSERT_TRUE(RunUntil([] { return Window().IsShowing(); }, 120, "the window"));
        Window().AcceptOnClick();
        ASSERT_TRUE(RunUntil([] { return !Window().IsShowing(); }, 120, "the window to slide out"));
    }
    template <class T> T* Find() { return engine().FindObjectOfType<T>(); }
    // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame: 0.6 s gives about 36.5, cut to 36.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(Quests, ADueQuestIsOfferedAcceptedFilledAndClaimedOnce) {
    SaveProfile(5); // the first quest is given after level 4
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    // Offered: its tab with the new-quest marker, the window out with the accept button; the
    // link hands on at once, since every current quest has its tab.
    ASSERT_TRUE(RunUntilChainEnds());
    ASSERT_TRUE(RunUntil([] { return Window().IsShowing(); }, 120, "the window"));
    ASSERT_EQ(Controller()->Tabs().size(), 1u);
    // This pointer is read again after the accept to see the marker go out. It must not be used
    // once the tab has been removed.
    rw::meta::QuestPanelItemTab* tab = Controller()->Tabs().front();
    EXPECT_EQ(tab->QuestName(), Name::QuestTitle_1);
    EXPECT_TRUE(tab->AlertActive());
    ASSERT_NE(Current(Name::QuestTitle_1), nullptr);
    EXPECT_TRUE(Current(Name::QuestTitle_1)->isAlreadyShown);
    EXPECT_EQ(Window().Rows().size(), 1u);
    // The row is drawn inside the window.
    const eng::Rect panel = eng::RectTransform::Of(Window().gameObject())->GetScreenRect();
    // All four edges of each label are checked against the panel, since a label can start inside
    // and still run out on the right or at the bottom.
    for (auto* row : Window().Rows()) {
        const eng::Rect label = eng::RectTransform::Of(*row->gameObject().FindChild("Label"))->GetScreenRect();
        EXPECT_TRUE(label.x >= panel.x && label.y >= panel.y && label.x + label.width <= panel.x + panel.width &&
                    label.y + label.height <= panel.y + panel.height)
            << label.x << "," << label.y << " in " << panel.x << "," << panel.y;
    }
    // A quest waiting for its accept keeps the window out when the shade is tapped.
    Window().ClickCatcherOnClick();
    // Gives a window that wrongly reacted to the tap 40 frames to slide away before it is checked.
    Step(40);
    EXPECT_TRUE(Window().IsShowing());

    Window().AcceptOnClick();
    ASSERT_TRUE(RunUntil([] { return !Window().IsShowing(); }, 120, "the window to slide out"));
    EXPECT_TRUE(Current(Name::QuestTitle_1)->Accepted);
    EXPECT_FALSE(tab->AlertActive());

    // Two won levels complete it; the next chain claims it.
    const int gold = Player().Gold;
    // Copied now because the claim takes the quest out of the current list, after which its reward
    // can no longer be looked up there.
    const int reward = Current(Name::QuestTitle_1)->QuestData.RewardAmount;
    // Progress is reported by kind and amount, not by quest: each call adds one won level to the
    // current quests that ask for it.
    Quest::OnQuestUpdateEvent(Req::CompleteLevels, 1);
    Quest::OnQuestUpdateEvent(Req::CompleteLevels, 1);
    ASSERT_TRUE(Quest::CheckCurrentCompletedQuests());
    // The menu's own chain has already ended, so the completed quest is picked up by starting the
    // queue again by hand.
    GameManager::Instance()->ChainController->InitStartQueue(true);
    ASSERT_TRUE(RunUntil([&] { return Find<DoubleQuestRewardOfferWindow>() != nullptr; }, 300, "the offer"));
    DoubleQuestRewardOfferWindow* offer = Find<DoubleQuestRewardOfferWindow>();
    EXPECT_EQ(offer->Amount(), reward);
    offer->NoThanksButtonOnClick();
    ASSERT_TRUE(RunUntil([&] { return Find<rw::ui::RewardWithCallback>() != nullptr; }, 120, "the reward pop-up"));
    rw::ui::RewardWithCallback* popup = Find<rw::ui::RewardWithCallback>();
    ASSERT_TRUE(RunUntil([&] { return popup->shown(); }, 60, "the pop-up to show"));
    Step(30);
    popup->ClaimReward();
    // The second call stands for a double tap. The gold compared below would be one reward too
    // high if it paid again.
    popup->ClaimReward();
    ASSERT_TRUE(RunUntil([] { return Controller()->Tabs().empty(); }, 400, "the tab's removal"));
    EXPECT_EQ(Player().Gold, gold + reward) << "granted once, not doubled";
    EXPECT_EQ(Current(Name::QuestTitle_1), nullptr);
    // The claim moves the quest: it is gone from the current quests and its name is kept among the
    // completed ones.
    EXPECT_NE(std::find(Player().CompletedQuests.begin(), Player().CompletedQuests.end(), Name::QuestTitle_1),
              Player().CompletedQuests.end());
}

TEST_F(Quests, APreQuestDialogueHoldsTheOfferUntilItEndsAndTheNextUntilTheAccept) {
    // The test keeps its own share of the fake, so it can add a dialogue after the game has
    // started and read what was started. It begins empty, which lets the first quest be offered
    // without a wait.
    auto dialogues = std::make_shared<FakeDialogues>();
    SaveProfile(5);
    StartInTheMainMenu(dialogues);
    if (HasFatalFailure()) {
        return;
    }
    // The fake has not got QuestTitle_1's dialogue: offered at once.
    ASSERT_TRUE(RunUntilChainEnds());
    ASSERT_EQ(Controller()->Tabs().size(), 1u);

    Quest* first = Current(Name::QuestTitle_1);
    ASSERT_NE(first, nullptr);
    // With its own dialogue cleared, the first quest can start none, which leaves the second
    // quest's as the one under test.
    first->QuestData.dialogue = DialoguesNames::none;
    // A second quest given with a pre-quest dialogue the director has not shown.
    Player().CurrentLevelNumber = 6;
    ASSERT_TRUE(Player().AddQuest(Name::QuestTitle_2, false));
    Quest* second = Current(Name::QuestTitle_2);
    ASSERT_NE(second, nullptr);
    // From here the fake will start this dialogue when asked. The accept further down makes the
    // controller turn to the next quest and ask for it.
    dialogues->unshown.insert(second->QuestData.dialogue);
    const DialoguesNames due = second->QuestData.dialogue;
    ASSERT_TRUE(RunUntil([] { return Window().IsShowing(); }, 120, "the first offer"));
    Window().AcceptOnClick();
    // No frame is stepped between the accept and this check, so the dialogue has to start within
    // the click itself, and exactly once.
    ASSERT_EQ(dialogues->started, std::vector<DialoguesNames>{due});
    EXPECT_TRUE(Controller()->startedPreQuestDialogue);
    EXPECT_EQ(Controller()->Tabs().size(), 1u) << "no tab before the dialogue ends";

    FakeDialogues::Finish();
    // The tab is made inside the event call, so it is there without a step. The window needs
    // frames to come in and is waited for.
    ASSERT_EQ(Controller()->Tabs().size(), 2u);
    // IsShowing alone could be satisfied by the first quest's window still sliding out, so the
    // shown quest's name is checked as well.
    ASSERT_TRUE(RunUntil(
        [] { return Window().IsShowing() && Window().ShownQuest().QuestData.Name == Name::QuestTitle_2; }, 120,
        "the second offer"));
    EXPECT_TRUE(Controller()->notAccepted) << "the next chain run offers nothing until the accept";
    Window().AcceptOnClick();
    EXPECT_FALSE(Controller()->notAccepted);
    EXPECT_TRUE(Current(Name::QuestTitle_2)->Accepted);
}

// Covers the amount's path from the quest to the offer, the pop-up and the player's gold, with the
// offer's label spoiled on the way.
TEST_F(Quests, TheOfferKeepsItsAmountAsANumberAndADoubledClaimIsGrantedTwice) {
    AcceptTheFirstQuest();
    if (HasFatalFailure()) {
        return;
    }
    Quest* quest = Current(Name::QuestTitle_1);
    // Written into the profile's own quest before the chain runs, so the claim works from 1500 and
    // a doubled one from 3000.
    quest->QuestData.RewardAmount = 1500;
    // Five levels go past the two the quest needs. Overshooting must still leave it complete and
    // claimable.
    Quest::OnQuestUpdateEvent(Req::CompleteLevels, 5);
    const int gold = Player().Gold;

    GameManager::Instance()->ChainController->InitStartQueue(true);
    ASSERT_TRUE(RunUntil([&] { return Find<DoubleQuestRewardOfferWindow>() != nullptr; }, 300, "the offer"));
    DoubleQuestRewardOfferWindow* offer = Find<DoubleQuestRewardOfferWindow>();
    // A label that no longer reads as a number does not stop the claim.
    offer->gameObject().FindChild("Panel/Amount")->GetComponent<eng::Text>()->text = "1 500 gold";
    offer->doubleReward = true; // as when the rewarded ad has been watched to its end
    offer->NoThanksButtonOnClick();
    ASSERT_TRUE(RunUntil([&] { return Find<rw::ui::RewardWithCallback>() != nullptr; }, 120, "the reward pop-up"));
    rw::ui::RewardWithCallback* popup = Find<rw::ui::RewardWithCallback>();
    ASSERT_TRUE(RunUntil([&] { return popup->shown(); }, 60, "the pop-up to show"));
    // 1500 doubled. The label read "1 500 gold" by then, so this number cannot have been parsed
    // back from it.
    EXPECT_EQ(popup->_amountText.Get()->text, "3000");
    Step(30);
    popup->ClaimReward();
    ASSERT_TRUE(RunUntil([] { return Controller()->Tabs().empty(); }, 400, "the tab's removal"));
    // The text and the payment are checked apart, since a pop-up could show 3000 and still pay
    // 1500.
    EXPECT_EQ(Player().Gold, gold + 3000);
}

// A quest offered on an earlier visit and not yet accepted gets its tab, and the window, when
// the menu comes back; a finished quest is claimed in the same frame. The offer slides in
// first, and the claim waits for it to be answered instead of retitling it (which left the
// finished quest on the screen with no way to claim it).
TEST_F(Quests, AClaimDueWhileANewQuestIsOfferedWaitsForTheOfferAndIsPaid) {
    AcceptTheFirstQuest();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(Player().AddQuest(Name::QuestTitle_2, false));
    // Without a dialogue the second quest can be offered straight away, which the clash of offer
    // and claim depends on.
    Current(Name::QuestTitle_2)->QuestData.dialogue = DialoguesNames::none;
    // Shown but not accepted is the state an earlier visit leaves behind. Accepted stays false
    // until the click below.
    Current(Name::QuestTitle_2)->isAlreadyShown = true;
    Quest::OnQuestUpdateEvent(Req::CompleteLevels, 5);
    // Makes sure both are really due in the same chain: a finished first quest and an unanswered
    // second one.
    ASSERT_TRUE(Quest::IsComplete(*Current(Name::QuestTitle_1)));
    const int gold = Player().Gold;
    const int reward = Current(Name::QuestTitle_1)->QuestData.RewardAmount;

    GameManager::Instance()->ChainController->InitStartQueue(true);
    ASSERT_TRUE(RunUntil([] { return Window().IsShowing(); }, 300, "the offer's window"));
    // Half a second's worth of frames in which a claim that did not wait would have opened its
    // offer or changed the window's quest.
    Step(30);
    EXPECT_EQ(Window().ShownQuest().QuestData.Name, Name::QuestTitle_2);
    EXPECT_EQ(Find<DoubleQuestRewardOfferWindow>(), nullptr) << "the claim waits for the offer";
    Window().AcceptOnClick();

    ASSERT_TRUE(RunUntil([&] { return Find<DoubleQuestRewardOfferWindow>() != nullptr; }, 300, "the claim's offer"));
    // The same window is used again, now with the finished quest, once the accept has freed it.
    EXPECT_EQ(Window().ShownQuest().QuestData.Name, Name::QuestTitle_1);
    Find<DoubleQuestRewardOfferWindow>()->NoThanksButtonOnClick();
    ASSERT_TRUE(RunUntil([&] { return Find<rw::ui::RewardWithCallback>() != nullptr; }, 120, "the reward pop-up"));
    rw::ui::RewardWithCallback* popup = Find<rw::ui::RewardWithCallback>();
    ASSERT_TRUE(RunUntil([&] { return popup->shown(); }, 60, "the pop-up to show"));
    Step(30);
    popup->ClaimReward();
    ASSERT_TRUE(RunUntil([] { return Current(Name::QuestTitle_1) == nullptr; }, 400, "the claim"));
    EXPECT_EQ(Player().Gold, gold + reward);
    ASSERT_NE(Current(Name::QuestTitle_2), nullptr);
    // Paying the first quest must leave the second one current and still accepted.
    EXPECT_TRUE(Current(Name::QuestTitle_2)->Accepted);
}

TEST_F(Quests, RemovingATabMovesTheOnesBelowUpAndBlocksInputOnlyWhenSomeMove) {
    AcceptTheFirstQuest();
    if (HasFatalFailure()) {
        return;
    }
    // Two more offered, accepted quests of other givers get their tabs below the first.
    for (Name name : {Name::QuestTitle_2, Name::QuestTitle_4}) {
        // Accepted and isAlreadyShown are set by hand so that the two quests get plain tabs
        // without passing through the offer window.
        ASSERT_TRUE(Player().AddQuest(name, false));
        Current(name)->Accepted = true;
        Current(name)->isAlreadyShown = true;
    }
    // Called directly instead of running the chain. The first quest keeps its single tab, so three
    // tabs result, not four.
    Controller()->InitQuestPanelTabs();
    // Heights in the order of the tab list. Tabs stand 150 apart with down as negative, so three
    // of them give 0, -150 and -300.
    auto ys = [] {
        std::vector<float> y;
        for (auto* tab : Controller()->Tabs()) {
            y.push_back(tab->CurrentPosition().y);
        }
        return y;
    };
    ASSERT_EQ(ys(), (std::vector<float>{0, -150, -300}));
    rw::core::GameFlow& flow = *GameManager::Instance()->GameFlow;

    // As after a claim: the quest has left the profile's current quests.
    auto claimed = [](Name name) {
        Current(name)->RewardAchieved = true;
        // CompleteQuest takes the quest out of the current list, so it is given a copy and not a
        // reference to the element being removed.
        const Quest copy = *Current(name);
        Player().CompleteQuest(copy);
    };
    claimed(Name::QuestTitle_1);
    Controller()->StartCoroutine(Controller()->RemoveQuestPanel(Name::QuestTitle_1));
    // One frame is enough for the coroutine to start the move. Input is blocked while the tabs
    // below are on their way up.
    Step();
    EXPECT_TRUE(flow.IsUIBlocked());
    // 36 frames later the move has ended: the two remaining tabs went from -150 and -300 to 0 and
    // -150, and input is free again.
    StepSeconds(0.6f);
    EXPECT_FALSE(flow.IsUIBlocked());
    EXPECT_EQ(ys(), (std::vector<float>{0, -150}));

    // QuestTitle_4 is the lowest tab, so nothing has to close a gap and the block must not be set
    // even for the first frame.
    claimed(Name::QuestTitle_4);
    Controller()->StartCoroutine(Controller()->RemoveQuestPanel(Name::QuestTitle_4));
    Step();
    EXPECT_FALSE(flow.IsUIBlocked()) << "the last tab moves nothing";
    EXPECT_EQ(ys(), (std::vector<float>{0}));
}

// The quest's tutorial is replaced by a one-step one, so the test can stop the flow in the middle
// of a tab's removal and let it go on by completing that step.
TEST_F(Quests, ARemovedTabsTutorialRunsBeforeTheNextClaimOrOffer) {
    AcceptTheFirstQuest();
    if (HasFatalFailure()) {
        return;
    }
    // The menu's director with one quest tutorial of a single step (the shipped ones point at
    // feature buttons this menu does not show yet).
    using Tutorial = rw::profile::Consts::TutorialNames;
    auto* director = GameManager::Instance()->projectHelper->tutorialsManager.Get();
    ASSERT_NE(director, nullptr);
    // Replaces where the tutorial data is read from. The source is static, so it has to be set
    // before LoadData and is cleared right after it, or later loads would get this data too.
    rw::tutorials::MainTutorialsDataSO::SetSource([](std::string_view) -> std::optional<nlohmann::json> {
        // In these braces a list of pairs that each begin with a string becomes an object, while
        // {step}, {node} and {-1} become arrays of one element.
        nlohmann::json step = {{"tutorialActionType", 1}, {"uiData", {{"uiType", 0}, {"callBack", 3}}}};
        nlohmann::json node = {{"tutorialName", static_cast<int>(Tutorial::TUTORIAL_46)},
                               {"levelNumbers", {-1}},
                               {"tutorialStartCondition", 16}, // started when a quest finishes
                               {"tutorialsActions", {step}}};
        return nlohmann::json{{"tutorials", {node}}};
    });
    director->LoadData(rw::core::UIConsts::SCENE_ID::MAINMENU);
    rw::tutorials::MainTutorialsDataSO::SetSource(nullptr);
    // Ties the tutorial to this quest, so that removing its tab is what starts it.
    Current(Name::QuestTitle_1)->QuestData.tutorial = Tutorial::TUTORIAL_46;
    // The log may already hold this line from the start or the accept, so later counts are
    // compared with this one and not with zero.
    const int saves = log.Count(QuestController::SavedText);

    Controller()->StartCoroutine(Controller()->RemoveQuestPanel(Name::QuestTitle_1));
    Step();
    EXPECT_EQ(director->GetCurrentTutorialName(), Tutorial::TUTORIAL_46);
    // An unchanged count shows that the controller has not gone on to its save while the tutorial
    // is running.
    EXPECT_EQ(log.Count(QuestController::SavedText), saves) << "the quests wait for the tutorial";

    ASSERT_NE(director->CurrentStep(), nullptr);
    // The tutorial has a single step, so completing it ends the tutorial. The two frames after it
    // let the waiting coroutine resume.
    director->CurrentStep()->Complete();
    Step(2);
    EXPECT_TRUE(director->CheckToShownTutorial(Tutorial::TUTORIAL_46));
    EXPECT_GT(log.Count(QuestController::SavedText), saves) << "then they go on";
}

TEST_F(Quests, AnItemQuestFillsOneIconSlotPerItemWithItsCountOrItsCheckMark) {
    AcceptTheFirstQuest();
    if (HasFatalFailure()) {
        return;
    }
    Quest* quest = Current(Name::QuestTitle_1);
    // The quest's own tasks are swapped for three item tasks: 1 of 3, 2 of 2 and 0 of 4, so one
    // started, one finished and one untouched.
    quest->QuestData.Requirements.clear();
    for (auto [item, progress, target] : {std::tuple{rw::profile::ItemType::Quest_Bandage, 1, 3},
                                          std::tuple{rw::profile::ItemType::Quest_String, 2, 2},
                                          std::tuple{rw::profile::ItemType::gold_nugget, 0, 4}}) {
        rw::profile::QuestsSO::QuestRequiredTask task;
        task.RequirementType = Req::CollectItems;
        task.ItemType = item;
        task.CurrentAmount = progress;
        task.Amount = target;
        // The flag is stored beside the amounts, so a task made by hand has to set it: 2 of 2
        // gives true, 1 of 3 and 0 of 4 give false.
        task.Completed = progress >= target;
        quest->QuestData.Requirements.push_back(task);
    }
    // The menu's cache draws the quest items, not the board's finds.
    log.ExpectWarning(std::string(rw::core::MissingArt::Prefix) + "scene-sprite gold_nugget");
    Window().ShowQuest(*quest, 0, false);
    ASSERT_TRUE(RunUntil([] { return Window().IsShowing(); }, 120, "the window again"));
    // Item tasks fill icon slots and add no text row, so the row list is empty although the quest
    // has three tasks.
    EXPECT_TRUE(Window().Rows().empty());
    auto slot = [&](int i) { return Window().gameObject().FindChild("Panel/Items/Item" + std::to_string(i)); };
    auto count = [&](int i) { return slot(i)->FindChild("Count"); };
    EXPECT_TRUE(slot(0)->activeInHierarchy() && slot(1)->activeInHierarchy() && slot(2)->activeInHierarchy());
    // The fourth slot exists in the window but stays hidden, because there are three items.
    EXPECT_FALSE(slot(3)->activeInHierarchy());
    EXPECT_EQ(count(0)->GetComponent<eng::Text>()->text, "1/3");
    EXPECT_EQ(count(2)->GetComponent<eng::Text>()->text, "0/4");
    EXPECT_FALSE(count(1)->activeInHierarchy()) << "a completed item shows its check mark instead";
    EXPECT_TRUE(slot(1)->FindChild("Check")->activeInHierarchy());
    EXPECT_FALSE(slot(0)->FindChild("Check")->activeInHierarchy());
    // The items a quest asks for show their board art, not a labelled placeholder.
    for (int i : {0, 1}) {
        // Slots 0 and 1 are the quest items. Slot 2 holds the gold nugget, whose missing art is
        // the warning expected above, so it is left out.
        const eng::Sprite& icon = slot(i)->FindChild("Icon")->GetComponent<eng::UiImage>()->sprite;
        const eng::TextureInfo* info = eng::Textures::Info(icon.texture);
        ASSERT_TRUE(info) << "slot " << i;
        EXPECT_FALSE(info->placeholder) << info->name;
    }
}

TEST_F(Quests, TheDailyLineFollowsALanguageChosenInTheMenu) {
    SaveProfile(5);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilChainEnds());
    eng::GameObject* line = Controller()->gameObject().FindChild("Daily");
    ASSERT_TRUE(line && line->activeSelf());
    // A copy is needed, because the same label is rewritten when the language changes.
    const std::string english = line->GetComponent<eng::Text>()->text;
    EXPECT_TRUE(english.starts_with(rw::core::Localer::GetText("DailyQuest"))) << english;
    // The choice has to be stored before Init, which takes the language from it. No frame is
    // stepped afterwards, so the line must change during Init.
    eng::Prefs::SetString(rw::core::Localer::SystemLanguageKey, "Japanese");
    rw::core::Localer::Init();
    const std::string japanese = line->GetComponent<eng::Text>()->text;
    EXPECT_NE(japanese, english);
    EXPECT_TRUE(japanese.starts_with(rw::core::Localer::GetText("DailyQuest"))) << japanese;
    EXPECT_EQ(japanese.find('#'), std::string::npos) << japanese;
}

// --- daily quests

using rw::meta::DailyQuestManager;
using DailyType = rw::profile::DailyQuestType;

// Each case starts at 3 of 6: -5 would give -2 and stops at 0, 10 would give 13 and stops at 6, 2
// gives 5, and progress of another kind leaves 3.
TEST(DailyQuests, ProgressIsKeptWithinItsTargetAndOnlyForItsKind) {
    rw::profile::UserData user;
    struct Case {
        DailyType kind;
        int before, target, amount, after;
    };
    for (const Case& c : {Case{DailyType::Win_X_levels, 3, 6, -5, 0}, Case{DailyType::Win_X_levels, 3, 6, 10, 6},
                          Case{DailyType::Win_X_levels, 3, 6, 2, 5}, Case{DailyType::Collect_X_Gold, 3, 6, 2, 3}}) {
        // The quest is of the winning kind in every case. The case's kind is the kind of progress
        // reported, which the last case makes different.
        user.CurrentDailyQuest.QuestType = DailyType::Win_X_levels;
        user.CurrentDailyQuest.RequiredAmount = c.target;
        user.CurrentDailyQuest.CurrentAmount = c.before;
        DailyQuestManager::IncreaseCurrentAmount(c.kind, c.amount, user);
        EXPECT_EQ(user.CurrentDailyQuest.CurrentAmount, c.after) << c.before << " + " << c.amount;
    }
}

TEST(DailyQuests, TheFirstRenewalWinsThreeLevelsAndANewQueueNeverStartsWithTheCurrentKind) {
    eng::Random random(7);
    rw::profile::UserData user;
    DailyQuestManager::SetNewDailyQuest(user, random);
    EXPECT_EQ(user.CurrentDailyQuest.QuestType, DailyType::Win_X_levels);
    EXPECT_EQ(user.CurrentDailyQuest.RequiredAmount, 3);
    EXPECT_TRUE(user.DailyQuestsQueue.empty()) << "not a queued quest";

    // The order is random, so one queue proves little. In these 160 queues a plain shuffle of 32
    // kinds would be expected to start with the current kind about five times.
    for (int run = 0; run < 40; ++run) {
        for (int kind : {0, 1, 16, 31}) {
            rw::profile::DailyQuest current;
            current.QuestType = static_cast<DailyType>(kind);
            // Emptied so that the size checked below counts the new queue alone.
            user.DailyQuestsQueue.clear();
            DailyQuestManager::GenerateNewQueue(current, user, random);
            ASSERT_EQ(user.DailyQuestsQueue.size(), 32u);
            EXPECT_NE(user.DailyQuestsQueue.front().QuestType, current.QuestType);
            std::set<int> kinds;
            for (const auto& quest : user.DailyQuestsQueue) {
                kinds.insert(static_cast<int>(quest.QuestType));
            }
            // 32 entries with 32 different kinds between 0 and 31 mean that each kind is in the
            // queue exactly once.
            EXPECT_EQ(kinds.size(), 32u);
            EXPECT_EQ(*kinds.begin(), 0);
            EXPECT_EQ(*kinds.rbegin(), 31);
        }
    }
}

TEST(DailyQuests, CandidateListsSkipTheSecondStep) {
    // From 4000 to 6000 in steps of 100 there are 21 values. Leaving out 4100, the second, makes
    // 20.
    EXPECT_EQ(DailyQuestManager::GetArrayByMultiplier(100, 4000, 6000).size(), 20u);
    const auto gold = DailyQuestManager::GetArrayByMultiplier(100, 4000, 6000);
    EXPECT_EQ(gold[0], 4000);
    EXPECT_EQ(gold[1], 4200);
    EXPECT_EQ(gold.back(), 6000);
    eng::Random random(3);
    // With so many draws from about twenty values, a 4100 in the list would almost certainly come
    // up. The seed is fixed, so each run draws the same targets.
    for (int i = 0; i < 200; ++i) {
        const int target = DailyQuestManager::GetQuestAmount(DailyType::Collect_X_Gold, random);
        EXPECT_NE(target, 4100);
        EXPECT_TRUE(target >= 4000 && target <= 6000 && target % 100 == 0) << target;
    }
}

TEST(DailyQuests, ADoneQuestIsClaimedOnceAndAnExpiredOneIsReplaced) {
    eng::Random random(11);
    rw::profile::UserData user;
    DailyQuestManager::CheckDailyQuest(user, random);
    auto& quest = user.CurrentDailyQuest;
    // The reward is set by hand, so the payment to check is a known 8 gems instead of a drawn one.
    quest.Reward.RewardType1 = rw::profile::DailyRewardType::DRT_Gem;
    quest.Reward.Amount1 = 8;
    EXPECT_FALSE(DailyQuestManager::Claim(user)) << "not done yet";
    // A new player's first quest asks for three won levels, so this one report completes it.
    DailyQuestManager::IncreaseCurrentAmount(DailyType::Win_X_levels, 3, user);
    const int gems = user.Gem;
    EXPECT_TRUE(DailyQuestManager::Claim(user));
    // The second claim is refused, and the gem count shows that it paid nothing.
    EXPECT_FALSE(DailyQuestManager::Claim(user));
    EXPECT_EQ(user.Gem, gems + 8);
    DailyQuestManager::CheckDailyQuest(user, random);
    EXPECT_FALSE(user.CurrentDailyQuest.IsCompleted) << "a rewarded quest makes way for the next";
    // The first quest did not come from the queue. Replacing it fills the empty queue with 32 and
    // takes the front one, which leaves 31.
    EXPECT_EQ(user.DailyQuestsQueue.size(), 31u);
    // Zero lies far in the past, so the quest counts as expired although it is neither done nor
    // claimed.
    user.CurrentDailyQuest.ValidToTicks = 0;
    const DailyType expired = user.CurrentDailyQuest.QuestType;
    DailyQuestManager::CheckDailyQuest(user, random);
    // One more quest taken from the queue, 31 down to 30, is the sign that the expired one was
    // replaced.
    EXPECT_EQ(user.DailyQuestsQueue.size(), 30u);
    (void)expired;
}

} // namespace
