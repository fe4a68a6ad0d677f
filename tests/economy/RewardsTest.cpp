// Reward records and the rules around them: every kind credited by the silent grant (donkey
// items included), a claim that counts once, granted gold counting for a daily quest, the
// donkey bonus's integer maths, the daily gift's gates by level and its cycle, and the daily
// quest reward that is never lost.

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "economy/DailyRewardMechanics.h"
#include "economy/DonkeyRewardScript.h"
#include "economy/SlotsRewardWindowUIController.h"
#include "engine/core/Clock.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using rw::economy::DailyRewardMechanics;
using rw::economy::DonkeyRewardScript;
using rw::economy::SlotsRewardWindowUIController;
using rw::profile::DailyReward;
using rw::profile::DailyRewardType;
using rw::profile::DonkeyItems;
using rw::profile::PowerUpType;
using rw::profile::UserData;

// The pop-up is built only when a test first asks for it, so tests of the static reward functions
// never load the prefab. Item and power-up counts are read live from the player through small
// helpers.
class Rewards : public rwtest::EconomyFixture {
protected:
    // The window is cached, so showing several records in one test reuses the same object and
    // would reveal state left over from the previous one. The check is an EXPECT because gtest's
    // ASSERT cannot be used in a function that returns a value.
    SlotsRewardWindowUIController& Popup() {
        if (!_popup) {
            eng::GameObject* object =
                eng::Templates::Instantiate("Prefabs/UI/statistic_window/RewardPopup", canvas, registry);
            _popup = object ? object->GetComponent<SlotsRewardWindowUIController>() : nullptr;
            EXPECT_NE(_popup, nullptr);
            Step(2);
        }
        return *_popup;
    }
    // The count starts at 0, so an item without an entry reads as none held.
    int DonkeyItem(DonkeyItems item) {
        int n = 0;
        Player().DonkeyItems.TryGetValue(item, n);
        return n;
    }
    int Powerup(PowerUpType type) {
        int n = 0;
        Player().PowerUpCounter.TryGetValue(type, n);
        return n;
    }

private:
    SlotsRewardWindowUIController* _popup = nullptr;
};

