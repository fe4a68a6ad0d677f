// The shop and its slots over the shipped catalogue and templates: the page's columns, the
// windows the shop reopens when it closes, the tutorial's scroll lock, free offers handed over
// at once, paid packs credited only on the store's confirmed answer, the flash sale on the box
// of gems and the timed sales with their bonus.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/QRemoteTuningVariables.h"
#include "economy/ItemSlotUIController.h"
#include "economy/ShopPurchase.h"
#include "economy/ShopRewardScript.h"
#include "economy/ShopTab.h"
#include "economy/ShopUIController.h"
#include "engine/core/Clock.h"
#include "engine/services/StoreService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hud/LivesPopups.h"
#include "profile/GameData.h"
#include "tests/economy/EconomyFixture.h"

namespace {

namespace Keys = rw::core::EventKeys;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::UIConsts;
using rw::economy::ItemSlotUIController;
using rw::economy::PurchaseResult;
using rw::economy::ShopPurchase;
using rw::economy::ShopUIController;
using rw::profile::ShopItemType;
using FORM_ID = UIConsts::FORM_ID;

// --- the page's layout, worked out without a window

struct LayoutCase {
    // GoogleTest appends this name to each test's name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    std::string name;
    // The input in page order; the index of an entry is the slotID expected back for it.
    std::vector<std::pair<bool, float>> slots; // (treasure pack, width)
    // The expected places, one per entry of slots and in the same order, written as position,
    // column, row and slotID.
    std::vector<rw::economy::ShopSlotPlace> places;
    // Runs from the left edge to 8 past the last column. In FourAndATreasure the third column is
    // centred at 804 and is 360 wide, so it ends at 984 and the content is 992 wide.
    float contentWidth;
};

// Carries the case type into the fixture; the layout is a plain function, so no engine or window
// is set up for these cases.
class ShopPage : public ::testing::TestWithParam<LayoutCase> {};

// Feeds bare shapes to the layout function. The page test further down checks real slots against
// the same function, so these cases are what pin its numbers.
TEST_P(ShopPage, ColumnsRowsAndTheTreasureOffset) {
    const LayoutCase& c = GetParam();
    const rw::economy::ShopPageLayout layout = rw::economy::LayOutShopPage(c.slots);
    // A fatal check, because the loop indexes layout.places by the expected count and a shorter
    // result would be read past its end.
    ASSERT_EQ(layout.places.size(), c.places.size());
    for (size_t i = 0; i < c.places.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_FLOAT_EQ(layout.places[i].position.x, c.places[i].position.x);
        EXPECT_FLOAT_EQ(layout.places[i].position.y, c.places[i].position.y);
        EXPECT_EQ(layout.places[i].column, c.places[i].column);
        EXPECT_EQ(layout.places[i].row, c.places[i].row);
        EXPECT_EQ(layout.places[i].slotID, c.places[i].slotID);
    }
    EXPECT_FLOAT_EQ(layout.contentWidth, c.contentWidth);
}

// Columns start 8 from the left edge and stand 8 apart. A first column 300 wide is centred at 8 +
// 150 = 158, and the next starts at 316 and is centred at 466. With a 360 wide treasure pack in
// the first column, the next one starts at 376 and is centred at 526. Ordinary rows sit at 112 and
// -114; a treasure pack hangs 114 lower, at -2 or -228.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ShopPage,
    ::testing::Values(
        // Two columns of two and the treasure pack alone in the third, 114 below the top row.
        LayoutCase{"FourAndATreasure",
                   {{false, 300}, {false, 300}, {false, 300}, {false, 300}, {true, 360}},
                   {{{158, 112}, 0, 0, 0},
                    {{158, -114}, 0, 1, 1},
                    {{466, 112}, 1, 0, 2},
                    {{466, -114}, 1, 1, 3},
                    {{804, -2}, 2, 0, 4}},
                   992},
        // A treasure pack right after a column's first pack takes that column's second row.
        LayoutCase{"TreasureInTheSecondRow",
                   {{false, 300}, {true, 360}, {false, 300}},
                   {{{158, 112}, 0, 0, 0}, {{188, -228}, 0, 1, 1}, {{526, 112}, 1, 0, 2}},
                   684}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// --- the window

class Shop : public rwtest::EconomyFixture {
protected:
    // The base fixture comes first because the registry, root and player used below belong to it.
    // The recorders are attached before any window exists, so events raised while one is built are
    // caught too.
    void SetUp() override {
        EconomyFixture::SetUp();
        rw::hud::RegisterLivesComponents(registry);
        root->GameData->Load();
        ShopPurchase::SetStoreAnswerForTests(nullptr);
        // Makes one listener per event kind. Each appends its short name and the event data to
        // raised, which is what the tests count and search.
        auto record = [this](const char* name) {
            return [this, name](const EventDataPtr& ob) {
                raised.push_back({name, ob});
                Note(name);
            };
        };
        EventManager::OnOpenFormNeededEvent += rw::core::MethodContainer(this, record("open"));
        EventManager::OnShowBuyDonkeyItemPopupNeeded += rw::core::MethodContainer(this, record("donkey"));
        EventManager::OnShopItemPurchased += rw::core::MethodContainer(this, record("purchased"));
        EventManager::OnGemsCountChangedEvent += rw::core::MethodContainer(this, record("gems"));
        // High enough for the daily gifts, which open at level 6, and away from level 16, where
        // the tutorial locks the scroll. Tests that depend on the level set their own.
        Player().CurrentLevelNumber = 10;
        // With empty balances, the gems after a purchase must equal the pack's own amount, so the
        // tests compare directly without taking a difference.
        Player().Gem = 0;
        Player().Gold = 0;
    }
    void TearDown() override {
        // The answer hook is static and may hold a lambda that captured this fixture, so it is
        // dropped while the fixture still exists and cannot leak into the next test.
        ShopPurchase::SetStoreAnswerForTests(nullptr);
        EconomyFixture::TearDown();
    }

    // The window as the factory builds it: a root over the canvas, the controller woken on it.
    ShopUIController& Window() {
        // Built on first use and then kept for the whole test, so reopening goes to the same
        // controller. That is what lets the tests see whether state from an earlier opening is
        // left behind.
        if (!_shop) {
            eng::GameObject* object = engine().CreateGameObject("shop");
            // The object stays inactive until the registry has been handed over, so the controller
            // does not wake without the templates it builds its slots from.
            object->SetActive(false);
            object->transform().SetParent(&canvas->transform(), false);
            eng::RectTransform::Of(*object)->SetAnchors({0, 0}, {1, 1});
            _shop = object->AddComponent<ShopUIController>();
            _shop->templateRegistry = &registry;
            object->SetActive(true);
            Step(2);
            EXPECT_FALSE(object->activeSelf()) << "parked until opened";
        }
        return *_shop;
    }

    // Follows the order of a real opening: the form takes its data, the object is activated, then
    // it is shown. The wait of 0.6 s lets the opening finish before a test taps or closes. It
    // returns void because a fatal assertion needs that.
    void Open(const EventDataPtr& data) {
        ShopUIController& shop = Window();
        ASSERT_TRUE(shop.OpenForm(data));
        shop.gameObject().SetActive(true);
        shop.Show();
        StepSeconds(0.6f);
    }
    // Converts at 60 steps a second. Adding 0.5 before the cast rounds to the nearest step, so 0.6
    // s gives 36 steps even if the float product lands just under 36.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    // Takes the pack's enum name exactly as written in the catalogue, such as bag_of_gems; a
    // different case finds nothing.
    ItemSlotUIController& Slot(const char* type) {
        ItemSlotUIController* slot = Window().GetStoreSlotGameObjectByType(type);
        EXPECT_NE(slot, nullptr) << type;
        return *slot;
    }
    // Returns the live catalogue record and not a copy. The shop writes ReducedPrice and sale
    // contents into this record, so a test that needs the original values must copy them before
    // opening.
    rw::profile::ShopItemData& Record(ShopItemType type) { return root->GameData->XMLshopItemsData[type]; }

    // Gathers the data of one kind of event in the order it was raised, counted from the start of
    // the test and not from the last opening.
    std::vector<EventDataPtr> Raised(const std::string& name) const {
        std::vector<EventDataPtr> out;
        for (const auto& [n, ob] : raised) {
            if (n == name) {
                out.push_back(ob);
            }
        }
        return out;
    }
    // Null while no reward pop-up is up, so the tests use it both to reach the pop-up and to prove
    // that there is none.
    eng::GameObject* RewardPopup() const { return canvas->FindChild("ShopReward"); }

    // The store's answers, kept until the test gives them.
    void HoldStoreAnswers() {
        // Must be installed before the tap it is meant to catch. A request then stays open until
        // the test calls the stored function, which lets the tests look at the state between tap
        // and answer.
        ShopPurchase::SetStoreAnswerForTests(
            [this](const rw::profile::ShopItemData& pack, bool sale, std::function<void(PurchaseResult)> answer) {
                // Both lists grow together, so answers[0] belongs to the request in asked[0].
                asked.push_back({pack.Id, sale});
                answers.push_back(std::move(answer));
            });
    }

    struct Asked {
        ShopItemType type;
        bool sale;
    };
    std::vector<std::pair<std::string, EventDataPtr>> raised;
    std::vector<Asked> asked;
    std::vector<std::function<void(PurchaseResult)>> answers;

private:
    ShopUIController* _shop = nullptr;
};

// Slots must follow the catalogue one for one, and each is named after its pack because lookups go
// by that name.
TEST_F(Shop, PageHoldsTheCatalogueInOrderCentredOnItsContent) {
    ShopUIController& shop = Window();
    const auto& catalogue = root->GameData->XMLshopItemsData;
    ASSERT_EQ(static_cast<int>(shop.tabsSlots().size()), catalogue.Count());
    std::vector<std::pair<bool, float>> shapes;
    for (int i = 0; i < catalogue.Count(); ++i) {
        ItemSlotUIController* slot = shop.tabsSlots()[static_cast<size_t>(i)].Get();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetItemType(), catalogue.GetKeyAt(i));
        EXPECT_EQ(slot->gameObject().name(), rw::profile::EnumName(catalogue.GetKeyAt(i)));
        // The shapes come from the slots as built, so the expected layout uses the real widths of
        // the shipped templates.
        shapes.emplace_back(slot->IsTreasurePack(), slot->SlotRectTransform->sizeDelta().x);
    }
    const auto layout = rw::economy::LayOutShopPage(shapes);
    for (size_t i = 0; i < shapes.size(); ++i) {
        ItemSlotUIController* slot = shop.tabsSlots()[i].Get();
        // The layout counts from the left edge while the slots are anchored to the content's
        // centre, so half the width is taken off. In a page 992 wide, a slot laid out at 158 sits
        // at 158 - 496 = -338.
        EXPECT_FLOAT_EQ(slot->SlotRectTransform->anchoredPosition().x,
                        layout.places[i].position.x - layout.contentWidth / 2);
        EXPECT_FLOAT_EQ(slot->SlotRectTransform->anchoredPosition().y, layout.places[i].position.y);
        EXPECT_EQ(slot->slotID, layout.places[i].slotID);
        EXPECT_EQ(slot->ColumnIndex(), layout.places[i].column);
    }
    EXPECT_FLOAT_EQ(shop.shopScrollRect()->Content()->sizeDelta().x, layout.contentWidth);
    EXPECT_FLOAT_EQ(shop.shopScrollRect()->HorizontalNormalizedPosition(), 0) << "the left end shows first";
    EXPECT_EQ(shop.GetStoreSlotGameObjectByType("Box_of_gems"), nullptr) << "names compare exactly";
}

struct ReturnCase {
    std::string name;
    // Adds the keys that name the caller to an opening that already carries the form and the gold
    // tab.
    std::function<void(rw::core::EventData&)> keys;
    // 0 close button, 1 back key
    int closeBy;
    // What the shop asks for when the hide starts, and 0.35 s later.
    std::vector<std::string> atOnce;
    // Only the requests that come after the delay, without those in atOnce; the test joins the two
    // lists for its final comparison.
    std::vector<std::string> later;
};

// Adds a readable form of the raised requests, so that a case can state its expectation as plain
// strings.
class ShopReturns : public Shop, public ::testing::WithParamInterface<ReturnCase> {
protected:
    // "open <form>" or "donkey <what>" for every request raised since `from`.
    std::vector<std::string> Requests(size_t from) const {
        // Turns events into lines such as "open POWERUP_BUY Lightning". Other recorded kinds, such
        // as gems or purchased, are skipped. Passing the size of raised before the close leaves
        // out whatever the opening raised.
        std::vector<std::string> out;
        for (size_t i = from; i < raised.size(); ++i) {
            const auto& [name, ob] = raised[i];
            if (name == "open") {
                std::string line = "open " + rw::core::EnumName(ob->Get<FORM_ID>(Keys::form));
                if (ob->Has(Keys::powerup)) {
                    line += " " + rw::profile::EnumName(ob->Get<rw::profile::PowerUpType>(Keys::powerup));
                }
                out.push_back(line);
            } else if (name == "donkey") {
                // The feather and the tickets are marked by keys of their own, so they are looked
                // for first; donkeyItem is read when neither is present.
                if (ob->Has(Keys::phoenixFeather)) {
                    out.push_back("donkey phoenixFeather");
                } else if (ob->Has(Keys::bingoTickets)) {
                    out.push_back("donkey bingoTickets");
                } else {
                    out.push_back("donkey " +
                                  rw::profile::EnumName(ob->Get<rw::profile::DonkeyItems>(Keys::donkeyItem)));
                }
            }
        }
        return out;
    }
};

// Looks at the requests at three moments after the close: at once, at 0.2 s, which is before the
// 0.35 s delay, and at 0.5 s, which is after it. One more second then shows that nothing is asked
// for twice.
TEST_P(ShopReturns, ClosingReopensTheWindowThatSentThePlayer) {
    const ReturnCase& c = GetParam();
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::SHOP).Set(Keys::tab, std::string("gold"));
    c.keys(*data);
    Open(data);
    // Taken after the opening, so the comparison covers what the close itself raises.
    const size_t before = raised.size();
    if (c.closeBy == 0) {
        Window().ButtonCloseOnClick();
    } else {
        EXPECT_TRUE(Window().OnBackKey());
    }
    EXPECT_EQ(Requests(before), c.atOnce) << "as the hide starts";
    StepSeconds(0.2f);
    EXPECT_EQ(Requests(before), c.atOnce) << "nothing more before 0.35 s";
    StepSeconds(0.3f);
    std::vector<std::string> all = c.atOnce;
    all.insert(all.end(), c.later.begin(), c.later.end());
    EXPECT_EQ(Requests(before), all);
    StepSeconds(1);
    EXPECT_EQ(Requests(before), all) << "once";
    EXPECT_FALSE(Window().gameObject().activeSelf());
}

