// The main menu of the real game, headless, over the shipped assets: the start-up chain hands
// from link to link in its fixed order, skips the slots that hold no link and frees Play-next
// only at its end; the shorter chains; the name-entry link; the menu's element sets; the back
// key; Play starting the board at the player's level; where a relaunch lands; and the welcome
// line that carries the player's name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/GameWiring.h"
#include "app/Scenes.h"
#include "board/MatchManager.h"
#include "board/model/Mapweave.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/RestorePanel.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/IChainHandler.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/ChainController.h"
#include "meta/DialoguesController.h"
#include "meta/EnterNameChainController.h"
#include "meta/MainMenuUIController.h"
#include "meta/UISetsManager.h"
#include "meta/quests/QuestController.h"
#include "meta/quests/QuestWindowUIController.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "tutorials/MainTutorialsManager.h"
#include "ui/UIButton.h"

namespace {

using rw::core::GameManager;
using rw::core::UIConsts;
using rw::meta::ChainController;
using rw::meta::MainMenuUIController;

// A link that writes its name when handled and hands over once the test releases it.
class RecordingLink : public eng::Component, public rw::core::IChainHandler {
public:
    std::string name;
    // Points at the fixture's shared list and must be set before the first Handle, which uses it
    // without a check. AddLink fills it in.
    std::vector<std::string>* record = nullptr;
    rw::core::ChainLinkState link;

    // The successor is kept in the link state, the same object that Handle passes to the waiting
    // coroutine, so the wait and the hand-over work from one place.
    IChainHandler* SetNext(IChainHandler* handler) override { return link.SetNext(handler); }
    void Handle() override {
        record->push_back(name);
        // Handling clears the flag, so a release given earlier, or one left from a previous run,
        // does not count. A test has to set runNextChain after the link has been handled, and
        // again for each further handling.
        link.runNextChain = false;
        StartCoroutine(rw::core::WaitAndRunNextChain(link));
    }
    eng::Component& LinkComponent() override { return *this; }
};

// The static helpers go through Root() on each call instead of keeping pointers, so they find the
// new menu after a scene change. Runner() and Menu() dereference what they find, so the menu scene
// must be up before they are used.
class MainMenu : public rwtest::ShippedGameTest {
protected:
    // The story told: no dialogue holds the chain or covers the menu.
    static void SaveProfile(int level, int gold = 0) {
        SavePlayer(level, true, [gold](rw::profile::UserData& player) { player.Gold = gold; });
    }

    static ChainController& Runner() { return *Root().ChainController.Get(); }
    static MainMenuUIController& Menu() { return *Root().mainMenuUIController.Get(); }
    // A button that is absent reads as disabled, so a wait built on this keeps polling until the
    // button is there and can be pressed.
    static bool PlayNextEnabled() {
        rw::ui::UIButton* button = Menu().PlayNextButton();
        return button && button->GetButton() && button->GetButton()->interactable();
    }

    // The engine's object holds the link, and the test keeps only a plain pointer. All links write
    // to the same list, so that list gives the order across links.
    RecordingLink* AddLink(const std::string& name) {
        auto* link = engine().CreateGameObject(name)->AddComponent<RecordingLink>();
        link->name = name;
        link->record = &handled;
        return link;
    }

    bool RunUntilChainEnds() {
        // Both conditions matter. The working flag may still be false before the chain has
        // started, and the button, disabled from the menu's creation, keeps the wait from ending
        // then.
        return RunUntil([&] { return !Runner().isWorking && PlayNextEnabled(); }, 300, "the chain's end");
    }

