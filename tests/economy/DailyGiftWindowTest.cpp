// The daily-gift window as the start-up chain and the player meet it: shown only when a cycle
// is open past level 5 with an ad ready, one gift in every box, a box opened once however
// often it is tapped, the one-more offer after the claim (declined: the window closes; a
// second box bought: no offer after it, and the window closes), the bubble's messages and
// countdown, the bingo-ticket context and the cheat that skips a day.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/IChainHandler.h"
#include "economy/DailyReward7WindowUIController.h"
#include "economy/DailyRewardMechanics.h"
#include "economy/DailyRewards7Slot.h"
#include "economy/RewardArt.h"
#include "economy/SlotsRewardWindowUIController.h"
#include "economy/SlotsRewardedAdUIController.h"
#include "engine/core/Clock.h"
#include "engine/render/Texture.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using rw::economy::DailyReward7WindowUIController;
using rw::economy::DailyRewardMechanics;
using rw::economy::DailyRewards7Slot;
using rw::economy::SlotsRewardedAdUIController;
using rw::economy::SlotsRewardWindowUIController;
using FORM_ID = rw::core::UIConsts::FORM_ID;
// Stored login times are in ticks, so hour offsets are multiplied by this before they are
// subtracted from the clock.
constexpr int64_t Hour = eng::DateTime::TicksPerHour;

// The link after the gift window: notes when it is handled.
class NextLink : public eng::Component, public rw::core::IChainHandler {
public:
    int handled = 0;
    // Hands the argument back without storing it, because the test chain ends at this link.
    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* next) override { return next; }
    void Handle() override { ++handled; }
    eng::Component& LinkComponent() override { return *this; }
};

