// The castle scene's hint arrows, headless: which hint the manager announces and when, the
// decay hint's choice of castle, the play-next hint on the shipped Play-next layout (its
// hand-over to an affordable upgrade, its level limits, the level-2 click block and the click
// catcher), and the shipped main menu starting them at the end of its chain.

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/effects/ArrowsManager.h"
#include "castles/effects/ButtonPlayNextArrowScript.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "meta/ChainController.h"
#include "meta/MainMenuUIController.h"
#include "castles/effects/WeatherController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/Harness.h"
#include "tutorials/ArrowScript.h"
#include "tutorials/MainTutorialsManager.h"

namespace {

namespace Keys = rw::core::EventKeys;
using rw::castles::ArrowsManager;
using rw::castles::ButtonPlayNextArrowScript;
using rw::castles::CastleCatalogues;
using rw::castles::CastleTemplate;
using rw::castles::CastleUpgradeItemSOData;
using rw::castles::CastleUpgradesSO;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::profile::CastleData;
using rw::profile::ZoneTypes;
using MethodContainer = rw::core::MethodContainer;

// Every upgrade in the fixture costs this much, so gold of kPrice makes one affordable and gold of
// 0 makes none.
constexpr int kPrice = 100;

// One announcement: its priority, and for the decay hint its castle and colour.
struct Shown {
    int priority = 0;
    // Stays -1 when the announcement carries no castle, so an expected {3} also asserts that no
    // castle came with it.
    int castleId = -1;
    bool red = false;
    bool operator==(const Shown&) const = default;
};

// gtest finds this operator by argument-dependent lookup, and a failed comparison then prints
// priorities and castles instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{" << s.priority << ", castle " << s.castleId << (s.red ? ", red}" : "}");
}

// Records the arrow requests in the order they reach it. The subscription holds this object's
// address, so the recorder has to stay where it was built; the destructor removes the same method
// from the static event before the address goes stale.
class Announcements {
public:
    Announcements() { EventManager::OnArrowShowNeeded += MethodContainer(this, &Announcements::On); }
    ~Announcements() { EventManager::OnArrowShowNeeded -= MethodContainer(this, &Announcements::On); }
    void On(const rw::core::EventDataPtr& e) {
        Shown s{e->Get<int>(Keys::priority)};
        // The castle and its colour are read as a pair: an announcement that has a castle id is
        // taken to carry redMessage too.
        if (e->Has(Keys::castleId)) {
            s.castleId = e->Get<int>(Keys::castleId);
            s.red = e->Get<bool>(Keys::redMessage);
        }
        list.push_back(s);
    }
    std::vector<Shown> list;
};

// A plain finish goes out with null data, which the manager takes as the cue to choose the next
// hint; only stopArrows needs a data object.
void Finish(bool stopArrows = false) {
    std::shared_ptr<rw::core::EventData> data;
    if (stopArrows) {
        data = std::make_shared<rw::core::EventData>("OnArrowShowingFinished");
        data->Set(Keys::stopArrows, true);
    }
    EventManager::Current().CallOnArrowShowingFinished(data);
}