    static std::string NameOf(const rw::core::ChainLinkRef& ref) {
        // Test links are tried first because they carry their own names. The scene's links are
        // told apart by type below.
        if (auto* recording = dynamic_cast<RecordingLink*>(ref.Get())) {
            return recording->name;
        }
        if (dynamic_cast<rw::meta::EnterNameChainController*>(ref.Get())) {
            return "name entry";
        }
        if (dynamic_cast<rw::meta::DialoguesController*>(ref.Get())) {
            return "dialogues";
        }
        if (dynamic_cast<rw::castles::CastlesUpgradesController*>(ref.Get())) {
            return "castles";
        }
        if (dynamic_cast<rw::tutorials::MainTutorialsManager*>(ref.Get())) {
            return "tutorials";
        }
        if (dynamic_cast<rw::castles::RestorePanel*>(ref.Get())) {
            return "restore panel";
        }
        if (dynamic_cast<MainMenuUIController*>(ref.Get())) {
            return "main menu";
        }
        if (dynamic_cast<rw::meta::QuestController*>(ref.Get())) {
            return "quests";
        }
        // An empty reference fails each cast above and ends here too, so an unexpected link shows
        // up as "?" in a failed comparison instead of crashing the test.
        return "?";
    }
    std::vector<std::string> LastChain() const {
        std::vector<std::string> names;
        // Lists the chain as the runner last built it, including links that have not had their
        // turn yet. The handled list, in contrast, holds only test links that were really reached.
        for (const auto& ref : Runner().LastChain()) {
            names.push_back(NameOf(ref));
        }
        return names;
    }

    // The key is down for one step and up for the next, so two calls make two separate presses.
    void PressBackKey() {
        engine().input().KeyDown(eng::Key::Escape);
        Step();
        engine().input().KeyUp(eng::Key::Escape);
        Step();
    }