TEST_F(Rewards, TheSilentGrantCreditsEveryKindDonkeyItemsIncluded) {
    struct Case {
        DailyRewardType kind;
        std::function<int()> held;
    };
    // Each lambda reads the player when it is called, so the same one serves for the count before
    // the grant and the count after it.
    const Case cases[] = {
        {DailyRewardType::DRT_Gem, [this] { return Player().Gem; }},
        {DailyRewardType::DRT_Gold, [this] { return Player().Gold; }},
        {DailyRewardType::DRT_Bomb_PowerUp, [this] { return Powerup(PowerUpType::Bomb); }},
        {DailyRewardType::DRT_Boots_PowerUp, [this] { return Powerup(PowerUpType::Boots); }},
        {DailyRewardType::DRT_Lightning_PowerUp, [this] { return Powerup(PowerUpType::Lightning); }},
        {DailyRewardType::DRT_Carrot, [this] { return DonkeyItem(DonkeyItems::Carrots); }},
        {DailyRewardType::DRT_Apple, [this] { return DonkeyItem(DonkeyItems::Apples); }},
        {DailyRewardType::DRT_Hay, [this] { return DonkeyItem(DonkeyItems::Hay); }},
        {DailyRewardType::DRT_Brush, [this] { return DonkeyItem(DonkeyItems::Brush); }},
        {DailyRewardType::DRT_Horseshoe, [this] { return DonkeyItem(DonkeyItems::Horseshoe); }},
        {DailyRewardType::DRT_BucketOfWater, [this] { return DonkeyItem(DonkeyItems::BucketOfWater); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rw::profile::EnumName(c.kind));
        // Only the difference counts, so whatever the player starts with does not matter: a stock
        // of 5 would have to become 8.
        const int before = c.held();
        SlotsRewardWindowUIController::GetRewardSilent(Player(), c.kind, 3);
        EXPECT_EQ(c.held(), before + 3);
    }
    // Nothing for nothing, and nothing for an unknown kind, with a line saying why.
    log.ExpectWarning(SlotsRewardWindowUIController::UnknownRewardText);
    const int gold = Player().Gold;
    SlotsRewardWindowUIController::GetRewardSilent(Player(), DailyRewardType::DRT_Gold, 0);
    // The amount is not zero here, so it is the unknown kind that stops this grant and not the
    // zero-amount rule tried on the line before.
    SlotsRewardWindowUIController::GetRewardSilent(Player(), static_cast<DailyRewardType>(11), 5);
    EXPECT_EQ(Player().Gold, gold);
    EXPECT_TRUE(log.Contains(SlotsRewardWindowUIController::ZeroAmountText));
}

TEST_F(Rewards, ARecordClaimCountsOnceAndCallsBackOnceWhenHidden) {
    DailyReward reward;
    reward.RewardType1 = DailyRewardType::DRT_Gold;
    reward.Amount1 = 2500;
    reward.RewardType2 = DailyRewardType::DRT_Gem;
    reward.Amount2 = 3;
    reward.RewardType3 = DailyRewardType::None;
    int callbacks = 0;
    // The last argument tells a gift from a purchase: with false the claim credits the record,
    // with true the items count as already credited and are only shown.
    Popup().ShowPopUp(
        reward, [&] { ++callbacks; }, false);
    ASSERT_TRUE(RunUntil([this] { return Popup().IsShowing(); }, 120, "the pop-up shown"));
    const int gold = Player().Gold, gems = Player().Gem;
    // The clock moves between showing and claiming, so the later check on lastLoginDateTicks can
    // tell the time of the claim from the time the window opened.
    clock->Advance(3600);
    Popup().ButtonClaimOnClick();
    Popup().ButtonClaimOnClick();
    // This reaches the claim by method name, a third route that has to stop at the same once-only
    // rule as the two direct calls.
    Popup().gameObject().SendMessage("ButtonClaimOnClick");
    EXPECT_EQ(Player().Gold, gold + 2500);
    EXPECT_EQ(Player().Gem, gems + 3);
    EXPECT_EQ(Player().lastLoginDateTicks, eng::Clock::Now().ticks) << "a gift claim restarts the gift clock";
    EXPECT_EQ(callbacks, 0) << "the callback waits for the hide";
    ASSERT_TRUE(RunUntil([&] { return callbacks > 0; }, 120, "the callback"));
    // The callback has already come once; these frames would bring out a second one.
    Step(30);
    EXPECT_EQ(callbacks, 1);
}

// Positions are measured from the middle of the panel, so a centred group has x values that add up
// to zero: two icons at -80 and 80 give 0, while a pair at 0 and 160 would give 160.
TEST_F(Rewards, TheShownRewardsSitCentredInThePopUp) {
    // One, two and three rewards: the icons that show, and their texts, are centred as a group,
    // and the longest reward name keeps both its lines.
    const DailyRewardType none = DailyRewardType::None, kind = DailyRewardType::DRT_BucketOfWater;
    // The third set leaves the middle slot empty, so slots 1 and 3 have to balance around the
    // centre without slot 2.
    const std::vector<std::array<DailyRewardType, 3>> cases = {
        {kind, none, none}, {kind, kind, none}, {kind, none, kind}, {kind, kind, kind}};
    for (const auto& kinds : cases) {
        DailyReward reward;
        reward.RewardType1 = kinds[0];
        reward.RewardType2 = kinds[1];
        reward.RewardType3 = kinds[2];
        reward.Amount1 = reward.Amount2 = reward.Amount3 = 5;
        // No frame is stepped between this call and the checks, so ShowPopUp itself must have
        // finished the layout, replacing the one from the previous set.
        Popup().ShowPopUp(reward, nullptr, false);
        float sum = 0;
        int shown = 0;
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE("slot " + std::to_string(k));
            eng::GameObject* icon = Popup().gameObject().FindChild("Panel/Icon" + std::to_string(k));
            eng::GameObject* text = Popup().gameObject().FindChild("Panel/Text" + std::to_string(k));
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(text, nullptr);
            const float x = icon->GetComponent<eng::RectTransform>()->anchoredPosition().x;
            // The text has to share its icon's x even in a slot that is not shown, since this
            // check runs before the icon's active state is looked at.
            EXPECT_FLOAT_EQ(text->GetComponent<eng::RectTransform>()->anchoredPosition().x, x);
            const auto* label = text->GetComponent<eng::Text>();
            EXPECT_EQ(label->VisibleText(), label->text) << "cut off by its box";
            // Hidden icons may stand anywhere, so they are left out of the sum and the count.
            if (icon->activeSelf()) {
                sum += x;
                ++shown;
            }
        }
        EXPECT_EQ(shown, static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)));
        EXPECT_NEAR(sum, 0.0f, 0.01f) << shown << " rewards";
    }
}