// Sets up just enough of the game for the manager to choose a hint: player data, seven castles
// with four equally priced upgrades each, and a manager that is not yet started. The values at the
// end of SetUp make the donkey, decay and upgrade tests all fail, so an untouched fixture
// announces play-next, priority 3.
class CastleHintsTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The asset root is static, so the old one is kept and put back in TearDown for the tests
        // that run later in the same process.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        rw::app::RegisterComponentTypes();
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        // Also static, and the level-2 hint sets it. It is cleared at both ends of a test so that
        // a block left behind cannot change another test's choice.
        GameManager::ButtonsClickBlock() = false;
        controller = engine().CreateGameObject("Castles")->AddComponent<rw::castles::CastlesUpgradesController>();
        gm->castlesUpgradesController = controller;
        CastleCatalogues catalogues;
        for (int id = 0; id < 7; ++id) {
            CastleUpgradesSO catalogue;
            for (int i = 0; i < 4; ++i) {
                CastleUpgradeItemSOData item;
                item.upgradeName = "c" + std::to_string(id) + "_" + std::to_string(i);
                item.price = kPrice;
                catalogue.castleUpgradeItems.push_back(item);
            }
            catalogues.Add(CastleTemplate{id, false, catalogue});
        }
        controller->SetCatalogues(std::move(catalogues));
        // The records are emptied and then made again from the catalogues, which therefore have to
        // be set by now. Decayed relies on finding the castles by id.
        Player().CastlesData.clear();
        Player().CurrentCastle = 0;
        controller->Progress()->CheckCastlesData();
        Player().Gold = 0;
        Player().CurrentLevelNumber = 5;
        Player().DonkeyPopupShowed = true;
        Player().DonkeyFeededFirstTime = true;
        arrows = engine().CreateGameObject("ArrowsManager")->AddComponent<ArrowsManager>();
    }
    void TearDown() override {
        GameManager::ButtonsClickBlock() = false;
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    rw::profile::UserData& Player() { return gm->Player(); }
    // Finishes castle `id` with its zones' health in the record's order.
    void Decayed(int id, std::vector<int> health) {
        CastleData* castle = Player().FindCastleById(id);
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_NE(castle, nullptr);
        castle->castleState = CastleData::CastleUpgradeState::finished;
        const ZoneTypes zones[] = {ZoneTypes::Entrance, ZoneTypes::Outer_wall, ZoneTypes::Residence,
                                   ZoneTypes::Towers};
        // Starting from an empty state lets a castle be set up again without mixing in old zones.
        castle->_zonesState = {};
        // Takes at most four values, one for each entry of zones. {100, 45, 100, 100} therefore
        // means an outer wall at 45 and the rest whole.
        for (size_t i = 0; i < health.size(); ++i) {
            castle->_zonesState.Add(zones[i], health[i]);
        }
    }
    void Affordable() { Player().Gold = kPrice; }
    void StartManager() {
        // The line is logged when no donkeyPanel is set. A test that sets one calls
        // arrows->StartManager() itself, as the log line is then not expected.
        log.Expect(eng::LogLevel::Info, std::string(ArrowsManager::NoDonkeyPanelText));
        arrows->StartManager();
    }

    GameManager* gm = nullptr;
    rw::castles::CastlesUpgradesController* controller = nullptr;
    ArrowsManager* arrows = nullptr;
    // Being a member, it subscribes before SetUp builds the manager and the hint, so nothing they
    // announce is missed.
    Announcements shown;

private:
    std::filesystem::path _savedRoot;
};

// Finishes that arrive before the start are dropped and not queued: five of them followed by the
// start give one announcement, not six.
TEST_F(CastleHintsTest, NothingIsAnnouncedBeforeTheChainHasEnded) {
    for (int i = 0; i < 5; ++i) {
        Finish();
    }
    EXPECT_TRUE(shown.list.empty());
    StartManager();
    EXPECT_EQ(shown.list, std::vector<Shown>{{3}});
    Finish();
    EXPECT_EQ(shown.list.size(), 2u) << "after the start every finish brings the next choice";
}