    // One entry per handling, in order. It is not cleared between chains within a test, so a link
    // handled in two chains appears twice.
    std::vector<std::string> handled;
};

TEST_F(MainMenu, StartUpChainHandsOverInOrderSkipsEmptySlotsAndFreesPlayNextAtItsEnd) {
    SaveProfile(5);
    StartInTheMainMenu();
    // A failed ASSERT inside a helper leaves only that helper, not the test. Without this check
    // the lines below would go on to use a menu that never came up.
    if (HasFatalFailure()) {
        return;
    }
    ChainController& runner = Runner();
    EXPECT_FALSE(PlayNextEnabled()) << "disabled from the menu's creation";
    EXPECT_FALSE(Root().GameFlow->UpgradesUIShowed) << "the element sets are still sliding in";

    // The daily gift, quests and sale slots get links; the dialogue director is the scene's own
    // (nothing is due at level 5, so it hands on at once), and the scene's tutorial director is
    // replaced by a link that goes before the chain starts. The castle controller hands over at once.
    // A link that went with its object before the chain starts is an empty slot too.
    runner.DailyRewardsWindow = AddLink("gift");
    RecordingLink* quests = AddLink("quests");
    runner.QuestsHandler = quests;
    runner.FlashSaleHandler = AddLink("sale");
    RecordingLink* gone = AddLink("gone");
    runner.TutorialsHandler = gone;
    // The slot is left assigned on purpose: the runner has to notice by itself that the object
    // behind the reference is gone.
    engine().Destroy(&gone->gameObject());

    ASSERT_TRUE(RunUntil([&] { return !handled.empty(); }, 120, "the first link"));
    EXPECT_TRUE(Root().GameFlow->UpgradesUIShowed) << "the chain waits for the element sets";
    // The full chain is already listed while only the gift has been handled. No "tutorials" stands
    // between "quests" and "sale", because the link in that slot was destroyed above.
    EXPECT_EQ(LastChain(),
              (std::vector<std::string>{"gift", "dialogues", "name entry", "quests", "sale", "castles", "main menu"}));

    // Each link holds the chain until it is done; Play-next stays disabled meanwhile.
    auto* gift = dynamic_cast<RecordingLink*>(runner.DailyRewardsWindow.Get());
    // Ten steps are more than the three that suffice for a hand-over below, so an unchanged list
    // shows that the gift is really holding the chain.
    Step(10);
    EXPECT_EQ(handled, (std::vector<std::string>{"gift"}));
    EXPECT_FALSE(PlayNextEnabled());
    gift->link.runNextChain = true;
    // Within these three steps the chain passes the dialogues and the name entry and reaches the
    // quests. The first two are the scene's own links and do not write to the handled list.
    Step(3);
    EXPECT_EQ(handled, (std::vector<std::string>{"gift", "quests"})) << "the name entry hands over at once";
    EXPECT_TRUE(log.Contains(rw::meta::EnterNameChainController::HandlingText));
    EXPECT_TRUE(runner.isWorking);
    EXPECT_FALSE(PlayNextEnabled());

    quests->link.runNextChain = true;
    Step(3);
    EXPECT_EQ(handled.back(), "sale");
    EXPECT_FALSE(PlayNextEnabled());
    dynamic_cast<RecordingLink*>(runner.FlashSaleHandler.Get())->link.runNextChain = true;
    // After the sale only the castles and the menu's own link remain. The menu's link is the one
    // that logs the end of the queue.
    ASSERT_TRUE(RunUntilChainEnds());
    EXPECT_TRUE(log.Contains(MainMenuUIController::HandlingText));
    EXPECT_TRUE(log.Contains(MainMenuUIController::QueueEndedText));
    EXPECT_EQ(handled, (std::vector<std::string>{"gift", "quests", "sale"}));
}

TEST_F(MainMenu, ShorterChainsLeaveOutTheirLinksAndTheNextStartUpChainRestoresTheOrder) {
    SaveProfile(5);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    // This first chain accounts for one QueueEndedText. The counts below build on it: the sale
    // chain brings it to 2, the re-run to 3 and the purchase chain to 4.
    ASSERT_TRUE(RunUntilChainEnds());
    ChainController& runner = Runner();

    // Without a sale link the sale chain does nothing (the shipped menu's sale button is one).
    runner.FlashSaleHandler.Reset();
    runner.BuySaleItemQueue();
    Step(3);
    // The count staying at 1 shows that not even the menu's link ran, so no chain was started at
    // all.
    EXPECT_EQ(log.Count(MainMenuUIController::QueueEndedText), 1);

    RecordingLink* gift = AddLink("gift");
    RecordingLink* sale = AddLink("sale");
    gift->link.runNextChain = true;
    runner.DailyRewardsWindow = gift;
    runner.FlashSaleHandler = sale;
    runner.BuySaleItemQueue();
    EXPECT_EQ(LastChain(), (std::vector<std::string>{"sale", "main menu"}));
    // This release works only because BuySaleItemQueue has already handled the sale link inside
    // the call. Had the handling come later, it would have cleared the flag again.
    sale->link.runNextChain = true;
    // The wait counts log lines because this chain does not touch isWorking. RunUntilChainEnds
    // could see a false flag and an enabled button and return before the chain was over.
    ASSERT_TRUE(RunUntil([&] { return log.Count(MainMenuUIController::QueueEndedText) == 2; }, 30, "the sale chain"));
    EXPECT_FALSE(runner.isWorking) << "the sale chain leaves the flag alone";

    // A re-run after a purchase skips the daily gift and chains everything else again.
    runner.InitStartQueue(true);
    // The flag is up as soon as the call returns, before any step, so the later RunUntilChainEnds
    // cannot mistake the old idle state for the end.
    EXPECT_TRUE(runner.isWorking);
    // The first entry is from the sale chain above, so a size of 2 means that the re-run has now
    // reached the sale link.
    ASSERT_TRUE(RunUntil([&] { return handled.size() == 2; }, 120, "the sale link again"));
    std::vector<std::string> links{"dialogues", "name entry", "quests", "sale", "castles", "main menu"};
    if (rw::app::TutorialsInScenes()) {
        // Position 3 is right after "quests", which gives dialogues, name entry, quests,
        // tutorials, sale, castles, main menu.
        links.insert(links.begin() + 3, "tutorials");
    }
    EXPECT_EQ(LastChain(), links);
    // Needed a second time, since being handled again has cleared the earlier release.
    sale->link.runNextChain = true;
    ASSERT_TRUE(RunUntilChainEnds());
    EXPECT_EQ(handled, (std::vector<std::string>{"sale", "sale"})) << "the gift was never handled";

    // The purchase chain: the restoration panel holds it until its purchase has played.
    runner.BuyUpgradeQueue();
    EXPECT_EQ(LastChain(), (std::vector<std::string>{"restore panel", "castles", "main menu"}));
    Root().castlesUpgradesController->RestorePanel->link.runNextChain = true;
    ASSERT_TRUE(RunUntil([&] { return log.Count(MainMenuUIController::QueueEndedText) == 4; }, 30, "the purchase chain"));
}

TEST_F(MainMenu, NameEntryHoldsAtLevelThirteenUntilAStopQueueReportWhateverItsValue) {
    SaveProfile(rw::meta::EnterNameChainController::NameEntryLevel);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    // Here the slot still holds the scene's own controller; the cast gives null if anything else
    // sits in it.
    auto* nameEntry = dynamic_cast<rw::meta::EnterNameChainController*>(Runner().ChangeUserNameHandler.Get());
    ASSERT_NE(nameEntry, nullptr);
    EXPECT_FALSE(nameEntry->link.runNextChain) << "the name window is due";

    auto& bus = rw::core::EventManager::Current();
    // Neither a missing payload nor one without the key may release the link. No step runs between
    // the reports and the checks, so each report has to take effect within its call.
    bus.CallOnUpdateEnterNameChainNeeded(nullptr);
    bus.CallOnUpdateEnterNameChainNeeded(std::make_shared<rw::core::EventData>("OnUpdateEnterNameChainNeeded"));
    EXPECT_FALSE(nameEntry->link.runNextChain) << "a report without stopQueue holds the chain";
    auto report = std::make_shared<rw::core::EventData>("OnUpdateEnterNameChainNeeded");
    // The value is false on purpose. The presence of the key is what releases the link, and a
    // handler that tested the value would keep holding here.
    report->Set(rw::core::EventKeys::stopQueue, false);
    bus.CallOnUpdateEnterNameChainNeeded(report);
    EXPECT_TRUE(nameEntry->link.runNextChain);

    // The name window is not shipped: the link says so and the chain still ends.
    ASSERT_TRUE(RunUntilChainEnds());
    EXPECT_TRUE(log.Contains(rw::meta::EnterNameChainController::NoWindowText));
}

TEST_F(MainMenu, ElementSetsHideAndShowAllButTheKeptOnesAndKeepTheFlowFlag) {
    SaveProfile(5);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilChainEnds());
    eng::GameObject& menu = Menu().gameObject();
    eng::GameObject* exitButton = menu.FindChild("ButtonExit");
    eng::GameObject* currency = menu.FindChild("CurrencyBar");
    eng::GameObject* play = menu.FindChild("ButtonPlayNext");
    ASSERT_TRUE(exitButton && currency && play);
    // A copy of the resting position, taken once the chain has ended and the sets have finished
    // sliding in. The slide back is measured against it.
    const eng::Vec2 playPlace = eng::RectTransform::Of(*play)->anchoredPosition();
    EXPECT_TRUE(Root().GameFlow->UpgradesUIShowed);

