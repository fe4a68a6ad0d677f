// The restoration panel on its shipped templates, headless: how it opens on a castle's
// records, selection and the no-money message, purchases through the purchase rule with their
// events, save and click block, the next group's unchaining scroll on its timing, the final
// purchase, the confirm window's purchase, and what must not outlive the panel or its tiles.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/RestorePanel.h"
#include "castles/UpgradeScrollViewItem.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "meta/ChainController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tutorials/MainTutorialsManager.h"

namespace {

namespace Keys = rw::core::EventKeys;
using rw::castles::CastleCatalogues;
using rw::castles::CastleTemplate;
using rw::castles::CastleUpgradeItemSOData;
using rw::castles::CastleUpgradesSO;
using rw::castles::RestorePanel;
using rw::castles::UpgradeScrollViewItem;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::profile::CastleData;
using Element = CastleData::UpgradeState::ElementState;
using MethodContainer = rw::core::MethodContainer;

// A hundredth of a second per step, so step counts read as centiseconds: Step(410, kDt) is 4.1 s,
// just past the click block of an ordinary purchase.
constexpr float kDt = 0.01f;
// One price for all elements keeps the gold sums plain: kPrice - 1 is one coin short, 150 pays for
// one element and 1000 for ten.
constexpr int kPrice = 100;

// Records the panel's events: previews as "name:state", purchases with their final castle.
class EventLog {
public:
    // The events are static and outlive the log, so the destructor removes the same two handlers.
    // Otherwise a later event would call into a dead object.
    EventLog() {
        EventManager::OnChangeUpgradeVariantNeededEvent += MethodContainer(this, &EventLog::OnPreview);
        EventManager::OnBuyUpgradeVariantEvent += MethodContainer(this, &EventLog::OnBuy);
    }
    ~EventLog() {
        EventManager::OnChangeUpgradeVariantNeededEvent -= MethodContainer(this, &EventLog::OnPreview);
        EventManager::OnBuyUpgradeVariantEvent -= MethodContainer(this, &EventLog::OnBuy);
    }
    void OnPreview(const rw::core::EventDataPtr& e) {
        // For example, selecting an affordable e1 is logged as "e1:f", buying it as "e1:b" and
        // scrolling away from its preview as "e1:s".
        previews.push_back(e->Get<std::string>(Keys::upgrade) + ":" + e->Get<std::string>(Keys::state));
    }
    void OnBuy(const rw::core::EventDataPtr& e) {
        bought.push_back(e->Get<std::string>(Keys::upgrade));
        // Castle ids start at 0, so a purchase without the final key is logged as -1; 0 would read
        // as the end of castle 0. One entry is added per purchase, so finals lines up with bought.
        finals.push_back(e->Has(Keys::final) ? e->Get<int>(Keys::final) : -1);
    }
    std::vector<std::string> previews;
    std::vector<std::string> bought;
    std::vector<int> finals;
};

class RestorePanelTest : public rwtest::EngineTest {
protected:
    // The component types are registered before a test opens the panel's template. The game
    // manager comes first among the objects, since Player() and the helpers the tests use go
    // through it.
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        rw::app::RegisterComponentTypes();
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize(); // its helpers and the flow, as start-up makes them
        chain = engine().CreateGameObject("ChainController")->AddComponent<rw::meta::ChainController>();
        controller = engine().CreateGameObject("Castles")->AddComponent<rw::castles::CastlesUpgradesController>();
        canvas = engine().CreateGameObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
    // The engine is torn down first, while the asset root still points at the shipped files; the
    // old root returns afterwards.
    void TearDown() override {
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    rw::profile::UserData& Player() { return gm->Player(); }

    // Castle 0 has `size` elements "e0".."e<size-1>" at kPrice each; the others four.
    void Castles(int size, int gold) {
        CastleCatalogues catalogues;
        // Seven castles are made with ids 0 to 6. The tests buy in castle 0; the others give it
        // successors, such as castle 1 that opens when castle 0 is finished.
        for (int id = 0; id < 7; ++id) {
            CastleUpgradesSO catalogue;
            for (int i = 0; i < (id == 0 ? size : 4); ++i) {
                CastleUpgradeItemSOData item;
                // Castle 0 yields "e0", "e1" and so on, castle 2 yields "c2_0". One branch of the
                // conditional is a std::string, so the whole expression is one and the number is
                // appended as text.
                item.upgradeName = (id == 0 ? "e" : "c" + std::to_string(id) + "_") + std::to_string(i);
                item.price = kPrice;
                catalogue.castleUpgradeItems.push_back(item);
            }
            catalogues.Add(CastleTemplate{id, false, catalogue});
        }
        controller->SetCatalogues(std::move(catalogues));
        // The old records are dropped and CheckCastlesData makes new ones, which is why the
        // catalogues have to be set before it runs.
        Player().CastlesData.clear();
        Player().CurrentCastle = 0;
        controller->Progress()->CheckCastlesData();
        Player().Gold = gold;
    }
    // The lookup is dereferenced unchecked, so Castles() must have run first and created the
    // record for castle 0.
    CastleData& Castle() { return *Player().FindCastleById(0); }
    // Overwrites the leading states and leaves the rest alone. The list must not be longer than
    // the record, as the index isn't checked.
    void SetStates(const std::vector<Element>& states) {
        for (size_t i = 0; i < states.size(); ++i) {
            Castle().upgradesStates[i].elementState = states[i];
        }
    }

    RestorePanel* Open() {
        // The panel is built during the instantiation, so player records, states and gold have to
        // be in place before Open is called. Null means that the template or its component is
        // missing, and callers assert on it.
        eng::GameObject* object = eng::Templates::Instantiate("Prefabs/UI/main_menu/RestorePanel", canvas);
        return object ? object->GetComponent<RestorePanel>() : nullptr;
    }
    std::vector<int> Shown(const RestorePanel& panel) const {
        std::vector<int> numbers;
        for (const UpgradeScrollViewItem* item : panel.orderedItems()) {
            // An empty slot becomes -1, which no element uses, so a gap shows up in the comparison
            // instead of crashing it.
            numbers.push_back(item ? item->upgradeElementID : -1);
        }
        return numbers;
    }
    // The slot is a position on screen and not an element number: after one scroll to the right,
    // slot 3 holds element 4.
    UpgradeScrollViewItem* Tile(const RestorePanel& panel, int slot) const {
        return panel.orderedItems()[static_cast<size_t>(slot)];
    }
    bool Active(const RestorePanel& panel, const char* child) const {
        return panel.gameObject().FindChild(child)->activeSelf();
    }
    static bool Interactable(const eng::Handle<eng::Button>& button) { return button->IsInteractable(); }
    static bool ChainShown(const UpgradeScrollViewItem* item) { return item->Chain->gameObject().activeSelf(); }

    // Selects the tile in `slot` and buys it with the buy button.
    void Buy(RestorePanel& panel, int slot) {
        // Selecting comes first because the buy button acts on the selected tile. With too little
        // gold or while clicks are blocked this buys nothing, which some tests rely on.
        Tile(panel, slot)->OnDownSelector();
        panel.ButtonBuyOnClick();
    }

    // The engine owns these objects; the pointers stay usable until the base TearDown and are set
    // again for each test.
    GameManager* gm = nullptr;
    rw::meta::ChainController* chain = nullptr;
    rw::castles::CastlesUpgradesController* controller = nullptr;
    eng::GameObject* canvas = nullptr;

private:
    std::filesystem::path _savedRoot;
};

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(RestorePanelTest, OpensOnTheCurrentGroupWithItsCounterAndScrollBounds) {
    const Element F = Element::finished, W = Element::waitingForQueue, A = Element::available;
    struct Case {
        const char* what;
        int size;
        std::vector<Element> states; // the first states; the rest stay as the new record has them
        std::vector<int> shown;
        const char* counter;
        bool left, right;
    };
    const std::vector<Case> cases = {
        {"a new record", 24, {}, {0, 1, 2, 3}, "0/24", false, true},
        {"one group done, one bought of the next", 24, {F, F, F, F, W, A, A, A}, {4, 5, 6, 7}, "5/24", true, true},
        {"a castle of four", 4, {}, {0, 1, 2, 3}, "0/4", false, false},
        {"the last group open", 8, {F, F, F, F, A, A, A, A}, {4, 5, 6, 7}, "4/8", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Castles(c.size, 0);
        // Opening on a record without any states checks that the panel fills it up itself, one
        // state per element.
        Castle().upgradesStates.clear();
        if (!c.states.empty()) {
            // The full list is built from the catalogue first, because SetStates can only
            // overwrite entries that exist. With 24 elements and eight given states, the other
            // sixteen keep their defaults.
            Castle().upgradesStates = rw::castles::CastleProgress::GetCastleUpgradeStates(
                *controller->Progress()->CurrentCatalogue());
            SetStates(c.states);
        }
        RestorePanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Castle().upgradesStates.size(), static_cast<size_t>(c.size)) << "one state per element";
        EXPECT_EQ(panel->_itemsPool.size(), static_cast<size_t>(c.size));
        EXPECT_EQ(Shown(*panel), c.shown);
        // Elements waiting in the queue count as bought: four finished and one waiting give
        // "5/24".
        EXPECT_EQ(panel->_updagesCountText->text, c.counter);
        EXPECT_EQ(Interactable(panel->ButtonLeft), c.left);
        EXPECT_EQ(Interactable(panel->ButtonRight), c.right);
        EXPECT_EQ(controller->RestorePanel.Get(), panel) << "registered after building";
        panel->ButtonRightOnClick();
        // A new record of 24 moves from 0 to 1. The castle of four stays at 0 and the last group
        // of eight stays at 4, as nothing lies to the right.
        EXPECT_EQ(panel->currentItem(), c.shown[0] + (c.right ? 1 : 0)) << "right scrolls only within the castle";
        engine().Destroy(&panel->gameObject());
        // The step lets the destruction take effect before the next case opens another panel under
        // the same canvas.
        Step();
    }
}

TEST_F(RestorePanelTest, SlidesInToWhereTheLayoutPlacedIt) {
    Castles(24, 0);
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The menu's layout places its pieces after they are built.
    eng::RectTransform* rect = eng::RectTransform::Of(panel->gameObject());
    // The position is changed after the build and before the first frame, so the slide has to take
    // its target when it starts. A target remembered while building would bring the panel to the
    // wrong place.
    rect->SetAnchoredPosition({-170, 130});
    Step();
    EXPECT_LT(rect->anchoredPosition().y, 130) << "comes up from below the edge";
    Step(40, kDt);
    // The comparison is exact, so the slide must end on its target itself and not merely close to
    // it.
    EXPECT_EQ(rect->anchoredPosition(), eng::Vec2(-170, 130));
}

TEST_F(RestorePanelTest, BoughtLockedAndAffordableTilesOpenWhatTheyShould) {
    Castles(24, 150);
    EventLog events;
    // Set before the panel opens, so that tile 0 is built as already bought.
    SetStates({Element::waitingForQueue});
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);