TEST_F(Rewards, GoldFromGiftsAndChestsCountsForACollectGoldDailyQuest) {
    // This is a reference into the player, so resetting it resets the player's own quest, and
    // later reads see what the grants added.
    rw::profile::DailyQuest& quest = Player().CurrentDailyQuest;
    quest = {};
    quest.QuestType = rw::profile::DailyQuestType::Collect_X_Gold;
    quest.RequiredAmount = 5000;
    quest.CurrentAmount = 100;

    // A chest settled silently, then gems, which do not count.
    SlotsRewardWindowUIController::GetRewardSilent(Player(), DailyRewardType::DRT_Gold, 300);
    SlotsRewardWindowUIController::GetRewardSilent(Player(), DailyRewardType::DRT_Gem, 3);
    // 100 to begin with plus 300 gold makes 400; had the 3 gems counted, it would be 403.
    EXPECT_EQ(quest.CurrentAmount, 400);

    // A daily gift claimed in the pop-up.
    DailyReward gift;
    gift.RewardType1 = DailyRewardType::DRT_Gold;
    gift.Amount1 = 2500;
    gift.RewardType2 = DailyRewardType::DRT_Gem;
    gift.Amount2 = 2;
    gift.RewardType3 = DailyRewardType::None;
    Popup().ShowPopUp(gift, nullptr, false);
    ASSERT_TRUE(RunUntil([this] { return Popup().IsShowing(); }, 120, "the pop-up shown"));
    Popup().ButtonClaimOnClick();
    // The claim adds its 2500 gold to the 400 and nothing for the 2 gems, so the pop-up and the
    // silent grant feed the same quest counter.
    EXPECT_EQ(quest.CurrentAmount, 2900);
}

TEST_F(Rewards, ABoughtDonkeyItemIsOnlyShown) {
    DailyReward reward;
    reward.RewardType1 = DailyRewardType::None;
    reward.RewardType2 = DailyRewardType::None;
    reward.RewardType3 = DailyRewardType::DRT_Hay;
    reward.Amount3 = 2;
    // An arbitrary value that no real claim would write, so any restart of the gift clock would
    // show.
    Player().lastLoginDateTicks = 42;
    const int hay = DonkeyItem(DonkeyItems::Hay);
    // With true as the last argument, claiming must neither add the hay nor touch the gift clock.
    Popup().ShowPopUp(reward, nullptr, true);
    ASSERT_TRUE(RunUntil([this] { return Popup().IsShowing(); }, 120, "the pop-up shown"));
    Popup().ButtonClaimOnClick();
    EXPECT_EQ(DonkeyItem(DonkeyItems::Hay), hay) << "the buy pop-up credited them already";
    EXPECT_EQ(Player().lastLoginDateTicks, 42);
}

TEST_F(Rewards, ChestRecordsAreTheFirstThousandThenDrawnGifts) {
    // A fixed seed makes the draws the same in each run, so a failure can be repeated.
    eng::Random random(7);
    Player().CurrentLevelNumber = 30;
    // The first stars chest does not depend on the draw: the gold sits in slot 2 and slot 1 stays
    // empty, so code that reads such a record must not take an empty first slot for an empty
    // reward.
    DailyReward first =
        SlotsRewardWindowUIController::GenerateRewardForStatisticWindow(Player(), true, random);
    EXPECT_EQ(first.RewardType1, DailyRewardType::None);
    EXPECT_EQ(first.RewardType2, DailyRewardType::DRT_Gold);
    EXPECT_EQ(first.Amount2, 1000);
    // With this flag set the stars chest gives drawn gifts, as the other chest does, and both are
    // held to the same rules in the loop.
    Player().FirstStarsRewardClaimed = true;
    for (int i = 0; i < 200; ++i) {
        for (bool stars : {true, false}) {
            const DailyReward gift =
                SlotsRewardWindowUIController::GenerateRewardForStatisticWindow(Player(), stars, random);
            // Comparing classes is stricter than comparing kinds: two different kinds that share a
            // class are refused as well.
            EXPECT_NE(DailyRewardMechanics::GetRewardClass(gift.RewardType1),
                      DailyRewardMechanics::GetRewardClass(gift.RewardType2));
            EXPECT_EQ(gift.RewardType3, DailyRewardType::None);
            // Only gold in the first slot is held to the range, both ends included. Gold in the
            // second slot just has to be positive.
            if (gift.RewardType1 == DailyRewardType::DRT_Gold) {
                EXPECT_GE(gift.Amount1, 2000);
                EXPECT_LE(gift.Amount1, 4000);
            }
            EXPECT_GT(gift.Amount1, 0);
            EXPECT_GT(gift.Amount2, 0);
        }
    }
}