    // Hide at once, keeping the elements that carry a push button (the exit button).
    auto hide = std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent");
    hide->Set(rw::core::EventKeys::showElements, false)
        .Set(rw::core::EventKeys::animated, false)
        .Set(rw::core::EventKeys::notToHideElements,
             std::make_shared<rw::meta::UISetsManager::KeepList>(
                 rw::meta::UISetsManager::KeepList{std::type_index(typeid(eng::Button))}));
    rw::core::EventManager::Current().CallOnUISwitchNeededEvent(hide);
    // These checks come before any step: without animation the hide has to be complete when the
    // call returns.
    EXPECT_FALSE(currency->activeSelf());
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(exitButton->activeSelf());
    EXPECT_TRUE(Root().GameFlow->UpgradesUIShowed) << "reports apply on the next frame";
    Step();
    EXPECT_FALSE(Root().GameFlow->UpgradesUIShowed);

    // A request without "showElements" changes nothing; an animated show slides back in 0.5 s.
    rw::core::EventManager::Current().CallOnUISwitchNeededEvent(
        std::make_shared<rw::core::EventData>("OnUISwitchNeededEvent"));
    EXPECT_FALSE(play->activeSelf());
    // The click stands for the animated show: the elements become active at once, but they still
    // have to travel to their places.
    Menu().ButtonUpgradesOnClick();
    EXPECT_TRUE(play->activeSelf());
    // Fifteen steps fall inside the 0.5 s slide, and the 35 in all fall past it. A different step
    // length in the fixture would call for other counts here.
    Step(15);
    // The flow flag turns true only when the slide is over, although the elements are already
    // active.
    EXPECT_FALSE(Root().GameFlow->UpgradesUIShowed);
    EXPECT_NE(eng::RectTransform::Of(*play)->anchoredPosition(), playPlace) << "still sliding";
    Step(20);
    EXPECT_EQ(eng::RectTransform::Of(*play)->anchoredPosition(), playPlace);
    EXPECT_TRUE(currency->activeSelf());
    EXPECT_TRUE(Root().GameFlow->UpgradesUIShowed);
}

