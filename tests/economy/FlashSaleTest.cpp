// The sale button and the sale window in the real game over the shipped assets: which sale the
// button shows, its countdown and its hiding, the chain's decision to open the window by itself
// (once per flash sale, once per timed sale, also after the profile was stored), the offer the
// window makes (the gems multiplier, the timed sale's bonus), a purchase credited only on the
// store's confirmation, and sale moments read in universal time whatever the device's zone.

#include "economy/FlashSale.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "economy/FlashSaleButtonScript.h"
#include "economy/FlashSaleWindowUIController.h"
#include "economy/ShopPurchase.h"
#include "economy/ShopRewardScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Templates.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/ChainController.h"
#include "meta/MainMenuUIController.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"

namespace {

using rw::core::GameManager;
using rw::core::Localer;
using rw::economy::FlashSaleButtonScript;
using rw::economy::FlashSaleWindowUIController;
using rw::economy::PurchaseResult;
using rw::economy::ShopPurchase;
using rw::profile::GameData;
using rw::profile::ShopItemType;
using rw::profile::UserData;
using FORM_ID = rw::core::UIConsts::FORM_ID;

constexpr int64_t kSecond = eng::DateTime::TicksPerSecond;
constexpr int64_t kMinute = eng::DateTime::TicksPerMinute;
constexpr int64_t kHour = eng::DateTime::TicksPerHour;
constexpr int64_t kDay = eng::DateTime::TicksPerDay;

// What a case puts into the profile and the remote sale list, relative to now (UTC).
struct SaleSetup {
    // Empty means no flash sale, which Apply stores as end time 0. A negative value is a sale that
    // has already ended.
    std::optional<int64_t> flashEndsIn;
    bool flashShown = false;
    // A timed sale of the box of gems: starts and ends relative to now.
    std::optional<std::pair<int64_t, int64_t>> timed;
    // Unlocked unless a case says otherwise, so a row without BeforeItsTutorial tests only the
    // times and the shown flags.
    bool timedUnlocked = true;
    bool timedShown = false;

    // The setters return the object itself so that a table row can chain them. On a temporary, the
    // result has to be copied within the same expression, as the rows do.
    SaleSetup& Flash(int64_t endsIn, bool shown = false) {
        flashEndsIn = endsIn;
        flashShown = shown;
        return *this;
    }
    SaleSetup& Timed(int64_t startIn, int64_t endIn) {
        // Both moments count from now: Timed(-kHour, 3 * kHour) started an hour ago and has three
        // hours left.
        timed = {{startIn, endIn}};
        return *this;
    }
    SaleSetup& BeforeItsTutorial() {
        timedUnlocked = false;
        return *this;
    }
    SaleSetup& TimedShown() {
        timedShown = true;
        return *this;
    }
};

// A case stores a player, starts the game and waits for the chain to finish, and only then changes
// the running profile or sale list. A new or re-initialised button then picks the change up.
// Changing things earlier would let the start-up chain act on them too.
class FlashSaleTest : public rwtest::ShippedGameTest {
protected:
    // One fixed moment makes the countdown texts exact. Profile edits made before the game starts
    // count from it; running cases use NowTicks, which follows the clock as it is advanced.
    static eng::DateTime Now() { return eng::DateTime::FromDate(2027, 3, 10, 12, 0, 0); }

    void SetUp() override {
        ShippedGameTest::SetUp();
        clock->Set(Now());
    }

    void TearDown() override {
        // The store answer is static, and the tests' lambdas refer to their local variables.
        // Clearing it here also covers a test that stopped early at a failed ASSERT.
        ShopPurchase::SetStoreAnswerForTests(nullptr);
        ShippedGameTest::TearDown();
    }

    static int64_t NowTicks() { return eng::Clock::UtcNow().ticks; }

    // A player at level 2 (before the first quest is offered) with the story seen, saved
    // before the game starts.
    static void SaveSalePlayer(const std::function<void(UserData&)>& edit = {}) {
        SavePlayer(2, true, [&](UserData& user) {
            // The default argument is an empty std::function, and calling that would throw.
            if (edit) {
                edit(user);
            }
        });
    }