// The level's gold is halved with the remainder dropped, and each percentage is then taken from
// that half and rounded down by itself. For 1001 gold the half is 500, so 80 food gives 400 and 55
// health gives 275.
TEST(DonkeyBonus, IsIntegerMathsOnHalfTheLevelGold) {
    struct Case {
        int gold, food, health, foodPart, healthPart;
    };
    // The percentage must be multiplied before the division by 100: 33 x 166 = 5478 gives 54,
    // while 33 / 100 in integers would already be 0. One gold halves to 0, so full food and health
    // still earn nothing.
    const Case cases[] = {
        {1001, 80, 55, 400, 275}, // half 500
        {400, 0, 100, 0, 200},    {0, 100, 100, 0, 0},
        {1, 100, 100, 0, 0},      {1001, 100, 100, 500, 500}, // the level gold rounded down to an even number
        {333, 33, 67, 54, 111}, // half 166: 33 x 166 / 100 = 54.78, 67 x 166 / 100 = 111.22
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        const auto parts = DonkeyRewardScript::ComputeReward(c.gold, c.food, c.health);
        EXPECT_EQ(parts.food, c.foodPart);
        EXPECT_EQ(parts.health, c.healthPart);
        // The total adds the rounded parts, so it can fall below the whole half: 54 + 111 = 165,
        // although 33 and 67 per cent together make up all of 166.
        EXPECT_EQ(parts.total(), c.foodPart + c.healthPart);
    }
}

// --- daily gift rules