TEST_F(MainMenu, BackKeyOpensTheExitWindowInsteadOfMinimising) {
    SaveProfile(5);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilChainEnds());
    Step(30);
    // The window exists before the key is pressed, merely inactive. The same pointer is read
    // afterwards, so the check is that the key shows this very object.
    eng::GameObject* exitWindow = Root().GameFlow->GetFormFromID(UIConsts::FORM_ID::EXIT_GAME_WINDOW);
    ASSERT_NE(exitWindow, nullptr);
    EXPECT_FALSE(exitWindow->activeSelf());

    PressBackKey();
    EXPECT_TRUE(exitWindow->activeSelf());
    EXPECT_EQ(UIConsts::FORM_ID::EXIT_GAME_WINDOW, rw::core::GameFlow::CurrentActiveWindowId());
    EXPECT_EQ(engine().backgroundRequests(), 0) << "the menu answers the key; nothing minimises";

    // With the window open the key does not open it again.
    Step(40);
    PressBackKey();
    EXPECT_EQ(engine().backgroundRequests(), 0);
    EXPECT_FALSE(engine().QuitRequested());
}

TEST_F(MainMenu, PlayStartsTheBoardAtThePlayersLevelOnceTheChainHasEnded) {
    SaveProfile(5);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    auto* label = Menu().gameObject().FindChild("ButtonPlayNext/ButtonPlayNext/LevelText")->GetComponent<eng::Text>();
    // The expected text is built through Localer as well, so the check does not depend on the
    // wording of the translation.
    EXPECT_EQ(label->text, rw::core::Localer::GetText("LevelName") + " 5");

    // During the chain Play-next does nothing.
    Menu().ButtonPlayNextOnClick();
    Step(40);
    EXPECT_EQ(engine().ActiveSceneName(), "MainMenu");
    ASSERT_TRUE(RunUntilChainEnds());

    Menu().ButtonPlayNextOnClick();
    EXPECT_FALSE(PlayNextEnabled());
    Step(27); // past the button's cool-down, before the scene changes
    EXPECT_FALSE(PlayNextEnabled()) << "one tap starts one level";
    // Calling the handler directly bypasses the disabled button, so the handler itself must refuse
    // the second tap. The count of 1 below also covers the click made during the chain, which must
    // not have logged a start either.
    Menu().ButtonPlayNextOnClick();
    EXPECT_EQ(log.Count(MainMenuUIController::StartingLevelText), 1) << "the interstitial rule is asked once";
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene"; }, 120, "the board"));
    // The scene becomes active before its map is loaded, hence a second wait. The match manager is
    // fetched on each poll because it may not exist yet.
    ASSERT_TRUE(RunUntil(
        [&] {
            rw::board::MatchManager* mm = Root().projectHelper->matchManager.Get();
            return mm && mm->LoadedMap();
        },
        120, "the level's map"));
    // The level table counts from zero, so level 5 is entry 4.
    EXPECT_EQ(Root().projectHelper->matchManager->LoadedMap()->MapObject.Get()->name(),
              Root().GameData->LevelsData.dataArray[4].filename);
    EXPECT_EQ(Root().Player().CurrentLevelNumber, 5);

    // Back in the menu after the level (as a won level's summary does), the chain runs again
    // and Play-next offers the next level.
    Root().Player().CurrentLevelNumber = 6;
    Root().GameFlow->TransitToScene(UIConsts::SCENE_ID::MAINMENU);
    // The controller is awaited along with the scene name because Menu() dereferences it.
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "MainMenu" && Root().mainMenuUIController; }, 120,
                         "the main menu again"));
    // The quest offered on the first visit and left waiting holds the chain until accepted.
    auto window = [] { return GameManager::Instance()->ChainController->QuestsHandler
                                  ? dynamic_cast<rw::meta::QuestController*>(
                                        GameManager::Instance()->ChainController->QuestsHandler.Get())
                                  : nullptr; };
    // The lambda gives the quest controller, not its window, and looks it up on each poll since
    // the slot may be empty while the scene comes up. The tests run from left to right, so nothing
    // is used before it exists.
    ASSERT_TRUE(RunUntil([&] { return window() && window()->Window() && window()->Window()->IsShowing(); }, 300,
                         "the waiting quest's window"));
    window()->Window()->AcceptOnClick();
    ASSERT_TRUE(RunUntilChainEnds());
    // Looked up afresh: the earlier pointer belonged to the first menu, which went with its scene.
    label = Menu().gameObject().FindChild("ButtonPlayNext/ButtonPlayNext/LevelText")->GetComponent<eng::Text>();
    EXPECT_EQ(label->text, rw::core::Localer::GetText("LevelName") + " 6");
}