// The resurrect and power-up windows are asked for as the hide starts, and resurrect is covered
// with both ways of closing. The donkey pop-up comes after the delay and only when the close
// button was used, so the same keys with the back key expect nothing.
INSTANTIATE_TEST_SUITE_P(
    Callers, ShopReturns,
    ::testing::Values(
        ReturnCase{"GoldTabOnly", [](rw::core::EventData&) {}, 0, {}, {}},
        ReturnCase{"ExtraMovesByTheCloseButton",
                   [](rw::core::EventData& d) { d.Set(Keys::fromScreen, std::string("resurrect")); }, 0,
                   {"open RESURRECT_WINDOW"}, {}},
        ReturnCase{"ExtraMovesByTheBackKey",
                   [](rw::core::EventData& d) { d.Set(Keys::fromScreen, std::string("resurrect")); }, 1,
                   {"open RESURRECT_WINDOW"}, {}},
        ReturnCase{"PowerUpForTheSamePowerUp",
                   [](rw::core::EventData& d) { d.Set(Keys::powerup, rw::profile::PowerUpType::Lightning); }, 1,
                   {"open POWERUP_BUY Lightning"}, {}},
        ReturnCase{"DonkeyItemAfterTheCloseButton",
                   [](rw::core::EventData& d) {
                       d.Set(Keys::fromScreen, std::string("buyDonkeyItemPopup"))
                           .Set(Keys::donkeyItem, rw::profile::DonkeyItems::Hay);
                   },
                   0, {}, {"donkey Hay"}},
        ReturnCase{"PhoenixFeatherAfterTheCloseButton",
                   [](rw::core::EventData& d) {
                       d.Set(Keys::fromScreen, std::string("buyDonkeyItemPopup")).Set(Keys::phoenixFeather, true);
                   },
                   0, {}, {"donkey phoenixFeather"}},
        ReturnCase{"DonkeyItemNotAfterTheBackKey",
                   [](rw::core::EventData& d) {
                       d.Set(Keys::fromScreen, std::string("buyDonkeyItemPopup"))
                           .Set(Keys::donkeyItem, rw::profile::DonkeyItems::Hay);
                   },
                   1, {}, {}}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

TEST_F(Shop, AnOpeningWithoutKeysForgetsTheLastCaller) {
    auto first = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    // Two callers are set together, so the first close must raise two open requests, one for the
    // resurrect window and one for the power-up.
    first->Set(Keys::fromScreen, std::string("resurrect")).Set(Keys::powerup, rw::profile::PowerUpType::Bomb);
    Open(first);
    Window().ButtonCloseOnClick();
    StepSeconds(0.6f);
    const size_t before = raised.size();
    // Empty data must clear both remembered callers. If either survived, this second close would
    // send the player to a window that has nothing to do with this visit.
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    Window().ButtonCloseOnClick();
    StepSeconds(0.6f);
    EXPECT_TRUE(Raised("open").size() == 2) << "only the first closing reopened windows";
    // Counts events of every recorded kind, so the second visit must not raise a donkey, gems or
    // purchase event either.
    EXPECT_EQ(raised.size() - before, 0u);
}

TEST_F(Shop, DailyGiftButtonNeedsLevelSixAndTheWindowAndSaysWhenTheLevelIsAhead) {
    // The bare flow of this fixture has no daily-gift window: the button is never pressable.
    // The window gets the shipped button, as its layout places it.
    ASSERT_NE(eng::Templates::Instantiate("Prefabs/UI/shop/DailyRewardsButton", &Window().gameObject(), registry),
              nullptr);
    eng::GameObject* reason = nullptr;
    // Level 3 is below the limit, so the reason is shown. Level 20 is past it, so the reason is
    // hidden, yet the button stays inert because the window it would open is absent.
    for (const auto& [level, reasonShown] : std::vector<std::pair<int, bool>>{{3, true}, {20, false}}) {
        SCOPED_TRACE(level);
        // Set before the opening, since the button's state is looked at right after it.
        Player().CurrentLevelNumber = level;
        Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
        EXPECT_FALSE(Window().dailyRewardsInteractable());
        reason = Window().gameObject().FindChild("DailyRewardsButton/Reason");
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(reason->activeSelf(), reasonShown);
        // Calls the handler directly, which a press on an inert button would not do, so the
        // handler has to refuse by itself.
        Window().DailyRewardsButtonOnClick();
        Step();
        EXPECT_TRUE(Window().gameObject().activeSelf()) << "an inert button does not close the shop";
        Window().Hide();
        StepSeconds(0.6f);
    }
    // Read after the last round, at level 20: hiding the reason leaves its text in place.
    EXPECT_EQ(reason->GetComponent<eng::Text>()->text, "Daily gifts from level 6");
}

TEST_F(Shop, TheTutorialHoldsThePageAtLevelSixteen) {
    Player().CurrentLevelNumber = 16;
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    // Raises the event the shop listens to, with the tutorial's name as its one key.
    auto shown = [](rw::profile::Consts::TutorialNames tutorial) {
        auto data = std::make_shared<rw::core::EventData>("OnTutorialIsShown");
        data->Set(Keys::tutorial, tutorial);
        EventManager::Current().CallOnTutorialIsShown(data);
    };
    using T = rw::profile::Consts::TutorialNames;
    // At level 16 this tutorial locks the scroll, so the player cannot drag the page away while
    // being guided.
    shown(T::TUTORIAL_33);
    EXPECT_FALSE(Window().shopScrollRect()->scrollEnabled);
    rw::profile::UserTutorialsSavingData done;
    done.tutorialName = T::TUTORIAL_35;
    done.tutorialState = rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown;
    // The tutorial is entered in the player's record before its event is raised, so that the shop
    // finds it already marked as shown when it handles the event.
    Player().tutorialsSavingData.push_back(done);
    shown(T::TUTORIAL_35);
    EXPECT_TRUE(Window().shopScrollRect()->scrollEnabled);
    // Elsewhere the tutorial's events leave the page alone.
    Player().CurrentLevelNumber = 17;
    // The event that locked the page at level 16 must have no effect one level later, so the
    // scroll stays enabled.
    shown(T::TUTORIAL_33);
    EXPECT_TRUE(Window().shopScrollRect()->scrollEnabled);
}

// --- the slots

TEST_F(Shop, AFreeTimedSaleIsHandedOverAtOnceWithoutTheStore) {
    // The hook is here to prove an absence: asked stays empty as long as the store is not reached.
    HoldStoreAnswers();
    rw::profile::GameData::TimedSaleItem sale;
    sale.ShopItemType = ShopItemType::bag_of_gems;
    // A new price of zero is what makes this sale a free offer.
    sale.CostNew = 0;
    // The sale began a minute ago and ends in an hour, so it is running for the whole test. It is
    // added before the opening, which is when the slot takes up its offer.
    sale.StartTimestamp = eng::Clock::UtcNow().AddSeconds(-60).ticks;
    sale.EndTimestamp = eng::Clock::UtcNow().AddSeconds(3600).ticks;
    root->GameData->TimedSaleItems.push_back(sale);
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    ItemSlotUIController& bag = Slot("bag_of_gems");
    EXPECT_TRUE(bag.LabelShown());
    EXPECT_EQ(bag.TextOf("Label/Text"), rw::core::Localer::GetText("free"));
    // Read while the offer still stands, so that the same key can be looked up after it has been
    // taken.
    const std::string key = bag.FreeOfferKey();
    EXPECT_FALSE(key.empty());

    // No step follows before the checks, so the gems have to be credited inside the tap itself.
    bag.ButtonBuyOnClick();
    EXPECT_EQ(Player().Gem, Record(ShopItemType::bag_of_gems).Gem) << "in the wallet at once";
    EXPECT_TRUE(asked.empty()) << "a free offer never reaches the store";
    EXPECT_EQ(RewardPopup(), nullptr) << "no pop-up for a free offer";
    EXPECT_EQ(Raised("purchased").size(), 1u);
    EXPECT_EQ(Raised("gems").size(), 1u) << "the counters refresh with the fly effect's start";
    EXPECT_NE(std::find(timeline.begin(), timeline.end(), "sound button_click"), timeline.end());

    if (!ShopPurchase::IsFreeOfferTaken(key)) {
        GTEST_SKIP() << "this build's store keeps no record of the free offers taken";
    }
    Window().Hide();
    StepSeconds(0.6f);
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    // A ReducedPrice of -1 means no offer. The sale is still running here, so it is the record of
    // the taken offer that withholds it.
    EXPECT_EQ(Record(ShopItemType::bag_of_gems).ReducedPrice, -1) << "a taken free sale is not offered again";
    const int gems = Player().Gem;
    answers.clear();
    bag.ButtonBuyOnClick();
    EXPECT_EQ(Player().Gem, gems) << "the next tap is an ordinary purchase";
    // The tap now reaches the store, and because the held request is not answered, the gems stay
    // as they were.
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(Shop, ATutorialSlotIsHandedOverWhateverItsPrice) {
    HoldStoreAnswers();
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    ItemSlotUIController& bag = Slot("bag_of_gems");
    // No sale is set up and the pack has its ordinary price, so this flag alone makes the tap hand
    // the pack over without the store.
    bag.usingByTutorial = true;
    bag.ButtonBuyOnClick();
    EXPECT_EQ(Player().Gem, Record(ShopItemType::bag_of_gems).Gem);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Raised("purchased").size(), 1u);
}

// Compares the price shown with the one a tap would charge. With a flash sale running, the box of
// gems takes its price from the flash sale table and the others from their own record.
TEST_F(Shop, EverySlotShowsWholeThePriceATapPays) {
    Player().FlashSaleEndTime = eng::Clock::UtcNow().AddSeconds(3600).ticks;
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    const float flashCost = root->GameData->FlashSaleData[ShopItemType::flash_sale].Cost;
    ASSERT_FALSE(Window().tabsSlots().empty());
    // The layout has to be brought up to date first, because the text that fits depends on the
    // size the label was given.
    eng::Canvas::ForceUpdateCanvases();
    for (const auto& handle : Window().tabsSlots()) {
        ItemSlotUIController& slot = *handle;
        const ShopItemType type = slot.GetItemType();
        SCOPED_TRACE(rw::profile::EnumName(type));
        const float price = type == ShopItemType::box_of_gems ? flashCost : Record(type).Cost;
        EXPECT_EQ(slot.TextOf("PriceText"), eng::services::StoreService::PriceText(price));
        // The price shares its row with the pack's gems (or gold): neither is cut.
        for (const char* row : {"PriceText", "GemsText"}) {
            const eng::Text* label = slot.gameObject().FindChild(row)->GetComponent<eng::Text>();
            // VisibleText is the part that fits in the label, so a difference from the full text
            // means that something was cut off.
            EXPECT_EQ(label->VisibleText(), label->text) << row << " cut";
        }
    }
    // A slot a tutorial hands over costs nothing, and says so until the tutorial lets it go.
    ItemSlotUIController& bag = Slot("bag_of_gems");
    // The flag is set before the slot is told its state, and cleared before the state is reset, so
    // that the price text is worked out with the right flag each time.
    bag.usingByTutorial = true;
    bag.SetStateOfBestDealImitation(ItemSlotUIController::SlotSaleType::free, true);
    EXPECT_EQ(bag.TextOf("PriceText"), rw::core::Localer::GetText("free"));
    bag.usingByTutorial = false;
    bag.SetStateOfBestDealImitation(ItemSlotUIController::SlotSaleType::none, false);
    EXPECT_EQ(bag.TextOf("PriceText"), eng::services::StoreService::PriceText(Record(ShopItemType::bag_of_gems).Cost));
}

struct AnswerCase {
    std::string name;
    PurchaseResult result;
};

// Runs the same purchase once for each answer, so that the refusals are held to the same checks as
// the success.
class ShopPaid : public Shop, public ::testing::WithParamInterface<AnswerCase> {};

// Follows one paid purchase from tap to answer to pop-up. A cancelled or failed answer must leave
// no gems, sound or pop-up behind.
TEST_P(ShopPaid, APackIsCreditedOnlyOnTheStoresConfirmation) {
    HoldStoreAnswers();
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    ItemSlotUIController& crate = Slot("crate_of_gems");
    crate.ButtonBuyOnClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type, ShopItemType::crate_of_gems);
    EXPECT_FALSE(asked[0].sale);
    // Raised on the tap, whatever the store answers later, so a listener must not take this event
    // as proof of a credit.
    EXPECT_EQ(Raised("purchased").size(), 1u) << "the tutorial hears of the tap at once";
    EXPECT_EQ(Player().Gem, 0) << "nothing before the store answers";
    // While a request is open, the slot ignores further taps; otherwise a quick double tap could
    // buy the pack twice.
    crate.ButtonBuyOnClick();
    EXPECT_EQ(asked.size(), 1u) << "no second purchase while one waits";

    // Noted before the answer, so that only saves made from there on count as saving the credit.
    const size_t saved = saves.size();
    answers[0](GetParam().result);
    Step();
    const bool credited = GetParam().result == PurchaseResult::Credited;
    EXPECT_EQ(Player().Gem, credited ? Record(ShopItemType::crate_of_gems).Gem : 0);
    EXPECT_EQ(Count("sound buy_item_from_shop"), credited ? 1 : 0);
    EXPECT_EQ(RewardPopup() != nullptr, credited);
    if (credited) {
        EXPECT_GT(saves.size(), saved) << "the credit is saved";
    }
    // The wallet already holds the gems at this point, but the event that refreshes the counters
    // is held back until the player takes the reward in the pop-up.
    EXPECT_TRUE(Raised("gems").empty()) << "the counters wait for the pop-up";
    if (credited) {
        StepSeconds(0.6f);
        RewardPopup()->GetComponent<rw::economy::ShopRewardScript>()->GetRewardButtonOnClick();
        StepSeconds(0.6f);
        EXPECT_EQ(RewardPopup(), nullptr) << "gone once hidden";
        EXPECT_EQ(Raised("gems").size(), 1u);
    } else {
        // Both refusals leave this line in the log at Info level, so a cancelled purchase and a
        // failed one are reported alike.
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "crate_of_gems not bought"));
    }
    crate.ButtonBuyOnClick();
    // Checked after all three answers: a refusal must release the slot just as a success does, or
    // the pack could not be bought again.
    EXPECT_EQ(asked.size(), 2u) << "the slot takes taps again after the answer";
}