// The rows leave lower-ranked conditions true, so a win shows rank and not just a lack of rivals:
// the first row has a decayed castle and enough gold, yet expects 1. The priority number names the
// kind of hint, not its rank; decay is 4 but is tried second.
TEST_F(CastleHintsTest, TheFirstTestThatHoldsWinsInTheOrderDonkeyDecayUpgradePlayNext) {
    struct Case {
        const char* what;
        bool donkeyPanel, donkeySeen, fedOnce;
        int level;
        bool decayed, affordable, clickBlock;
        std::vector<Shown> expected;
    };
    const std::vector<Case> cases = {
        {"donkey pop-up never seen beats everything", true, false, true, 5, true, true, false, {{1}}},
        {"level 8 with the donkey never fed", true, true, false, 8, true, true, false, {{1}}},
        {"fed on level 8: decay next", true, true, true, 8, true, true, false, {{4, 1, false}}},
        {"no donkey panel: its test is skipped", false, false, false, 8, true, true, false, {{4, 1, false}}},
        {"an affordable element", true, true, true, 5, false, true, false, {{2}}},
        {"nothing else: play next", true, true, true, 5, false, false, false, {{3}}},
        {"play next waits for the click block", true, true, true, 5, false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new manager, because the decay test runs once per scene and the showing
        // flag stays set after an announcement. The step lets the old one go before the next is
        // made.
        engine().Destroy(&arrows->gameObject());
        Step();
        arrows = engine().CreateGameObject("ArrowsManager")->AddComponent<ArrowsManager>();
        if (c.donkeyPanel) {
            // These cases depend only on whether a panel is set, so any component at hand will do.
            arrows->donkeyPanel = controller;
        }
        Player().DonkeyPopupShowed = c.donkeySeen;
        Player().DonkeyFeededFirstTime = c.fedOnce;
        Player().CurrentLevelNumber = c.level;
        if (c.decayed) {
            Decayed(1, {100, 45, 100, 100});
        } else {
            // An earlier row may have left castle 1 finished and decayed; taking it out of the
            // finished state is enough to hide it from the decay test.
            Player().FindCastleById(1)->castleState = CastleData::CastleUpgradeState::available;
        }
        Player().Gold = c.affordable ? kPrice : 0;
        GameManager::ButtonsClickBlock() = c.clickBlock;
        shown.list.clear();
        if (c.donkeyPanel) {
            arrows->StartManager();
        } else {
            StartManager();
        }
        EXPECT_EQ(shown.list, c.expected);
        // When nothing was announced the manager has to stay free, or a later finish could not
        // bring a hint.
        EXPECT_EQ(arrows->_isArrowShowing, !c.expected.empty());
    }
}

// Castles 1, 2 and 3 all qualify. Castle 1 comes first with a zone at 40, but the zone at 0 gives
// castle 2 the hint and turns it red.
TEST_F(CastleHintsTest, TheDecayHintNamesTheCastleWithAZoneAtZeroAndIsOfferedOncePerScene) {
    Decayed(1, {100, 40, 100, 100});
    Decayed(2, {100, 100, 0, 100});
    Decayed(3, {10, 10, 10, 10});
    Decayed(0, {0, 0, 0, 0}); // the castle on screen is never the decay hint's
    Player().CurrentCastle = 0;
    StartManager();
    ASSERT_EQ(shown.list.size(), 1u);
    EXPECT_EQ(shown.list[0], (Shown{4, 2, true})) << "the zone at 0 wins over the earlier castle at 40";

    Finish();
    EXPECT_EQ(shown.list.back(), Shown{3}) << "the decay test has run in this scene";
    // Castles 1 to 3 are still decayed here. The gold shows that the upgrade test is tried again
    // on a later finish while the decay test is not.
    Affordable();
    Finish();
    EXPECT_EQ(shown.list.back(), Shown{2});
}

// The limit is inclusive: a zone at 50 counts as decayed, while four zones at 51 do not.
TEST_F(CastleHintsTest, TheDecayTestSkipsUnfinishedAndEventCastlesAndHealthAboveHalf) {
    struct Case {
        const char* what;
        int id;
        bool finished;
        std::vector<int> health;
        bool found;
    };
    const std::vector<Case> cases = {
        {"at 50", 4, true, {100, 50, 100, 100}, true},
        {"at 51", 4, true, {51, 51, 51, 51}, false},
        {"not finished", 4, false, {0, 0, 0, 0}, false},
        {"an event castle", 30, true, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No castle is left finished, so only the one this row sets up can be found.
        for (CastleData& castle : Player().CastlesData) {
            castle.castleState = CastleData::CastleUpgradeState::available;
        }
        // The catalogues cover ids 0 to 6, so castle 30 has no record until one is added; Decayed
        // would fail without it.
        if (!Player().FindCastleById(c.id)) {
            CastleData event;
            event.Id = c.id;
            Player().CastlesData.push_back(event);
        }
        Decayed(c.id, c.health);
        // Has to follow Decayed, which marks the castle finished whatever the row says.
        Player().FindCastleById(c.id)->castleState =
            c.finished ? CastleData::CastleUpgradeState::finished : CastleData::CastleUpgradeState::available;
        // Re-arms the once-per-scene test. Without this every row after the first would get false,
        // whatever its health values.
        arrows->_castleArrowShowed = false;
        EXPECT_EQ(arrows->CheckZonesDerelict(), c.found);
        // The first row finds castle 4, so the -1 expected in later rows also shows that an old id
        // does not linger.
        EXPECT_EQ(arrows->_castleId, c.found ? c.id : -1);
        EXPECT_FALSE(arrows->CheckZonesDerelict()) << "once per scene";
    }
}

TEST_F(CastleHintsTest, NoChoiceWhileATutorialRunsOrAPopUpIsOpenAndStopArrowsKeepsItIdle) {
    auto* tutorials = engine().CreateGameObject("Tutorials")->AddComponent<rw::tutorials::MainTutorialsManager>();
    gm->projectHelper->tutorialsManager = tutorials;
    tutorials->TutorialsActivated = true;
    // The start counts although nothing is announced: the finishes below work without a second
    // StartManager.
    StartManager();
    EXPECT_TRUE(shown.list.empty()) << "a tutorial runs";
    tutorials->TutorialsActivated = false;

    gm->GameFlow->openedPopUps.push_back("LockedCastle");
    Finish();
    EXPECT_TRUE(shown.list.empty()) << "a named pop-up is open";
    // Closing the pop-up announces nothing by itself; the manager chooses again only at a finish.
    gm->GameFlow->openedPopUps.clear();

    // With the tutorial over and no pop-up open, the silence can only come from stopArrows. The
    // plain finish after it shows that the flag holds for that one event and does not switch the
    // manager off.
    Finish(true);
    EXPECT_TRUE(shown.list.empty()) << "stopArrows";
    Finish();
    EXPECT_EQ(shown.list, std::vector<Shown>{{3}});
}

// The shipped Play-next holder with its hint, under a canvas.
class PlayNextHintTest : public CastleHintsTest {
protected:
    void SetUp() override {
        // Comes first because it sets the asset root and registers the component types that the
        // prefab needs.
        CastleHintsTest::SetUp();
        canvas = engine().CreateGameObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* holder = eng::Templates::Instantiate("Prefabs/UI/main_menu/ButtonPlayNext", canvas);
        ASSERT_NE(holder, nullptr);
        hint = holder->GetComponent<ButtonPlayNextArrowScript>();
        ASSERT_NE(hint, nullptr);
        // The tests dereference these references freely, so a layout that fails to wire one stops
        // here and not in a crash later.
        ASSERT_TRUE(hint->arrowScript && hint->PlayNextHint && hint->canvasGroup && hint->button);
        Step();
    }
    bool BubbleShown() const { return hint->PlayNextHint->activeSelf(); }
    // Lets the arrow's placement and the bubble's delay and fade run out.
    void Settle() { Step(120); }

    eng::GameObject* canvas = nullptr;
    ButtonPlayNextArrowScript* hint = nullptr;
};

// The rows sit on both sides of each limit: 10 and 11 for the bubble, 15 and 16 for the arrow, 2
// and 3 for the block. The manager announces play-next on all six levels, even on 16 where nothing
// appears, so the limits belong to the hint and not to the manager.
TEST_F(PlayNextHintTest, ArrowUpToLevel15BubbleUpTo10AndTheClickBlockOnLevel2) {
    struct Case {
        int level;
        bool arrow, bubble, block;
    };
    const Case cases[] = {
        {2, true, true, true}, {3, true, true, false}, {10, true, true, false},
        {11, true, false, false}, {15, true, false, false}, {16, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Player().CurrentLevelNumber = c.level;
        GameManager::ButtonsClickBlock() = false;
        // The hint is shared by all rows, so what the last one left on screen is taken down by
        // hand before the next level is tried.
        hint->arrowScript->HideArrowAsSimple();
        hint->PlayNextHint->SetActive(false);
        hint->canvasGroup->alpha = 0;
        Settle();
        // ShowNextArrow is called without StartManager or a finish before it, so the flags are put
        // by hand into the state that lets it choose.
        arrows->_isArrowShowing = false;
        arrows->_canStart = true;
        shown.list.clear();
        arrows->ShowNextArrow();
        ASSERT_EQ(shown.list, std::vector<Shown>{{3}});
        Settle();
        EXPECT_EQ(hint->ArrowShowing(), c.arrow);
        EXPECT_EQ(BubbleShown(), c.bubble);
        if (c.bubble) {
            EXPECT_FLOAT_EQ(hint->canvasGroup->alpha, 1.0f) << "faded in after its delay";
            EXPECT_GT(hint->PlayNextHint->transform().position().y, hint->button->transform().position().y);
        }
        EXPECT_EQ(GameManager::ButtonsClickBlock(), c.block);
    }
}

TEST_F(PlayNextHintTest, AnAffordableUpgradeTakesOverFromPlayNextAtOnce) {
    StartManager();
    ASSERT_EQ(shown.list, std::vector<Shown>{{3}});
    Settle();
    ASSERT_TRUE(hint->ArrowShowing());

    // Gold arrives while the play-next hint is up; the next play-next request hands over.
    Affordable();
    auto again = std::make_shared<rw::core::EventData>("CallOnArrowShowNedded");
    again->Set(Keys::priority, 3);
    // Raised directly and not by the manager. The hint gives way and the manager announces 2
    // within this same call, as no frame is stepped before the check.
    EventManager::Current().CallOnArrowShowNeeded(again);
    EXPECT_EQ(shown.list.back(), Shown{2}) << "the manager chose again at once";
    Settle();
    EXPECT_FALSE(hint->ArrowShowing());

    // The restoration panel's embers coming back ("destroyPlayNextArrow") also take it down.
    Player().Gold = 0;
    // The upgrade announcement left the manager marked as showing. With the flag cleared and the
    // gold gone, its next choice is play-next again.
    arrows->_isArrowShowing = false;
    arrows->ShowNextArrow();
    Settle();
    ASSERT_TRUE(hint->ArrowShowing());
    // With gold at hand the manager's next choice is the upgrade, so the hint taken down by the
    // event is not simply brought back.
    Affordable();
    auto embers = std::make_shared<rw::core::EventData>("OnArrowShowingFinished");
    embers->Set(Keys::destroyPlayNextArrow, true);
    EventManager::Current().CallOnArrowShowingFinished(embers);
    Settle();
    EXPECT_FALSE(hint->ArrowShowing());
    EXPECT_FALSE(BubbleShown());
}

TEST_F(PlayNextHintTest, TheClickCatcherHidesTheArrowAndBubbleAndTheirReturnRestoresThem) {
    Player().CurrentLevelNumber = 4;
    StartManager();
    Settle();
    ASSERT_TRUE(BubbleShown());
    // Hiding takes effect inside the call, so it is checked without a step; the return has to
    // settle first because the bubble comes back with its delay and fade.
    EventManager::Current().CallOnShownClickCatchers(nullptr);
    EXPECT_FALSE(hint->arrowScript->ArrowObj->activeSelf());
    EXPECT_FALSE(BubbleShown());
    EventManager::Current().CallOnHiddenClickCatchers(nullptr);
    Settle();
    EXPECT_TRUE(hint->arrowScript->ArrowObj->activeSelf());
    EXPECT_TRUE(BubbleShown());
    EXPECT_FLOAT_EQ(hint->canvasGroup->alpha, 1.0f);

    hint->HintButtonOnClick();
    Settle();
    EXPECT_FALSE(BubbleShown()) << "the bubble's click fades it out and puts it away";
}

// The level-2 block is seen, not only felt: the rest of the screen is dimmed under the holder,
// and every way the bubble goes takes the block and the dimming with it.
TEST_F(PlayNextHintTest, OnLevelTwoTheBlockDimsAllButPlayAndGoesWithTheBubble) {
    Player().CurrentLevelNumber = 2;
    // These go by method name, so they also check that the hint answers to both names.
    const auto closeBubble = [this] { hint->gameObject().SendMessage("HintCloseButtonOnClick"); };
    const auto tapBubble = [this] { hint->gameObject().SendMessage("PlayNextHintOnClick"); };
    const auto windowOpens = [] { EventManager::Current().CallOnShownClickCatchers(nullptr); };
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"closed", closeBubble}, {"tapped", tapBubble}, {"a window over it", windowOpens}};
    for (const auto& [way, putAway] : ways) {
        SCOPED_TRACE(way);
        hint->arrowScript->HideArrowAsSimple();
        Settle();
        // The previous way left the manager marked as showing; it has to be free to announce
        // again, and the showing is what brings the block and the dimming back.
        arrows->_isArrowShowing = false;
        arrows->_canStart = true;
        arrows->ShowNextArrow();
        Settle();
        ASSERT_TRUE(BubbleShown());
        ASSERT_TRUE(GameManager::ButtonsClickBlock());
        ASSERT_TRUE(hint->Blocking());
        eng::GameObject* fader = hint->Fader();
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->parent(), canvas) << "over the whole interface";
        auto* shade = fader->GetComponent<eng::Canvas>();
        auto* lifted = hint->gameObject().GetComponent<eng::Canvas>();
        ASSERT_TRUE(shade && lifted);
        EXPECT_TRUE(shade->overrideSorting && lifted->overrideSorting);
        EXPECT_GT(lifted->sortingOrder, shade->sortingOrder) << "Play stands above the dimming";

        // The dimming object is destroyed while the frames run, so its raw pointer must not be
        // used afterwards. The handle tests false once the object is gone.
        const eng::Handle<eng::GameObject> gone(fader);
        putAway();
        Settle();
        EXPECT_FALSE(GameManager::ButtonsClickBlock());
        EXPECT_FALSE(hint->Blocking());
        EXPECT_FALSE(gone) << "the dimming faded out and went";
        EXPECT_EQ(hint->gameObject().GetComponent<eng::Canvas>(), nullptr) << "the holder is back in its window";
        // Sent after every way, though only the window had hidden the hint through the catcher.
        // Whether the bubble returns depends on the way, hence the condition below.
        EventManager::Current().CallOnHiddenClickCatchers(nullptr);
        Settle();
        if (BubbleShown()) {
            // A window that closes brings the hint back, and with it the block.
            EXPECT_TRUE(hint->Blocking());
            // Takes the returned block away again, so that the next way starts without one.
            closeBubble();
            Settle();
        }
    }
}