    // A bought tile only previews as built.
    Tile(*panel, 0)->OnDownSelector();
    EXPECT_EQ(events.previews, (std::vector<std::string>{"e0:b"}));
    EXPECT_FALSE(Active(*panel, "ButtonBuy"));

    // An affordable tile previews and offers the buy button over itself; twice is no toggle.
    for (int i = 0; i < 2; ++i) {
        Tile(*panel, 1)->OnDownSelector();
        EXPECT_TRUE(Active(*panel, "ButtonBuy"));
        // The button follows the selected tile, so their horizontal positions are compared after
        // each of the two selections.
        EXPECT_FLOAT_EQ(panel->BuyButton->transform().position().x, Tile(*panel, 1)->transform().position().x);
    }
    EXPECT_EQ(events.previews.back(), "e1:f");

    // Scrolling ends the preview.
    panel->ButtonRightOnClick();
    EXPECT_EQ(events.previews.back(), "e1:s");
    EXPECT_FALSE(Active(*panel, "ButtonBuy"));
    // The scroll needs time to finish before the tile that came in is examined.
    Step(40, kDt);

    // A tile scrolled in from the locked group is chained: no price, and a click shows the
    // "Locked" pop-up instead of the buy button.
    UpgradeScrollViewItem* locked = Tile(*panel, 3);
    // One step to the right turns the shown elements 0 to 3 into 1 to 4, so the last slot now
    // holds the first element of the locked group.
    EXPECT_EQ(locked->upgradeElementID, 4);
    EXPECT_TRUE(locked->chained());
    EXPECT_FALSE(locked->PriceGroup->gameObject().activeSelf());
    locked->OnDownSelector();
    EXPECT_FALSE(Active(*panel, "ButtonBuy"));
    Step(60, kDt);
    EXPECT_FLOAT_EQ(panel->ChainedPopUp->GetComponent<eng::CanvasGroup>()->alpha, 1);
    // Clicking a chained tile must leave the record alone; just the pop-up reacts.
    EXPECT_EQ(Castle().upgradesStates[4].elementState, Element::locked);
}

TEST_F(RestorePanelTest, TooLittleGoldShowsTheMessageFlashesThePriceAndBuysNothing) {
    Castles(24, kPrice - 1);
    EventLog events;
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    UpgradeScrollViewItem* tile = Tile(*panel, 2);
    tile->OnDownSelector();
    EXPECT_TRUE(Active(*panel, "NoMoneyMessage"));
    EXPECT_FALSE(Active(*panel, "ButtonBuy"));
    Step(5, kDt);
    // White turning to red loses green, so a green part below 1 shows that the flash has begun.
    EXPECT_LT(tile->PriceText->color.g, 1) << "the price flashes red";
    // The button is hidden at this point. Calling its handler directly checks that the purchase
    // itself refuses, not just the display.
    panel->ButtonBuyOnClick();
    EXPECT_TRUE(events.bought.empty());
    EXPECT_EQ(Player().Gold, kPrice - 1);
    EXPECT_EQ(Castle().upgradesStates[2].elementState, Element::available);
    EXPECT_FALSE(GameManager::ButtonsClickBlock());

    // The message fades after five seconds.
    auto* group = panel->NoMoneyMessage->GetComponent<eng::CanvasGroup>();
    // With the five steps above this is 4.95 s after the message appeared, just before its fade
    // begins. The next 120 steps reach 6.15 s, when it must be gone.
    Step(490, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Step(120, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

// ---------------------------------------------------------------------------------------------
// Purchases

TEST_F(RestorePanelTest, PurchaseRaisesItsEventsSavesAndBlocksClicksForFourSeconds) {
    Castles(24, 1000);
    EventLog events;
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The embers are not checked until a quarter of a second has passed, both here and after the
    // purchase.
    Step(25, kDt);
    EXPECT_TRUE(Tile(*panel, 1)->availableUpgradeEmbers->gameObject().activeSelf()) << "affordable: embers";
    Buy(*panel, 1);
    Step(25, kDt);
    EXPECT_FALSE(Tile(*panel, 1)->availableUpgradeEmbers->gameObject().activeSelf()) << "bought: no embers";

    // Selecting gives the first preview and buying turns it into the built state, so one purchase
    // logs two entries for the same element.
    EXPECT_EQ(events.previews, (std::vector<std::string>{"e1:f", "e1:b"}));
    EXPECT_EQ(events.bought, (std::vector<std::string>{"e1"}));
    EXPECT_EQ(events.finals, (std::vector<int>{-1}));
    EXPECT_EQ(Player().Gold, 1000 - kPrice);
    EXPECT_EQ(Castle().upgradesStates[1].elementState, Element::waitingForQueue);
    EXPECT_TRUE(Tile(*panel, 1)->Upgraded);
    EXPECT_EQ(panel->_updagesCountText->text, "1/24");
    ASSERT_FALSE(chain->LastChain().empty());
    EXPECT_EQ(chain->LastChain().front().Get(), panel) << "the purchase chain starts at the panel";
    EXPECT_TRUE(log.Contains(RestorePanel::HandlingText));

    // A second settings object loads the stored data afresh, so the checks below see what was
    // saved and not what is in memory.
    rw::profile::PlayerSettings saved;
    saved.LoadLocal();
    const CastleData* savedCastle = saved.User.FindCastleById(0);
    ASSERT_NE(savedCastle, nullptr);
    EXPECT_EQ(savedCastle->upgradesStates[1].elementState, Element::waitingForQueue);
    EXPECT_EQ(saved.User.Gold, 1000 - kPrice);

    // Until the release every click is ignored, a purchase included.
    EXPECT_TRUE(GameManager::ButtonsClickBlock());
    // Together with the 25 steps after the purchase this is 3.9 s, still inside the four-second
    // block. The 20 steps further down bring it to 4.1 s, when clicks and the link are both
    // released.
    Step(365, kDt);
    Buy(*panel, 2);
    EXPECT_EQ(events.bought.size(), 1u);
    EXPECT_EQ(panel->currentItem(), 0);
    EXPECT_FALSE(panel->link.runNextChain);
    Step(20, kDt);
    EXPECT_FALSE(GameManager::ButtonsClickBlock());
    EXPECT_TRUE(panel->link.runNextChain);
    Buy(*panel, 2);
    EXPECT_EQ(events.bought.size(), 2u);
}

TEST_F(RestorePanelTest, FourthOfAGroupOpensTheNextFourAndTheUnchainingScrollKeepsItsTiming) {
    Castles(24, 10000);
    EventLog events;
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        Buy(*panel, slot);
        // Each purchase blocks clicks for four seconds; without the wait the next Buy would be
        // ignored and the group would never fill up.
        Step(410, kDt);
    }
    Buy(*panel, 3);
    for (int n = 0; n < 8; ++n) {
        // The fourth purchase moves the whole group from waiting to finished and opens elements 4
        // to 7 in the record at once. The panel shows this later, after the unchaining.
        EXPECT_EQ(Castle().upgradesStates[static_cast<size_t>(n)].elementState,
                  n < 4 ? Element::finished : Element::available)
            << n;
    }
    EXPECT_EQ(events.bought.size(), 4u);

    // The panel waits for the castle's word, with its clicks blocked.
    Step(600, kDt);
    EXPECT_TRUE(GameManager::ButtonsClickBlock());
    EXPECT_EQ(Shown(*panel), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(panel->link.runNextChain);

    EventManager::Current().CallOnUnchainUpgradesNeeded(nullptr);
    EXPECT_TRUE(panel->startedUnchaining);
    EXPECT_FALSE(Interactable(panel->ButtonLeft));
    EXPECT_FALSE(Interactable(panel->ButtonRight));
    // Four steps lead from 0 to 4: the first at once, the others at 0.26, 0.52 and 0.78 s. The 26
    // and 52 steps below add up to that last moment.
    EXPECT_EQ(panel->currentItem(), 1) << "the first step at once";
    Step(26, kDt);
    EXPECT_EQ(panel->currentItem(), 2) << "then one step every 0.26 s";
    Step(52, kDt);
    EXPECT_EQ(Shown(*panel), (std::vector<int>{4, 5, 6, 7}));
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(ChainShown(Tile(*panel, slot))) << "scrolled in chained, slot " << slot;
    }
    // The last step at 0.78 s and its wait; a second more, then the chains break 0.5 s apart
    // from 2.04 s (each wait ends on the frame that passes it).
    Step(121, kDt); // 1.99 s
    EXPECT_TRUE(ChainShown(Tile(*panel, 0)));
    // The first chain breaks at about 2.04 s, so it holds at 1.99 s and is gone at 2.15 s, while
    // the second one has until about 2.54 s.
    Step(16, kDt); // 2.15 s
    EXPECT_FALSE(ChainShown(Tile(*panel, 0)));
    EXPECT_TRUE(ChainShown(Tile(*panel, 1)));
    Step(55, kDt); // 2.70 s
    EXPECT_FALSE(ChainShown(Tile(*panel, 1)));
    EXPECT_TRUE(ChainShown(Tile(*panel, 2)));
    // Three seconds after the first break the panel hands over and restarts the chain.
    Step(229, kDt); // 4.99 s
    EXPECT_TRUE(GameManager::ButtonsClickBlock());
    // Cleared by hand so that finding it true again below can only come from the restart at the
    // end of the unchaining.
    chain->isWorking = false;
    // The hand-over falls three seconds after the first break, at about 5.04 s: clicks are still
    // blocked at 4.99 s and free at 5.25 s.
    Step(26, kDt); // 5.25 s
    EXPECT_FALSE(GameManager::ButtonsClickBlock());
    EXPECT_FALSE(panel->startedUnchaining);
    EXPECT_TRUE(panel->link.runNextChain);
    EXPECT_TRUE(chain->isWorking) << "the start-up chain runs again";
    EXPECT_TRUE(Interactable(panel->ButtonLeft));
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(Tile(*panel, slot)->chained());
    }
}

TEST_F(RestorePanelTest, UnchainRequestWithoutACompletedGroupScrollsNothing) {
    Castles(24, 10000);
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EventManager::Current().CallOnUnchainUpgradesNeeded(nullptr);
    EXPECT_FALSE(panel->startedUnchaining);
    // A full second would have been enough for all four steps of an unchaining scroll, the last of
    // which comes at 0.78 s.
    Step(100, kDt);
    EXPECT_EQ(panel->currentItem(), 0);
}

TEST_F(RestorePanelTest, FinalPurchaseCarriesTheCastleReleasesAfterTwoSecondsAndSlidesThePanelOut) {
    // With four elements the first group is also the whole castle, so the fourth purchase finishes
    // the castle and has no next group to open.
    Castles(4, 10000);
    EventLog events;
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Step(40, kDt); // slid in
    for (int slot = 0; slot < 3; ++slot) {
        Buy(*panel, slot);
        Step(410, kDt);
    }
    Buy(*panel, 3);
    // The last entry is the id of castle 0, carried by the final purchase alone; the -1 entries
    // are purchases without it.
    EXPECT_EQ(events.finals, (std::vector<int>{-1, -1, -1, 0}));
    EXPECT_EQ(Castle().castleState, CastleData::CastleUpgradeState::finished);
    EXPECT_EQ(Player().FindCastleById(1)->castleState, CastleData::CastleUpgradeState::available);
    EXPECT_EQ(panel->_updagesCountText->text, "4/4");
    Step(40, kDt);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "slid out";
    // 1.9 s after the final purchase clicks are still blocked, and the next 20 steps reach 2.1 s.
    // The final release thus comes after two seconds, not after the usual four.
    Step(150, kDt);
    EXPECT_TRUE(GameManager::ButtonsClickBlock());
    Step(20, kDt);
    EXPECT_FALSE(GameManager::ButtonsClickBlock());
    EXPECT_FALSE(panel->link.runNextChain) << "the link keeps waiting after the castle's end";

    // The next purchase's chain hands over once, not once more for the wait left behind.
    const int handled = log.Count(rw::castles::CastlesUpgradesController::HandlingText);
    // Handle begins a new wait and setting the flag lets it through. If the wait of the final
    // purchase were still alive it would see the same flag, and the count would rise by two.
    panel->Handle();
    panel->link.runNextChain = true;
    Step(3, kDt);
    EXPECT_EQ(log.Count(rw::castles::CastlesUpgradesController::HandlingText), handled + 1);
}

TEST_F(RestorePanelTest, ConfirmedPurchasePassesTheSameChecks) {
    Castles(24, kPrice - 1);
    EventLog events;
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Plays the part of the confirm window: it raises the confirm event with the buy flag set and
    // leaves the decision to the panel.
    auto confirm = [] {
        auto data = std::make_shared<rw::core::EventData>("OnConfirmUpgradeEvent");
        data->Set(Keys::buy, true);
        EventManager::Current().CallOnConfirmUpgradeEvent(data);
    };
    confirm(); // nothing selected
    Tile(*panel, 0)->OnDownSelector();
    confirm(); // not enough gold
    EXPECT_TRUE(events.bought.empty());
    EXPECT_EQ(Player().Gold, kPrice - 1);
    EXPECT_EQ(Castle().upgradesStates[0].elementState, Element::available);

    Player().Gold = kPrice;
    // ButtonsClickBlock returns a reference to shared state, so the test can set and clear the
    // block directly. Gold and selection are already right here, which leaves the block as the
    // sole reason for the refusal.
    GameManager::ButtonsClickBlock() = true;
    confirm(); // blocked
    EXPECT_TRUE(events.bought.empty());
    GameManager::ButtonsClickBlock() = false;
    confirm();
    EXPECT_EQ(events.bought, (std::vector<std::string>{"e0"}));
    EXPECT_EQ(Player().Gold, 0);
    // Waiting out the four seconds rules out the click block as the reason why the last
    // confirmation buys nothing.
    Step(410, kDt);
    confirm(); // the selection went with the purchase
    EXPECT_EQ(events.bought.size(), 1u);
    EXPECT_EQ(Player().Gold, 0);
}

// ---------------------------------------------------------------------------------------------
// Lifetime

TEST_F(RestorePanelTest, WhileTheStartUpChainRunsOnlyAGuidedPurchaseTakesElementClicks) {
    Castles(24, 1000);
    EventLog events;
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Stands for a start-up chain that hasn't finished; while it runs, a click on an element must
    // give neither a preview nor a buy button.
    chain->isWorking = true;
    Tile(*panel, 0)->OnDownSelector();
    EXPECT_TRUE(events.previews.empty()) << "the chain still runs";
    EXPECT_FALSE(Active(*panel, "ButtonBuy"));

    // A tutorial step that guides the purchase is the director's action.
    auto* director = engine().CreateGameObject("Tutorials")->AddComponent<rw::tutorials::MainTutorialsManager>();
    rw::tutorials::TutorialStep step;
    step.tutorialActionType = rw::tutorials::TutorialActionType::custom;
    step.customTutorialData.customActionType = rw::tutorials::TutorialNodeData::CustomActionType::UpgradePurchasing;
    // The director keeps a plain pointer to a local variable, so it is set back to null before the
    // step goes out of scope at the end of the test.
    director->currentAction = &step;
    Tile(*panel, 0)->OnDownSelector();
    EXPECT_EQ(events.previews.size(), 1u);
    EXPECT_TRUE(Active(*panel, "ButtonBuy"));
    director->currentAction = nullptr;
}

TEST_F(RestorePanelTest, NothingOfThePanelRunsAfterItsSceneIsGone) {
    Castles(24, 1000);
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Buy(*panel, 0);
    // With the gold gone, selecting the next tile brings up the no-money message, so the panel is
    // destroyed with two timers pending: the click release and the fade.
    Player().Gold = 0;
    Tile(*panel, 1)->OnDownSelector(); // the no-money message's fade is pending
    ASSERT_TRUE(GameManager::ButtonsClickBlock());
    engine().Destroy(&panel->gameObject());
    // Seven seconds run past both the four-second release and the five-second message, so a timer
    // that outlived the panel would have fired.
    Step(700, kDt);
    // The block is static and isn't reset by destroying the panel, so finding it still true proves
    // that the release did not run.
    EXPECT_TRUE(GameManager::ButtonsClickBlock()) << "the 4 s release went with the panel";
    // These events have no panel left to reach; the remaining steps would bring out a handler that
    // still pointed at it.
    EventManager::Current().CallOnUnchainUpgradesNeeded(nullptr);
    EventManager::Current().CallOnResourceCollectedGlobalEvent(nullptr);
    Step(10, kDt);
}

TEST_F(RestorePanelTest, DestroyedTileNoLongerHearsTutorialStarts) {
    Castles(24, 1000);
    auto* tutorials = engine().CreateGameObject("Tutorials")->AddComponent<rw::tutorials::MainTutorialsManager>();
    tutorials->TutorialsActivated = true;
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Other listeners may be subscribed already, so the test compares against this count and not
    // against fixed numbers.
    const size_t before = EventManager::OnTutorialStarted.HandlerCount();
    Tile(*panel, 1)->InitArrow(); // waits for the tutorial to start
    EXPECT_EQ(EventManager::OnTutorialStarted.HandlerCount(), before + 1);
    engine().Destroy(&panel->gameObject());
    // The handler is removed together with the tile, so the count is read after the frame that
    // completes the destruction.
    Step();
    EXPECT_EQ(EventManager::OnTutorialStarted.HandlerCount(), before);
    // Raised once more with the tile gone: a handler left behind would run on a destroyed object.
    EventManager::Current().CallOnTutorialStarted(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The hint arrow

TEST_F(RestorePanelTest, HintArrowShowsOnCastleZeroOnceItsFirstElementIsBought) {
    Castles(24, 1000);
    engine().CreateGameObject("Cache")->AddComponent<rw::core::UIPrefabCache>(
        rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/MainMenu"));
    RestorePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Raises the arrow request with a given priority. The panel answers to 2 and leaves 1 alone,
    // as the checks below show.
    auto ask = [](int priority) {
        auto data = std::make_shared<rw::core::EventData>("OnArrowShowNeeded");
        data->Set(Keys::priority, priority);
        EventManager::Current().CallOnArrowShowNeeded(data);
    };
    ask(2);
    // -1 stands for no arrow, since 0 would be a valid element number.
    EXPECT_EQ(Player().RestorePanelArrowId, -1) << "element 0 is not bought yet";
    Buy(*panel, 0);
    Step(410, kDt);
    ask(1);
    EXPECT_EQ(Player().RestorePanelArrowId, -1) << "not the panel's priority";
    ask(2);
    // Element 0 is bought, so the arrow goes to element 1, and its object is named after that
    // number.
    EXPECT_EQ(Player().RestorePanelArrowId, 1);
    ASSERT_NE(Tile(*panel, 1)->arrow(), nullptr);
    EXPECT_EQ(Tile(*panel, 1)->arrow()->name(), "Arrow1");
    // The position is read after 1.5 s. The arrow has to stand at the tile's horizontal position
    // and more than 75 units above it.
    Step(150, kDt);
    const eng::Vec3 arrowAt = Tile(*panel, 1)->arrow()->transform().position();
    const eng::Vec3 tileAt = Tile(*panel, 1)->transform().position();
    EXPECT_FLOAT_EQ(arrowAt.x, tileAt.x);
    EXPECT_GT(arrowAt.y, tileAt.y + 75) << "above the tile, pointing down at it";

    Buy(*panel, 1);
    EXPECT_EQ(Player().RestorePanelArrowId, -1) << "buying removes the arrow";
    // The id is cleared at once by the purchase, while the arrow's object is looked for after one
    // more frame, when its removal has taken effect.
    Step();
    EXPECT_EQ(panel->gameObject().FindChild("Arrow1"), nullptr);
}

} // namespace