class DailyGiftWindow : public rwtest::EconomyFixture {
protected:
    // The base fixture comes first, since the root, canvas and registry used here and in Window()
    // are its own. The template cache must stand before the first call of Window(), which looks
    // the gift window up in it.
    void SetUp() override {
        EconomyFixture::SetUp();
        // The main menu's template cache, which builds the window with the scene.
        engine()
            .CreateGameObject("MainMenuPrefabCache")
            ->AddComponent<rw::core::UIPrefabCache>(rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/MainMenu"));
        rules = root->gameObject().AddComponent<DailyRewardMechanics>();
        // Reads the member at each call, so a test can go offline between two showings.
        rules->rewardedAdReady = [this] { return online; };
        root->dailyRewardMechanics = rules;
        // Heard events end up in the timeline, where Lines() finds them.
        Listen(rw::core::EventManager::OnShowBuyDonkeyItemPopupNeeded);
        Listen(rw::core::EventManager::OnOpenFormNeededEvent);
        Player().CurrentLevelNumber = 10;
        Player().Gem = 0;
        // 25 hours is just over the day between two cycles. Together with level 10 and online
        // being true, each test starts with a window that may be shown.
        Player().lastLoginDateTicks = Now() - 25 * Hour; // a cycle is due
    }
    void TearDown() override {
        // The cheat source is static and would otherwise stay on for the tests that follow.
        rw::core::KorvaneAnalyticsWrapper::SetCheatModeSource(nullptr);
        EconomyFixture::TearDown();
    }

    static int64_t Now() { return eng::Clock::Now().ticks; }

    // Built as the scene builds it: the template cache's static window for form 24.
    DailyReward7WindowUIController& Window() {
        // Built on first use and then kept, so settings made before the first call are in place
        // when the window is created, and all later calls in a test meet the same window.
        if (!_window) {
            auto* cache = root->projectHelper->prefabCacheLoader.Get();
            auto tmpl = cache ? cache->GetStaticWindowPrefab(FORM_ID::DAILY_REWARDS) : nullptr;
            EXPECT_NE(tmpl, nullptr) << "the scene's template cache lists the gift window";
            eng::GameObject* object = tmpl ? eng::Templates::Instantiate(*tmpl, canvas, registry) : nullptr;
            _window = object ? object->GetComponent<DailyReward7WindowUIController>() : nullptr;
            EXPECT_NE(_window, nullptr);
            _window->templateRegistry = &registry;
            Step(2);
        }
        return *_window;
    }
    // Goes past Handle() and its conditions, so a test can also show the window while no cycle is
    // open. The half second of frames lets the opening run before a test taps anything.
    void ShowNow() {
        Window().gameObject().SetActive(true);
        Window().OpenForm(nullptr);
        Window().Show();
        Step(30);
    }
    // Boxes count from 0, and at() throws for an index past the last one.
    DailyRewards7Slot& Box(int i) { return *Window().Slots().at(static_cast<size_t>(i)).Get(); }
    SlotsRewardWindowUIController& Popup() { return *Window().RewardWindowUIController.Get(); }
    SlotsRewardedAdUIController& Offer() { return *Window().RewardedAdUIController.Get(); }

    // Taps a box through its button, as the player does.
    void Tap(int i) {
        // Pressing goes through the button's own checks, unlike a direct call of
        // ButtonSlotOnClick(). A box without a button ignores the tap.
        if (eng::Button* b = Box(i).GetButton()) {
            b->Press();
        }
    }
    // Taps box i, waits for the reward pop-up and claims it; then waits for the offer (or
    // for the window's answer when no offer comes).
    void OpenAndClaim(int i) {
        Tap(i);
        // The pop-up comes 3 s after the tap, so the limit is 4 s. A failed ASSERT ends just this
        // helper, and the calling test goes on to its next line.
        ASSERT_TRUE(RunUntil([this] { return Popup().IsShowing(); }, 4 * 60, "the reward pop-up"));
        Popup().ButtonClaimOnClick();
        ASSERT_TRUE(RunUntil([this] { return !Popup().gameObject().activeSelf(); }, 120, "the pop-up's hide"));
    }
    // Nine means an untouched open cycle, eight a bought second try, and zero that nothing can be
    // opened.
    int Ready() {
        int n = 0;
        for (const auto& slot : Window().Slots()) {
            n += slot.Get()->IsReadyToCollect() ? 1 : 0;
        }
        return n;
    }
    std::string Text(const std::string& id) { return rw::core::Localer::GetText(id); }
    // Compares the slots in order, so the same rewards in swapped slots count as another gift.
    static bool SameGift(const rw::profile::DailyReward& a, const rw::profile::DailyReward& b) {
        return a.RewardType1 == b.RewardType1 && a.Amount1 == b.Amount1 && a.RewardType2 == b.RewardType2 &&
               a.Amount2 == b.Amount2 && a.RewardType3 == b.RewardType3 && a.Amount3 == b.Amount3;
    }
    // Matches a part of the line and keeps the order in which the events came.
    std::vector<std::string> Lines(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& line : timeline) {
            if (line.find(part) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // The gems and gold of a gift (the kinds the wallet holds).
    static int Currency(const rw::profile::DailyReward& gift) {
        // Other kinds count as 0: a gift of 5 gems and 2 apples gives 5. Gems and gold go into one
        // sum, so tests compare it with the growth of both together.
        auto wallet = [](rw::profile::DailyRewardType kind, int amount) {
            return kind == rw::profile::DailyRewardType::DRT_Gem || kind == rw::profile::DailyRewardType::DRT_Gold
                       ? amount
                       : 0;
        };
        return wallet(gift.RewardType1, gift.Amount1) + wallet(gift.RewardType2, gift.Amount2);
    }

    DailyRewardMechanics* rules = nullptr;
    // Stands for having a rewarded ad ready.
    bool online = true;

private:
    DailyReward7WindowUIController* _window = nullptr;
};

TEST_F(DailyGiftWindow, TheChainShowsTheWindowOnlyForAnOpenCycleOnlineAndPastLevelFive) {
    struct Case {
        const char* what;
        int level;
        bool online;
        int64_t hoursSinceClaim;
        bool shown;
    };
    // Each case after the first breaks a single condition, so a wrong result points at that
    // condition.
    const Case cases[] = {
        {"a cycle open at level 6", 6, true, 25, true},
        {"level 5", 5, true, 25, false},
        {"offline or no ad", 10, false, 25, false},
        {"claimed an hour ago", 10, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().CurrentLevelNumber = c.level;
        Player().lastLoginDateTicks = Now() - c.hoursSinceClaim * Hour;
        // The window is shared by all the cases and sets the showed flag when it opens, so both
        // flags are cleared for the next case.
        Player().IsAllowedGiftOpening = false;
        Player().DailyRewardWindowShowed = false;
        online = c.online;
        auto* next = engine().CreateGameObject("Next")->AddComponent<NextLink>();
        // The link must be set before Handle(), which may pass control on at once.
        Window().SetNext(next);
        Window().Handle();
        Step(2);
        EXPECT_EQ(Window().isShowing, c.shown);
        EXPECT_EQ(Player().DailyRewardWindowShowed, c.shown);
        EXPECT_EQ(next->handled, c.shown ? 0 : 1) << "a skipped window hands over at once";
        if (c.shown) {
            Step(30);
            Window().ButtonCloseOnClick();
            Step(2);
            // The chain moves on within two frames of the close, without waiting for the full
            // second after which isShowing is checked.
            EXPECT_EQ(next->handled, 1) << "the chain goes on when the window closes";
            Step(60);
            EXPECT_FALSE(Window().isShowing);
        }
        engine().Destroy(&next->gameObject());
        Step();
    }
}

TEST_F(DailyGiftWindow, EveryBoxHoldsTheShowingsGiftAndANewShowingDrawsAgain) {
    ShowNow();
    ASSERT_EQ(Window().Slots().size(), 9u);
    EXPECT_EQ(Ready(), 9);
    EXPECT_TRUE(Window().InfoTextShown());
    const rw::profile::DailyReward gift = Window().currentDailyReward;
    EXPECT_NE(gift.RewardType1, rw::profile::DailyRewardType::None);
    for (const auto& slot : Window().Slots()) {
        EXPECT_TRUE(SameGift(slot.Get()->Reward(), gift));
        EXPECT_TRUE(slot.Get()->HasSunburst()) << "an openable box glows";
    }
    // The gift is drawn per showing: over a few showings another gift comes up.
    bool other = false;
    // One new draw may give the same gift by chance, so up to eight showings are tried and the
    // loop ends at the first different one.
    for (int i = 0; i < 8 && !other; ++i) {
        Window().ButtonCloseOnClick();
        Step(60);
        ShowNow();
        other = !SameGift(Window().currentDailyReward, gift);
        // Checked at each showing, so a box that kept the gift of the showing before would be
        // caught.
        EXPECT_TRUE(SameGift(Box(4).Reward(), Window().currentDailyReward));
    }
    EXPECT_TRUE(other);
}

// Every kind a gift can hold is drawn with the scene's own picture of it, in the pop-up and in
// the opened box alike; an empty slot of the pop-up is hidden.
TEST_F(DailyGiftWindow, EveryGiftKindShowsTheScenesPictureOfIt) {
    using Kind = rw::profile::DailyRewardType;
    // A missing icon fails the first check without being read. The placeholder test catches a
    // sprite that has the right name but no picture loaded.
    auto drawn = [](const eng::UiImage* icon, Kind kind) {
        const eng::TextureInfo* info = icon ? eng::Textures::Info(icon->sprite.texture) : nullptr;
        EXPECT_TRUE(info && !info->placeholder) << rw::profile::EnumName(kind);
        EXPECT_EQ(icon ? icon->sprite.name : "", rw::economy::RewardSpriteName(kind));
    };
    ShowNow();
    // Twelve entries fill four gifts of three. The count must stay a multiple of three, as the
    // loop reads k + 1 and k + 2. The closing None gives the last gift its empty slot.
    const Kind kinds[] = {Kind::DRT_Gem,      Kind::DRT_Gold,  Kind::DRT_Bomb_PowerUp, Kind::DRT_Boots_PowerUp,
                          Kind::DRT_Lightning_PowerUp, Kind::DRT_Carrot, Kind::DRT_Apple, Kind::DRT_Hay,
                          Kind::DRT_Brush,    Kind::DRT_Horseshoe, Kind::DRT_BucketOfWater, Kind::None};
    for (size_t k = 0; k < std::size(kinds); k += 3) {
        rw::profile::DailyReward gift;
        gift.RewardType1 = kinds[k];
        gift.RewardType2 = kinds[k + 1];
        gift.RewardType3 = kinds[k + 2];
        gift.Amount1 = gift.Amount2 = gift.Amount3 = 2;
        // Shown directly with an empty callback, so no box is opened and nothing in the window
        // reacts.
        Popup().ShowPopUp(gift, [] {}, false);
        Step(2);
        for (int slot = 0; slot < 3; ++slot) {
            // The icons are numbered from 1: slot 0 is Panel/Icon1.
            eng::GameObject* icon = Popup().gameObject().FindChild("Panel/Icon" + std::to_string(slot + 1));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->activeSelf(), kinds[k + slot] != Kind::None);
            if (kinds[k + slot] != Kind::None) {
                drawn(icon->GetComponent<eng::UiImage>(), kinds[k + slot]);
            }
        }
    }
    // Put away by hand, since it was never claimed, before a box is tapped.
    Popup().gameObject().SetActive(false);
    const rw::profile::DailyReward gift = Window().currentDailyReward;
    Tap(2);
    // No frame runs after the tap, so the box must draw its icon within the tap itself.
    drawn(Box(2).Icon1.Get(), gift.RewardType1);
}

TEST_F(DailyGiftWindow, OneBoxThenADeclinedOfferClosesTheWindowASecondLater) {
    ShowNow();
    // Taken before the tap, so that the credit can be measured as a difference.
    const int gems = Player().Gem;
    const int gold = Player().Gold;
    const rw::profile::DailyReward gift = Window().currentDailyReward;
    Tap(3);
    EXPECT_EQ(Ready(), 0) << "every box is off once one is tapped";
    EXPECT_FALSE(Window().FirstButton()->IsInteractable()) << "and so is the close button";
    // The fireworks, then the pop-up 3 s after the tap.
    Step(170);
    EXPECT_FALSE(Popup().IsShowing());
    for (const char* sound : {"firework_shoot", "firework_explode_1", "firework_explode_2", "firework_explode_3"}) {
        // Exactly one of each: a sound played twice would mean the fireworks were started twice.
        EXPECT_EQ(Count(std::string("sound ") + sound), 1) << sound;
    }
    ASSERT_TRUE(RunUntil([this] { return Popup().IsShowing(); }, 90, "the reward pop-up"));
    Popup().ButtonClaimOnClick();
    ASSERT_TRUE(RunUntil([this] { return Offer().IsOpen(); }, 120, "the one-more offer"));
    // The recorded id is the box's index, counted from 0.
    EXPECT_EQ(Player().openedRewardIDs, std::vector<int>{3});
    EXPECT_FALSE(Player().IsAllowedGiftOpening);
    // The claim has paid by the time the offer is up. Both differences are added because a gift
    // may hold gems, gold or neither.
    EXPECT_EQ((Player().Gem - gems) + (Player().Gold - gold), Currency(gift));
    EXPECT_EQ(Offer().Kind(), SlotsRewardedAdUIController::CallingWindow::DailyReward);
    EXPECT_EQ(Offer().GEMS_COST, 4);

    Offer().ButtonNoThanksOnClick();
    // 50 frames are 0.83 s, so the window must still be there. The next wait allows 60 more, which
    // sets the close at about one second after the decline.
    Step(50);
    EXPECT_TRUE(Window().isShowing) << "not yet";
    ASSERT_TRUE(RunUntil([this] { return !Window().isShowing; }, 60, "the window's close"));
    EXPECT_TRUE(Window().link.runNextChain);
    EXPECT_FALSE(Player().IsAllowedGiftOpening);
    // The next cycle is a day after the offer closed.
    EXPECT_GE(Player().lastLoginDateTicks, Now() - eng::DateTime::TicksPerSecond);
}

TEST_F(DailyGiftWindow, ABoughtSecondBoxOpensOnceAndThenTheWindowClosesWithoutAnOffer) {
    ShowNow();
    OpenAndClaim(0);
    ASSERT_TRUE(RunUntil([this] { return Offer().IsOpen(); }, 120, "the one-more offer"));
    // Set after the claim, which may have paid gems, so that the wallet holds the price and
    // nothing more.
    Player().Gem = Offer().GEMS_COST;
    Offer().ButtonBuyOnClick();
    EXPECT_EQ(Player().Gem, 0) << "exactly the price leaves nothing";
    ASSERT_TRUE(RunUntil([this] { return !Offer().IsOpen(); }, 120, "the offer's hide"));
    // Two frames after the offer has gone the boxes are open for taps again.
    Step(2);
    EXPECT_TRUE(Player().IsAllowedGiftOpening);
    EXPECT_EQ(Ready(), 8) << "every box but the opened one";
    EXPECT_FALSE(Box(0).IsReadyToCollect());

    OpenAndClaim(5);
    // The second id is added behind the first, so the list tells the order of opening.
    EXPECT_EQ(Player().openedRewardIDs, (std::vector<int>{0, 5}));
    bool offered = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Gathered at each poll, because an offer that came up and went away again before the
            // close would not be seen at the end.
            offered |= Offer().IsOpen();
            return !Window().isShowing;
        },
        3 * 60, "the window's close"));
    EXPECT_FALSE(offered) << "no offer after the second box";
}