// There are no expectations: the test passes if nothing reaches the destroyed hint. The button
// goes while the bubble's delay is pending, the frames let that delay run out, and the events then
// probe for subscriptions left behind.
TEST_F(PlayNextHintTest, NothingRunsAfterTheButtonIsGone) {
    Player().CurrentLevelNumber = 4;
    StartManager();
    Step(); // the bubble's delayed appearance is pending
    engine().Destroy(&hint->gameObject());
    Step(120);
    auto data = std::make_shared<rw::core::EventData>("CallOnArrowShowNedded");
    data->Set(Keys::priority, 3);
    EventManager::Current().CallOnArrowShowNeeded(data);
    EventManager::Current().CallOnShownClickCatchers(nullptr);
    Step(10);
}

} // namespace

namespace {

// The shipped game's main menu: the hints start at the end of the start-up chain, and the
// weather stands on the scene object the night-to-day glow looks for.
class CastleSceneShipped : public rwtest::ShippedGameTest {
protected:
    // Has to run before StartGame so that the game starts on this profile. The stored profile is
    // loaded first and only the fields named here change; intro, story and consent are marked as
    // done to keep first-run steps out of the hint's way.
    static void SaveProfile(int level) {
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        saved.User.CurrentLevelNumber = level;
        saved.User.Gold = 0;
        saved.User.IntroOutroState = rw::profile::EIntroOutroState::IntroShowed;
        MarkStoryShown(saved.User);
        saved.Save();
        RememberConsent();
    }
    ButtonPlayNextArrowScript* Hint() { return engine().FindObjectOfType<ButtonPlayNextArrowScript>(); }
};

TEST_F(CastleSceneShipped, TheChainsEndShowsThePlayNextHintOverTheWeatherOfTheCastle) {
    SaveProfile(2);
    log.Expect(eng::LogLevel::Info, std::string(ArrowsManager::NoDonkeyPanelText));
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition is tested again and again while the game is still loading, so the
            // manager, the chain and the hint are looked up afresh each time and checked for null
            // before use.
            GameManager* gm = GameManager::Instance();
            return engine().ActiveSceneName() == "MainMenu" && gm && gm->ChainController &&
                   !gm->ChainController->isWorking && Hint() && Hint()->ArrowShowing();
        },
        900, "the play-next hint after the chain"));
    ButtonPlayNextArrowScript* hint = Hint();
    // The bubble has a delay and a fade of its own, so it needs a second wait after the arrow is
    // up.
    ASSERT_TRUE(RunUntil([&] { return hint->canvasGroup->alpha >= 1.0f; }, 120, "the bubble"));
    EXPECT_TRUE(GameManager::ButtonsClickBlock()) << "on level 2 only play-next acts";
    EXPECT_TRUE(hint->Blocking()) << "and the rest is dimmed to show it";
    EXPECT_EQ(hint->playNextHintText->GetComponent<eng::Text>()->text, rw::core::Localer::GetText("PlayNextHint"));
    // Placed in world units on the menu's canvas: just above the button, not off the screen.
    const float unit = hint->button->transform().lossyScale().y;
    const float buttonY = hint->button->transform().position().y;
    const float arrowAbove = (hint->arrowScript->transform().position().y - buttonY) / unit;
    const float bubbleAbove = (hint->PlayNextHint->transform().position().y - buttonY) / unit;
    EXPECT_GT(arrowAbove, 95.0f) << "over the button's top edge";
    EXPECT_LT(arrowAbove, 250.0f);
    EXPECT_GT(bubbleAbove, arrowAbove);
    EXPECT_LT(bubbleAbove, 400.0f);

    eng::GameObject* fon = engine().Find("MainMenuFon");
    ASSERT_NE(fon, nullptr);
    auto* weather = fon->GetComponent<rw::castles::WeatherController>();
    ASSERT_NE(weather, nullptr) << "the glow's look-up by name reaches the weather";
    EXPECT_EQ(weather->WeatherType, rw::castles::EWeatherType::Normal);
    EXPECT_TRUE(weather->DefaultObjects[0]->activeSelf());

    GameManager::Instance()->mainMenuUIController->ButtonPlayNextOnClick();
    // Pressing Play has to lift the block by itself. The line after it clears the static flag for
    // later tests even when this check fails.
    EXPECT_FALSE(GameManager::ButtonsClickBlock());
    GameManager::ButtonsClickBlock() = false;
}

} // namespace