TEST(DailyGift, DrawGatesByLevel) {
    struct Case {
        const char* name;
        int level;
        bool donkeyPanel;
        std::set<DailyRewardType> allowed;
    };
    using K = DailyRewardType;
    const std::set<K> donkey = {K::DRT_Carrot, K::DRT_Apple,     K::DRT_Hay,
                                K::DRT_Brush,  K::DRT_Horseshoe, K::DRT_BucketOfWater};
    // The first set is taken by value, so a union leaves `base` and `donkey` unchanged for the
    // cases that follow.
    auto with = [](std::set<K> a, const std::set<K>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::set<K> base = {K::DRT_Gem, K::DRT_Gold};
    // Two basic kinds, six donkey items and three power-ups: eleven kinds in all.
    const std::set<K> all =
        with(with(base, donkey), {K::DRT_Bomb_PowerUp, K::DRT_Lightning_PowerUp, K::DRT_Boots_PowerUp});
    // Bombs enter at level 8, lightning at 9 and boots at 10. Donkey items come in early when the
    // donkey panel is shown, and at level 10 even without it, so each case stands on one side of a
    // gate.
    const Case cases[] = {
        {"Level1", 1, false, base},
        {"Level7", 7, false, base},
        {"Level7WithDonkey", 7, true, with(base, donkey)},
        {"Level8Bomb", 8, false, with(base, {K::DRT_Bomb_PowerUp})},
        {"Level9Lightning", 9, false, with(base, {K::DRT_Bomb_PowerUp, K::DRT_Lightning_PowerUp})},
        {"Level10Everything", 10, false, all},
        {"Level40Everything", 40, true, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData player;
        player.CurrentLevelNumber = c.level;
        player.ShowDonkeyPanel = c.donkeyPanel;
        // The generator is seeded anew for each case, so adding or reordering cases does not
        // change what the others draw.
        eng::Random random(11);
        std::set<K> seen;
        // 600 gifts with two kinds each make 1200 draws. The number has to be large enough for the
        // rarest allowed kind to turn up, because a kind that is never seen fails the comparison
        // below.
        for (int i = 0; i < 600; ++i) {
            const DailyReward gift = DailyRewardMechanics::GenerateNewDailyReward(player, random, 1);
            seen.insert(gift.RewardType1);
            seen.insert(gift.RewardType2);
            EXPECT_NE(DailyRewardMechanics::GetRewardClass(gift.RewardType1),
                      DailyRewardMechanics::GetRewardClass(gift.RewardType2))
                << "two kinds of one class in a gift";
            EXPECT_EQ(gift.RewardType3, K::None);
            EXPECT_GT(gift.Amount1, 0);
            EXPECT_GT(gift.Amount2, 0);
        }
        // Equality works both ways: a kind let in too early fails, and so does an allowed kind
        // that is never drawn.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST_F(Rewards, TheGiftCycleOpensAfterMoreThanADayAndTheWindowFromLevelSix) {
    auto* mechanics = root->gameObject().AddComponent<DailyRewardMechanics>();
    bool adReady = true;
    // The hook captures the local by reference, so each case can change the answer without
    // installing a new hook.
    mechanics->rewardedAdReady = [&] { return adReady; };
    struct Case {
        const char* name;
        int64_t sinceClaim; // ticks
        int level;
        bool adReady;
        // These are two separate results: `cycle` is whether a new round of gifts starts, `show`
        // whether the window should come up. The last two cases start a cycle without showing
        // anything.
        bool cycle;
        bool show;
    };
    const int64_t day = eng::DateTime::TicksPerDay, minute = eng::DateTime::TicksPerMinute;
    // The wait must be longer than a day: exactly one day does nothing, a day and a minute opens
    // the cycle. The next two cases each change one condition of the one that shows the window.
    const Case cases[] = {
        {"ExactlyADay", day, 6, true, false, false},
        {"ADayAndAMinute", day + minute, 6, true, true, true},
        {"LevelFive", day + minute, 5, true, true, false},
        {"NoAdReady", day + minute, 6, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the gift closed and two boxes opened, so both the flag and the
        // emptied list can only come from the call under test.
        Player().IsAllowedGiftOpening = false;
        Player().openedRewardIDs = {1, 2};
        Player().CurrentLevelNumber = c.level;
        Player().lastLoginDateTicks = eng::Clock::Now().ticks - c.sinceClaim;
        adReady = c.adReady;
        // This call must come first. It does more than answer: it also starts the cycle, and the
        // two checks below read what it changed on the player.
        EXPECT_EQ(mechanics->CheckToShow(), c.show);
        EXPECT_EQ(Player().IsAllowedGiftOpening, c.cycle) << "asking starts the cycle whatever the level";
        EXPECT_EQ(Player().openedRewardIDs.empty(), c.cycle);
    }
}

// Completing a quest whose reward could not be handed out would lose that reward, so a kind this
// path does not know leaves the quest open. An empty reward still completes it, as there is
// nothing to lose.
TEST_F(Rewards, ADailyQuestRewardOfAnUnknownKindStaysOpen) {
    struct Case {
        DailyRewardType kind;
        bool completed;
    };
    const Case cases[] = {
        {DailyRewardType::DRT_Gold, true},          {DailyRewardType::DRT_Gem, true},
        {DailyRewardType::DRT_Boots_PowerUp, true}, {DailyRewardType::None, true},
        {DailyRewardType::DRT_Carrot, false},
    };
    log.ExpectWarning(DailyRewardMechanics::UnknownRewardText);
    for (const Case& c : cases) {
        SCOPED_TRACE(rw::profile::EnumName(c.kind));
        // A fresh quest keeps the completed mark of the previous case from carrying over.
        Player().CurrentDailyQuest = {};
        Player().CurrentDailyQuest.Reward.RewardType1 = c.kind;
        Player().CurrentDailyQuest.Reward.Amount1 = 40;
        const int gold = Player().Gold;
        DailyRewardMechanics::GetQuestReward(Player());
        EXPECT_EQ(Player().CurrentDailyQuest.IsCompleted, c.completed);
        // Only the gold case may change the gold, by its 40; for the other kinds a change would
        // mean the reward was credited as the wrong thing.
        EXPECT_EQ(Player().Gold, gold + (c.kind == DailyRewardType::DRT_Gold ? 40 : 0));
    }
    // Of the five cases only the carrot may be reported, so None must not cause a warning.
    EXPECT_EQ(log.Count("left unclaimed"), 1);
}

} // namespace