TEST_F(DailyGiftWindow, AClaimIsInertFromItsFirstTap) {
    ShowNow();
    const int gems = Player().Gem;
    const int gold = Player().Gold;
    Tap(2);
    // Calls the handler directly, so it is the box's own state that has to refuse and not the
    // button's pause.
    Box(2).ButtonSlotOnClick();
    Step(40); // past the button's own anti-double-click pause
    Tap(2);
    // Another box must refuse too, since one tap uses up the showing's single opening.
    Box(6).ButtonSlotOnClick();
    EXPECT_TRUE(Box(2).IsOpening());
    EXPECT_FALSE(Box(6).IsOpening());
    ASSERT_TRUE(RunUntil([this] { return Popup().IsShowing(); }, 4 * 60, "the reward pop-up"));
    // Comes while the pop-up is already up, and must lead neither to a second credit nor to a
    // second record.
    Window().ShowRewards(); // a late second request for the pop-up
    Popup().ButtonClaimOnClick();
    Popup().ButtonClaimOnClick();
    ASSERT_TRUE(RunUntil([this] { return Offer().IsOpen(); }, 120, "the one-more offer"));
    EXPECT_EQ(Player().openedRewardIDs, std::vector<int>{2}) << "one box recorded";
    EXPECT_EQ((Player().Gem - gems) + (Player().Gold - gold), Currency(Window().currentDailyReward))
        << "credited once";
    // The offer's buttons answer once as well: declined, a buy and another decline do nothing.
    Player().Gem = 100;
    Offer().ButtonNoThanksOnClick();
    Offer().ButtonBuyOnClick();
    Offer().ButtonNoThanksOnClick();
    EXPECT_EQ(Player().Gem, 100);
    EXPECT_FALSE(Player().IsAllowedGiftOpening);
    ASSERT_TRUE(RunUntil([this] { return !Window().isShowing; }, 2 * 60, "the window's close"));
}