struct LandingCase {
    int level;
    const char* scene;
};

// Adds a parameter to the same helpers. Only the TEST_P below runs once per case; the tests of the
// base fixture are not repeated.
class MainMenuLanding : public MainMenu, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(MainMenuLanding, ARelaunchLandsWhereTheLevelSaysWithTheGoldKept) {
    SaveProfile(GetParam().level, 777);
    // Starts the game directly instead of through StartInTheMainMenu, because level 1 goes to the
    // board and never shows the menu here.
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == GetParam().scene; }, 300, GetParam().scene));
    Step(5);
    EXPECT_EQ(Root().Player().Gold, 777);
    // Wrapping in a string compares the characters; two plain char pointers would be compared by
    // address.
    if (std::string(GetParam().scene) != "MainMenu") {
        return;
    }
    ASSERT_TRUE(Root().mainMenuUIController);
    auto* gold = Menu().gameObject().FindChild("CurrencyBar/Gold/CountText")->GetComponent<eng::Text>();
    EXPECT_EQ(gold->text, "777");
}

// Levels 1 and 2 stand on either side of the change from board to menu, and 30 checks that the
// menu still holds much later.
INSTANTIATE_TEST_SUITE_P(Levels, MainMenuLanding,
                         ::testing::Values(LandingCase{1, "GameBoardScene"}, LandingCase{2, "MainMenu"},
                                           LandingCase{30, "MainMenu"}));

TEST_F(MainMenu, WelcomeLineTakesTheNameAsAnEscapedArgumentNeverAsTheFormat) {
    SaveProfile(5);
    StartInTheMainMenu();
    if (HasFatalFailure()) {
        return;
    }
    const std::string pattern = rw::core::Localer::GetText(MainMenuUIController::WelcomeTextId);
    // Without the placeholder the name would not appear in the line, and the comparisons below
    // would pass without testing it.
    ASSERT_NE(pattern.find("{0}"), std::string::npos);
    struct Case {
        std::string name;
        std::string shownName;
    };
    const std::vector<Case> cases = {
        {"Ann", "Ann"},
        {"<color=red>Ann</color>", rw::core::EscapeRichText("<color=red>Ann</color>")},
        {"{0}{1}", "{0}{1}"}, // placeholders in a name stay as typed
        {"", rw::core::Localer::GetText("Player")},
    };
    for (const Case& c : cases) {
        const std::string text = MainMenuUIController::WelcomeText(c.name);
        // The name has to go in as an argument. Were it joined to the pattern before formatting, a
        // name of "{0}{1}" would have its own braces read as placeholders.
        EXPECT_EQ(text, rw::core::FormatText(pattern, c.shownName)) << c.name;
        // An independent check: the expected text above comes from EscapeRichText too, so equality
        // alone would not reveal a tag that slipped through it.
        EXPECT_EQ(text.find("<color"), std::string::npos) << "no tag can open: " << c.name;
    }

    // The running menu's line follows a name change at once.
    Root().Player().Name = "<b>Bo</b>";
    // The event carries no data, so the new name has to be in the profile before the call. The
    // line is read with no step in between.
    rw::core::EventManager::Current().CallOnOnChangedUserName(nullptr);
    auto* line = Menu().gameObject().FindChild("WelcomeText")->GetComponent<eng::Text>();
    EXPECT_EQ(line->text, MainMenuUIController::WelcomeText("<b>Bo</b>"));
    EXPECT_EQ(line->text.find("<b>"), std::string::npos);
}