    static void UnlockTimedSales(UserData& user) {
        rw::profile::UserTutorialsSavingData shown;
        shown.tutorialName = rw::profile::Consts::TutorialNames::TUTORIAL_35;
        shown.tutorialState = rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown;
        // Appends without looking for an earlier entry, so Apply clears the list before calling
        // it.
        user.tutorialsSavingData.push_back(shown);
    }

    static GameData::TimedSaleItem TimedSale(ShopItemType type, float costNew, int64_t startIn,
                                             int64_t endIn) {
        GameData::TimedSaleItem sale;
        sale.ShopItemType = type;
        sale.CostNew = costNew;
        // Offsets become absolute ticks here, once. Advancing the clock afterwards brings the sale
        // nearer to its start or end.
        sale.StartTimestamp = NowTicks() + startIn;
        sale.EndTimestamp = NowTicks() + endIn;
        return sale;
    }

    static std::string KeyOf(const GameData::TimedSaleItem& sale) {
        // The key joins the pack's name and the start ticks. The same pack with another start
        // therefore has another key, while a changed price or end keeps it.
        return rw::profile::EnumName(sale.ShopItemType) + std::to_string(sale.StartTimestamp);
    }

    // Applies a case to the running game's profile and sale list.
    static void Apply(const SaleSetup& setup) {
        UserData& player = Root().Player();
        // Each field is overwritten or cleared before the case's own values go in, so table rows
        // do not inherit from the row before them.
        player.FlashSaleEndTime = setup.flashEndsIn ? NowTicks() + *setup.flashEndsIn : 0;
        player.FlashSaleShown = setup.flashShown;
        player.tutorialsSavingData.clear();
        player.TimedSalesShown.clear();
        if (setup.timedUnlocked) {
            UnlockTimedSales(player);
        }
        Root().GameData->TimedSaleItems.clear();
        if (setup.timed) {
            auto sale = TimedSale(ShopItemType::box_of_gems, 2.49f, setup.timed->first, setup.timed->second);
            Root().GameData->TimedSaleItems.push_back(sale);
            if (setup.timedShown) {
                // The key is built from the very sale that was listed, because it contains that
                // sale's start ticks.
                player.SetTimedSaleShowed(KeyOf(sale));
            }
        }
    }

    void StartAndWaitForTheChain() {
        StartInTheMainMenu();
        // Up to 900 frames, about 15 seconds. Without the wait the chain could open the sale
        // window by itself in the middle of a case.
        ASSERT_TRUE(RunUntil([] { return !Root().ChainController->isWorking; }, 900, "the chain to end"));
    }

    static eng::GameObject& Menu() { return Root().mainMenuUIController->gameObject(); }
    static FlashSaleButtonScript* Button() {
        eng::GameObject* object = Menu().FindChild("FlashSaleButton");
        // Null when the button is missing, so conditions polled during a scene change are simply
        // false instead of failing.
        return object ? object->GetComponent<FlashSaleButtonScript>() : nullptr;
    }
    static FlashSaleWindowUIController* Window() {
        eng::GameObject* form = Root().GameFlow->GetFormFromID(FORM_ID::FLASH_SALE_WINDOW);
        return form ? form->GetComponent<FlashSaleWindowUIController>() : nullptr;
    }
    static bool ContentShown() { return Button() && Button()->_content && Button()->_content->activeSelf(); }
    static bool WindowUp() {
        // A window playing its hiding is still active, so isHiding has to be asked as well; a
        // closed window counts as down as soon as it starts to hide.
        return Window() && Window()->gameObject().activeSelf() && !Window()->isHiding();
    }

    // The button and window of a new menu visit: both are replaced by fresh ones from the
    // template cache, as the menu builds them.
    void NewButton() {
        if (FlashSaleWindowUIController* window = Window()) {
            // The flow is told before the object is destroyed, because Window() finds the form
            // through the flow.
            Root().GameFlow->OnDestroyWindow(FORM_ID::FLASH_SALE_WINDOW);
            engine().Destroy(&window->gameObject());
        }
        if (FlashSaleButtonScript* old = Button()) {
            engine().Destroy(&old->gameObject());
        }
        // This frame lets the old button go before the new one comes. Button() searches by name
        // and could otherwise find the old one.
        Step(1);
        auto tmpl = Root().projectHelper->prefabCacheLoader->Load("FlashSaleButton");
        ASSERT_NE(tmpl, nullptr);
        // The copy is given the exact name that Button() looks for.
        eng::Templates::Instantiate(*tmpl, &Menu())->SetName("FlashSaleButton");
        Step(2);
        ASSERT_NE(Button(), nullptr);
        ASSERT_NE(Window(), nullptr) << "the button builds its window";
    }