TEST_F(DailyGiftWindow, ShortOfGemsTheShopOpensOverTheOfferWhichStaysUp) {
    ShowNow();
    OpenAndClaim(1);
    ASSERT_TRUE(RunUntil([this] { return Offer().IsOpen(); }, 120, "the one-more offer"));
    // Three gems against a price of four, the closest amount that must still be refused.
    Player().Gem = Offer().GEMS_COST - 1;
    // The window was shown without the flow, so the test names it as the active one itself. The
    // change to SHOP is then the work of the buy button.
    rw::core::GameFlow::CurrentActiveWindowId() = FORM_ID::DAILY_REWARDS;
    Offer().ButtonBuyOnClick();
    EXPECT_EQ(rw::core::GameFlow::CurrentActiveWindowId(), FORM_ID::SHOP);
    const std::vector<std::string> opens = Lines("OnOpenFormNeededEvent");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_NE(opens[0].find("form:SHOP"), std::string::npos) << opens[0];
    EXPECT_EQ(Window().CanvasSortingOrder(), -1) << "the shop shows in front of the window";
    Step(30);
    EXPECT_TRUE(Offer().IsOpen());
    // A refused purchase takes nothing and grants no second box.
    EXPECT_EQ(Player().Gem, Offer().GEMS_COST - 1);
    EXPECT_FALSE(Player().IsAllowedGiftOpening);
    // This event puts the window back in front; it needs no data.
    rw::core::EventManager::Current().CallOnDailyRewardWindowCanvasChangeNeeded(nullptr);
    EXPECT_EQ(Window().CanvasSortingOrder(), DailyReward7WindowUIController::SORTING_ORDER);
}