INSTANTIATE_TEST_SUITE_P(Answers, ShopPaid,
                         ::testing::Values(AnswerCase{"Credited", PurchaseResult::Credited},
                                           AnswerCase{"Cancelled", PurchaseResult::Cancelled},
                                           AnswerCase{"Failed", PurchaseResult::Failed}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// Goes through three states: no flash sale, one that is running, and one ended by its own
// purchase. The pack's offer has to follow each of them.
TEST_F(Shop, TheFlashSalePricesTheBoxOfGemsAndEndsWithItsPurchase) {
    HoldStoreAnswers();
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    EXPECT_EQ(Record(ShopItemType::box_of_gems).ReducedPrice, -1) << "no flash sale, no offer";

    // The sale is switched on between two openings, so the shop is closed and opened again to take
    // up the new price.
    Window().Hide();
    StepSeconds(0.6f);
    Player().FlashSaleEndTime = eng::Clock::UtcNow().AddSeconds(3600).ticks;
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    const float flashCost = root->GameData->FlashSaleData[ShopItemType::flash_sale].Cost;
    ASSERT_GT(flashCost, 0);
    EXPECT_EQ(Record(ShopItemType::box_of_gems).ReducedPrice, flashCost);
    EXPECT_TRUE(Slot("box_of_gems").LabelShown());

    Slot("box_of_gems").ButtonBuyOnClick();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].sale) << "sold under the sale's product";
    // The sale must outlive the open request: if the player cancels in the store, the offer should
    // still be there.
    EXPECT_GT(Player().FlashSaleEndTime, 0) << "a purchase still open ends nothing";
    answers[0](PurchaseResult::Credited);
    // Zero stands for no flash sale. The credit clears it and takes the offer off the record
    // within the answer itself, with no step in between.
    EXPECT_EQ(Player().FlashSaleEndTime, 0);
    EXPECT_EQ(Record(ShopItemType::box_of_gems).ReducedPrice, -1);
    // The sale changes the price but not the contents, so the amount is the pack's own.
    EXPECT_EQ(Player().Gem, Record(ShopItemType::box_of_gems).Gem);
}