    void OpenWithTheButton() {
        ASSERT_TRUE(ContentShown());
        // Goes through the button's click event and not straight to the handler, so the connection
        // between them is tested too.
        Button()->_flashSaleButton->onClick.Invoke();
        ASSERT_TRUE(
            RunUntil([] { return Window() && Window()->gameObject().activeSelf(); }, 120, "the window"));
        // Half a second for the window to finish appearing before a test presses anything in it.
        Step(30);
    }

    static std::string Text(const eng::Handle<eng::Text>& text) { return text ? text->text : "<none>"; }
    static bool Shown(const eng::Handle<eng::GameObject>& object) { return object && object->activeSelf(); }
    static std::string DropOff() {
        eng::GameObject* drop = Window()->fon->FindChild("DiscountLabel/DropOff");
        return drop ? drop->GetComponent<eng::Text>()->text : "<none>";
    }
    static rw::profile::UserData Stored() {
        // Loads into a new settings object, so the result is what was really written to storage
        // and not the live profile.
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        return saved.User;
    }
};

TEST_F(FlashSaleTest, TheButtonShowsTheRunningSaleWithItsDiscountAndCountdown) {
    SaveSalePlayer();
    StartAndWaitForTheChain();
    struct Case {
        const char* what;
        SaleSetup setup;
        bool shown;
        const char* discount;
        const char* countdown; // nullptr: no countdown
    };
    // Hours are not padded but minutes and seconds take two digits, so 3 h 5 min 9 s reads
    // 3:05:09. The time left also decides whether there is a countdown: 23 h 59 min has one, two
    // days show only the discount.
    const Case cases[] = {
        {"flash sale with 30 min left", SaleSetup().Flash(30 * kMinute, true), true, "-80%", "0:30:00"},
        {"flash sale started an hour ago", SaleSetup().Flash(-kSecond), false, nullptr, nullptr},
        {"no sale at all", SaleSetup(), false, nullptr, nullptr},
        // (1 - 2.49 / 4.99) x 100 = 50.1
        {"timed sale, 3 h 5 min 9 s left", SaleSetup().Timed(-kHour, 3 * kHour + 5 * kMinute + 9 * kSecond),
         true, "-50%", "3:05:09"},
        {"timed sale before its tutorial", SaleSetup().Timed(-kHour, 3 * kHour).BeforeItsTutorial(), false,
         nullptr, nullptr},
        {"timed sale not started", SaleSetup().Timed(kHour, 3 * kHour), false, nullptr, nullptr},
        {"timed sale with two days left", SaleSetup().Timed(-kHour, 2 * kDay), true, "-50%", nullptr},
        {"hours are not wrapped at a day", SaleSetup().Flash(23 * kHour + 59 * kMinute, true), true, "-80%",
         "23:59:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.setup);
        NewButton();
        // NewButton has already checked that the button exists, so a false here means its content
        // is hidden. Such rows hold null texts, which must not reach the comparisons below.
        ASSERT_EQ(ContentShown(), c.shown);
        if (!c.shown) {
            continue;
        }
        EXPECT_EQ(Text(Button()->_dropDownText), c.discount);
        EXPECT_EQ(Button()->_counterText->gameObject().activeSelf(), c.countdown != nullptr);
        if (c.countdown) {
            EXPECT_EQ(Text(Button()->_counterText), c.countdown);
        }
    }
}

TEST_F(FlashSaleTest, ReachingZeroShowsZeroHidesTheButtonAndTheWindow) {
    SaveSalePlayer([](UserData& user) {
        user.FlashSaleEndTime = Now().ticks + 3 * kSecond;
        // Marked as shown, so the chain leaves the window closed and the test starts with the
        // button alone.
        user.FlashSaleShown = true;
    });
    StartAndWaitForTheChain();
    // 3 - 1.5 leaves 1.5 seconds, rounded down to 0:00:01. Frames run by Step do not use up the
    // sale's time; it moves when the clock is advanced.
    clock->Advance(1.5);
    Step(3);
    EXPECT_EQ(Text(Button()->_counterText), "0:00:01");
    // The clock is now half a second past the end, yet the counter must stop at zero and not go
    // negative.
    clock->Advance(2);
    Step(2);
    EXPECT_EQ(Text(Button()->_counterText), "0:00:00");
    // The hiding is timed in frames and not by the clock: 2 + 12 frames are about 0.23 s, and 15
    // more make about 0.48 s.
    EXPECT_TRUE(ContentShown()) << "the button goes a moment later";
    Step(12); // 0.2 s
    EXPECT_TRUE(ContentShown());
    Step(15); // past 0.35 s
    EXPECT_FALSE(ContentShown());
    // The handler is called directly because OpenWithTheButton insists on visible content.
    Button()->SaleButtonOnClick();
    Step(30);
    EXPECT_FALSE(Window() && Window()->gameObject().activeSelf()) << "nothing to open once the sale is over";

    // An open window counts down with the button and hides at the end of its sale.
    Apply(SaleSetup().Flash(2 * kSecond, true));
    NewButton();
    OpenWithTheButton();
    clock->Advance(0.5);
    Step(3);
    EXPECT_EQ(Text(Window()->_couterText), "0:00:01");
    EXPECT_TRUE(WindowUp());
    clock->Advance(2);
    Step(3);
    // Three frames are enough, since WindowUp is false from the moment the hiding begins.
    EXPECT_FALSE(WindowUp());
    EXPECT_EQ(Text(Button()->_counterText), "0:00:00");
}

TEST_F(FlashSaleTest, TheChainDecidesWhetherToOpenTheWindow) {
    SaveSalePlayer();
    StartAndWaitForTheChain();
    struct Case {
        const char* what;
        SaleSetup setup;
        bool needed;
    };
    // The two rows with a coming timed sale lie on either side of a limit: one 12 hours ahead
    // holds the flash sale back, one 30 hours ahead does not. A flash sale already shown does not
    // block a running timed sale, which is then judged by its own key.
    const Case cases[] = {
        {"a new flash sale", SaleSetup().Flash(40 * kMinute), true},
        {"a flash sale shown already", SaleSetup().Flash(40 * kMinute, true), false},
        {"a flash sale with a timed sale 12 h ahead",
         SaleSetup().Flash(40 * kMinute).Timed(12 * kHour, 2 * kDay), false},
        {"a flash sale with a timed sale 30 h ahead",
         SaleSetup().Flash(40 * kMinute).Timed(30 * kHour, 2 * kDay), true},
        {"a timed sale not shown", SaleSetup().Timed(-kHour, kHour), true},
        {"a timed sale shown", SaleSetup().Timed(-kHour, kHour).TimedShown(), false},
        {"a timed sale before its tutorial", SaleSetup().Timed(-kHour, kHour).BeforeItsTutorial(), false},
        {"a flash sale shown, then a timed sale not shown",
         SaleSetup().Flash(kMinute, true).Timed(-kHour, kHour), true},
        {"nothing runs", SaleSetup(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Apply(c.setup);
        // No new button is built between the rows: the same one is asked each time, so its answer
        // has to come from the present profile and sale list.
        EXPECT_EQ(Button()->CheckSaleWindowShowingNeeded(), c.needed);
    }
}

TEST_F(FlashSaleTest, TheChainOpensTheFlashSaleWindowOnceThenHandsOver) {
    // The shown flag stays false here, unlike in the tests that want the chain to pass the sale
    // by.
    SaveSalePlayer([](UserData& user) { user.FlashSaleEndTime = Now().ticks + 50 * kMinute; });
    // Waiting for the end of the chain would not work here, because the chain stops at the window
    // until it is closed.
    StartInTheMainMenu();
    ASSERT_TRUE(RunUntil([] { return WindowUp(); }, 900, "the chain to open the sale window"));
    EXPECT_TRUE(Root().ChainController->isWorking) << "the chain waits for the window";
    // The flag is set when the window opens, so it already holds before the player has closed it.
    EXPECT_TRUE(Root().Player().FlashSaleShown);
    Step(40);
    // The back key closes it.
    engine().input().KeyDown(eng::Key::Escape);
    Step(1);
    engine().input().KeyUp(eng::Key::Escape);
    ASSERT_TRUE(
        RunUntil([] { return !Root().ChainController->isWorking; }, 300, "the chain to go on to its end"));
    EXPECT_TRUE(Stored().FlashSaleShown) << "kept for the next start";

    // The next visit builds a new button: it shows the sale, but the chain opens nothing.
    Root().GameFlow->TransitToScene(rw::core::UIConsts::SCENE_ID::MAINMENU);
    // First waits for the new chain to be at work. Otherwise the idle chain of the earlier visit
    // would satisfy the next wait at once. The controller can be null while the scene changes.
    ASSERT_TRUE(RunUntil([] { return Root().ChainController && Root().ChainController->isWorking; }, 600,
                         "the next visit's chain"));
    ASSERT_TRUE(RunUntil([] { return !Root().ChainController->isWorking; }, 900, "its end"));
    EXPECT_TRUE(ContentShown());
    EXPECT_FALSE(WindowUp());
}

TEST_F(FlashSaleTest, ATimedSaleIsOfferedByTheChainOncePerKeyAlsoFromTheStoredProfile) {
    SaveSalePlayer([](UserData& user) { UnlockTimedSales(user); });
    StartAndWaitForTheChain();
    const auto sale = TimedSale(ShopItemType::box_of_gems, 2.49f, -kHour, 5 * kHour);
    // The sale is listed after the start-up chain has ended, so it is the call to BuySaleItemQueue
    // below that opens the window.
    Root().GameData->TimedSaleItems = {sale};
    EXPECT_TRUE(Button()->CheckSaleWindowShowingNeeded());
    Root().ChainController->BuySaleItemQueue();
    ASSERT_TRUE(RunUntil([] { return WindowUp(); }, 300, "the sale link to open the window"));
    EXPECT_TRUE(Root().Player().IsTimedSaleShown(KeyOf(sale)));
    EXPECT_TRUE(Stored().IsTimedSaleShown(KeyOf(sale))) << "the key is saved with the profile";
    Window()->ButtonCloseOnClick();
    Step(60);

    // A profile read back from storage (as after a restart) does not offer that sale again; a
    // sale of the same pack with another start is another sale.
    Root().Player() = Stored();
    EXPECT_FALSE(Button()->CheckSaleWindowShowingNeeded());
    Root().GameData->TimedSaleItems = {
        TimedSale(ShopItemType::box_of_gems, 2.49f, -kHour + kSecond, 5 * kHour)};
    EXPECT_TRUE(Button()->CheckSaleWindowShowingNeeded());
}

TEST_F(FlashSaleTest, TheFlashSaleOfferMultipliesItsGemsAndShowsEighty) {
    SaveSalePlayer([](UserData& user) {
        user.FlashSaleEndTime = Now().ticks + 50 * kMinute;
        user.FlashSaleShown = true;
    });
    StartAndWaitForTheChain();
    // A remote flash-sale price that makes the button's discount 60: the window still says 80.
    Root().GameData->FlashSaleData[ShopItemType::flash_sale].Cost = 1.99f;
    // The second visit checks that the record was not multiplied in place: 100 x 2 = 200 both
    // times, where a changed record would give 400 on the second.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Root().RemoteTuningVariables->gems_get_sale = 2;
        NewButton();
        EXPECT_EQ(Text(Button()->_dropDownText), "-60%");
        OpenWithTheButton();
        // The slot belongs to this visit's window and must not be kept, because the next NewButton
        // destroys that window.
        rw::economy::FlashSale& slot = *Window()->_slot;
        EXPECT_EQ(Text(slot.Amount), "200");
        EXPECT_EQ(Window()->sData.Gem, 200);
        EXPECT_EQ(Root().GameData->FlashSaleData[ShopItemType::flash_sale].Gem, 100)
            << "the record keeps its amount";
        EXPECT_EQ(Text(slot.NameText), Localer::GetText("ShopItemNamebox_of_gems"));
        EXPECT_EQ(DropOff(), "-80%");
        EXPECT_EQ(Text(Window()->_couterText), "0:50:00");
        EXPECT_TRUE(slot.ItemImage->sprite.IsValid()) << "the box of gems has a picture";
        Window()->ButtonCloseOnClick();
        Step(60);
    }
}

TEST_F(FlashSaleTest, ATimedSaleOfferTakesItsBonusOnlyWhenItMay) {
    SaveSalePlayer([](UserData& user) { UnlockTimedSales(user); });
    StartAndWaitForTheChain();
    struct Case {
        const char* what;
        ShopItemType pack;
        bool bonusOn;
        bool bonusRow;
        bool packItems;
    };
    // The bonus row needs both a pack with gems and the remote switch: the crate loses it when the
    // switch is off, and the gold and treasure packs go without it even when it is on.
    const Case cases[] = {
        {"a gem pack with the bonus on", ShopItemType::crate_of_gems, true, true, false},
        {"a gem pack with the bonus off", ShopItemType::crate_of_gems, false, false, false},
        {"a gold pack (no gems)", ShopItemType::satchel_of_gold, true, false, false},
        {"a treasure pack", ShopItemType::apprentice_treasure_pack, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two days of running time keep the countdown hidden in every row.
        auto sale = TimedSale(c.pack, 1.0f, -kHour, 2 * kDay);
        sale.Gold = 500;
        sale.Bomb = 3;
        // The one zero among the bonus items: its picture must stay hidden while the bomb and the
        // boots show.
        sale.Lightning = 0;
        sale.Boots = 2;
        Root().GameData->TimedSaleItems = {sale};
        // Set before NewButton, so the switch is already in place when the new window makes its
        // offer.
        Root().RemoteTuningVariables->TimedSalesBonus = c.bonusOn;
        NewButton();
        OpenWithTheButton();
        FlashSaleWindowUIController& window = *Window();
        const rw::profile::ShopItemData& listed = Root().GameData->XMLshopItemsData[c.pack];
        EXPECT_FLOAT_EQ(window.sData.ReducedPrice, 1.0f);
        EXPECT_EQ(Shown(window._additionalBonuses), c.bonusRow);
        EXPECT_EQ(Shown(window._slot->PackItems), c.packItems);
        EXPECT_EQ(Text(window._slot->NameText),
                  Localer::GetText("ShopItemName" + rw::profile::EnumName(c.pack)));
        EXPECT_FALSE(window._couterText->gameObject().activeSelf()) << "two days left: no countdown";
        if (c.bonusRow) {
            EXPECT_EQ(window.sData.Gold, 500);
            EXPECT_EQ(Text(window._goldText), "500 " + Localer::GetText("Gold"));
            EXPECT_EQ(Text(window._bombText), "3");
            EXPECT_TRUE(Shown(window._additionalBomb));
            EXPECT_FALSE(Shown(window._additionalLightning));
            EXPECT_TRUE(Shown(window._additionalBoots));
        } else {
            // The sale's 500 gold and 3 bombs must not leak into a pack without the bonus row;
            // such a pack keeps what the catalogue lists.
            EXPECT_EQ(window.sData.Gold, listed.Gold) << "the pack's own contents";
            EXPECT_EQ(window.sData.Bomb, listed.Bomb);
        }
        if (c.packItems) {
            EXPECT_EQ(Text(window._slot->BombsAmountText),
                      std::to_string(listed.Bomb) + " " + Localer::GetText("Bomb_plural"));
        }
        EXPECT_EQ(Root().GameData->XMLshopItemsData[c.pack].ReducedPrice, listed.ReducedPrice)
            << "the catalogue is left as it is";
        window.ButtonCloseOnClick();
        Step(60);
    }
}

TEST_F(FlashSaleTest, TheOfferIsCreditedOnlyWhenTheStoreConfirms) {
    SaveSalePlayer([](UserData& user) {
        user.FlashSaleEndTime = Now().ticks + 50 * kMinute;
        user.FlashSaleShown = true;
    });
    StartAndWaitForTheChain();
    // Holds the store's pending answers, so the test itself decides when a purchase is confirmed
    // or refused and can look at the state in between.
    std::vector<std::function<void(PurchaseResult)>> answers;
    std::vector<bool> saleFlags;
    ShopPurchase::SetStoreAnswerForTests(
        [&](const rw::profile::ShopItemData&, bool sale, std::function<void(PurchaseResult)> answer) {
            saleFlags.push_back(sale);
            answers.push_back(std::move(answer));
        });
    Root().RemoteTuningVariables->gems_get_sale = 2;
    OpenWithTheButton();
    const int gems = Root().Player().Gem;
    const int64_t end = Root().Player().FlashSaleEndTime;

    for (PurchaseResult refused : {PurchaseResult::Cancelled, PurchaseResult::Failed}) {
        Window()->ButtonBuyOnClick();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_TRUE(saleFlags.back()) << "the flash sale's own product";
        // The first request is still unanswered, so this tap must not reach the store.
        Window()->ButtonBuyOnClick();
        EXPECT_EQ(answers.size(), 1u) << "one purchase at a time";
        answers.back()(refused);
        // Emptied so that the next purchase is again expected to make the count 1.
        answers.clear();
        Step(30);
        EXPECT_EQ(Root().Player().Gem, gems);
        EXPECT_EQ(Root().Player().FlashSaleEndTime, end) << "the sale stays";
        EXPECT_TRUE(WindowUp());
    }
    // One log line for each of the two refusals, and none for the tap that was ignored.
    EXPECT_EQ(log.Count(FlashSaleWindowUIController::NotBoughtLogText), 2);

    Window()->ButtonBuyOnClick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Root().Player().Gem, gems) << "nothing before the store's answer";
    answers.back()(PurchaseResult::Credited);
    // Checked without running a frame, so the credit has to happen inside the answer itself. The
    // amount is the pack's 100 gems times the multiplier 2.
    EXPECT_EQ(Root().Player().Gem, gems + 200);
    EXPECT_EQ(Root().Player().FlashSaleEndTime, 0) << "the flash sale ends";
    EXPECT_EQ(Stored().FlashSaleEndTime, 0) << "and stays ended after a restart";
    eng::GameObject* canvas = Root().GameFlow->GetUICanvas();
    EXPECT_NE(canvas->FindChild("_iconTreasure"), nullptr) << "the pack flies to the gem counter";
    // 70 frames, a little over a second, cover the whole flight.
    Step(70);
    EXPECT_EQ(canvas->FindChild("_iconTreasure"), nullptr) << "and is gone when it arrives";
    ASSERT_TRUE(RunUntil([] { return !WindowUp(); }, 120, "the window to hide"));
    ASSERT_TRUE(RunUntil([] { return !ContentShown(); }, 120, "the button to go"));
    // What the pack held is shown over the menu until the player closes it.
    eng::GameObject* shown = canvas->FindChild("ShopReward");
    ASSERT_NE(shown, nullptr) << "the pack's pop-up";
    if (auto* popup = shown->GetComponent<rw::economy::ShopRewardScript>()) {
        popup->Hide();
    }
    ASSERT_TRUE(RunUntil([canvas] { return canvas->FindChild("ShopReward") == nullptr; }, 120, "the pop-up to close"));
    // Called directly again, since the content is hidden by now and could not be clicked.
    Button()->SaleButtonOnClick();
    Step(30);
    EXPECT_FALSE(WindowUp()) << "the bought sale is not offered again";

    // A timed sale that starts later in the same visit: the same window offers it, not the
    // flash sale that was bought.
    UnlockTimedSales(Root().Player());
    Root().GameData->TimedSaleItems = {TimedSale(ShopItemType::crate_of_gems, 4.99f, -kHour, kHour)};
    // ReInit makes the existing button look at the sales again. NewButton would replace the
    // window, and this part is about the same window changing its offer.
    Button()->ReInit();
    OpenWithTheButton();
    EXPECT_FALSE(Window()->flashSaleItem);
    EXPECT_EQ(Window()->sData.Id, ShopItemType::crate_of_gems);
    Window()->ButtonBuyOnClick();
    // The credited answer was left in the list, so this second request makes two.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(saleFlags.back()) << "a timed sale is charged its sale price, not the pack's";
}

TEST_F(FlashSaleTest, AFreeTimedOfferIsHandedOverWithoutTheStore) {
    SaveSalePlayer([](UserData& user) { UnlockTimedSales(user); });
    StartAndWaitForTheChain();
    int storeAsked = 0;
    ShopPurchase::SetStoreAnswerForTests(
        [&](const rw::profile::ShopItemData&, bool, std::function<void(PurchaseResult)>) { ++storeAsked; });
    Root().GameData->TimedSaleItems = {TimedSale(ShopItemType::box_of_gems, 0.0f, -kHour, 3 * kHour)};
    NewButton();
    OpenWithTheButton();
    const int gems = Root().Player().Gem;
    Window()->ButtonBuyOnClick();
    EXPECT_EQ(storeAsked, 0);
    // The expected amount is read from the catalogue: a free offer hands over the pack's listed
    // gems.
    EXPECT_EQ(Root().Player().Gem, gems + Root().GameData->XMLshopItemsData[ShopItemType::box_of_gems].Gem);
    ASSERT_TRUE(RunUntil([] { return !WindowUp(); }, 120, "the window to hide"));
}

// Sale moments are universal time: a device many hours behind or ahead of UTC sees the same
// sale for the same stored ticks.
TEST_F(FlashSaleTest, SaleMomentsAreUniversalTimeWhateverTheDeviceZone) {
    SaveSalePlayer([](UserData& user) { UnlockTimedSales(user); });
    StartAndWaitForTheChain();
    // Ten hours behind catches an ended sale taken for a running one, nine hours ahead a running
    // sale taken for an ended one, and 0 is the plain case.
    for (int64_t offsetHours : {-10, 0, 9}) {
        SCOPED_TRACE(offsetHours);
        // The offset is given in seconds: -10 hours are -36000.
        clock->SetLocalOffset(offsetHours * 3600);
        // Ended half an hour ago in UTC: local time ten hours behind would still call it running.
        Apply(SaleSetup().Flash(-30 * kMinute, true));
        NewButton();
        EXPECT_FALSE(ContentShown());
        // One hour from now in UTC.
        Apply(SaleSetup().Flash(kHour, true));
        NewButton();
        // In the round nine hours ahead, local time is already eight hours past this end, so
        // comparing with it would hide the button.
        ASSERT_TRUE(ContentShown());
        EXPECT_EQ(Text(Button()->_counterText), "1:00:00");
        // A timed sale that started a minute ago (UTC) and runs two more hours.
        Apply(SaleSetup().Timed(-kMinute, 2 * kHour));
        // In the round ten hours behind, local time is still 9 h 59 min before this start, so
        // comparing with it would treat the sale as not begun.
        NewButton();
        ASSERT_TRUE(ContentShown());
        EXPECT_EQ(Text(Button()->_counterText), "2:00:00");
        OpenWithTheButton();
        EXPECT_EQ(Text(Window()->_couterText), "2:00:00");
        Window()->ButtonCloseOnClick();
        Step(60);
    }
#if RUNEWICK_DEV_TOOLS
    // The developer key starts a flash sale of one hour from now, in UTC too.
    clock->SetLocalOffset(-10 * 3600);
    Apply(SaleSetup());
    // Both keys are held over one frame and then released. The profile was just emptied of sales,
    // so whatever the button shows next comes from the key.
    engine().input().KeyDown(eng::Key::LeftCtrl);
    engine().input().KeyDown(eng::Key::F);
    Step(1);
    engine().input().KeyUp(eng::Key::F);
    engine().input().KeyUp(eng::Key::LeftCtrl);
    // The clock has not moved since the key was pressed, so the end can be compared to the tick.
    EXPECT_EQ(Root().Player().FlashSaleEndTime, NowTicks() + kHour);
    EXPECT_FALSE(Root().Player().FlashSaleShown);
    ASSERT_TRUE(ContentShown());
    EXPECT_EQ(Text(Button()->_counterText), "1:00:00");
    // With Shift added the same keys set an end 15 seconds away, which also shows that a running
    // sale's end is replaced and not extended.
    engine().input().KeyDown(eng::Key::LeftShift);
    engine().input().KeyDown(eng::Key::LeftCtrl);
    engine().input().KeyDown(eng::Key::F);
    Step(1);
    // Releases all three keys at once, so none is still held when the test ends.
    engine().input().ReleaseAll();
    EXPECT_EQ(Root().Player().FlashSaleEndTime, NowTicks() + 15 * kSecond);
#endif
}

} // namespace