TEST_F(DailyGiftWindow, TheBubbleGoesThroughItsEighteenMessagesAndCountsDownOutsideACycle) {
    // Starts at message 1. The 18th update gives message 18 and the 19th gives 1 again (18 % 18 +
    // 1), so 20 updates cover the wrap.
    Player().bubbleMessagesShow = 1;
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        Window().UpdateBubbleMessage();
        seen.push_back(Window().BubbleText());
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], Text("UI.DR_Message" + std::to_string(i % 18 + 1))) << i;
    }
    // Guards the comparison above, which would also pass if all ids gave the same text.
    EXPECT_NE(seen[0], seen[1]);

    // Opened from elsewhere an hour and a half after a claim: grey boxes and the time left.
    Player().lastLoginDateTicks = Now() - 90 * eng::DateTime::TicksPerMinute;
    Player().IsAllowedGiftOpening = false;
    Player().openedRewardIDs = {4};
    ShowNow();
    EXPECT_EQ(Ready(), 0);
    EXPECT_FALSE(Window().InfoTextShown());
    // 24 hours less 1:30 leave 22:30. The hours carry the line break in front of them, and the
    // minutes are a separate argument.
    EXPECT_EQ(Window().BubbleText(), rw::core::FormatText(Text("UI.DR_TimeLeft"), std::string("\n22"), std::string("30")));
}