// The sign-in reward button, on a bare menu whose scene cache holds its template: it shows, as
// the first of the menu's children, only while the profile's rule allows it.
class MainMenuAuthButton : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // The base has to come first, since the lines below already create objects in the engine.
        EngineTest::SetUp();
        root = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        root->projectHelper = root->gameObject().AddComponent<rw::core::ProjectCoreHelper>();
        root->Settings = std::make_shared<rw::profile::PlayerSettings>();
        root->Settings->User.SetDefaults();
        root->RemoteTuningVariables = root->gameObject().AddComponent<rw::core::QRemoteTuningVariables>();
        auto cache = std::make_shared<rw::core::UIPrefabsCacheSO>();
        // The template's object name is the one that the test later looks up among the menu's
        // children. The cache has to be in place before any menu is created.
        cache->prefabs.push_back(eng::Templates::Parse(
            "Prefabs/Test/AuthRewardButton", R"(<template><object name="AuthRewardButton"/></template>)"));
        engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(cache);
    }

    GameManager* root = nullptr;
};

TEST_F(MainMenuAuthButton, ShowsPastTheTunedLevelUntilTheRewardIsGivenOrThePlayerSignsIn) {
    struct Case {
        const char* what;
        int level;
        int appearingLevel;
        bool rewardGiven, googleId, facebookUser;
        bool shown;
    };
    // The tuned level itself is excluded: at 10 the button is hidden, at 11 it shows, and level 15
    // is too low for 20. The last three rows repeat the shown row with one condition flipped, so
    // the hiding can be due to that condition alone.
    const Case cases[] = {
        {"level 10", 10, 10, false, false, false, false},
        {"level 11", 11, 10, false, false, false, true},
        {"tuned to 20", 15, 20, false, false, false, false},
        {"reward given", 11, 10, true, false, false, false},
        {"Google user", 11, 10, false, true, false, false},
        {"Facebook user", 11, 10, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rw::profile::UserData& player = root->Player();
        player.CurrentLevelNumber = c.level;
        player.LinkRewardWasGiven = c.rewardGiven;
        root->RemoteTuningVariables->SignInButtonAppearingLvl = c.appearingLevel;
        // Prefs and player are shared by all cases. Without the delete, the id from the Google row
        // would still be stored in the Facebook row and could hide the button there.
        eng::Prefs::DeleteKey(rw::profile::UserData::GoogleLoginUserIDKey);
        if (c.googleId) {
            eng::Prefs::SetString(rw::profile::UserData::GoogleLoginUserIDKey, "1234");
        }
        // The hook refers to the current case and is replaced on each pass, so it must not be
        // called after the cases have gone out of scope.
        root->hooks.isFacebookLoggedIn = [&c] { return c.facebookUser; };
        // The rule is checked on the profile first and on the menu after it, so a failure tells
        // whether the rule or its display is at fault.
        EXPECT_EQ(player.CanShowAuthButton(), c.shown);

        eng::GameObject* object = engine().CreateGameObject("MainMenu");
        // Gives the menu a child before the controller arrives. Otherwise the button would be
        // first simply by being the only one.
        engine().CreateGameObject("Background", object);
        // Adding the controller is what places the button, within this call, so all inputs of the
        // case must be set by now.
        object->AddComponent<MainMenuUIController>();
        eng::GameObject* button = object->FindChild("AuthRewardButton");
        EXPECT_EQ(button != nullptr, c.shown);
        if (button) {
            EXPECT_EQ(object->transform().GetChild(0), &button->transform()) << "first among the children";
        }
        engine().Destroy(object);
        // The step lets the old menu go before the next case creates one of the same name.
        Step();
    }
}

} // namespace