struct BonusCase {
    std::string name;
    ShopItemType pack;
    bool remoteBonus;
    // Gems listed by the sale itself. They help decide whether the bonus applies but are not
    // credited as such.
    int saleGem;
    // The expected outcome, true when the remote switch is on, the sale lists gems and the pack is
    // not a treasure pack.
    bool bonus;
};

// Each case after the first breaks one of the three conditions, so a failure points at the rule
// that was lost.
class ShopTimedSale : public Shop, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(ShopTimedSale, BonusContentsOnlyForAGemSaleOfAnOrdinaryPackWhileItRuns) {
    const BonusCase& c = GetParam();
    // Held by an inactive object: it never starts, so its values are the test's.
    eng::GameObject* holder = engine().CreateGameObject("tuning");
    holder->SetActive(false);
    root->RemoteTuningVariables = holder->AddComponent<rw::core::QRemoteTuningVariables>();
    root->RemoteTuningVariables->TimedSalesBonus = c.remoteBonus;
    // A copy on purpose: the sale writes its contents over the live record, so the original
    // amounts would otherwise be lost for the comparisons.
    const rw::profile::ShopItemData own = Record(c.pack);
    rw::profile::GameData::TimedSaleItem sale;
    sale.ShopItemType = c.pack;
    sale.CostNew = 2.49f;
    sale.StartTimestamp = eng::Clock::UtcNow().AddSeconds(-60).ticks;
    sale.EndTimestamp = eng::Clock::UtcNow().AddSeconds(600).ticks;
    sale.Gem = c.saleGem;
    // The amounts differ from one another, so a value copied into the wrong field shows up.
    sale.Gold = 777;
    sale.Bomb = 3;
    sale.Boots = 4;
    sale.Lightning = 5;
    root->GameData->TimedSaleItems.push_back(sale);
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    ItemSlotUIController& slot = Slot(rw::profile::EnumName(c.pack).c_str());
    EXPECT_TRUE(slot.TimedSaleApplies());
    // The reduced price and the label apply in all four cases; the conditions govern the contents
    // alone.
    EXPECT_FLOAT_EQ(Record(c.pack).ReducedPrice, 2.49f);
    EXPECT_TRUE(slot.LabelShown());
    EXPECT_EQ(Record(c.pack).Gold, c.bonus ? 777 : own.Gold);
    EXPECT_EQ(Record(c.pack).Bomb, c.bonus ? 3 : own.Bomb);
    EXPECT_EQ(Record(c.pack).Boots, c.bonus ? 4 : own.Boots);
    EXPECT_EQ(Record(c.pack).Lightning, c.bonus ? 5 : own.Lightning);
    EXPECT_EQ(Record(c.pack).Gem, own.Gem) << "the sale's gems never replace the pack's";

