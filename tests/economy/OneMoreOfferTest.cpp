// The one-more offer on its own, as the slot machine and the merge game will use it: price,
// title and ad origin by kind, what each kind grants for gems, the daily gift's limit, the
// back key, and one answer per opening however often the ad service answers.

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "economy/SlotsRewardedAdUIController.h"
#include "engine/core/Clock.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using rw::economy::SlotsRewardedAdUIController;
using Kind = SlotsRewardedAdUIController::CallingWindow;

// Each test drives one offer window. The fixture collects the ad callbacks instead of answering
// them, so a test decides when, how often and with what result a request ends, and `callbacks`
// counts how often the offer reported back to its caller.
class OneMoreOffer : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // A prefab that fails to load or lacks the component ends in a null offer. The assertion
        // then stops SetUp, and gtest skips the test body, so no test works on a null pointer.
        eng::GameObject* object = eng::Templates::Instantiate("Prefabs/UI/daily_rewards/MoreRewards", canvas, registry);
        offer = object ? object->GetComponent<SlotsRewardedAdUIController>() : nullptr;
        ASSERT_NE(offer, nullptr);
        // The ad service's answers are the test's to give.
        offer->rewardedAdRequest = [this](std::function<void(bool)> answer, int origin, int tryIndex) {
            // Answers are kept after they are called and stay in request order, so a test can call
            // an old one again after a newer request has been made.
            answers.push_back(std::move(answer));
            requests.push_back({origin, tryIndex});
        };
        Step(2);
    }

    // A refused offer may already have called back when this returns, because the 30 frames run
    // before any check.
    void Open(Kind kind) {
        offer->ShowPopUp([this] { ++callbacks; }, kind);
        Step(30);
    }
    // A missing object or text gives "(none)", so a wrong path shows up as a failed comparison and
    // not as a crash.
    std::string TextAt(const char* path) {
        eng::GameObject* o = offer->gameObject().FindChild(path);
        auto* text = o ? o->GetComponent<eng::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
    // This looks only at the counter, so `callbacks` must be 0 before the offer is closed;
    // otherwise it returns at once without waiting for anything.
    bool HiddenWithCallback() {
        return RunUntil([this] { return callbacks > 0; }, 120, "the offer's callback");
    }

    SlotsRewardedAdUIController* offer = nullptr;
    std::vector<std::function<void(bool)>> answers;
    std::vector<std::pair<int, int>> requests; // origin, try index
    int callbacks = 0;
};