TEST_F(DailyGiftWindow, OpenedForBingoTicketsEveryLaterCloseAsksForTheirPopUp) {
    ShowNow();
    // This first close comes before the ticket event, so its request must not carry the ticket
    // key.
    Window().ButtonCloseOnClick();
    Step(60);
    auto data = std::make_shared<rw::core::EventData>("OnOpenDailyRewards");
    data->Set(rw::core::EventKeys::bingoTickets, true);
    rw::core::EventManager::Current().CallOnOpenDailyRewards(data);
    // The event was sent once, yet two closes follow: the second shows that the window keeps the
    // context after the first.
    for (int i = 0; i < 2; ++i) {
        ShowNow();
        Window().ButtonCloseOnClick();
        Step(60);
    }
    const std::vector<std::string> asks = Lines("OnShowBuyDonkeyItemPopupNeeded");
    // One plain close and two with tickets make three requests.
    ASSERT_EQ(asks.size(), 3u);
    EXPECT_EQ(asks[0].find("bingoTickets"), std::string::npos) << asks[0];
    EXPECT_NE(asks[1].find("bingoTickets"), std::string::npos) << asks[1];
    EXPECT_EQ(asks[2], asks[1]);
}

TEST_F(DailyGiftWindow, SkipDayInCheatModeLetsABoxBeOpenedAgainAtOnce) {
    // Set before the window is first built, which happens in ShowNow() below.
    rw::core::KorvaneAnalyticsWrapper::SetCheatModeSource([] { return true; });
    // A claim an hour ago with two boxes opened: the day is used up, so no box can be opened until
    // the cheat is pressed.
    Player().lastLoginDateTicks = Now() - Hour;
    Player().IsAllowedGiftOpening = false;
    Player().openedRewardIDs = {1, 7};
    ShowNow();
    EXPECT_EQ(Ready(), 0);
    eng::GameObject* cheat = Window().gameObject().FindChild("Content/CheateBtn");
    ASSERT_NE(cheat, nullptr);
    EXPECT_EQ(cheat->FindChild("Text")->GetComponent<eng::Text>()->text, "Skip day");
    cheat->GetComponent<eng::Button>()->Press();
    Step(2);
    EXPECT_TRUE(Player().IsAllowedGiftOpening);
    EXPECT_TRUE(Player().openedRewardIDs.empty());
    // The claim was one hour back, so the button moved it by 48 hours. 49 hours are well past the
    // day that a cycle needs.
    EXPECT_EQ(Player().lastLoginDateTicks, Now() - 49 * Hour);
    EXPECT_EQ(Ready(), 9);
    // Box 1 was among the opened ones, so it has to be told to return to its normal look.
    EXPECT_EQ(Box(1).LastTrigger(), DailyRewards7Slot::NormalStateTrigger);
    OpenAndClaim(1);
    // The old ids 1 and 7 are gone, and box 1 is recorded afresh as the first of the new cycle.
    EXPECT_EQ(Player().openedRewardIDs, std::vector<int>{1});
}

} // namespace