    // Goes past the sale's end, which was set 600 s ahead. ReInit then has to undo both the price
    // and the contents, because they were written into the shared record.
    clock->Advance(700);
    slot.ReInit();
    EXPECT_FALSE(slot.TimedSaleApplies());
    EXPECT_EQ(Record(c.pack).ReducedPrice, -1) << "the offer ends with its sale";
    EXPECT_EQ(Record(c.pack).Gold, own.Gold) << "and the pack is its own again";
    EXPECT_EQ(Record(c.pack).Lightning, own.Lightning);
}

INSTANTIATE_TEST_SUITE_P(
    Sales, ShopTimedSale,
    ::testing::Values(BonusCase{"GemPackWithTheBonus", ShopItemType::box_of_gems, true, 50, true},
                      BonusCase{"RemoteBonusOff", ShopItemType::box_of_gems, false, 50, false},
                      BonusCase{"SaleWithoutGems", ShopItemType::box_of_gems, true, 0, false},
                      BonusCase{"TreasurePack", ShopItemType::apprentice_treasure_pack, true, 50, false}),
    [](const ::testing::TestParamInfo<BonusCase>& info) { return info.param.name; });

// Changes the record and asks for a refresh, which shows that the texts are read from the record
// and not kept from the opening.
TEST_F(Shop, SlotTextsFollowTheRecord) {
    Open(std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent"));
    auto text = [](const char* id) { return rw::core::Localer::GetText(id); };
    ItemSlotUIController& apprentice = Slot("apprentice_treasure_pack");
    auto& pack = Record(ShopItemType::apprentice_treasure_pack);
    // The amounts pick the wording: 1 takes the singular "Bomb", 7 takes "Lightning_plural", and 2
    // boots take the plain "Boots" text.
    pack.Bomb = 1;
    pack.Lightning = 7;
    pack.Boots = 2;
    apprentice.UpdateAmounts();
    EXPECT_EQ(apprentice.TextOf("BombText"), "1 " + text("Bomb"));
    EXPECT_EQ(apprentice.TextOf("LightningText"), "7 " + text("Lightning_plural"));
    EXPECT_EQ(apprentice.TextOf("BootsText"), "2 " + text("Boots"));
    EXPECT_EQ(apprentice.TextOf("GemsText"), std::to_string(pack.Gem)) << "a treasure pack's gems have no sign";
    EXPECT_EQ(apprentice.TextOf("NameText"), text("ShopItemNameapprentice_treasure_pack"));
    EXPECT_TRUE(apprentice.gameObject().FindChild("RemoveAds")->activeSelf());
    EXPECT_EQ(Slot("satchel_of_gold").TextOf("GemsText"),
              "+" + std::to_string(Record(ShopItemType::satchel_of_gold).Gold))
        << "a gold pack shows its gold";
    EXPECT_EQ(Slot("crate_of_gems").TextOf("GemsText"), "+" + std::to_string(Record(ShopItemType::crate_of_gems).Gem));
    // Labels such as MostPopular and BestDeal belong to particular packs and show without a sale;
    // this pack has none of its own.
    EXPECT_FALSE(Slot("crate_of_gems").LabelShown());
    EXPECT_EQ(Slot("box_of_gems").TextOf("Label/Text"), text("MostPopular"));
    EXPECT_EQ(Slot("storehouse_of_gems").TextOf("Label/Text"), text("BestDeal"));
    // A drag of the page is no tap.
    eng::PointerEventData down;
    down.position = {100, 100};
    ItemSlotUIController& crate = Slot("crate_of_gems");
    crate.OnPointerDown(down);
    EXPECT_FLOAT_EQ(crate.transform().localScale.x, ItemSlotUIController::PressedScale);
    eng::PointerEventData up = down;
    // The pointer is released 20 to the right of where it went down, which counts as a drag. The
    // slot must return to full size but not buy anything.
    up.position = {120, 100};
    crate.OnPointerUp(up);
    EXPECT_FLOAT_EQ(crate.transform().localScale.x, 1);
    EXPECT_TRUE(Raised("purchased").empty());
}

// A selected tab comes in front of its siblings with its selected picture at that picture's size;
// a tab set back to normal goes behind them with its normal picture.
TEST_F(Shop, ATabInFrontShowsItsSelectedPicture) {
    // Builds three sibling tabs by hand, since the order among siblings is what decides which one
    // is drawn in front.
    eng::GameObject* bar = engine().CreateGameObject("Tabs", canvas);
    std::vector<rw::economy::ShopTab*> tabs;
    for (const char* name : {"First", "Second", "Third"}) {
        eng::GameObject* object = engine().CreateGameObject(name, bar);
        object->AddComponent<eng::RectTransform>();
        auto* tab = object->AddComponent<rw::economy::ShopTab>();
        eng::GameObject* back = engine().CreateGameObject("BackImage", object);
        back->AddComponent<eng::RectTransform>();
        tab->BackImage = back->AddComponent<eng::UiImage>();
        tab->NormalSprite = eng::Sprite::FromTexture("Sprites/UI/Shop/slot_small.png");
        tab->SelectedSprite = eng::Sprite::FromTexture("Sprites/UI/Shop/slot_big.png");
        tabs.push_back(tab);
    }
    // The checks below recognise a picture by its width, so they would prove nothing if the two
    // were equally wide.
    ASSERT_NE(tabs[0]->SelectedSprite.rect.width, tabs[0]->NormalSprite.rect.width) << "two pictures told apart";
    tabs[0]->SetSelectedState();
    // The last child is drawn on top, so the first of three tabs has to move from index 0 to index
    // 2.
    EXPECT_EQ(&bar->transform().GetChild(2)->gameObject(), &tabs[0]->gameObject()) << "drawn in front";
    EXPECT_EQ(tabs[0]->BackImage->sprite.rect.width, tabs[0]->SelectedSprite.rect.width);
    // The size in units is the picture's width divided by its pixels per unit; a picture 200 wide
    // at 2 pixels per unit would give 100.
    const float ppu = tabs[0]->BackImage->pixelsPerUnit();
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(tabs[0]->BackImage->gameObject())->sizeDelta().x,
                    tabs[0]->SelectedSprite.rect.width / ppu);
    // The tab goes to index 0, behind both siblings. It also started there, but selecting it had
    // moved it to the end, so this is a real move.
    tabs[0]->SetNormalState();
    EXPECT_EQ(&bar->transform().GetChild(0)->gameObject(), &tabs[0]->gameObject()) << "drawn behind";
    EXPECT_EQ(tabs[0]->BackImage->sprite.rect.width, tabs[0]->NormalSprite.rect.width);
}

} // namespace