TEST_F(OneMoreOffer, EachKindHasItsPriceTitleOriginAndGrantForExactlyItsPrice) {
    struct Case {
        Kind kind;
        int price;
        const char* titleId;
        int origin;
        std::function<bool(const rw::profile::UserData&)> granted;
    };
    // The grants are compared with this one reading to the exact tick, so the clock must stand
    // still while the frames of a case run.
    const int64_t now = eng::Clock::Now().ticks;
    const Case cases[] = {
        {Kind::SlotMachine, 4, "SM_ExtraSpin", 1,
         [now](const rw::profile::UserData& p) { return p.RewardedAdSpin && p.NextFreeSpinTimeTicks == now; }},
        {Kind::DailyReward, 4, "UI.DR_AnotherOne", 2,
         [now](const rw::profile::UserData& p) {
             // The login is put back by exactly one day. On its own that does not start a new gift
             // cycle, as the cycle test in RewardsTest.cpp shows, so the flag has to be granted
             // too.
             return p.IsAllowedGiftOpening && p.lastLoginDateTicks == now - eng::DateTime::TicksPerDay;
         }},
        {Kind::Ruvureduv, 10, "SudokuRepeat", 9,
         [now](const rw::profile::UserData& p) { return p.RuvureduvExtraGame && p.RuvureduvResetTicks == now; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleId);
        // The same window serves all three kinds. Fresh defaults and a zeroed counter keep one
        // kind's grant or callback from passing for the next one's.
        Player().SetDefaults();
        callbacks = 0;
        Open(c.kind);
        EXPECT_EQ(offer->GEMS_COST, c.price);
        EXPECT_EQ(TextAt("Panel/ButtonBuy/Cost"), std::to_string(c.price));
        EXPECT_EQ(TextAt("Panel/Title"), rw::core::Localer::GetText(c.titleId));
        EXPECT_EQ(offer->GetOriginForAd(), c.origin);
        EXPECT_FALSE(offer->gameObject().FindChild("Panel/ButtonWatchAd")->GetComponent<eng::Button>()->IsInteractable())
            << "no ad ready: the watch-ad button is off from the start";
        // The wallet holds exactly the price, so the 0 left afterwards shows both that an exact
        // balance is enough and that the charge equals the price shown.
        Player().Gem = c.price;
        offer->ButtonBuyOnClick();
        EXPECT_EQ(Player().Gem, 0);
        EXPECT_TRUE(c.granted(Player()));
        ASSERT_TRUE(HiddenWithCallback());
        // Further frames after the first callback give a second one time to appear before the
        // count is checked.
        Step(10);
        EXPECT_EQ(callbacks, 1);
    }
    EXPECT_EQ(TextAt("Panel/ButtonBuy/Label"), rw::core::Localer::GetText("Gem_plural"));
}

// Two opened ids close only the daily gift: it calls back without opening, so its caller is not
// left waiting. The other two kinds ignore the ids.
TEST_F(OneMoreOffer, WithTwoGiftBoxesOpenedOnlyTheDailyGiftIsNotOffered) {
    Player().openedRewardIDs = {0, 4};
    Open(Kind::DailyReward);
    EXPECT_EQ(callbacks, 1) << "at once";
    EXPECT_FALSE(offer->IsOpen());
    for (Kind kind : {Kind::SlotMachine, Kind::Ruvureduv}) {
        Open(kind);
        EXPECT_TRUE(offer->IsOpen());
        offer->ButtonNoThanksOnClick();
        ASSERT_TRUE(RunUntil([this] { return !offer->IsOpen(); }, 120, "the hide"));
    }
    // One callback comes from the refused gift and one from each of the two declined offers: 1 + 2
    // = 3.
    EXPECT_EQ(callbacks, 3);
}

TEST_F(OneMoreOffer, TheBackKeyDeclinesAndTheMergeGameHearsItsTutorialEnd) {
    // Listening has to start before the offer opens, or an event sent early would be missed by the
    // count at the end.
    Listen(rw::core::EventManager::OnRuvureduvTutorFinishNeeded);
    Player().Gem = 50;
    Open(Kind::Ruvureduv);
    // The key stays down over one frame so that the frame's update can see the press.
    engine().input().KeyDown(eng::Key::Escape);
    Step();
    engine().input().KeyUp(eng::Key::Escape);
    ASSERT_TRUE(HiddenWithCallback());
    EXPECT_FALSE(Player().RuvureduvExtraGame);
    EXPECT_EQ(Player().Gem, 50);
    Step(60);
    EXPECT_EQ(Count("OnRuvureduvTutorFinishNeeded"), 1);
}

TEST_F(OneMoreOffer, OneAdRequestAtATimeAndASecondGrantGrantsNothing) {
    Open(Kind::SlotMachine);
    offer->ButtonWatchAdOnClick();
    // The second tap falls while the first request has no answer yet, so it must not reach the ad
    // hook.
    offer->ButtonWatchAdOnClick();
    ASSERT_EQ(requests.size(), 1u) << "one request while it waits";
    EXPECT_EQ(requests[0], std::make_pair(1, 0));
    // Declined: the offer stays for another try, the next with the next try index.
    answers[0](false);
    EXPECT_TRUE(offer->IsOpen());
    EXPECT_FALSE(Player().RewardedAdSpin);
    offer->ButtonWatchAdOnClick();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].second, 1);
    // Granted twice, and once more from the stale first request: one grant.
    answers[1](true);
    // Clearing the flag by hand makes a repeated grant visible: if either late answer granted
    // again, it would be true once more.
    Player().RewardedAdSpin = false;
    answers[1](true);
    answers[0](true);
    EXPECT_FALSE(Player().RewardedAdSpin) << "the second grant gave nothing";
    // After the grant both buttons are dead while the window hides. The 10 gems would cover the
    // price of 4, so an unchanged balance means the purchase was refused and not merely
    // unaffordable.
    offer->ButtonWatchAdOnClick();
    Player().Gem = 10;
    offer->ButtonBuyOnClick();
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(Player().Gem, 10);
    ASSERT_TRUE(HiddenWithCallback());
    Step(10);
    EXPECT_EQ(callbacks, 1);
    // An answer that comes after the offer has gone does nothing either.
    Open(Kind::SlotMachine);
    offer->ButtonWatchAdOnClick();
    // The window goes while its request is still waiting, but the test keeps the callback. Calling
    // it must not touch the destroyed window or the player.
    engine().Destroy(&offer->gameObject());
    Step();
    Player().RewardedAdSpin = false;
    answers.back()(true);
    EXPECT_FALSE(Player().RewardedAdSpin);
}

} // namespace
