/*
 * Holds the rules of the daily gift: when a cycle is open, whether the gift may be offered, what
 * it contains, and how a daily quest's reward is paid. The cycle's state lives in the player
 * record, as a flag and the list of opened boxes, and asking about availability can change both. A
 * new gift is built from two draws of a kind, each filtered by level and reward class, followed by
 * an amount for each. The versions without a player argument look the player up through the game
 * manager and do nothing, or return false or a default gift, when there is none.
 */
#include "economy/DailyRewardMechanics.h"

#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "meta/quests/DailyQuestManager.h"
#include "profile/UserData.h"

namespace rw::economy {

using profile::DailyRewardType;
using profile::UserData;

namespace {

constexpr int KindCount = 11; // DRT_Gem (0) .. DRT_BucketOfWater (10)

// Relies on the enum keeping the donkey kinds contiguous from carrot to bucket; a kind inserted
// between them would be gated as a donkey item too.
bool IsDonkeyItem(DailyRewardType kind) {
    return kind >= DailyRewardType::DRT_Carrot && kind <= DailyRewardType::DRT_BucketOfWater;
}

// The result is null while no game manager exists, so each caller tests it before use. The player
// stays owned by the manager.
UserData* RootPlayer() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

} // namespace

// This query also writes. More than a day after lastLoginDateTicks it opens a cycle; within the
// day the stored flag alone decides, so an open cycle stays open. The timestamp is not moved here,
// so until it changes each further call past the day sets the flag and empties the opened list
// again.
bool DailyRewardMechanics::DailyRewardIsAvailable(UserData& player) {
    const int64_t elapsed = eng::Clock::Now().ticks - player.lastLoginDateTicks;
    // Exactly 24 hours is not yet a new day's gift.
    if (elapsed > eng::DateTime::TicksPerDay) {
        player.IsAllowedGiftOpening = true;
        player.openedRewardIDs.clear();
    }
    return player.IsAllowedGiftOpening;
}

bool DailyRewardMechanics::DailyRewardIsAvailable() {
    UserData* player = RootPlayer();
    return player && DailyRewardIsAvailable(*player);
}

bool DailyRewardMechanics::CheckToShow() {
    UserData* player = RootPlayer();
    if (!player) {
        return false;
    }
    // Asked first whatever the level: the question itself starts a due cycle.
    const bool available = DailyRewardIsAvailable(*player);
    if (!available || player->CurrentLevelNumber < FirstGiftLevel) {
        return false;
    }
    // The rewardedAdReady hook decides when it is set; otherwise a network connection is enough.
    return rewardedAdReady ? rewardedAdReady() : core::KorvaneAdsManager::CheckNetworkConection();
}

// From level 10 every kind passes, donkey items included, whatever ShowDonkeyPanel says. Below
// that the gates apply: at level 8 a bomb passes but lightning does not, at level 9 both pass and
// boots still fail.
bool DailyRewardMechanics::IsAllowedAtLevel(const UserData& player, DailyRewardType kind) {
    const int level = player.CurrentLevelNumber;
    if (level > 9) {
        return true;
    }
    if (IsDonkeyItem(kind) && !player.ShowDonkeyPanel) {
        return false;
    }
    switch (kind) {
    case DailyRewardType::DRT_Lightning_PowerUp:
        return level >= 9;
    case DailyRewardType::DRT_Boots_PowerUp:
        return false; // boots only from level 10
    case DailyRewardType::DRT_Bomb_PowerUp:
        return level >= 8;
    default:
        return true;
    }
}

// Draws again until a kind passes both tests, so the allowed kinds stay equally likely. The whole
// class of exceptType is barred, not just that kind: after a bomb, boots and lightning are refused
// as well. Passing None bars nothing, since each kind that can be drawn has a real class.
DailyRewardType DailyRewardMechanics::GetRandomDailyReward(const UserData& player, DailyRewardType exceptType,
                                                           eng::Random& random) {
    const DailyRewardClasses excepted = GetRewardClass(exceptType);
    // Gem and gold always pass the gates and differ in class, so a kind is always found.
    for (;;) {
        const auto candidate = static_cast<DailyRewardType>(random.Range(0, KindCount));
        if (!IsAllowedAtLevel(player, candidate)) {
            continue;
        }
        if (GetRewardClass(candidate) == excepted) {
            continue;
        }
        return candidate;
    }
}

int DailyRewardMechanics::GetRewardAmount(DailyRewardType kind, eng::Random& random, int gemsMultiplier) {
    // Range leaves out its upper bound, so one is added to make both ends possible: between(1, 3)
    // can give 1, 2 or 3.
    auto between = [&random](int low, int high) { return random.Range(low, high + 1); };
    switch (kind) {
    case DailyRewardType::DRT_Gem:
        // The multiplier scales the drawn number, so with 2 the gift is 2, 4 or 6 gems.
        return between(1, 3) * gemsMultiplier;
    case DailyRewardType::DRT_Gold:
        return between(100, 300);
    case DailyRewardType::DRT_Bomb_PowerUp:
    case DailyRewardType::DRT_Lightning_PowerUp:
    case DailyRewardType::DRT_Horseshoe:
        return between(1, 2);
    case DailyRewardType::DRT_Boots_PowerUp:
    case DailyRewardType::DRT_Hay:
    case DailyRewardType::DRT_BucketOfWater:
        return 1;
    case DailyRewardType::DRT_Carrot:
        return between(3, 5);
    case DailyRewardType::DRT_Apple:
    case DailyRewardType::DRT_Brush:
        return between(2, 3);
    default:
        return 0;
    }
}

// Groups kinds so that one gift never holds two of a sort. A new kind needs a case here: left in
// None, it would be refused on the first draw, which excludes that class.
DailyRewardMechanics::DailyRewardClasses DailyRewardMechanics::GetRewardClass(DailyRewardType kind) {
    switch (kind) {
    case DailyRewardType::DRT_Gem:
        return DailyRewardClasses::Gem;
    case DailyRewardType::DRT_Gold:
        return DailyRewardClasses::Gold;
    case DailyRewardType::DRT_Bomb_PowerUp:
    case DailyRewardType::DRT_Boots_PowerUp:
    case DailyRewardType::DRT_Lightning_PowerUp:
        return DailyRewardClasses::Powerups;
    case DailyRewardType::DRT_Carrot:
    case DailyRewardType::DRT_Apple:
    case DailyRewardType::DRT_Hay:
        return DailyRewardClasses::DonkeyFood;
    case DailyRewardType::DRT_Brush:
    case DailyRewardType::DRT_Horseshoe:
    case DailyRewardType::DRT_BucketOfWater:
        return DailyRewardClasses::DonkeyCare;
    default:
        return DailyRewardClasses::None;
    }
}

profile::DailyReward DailyRewardMechanics::GenerateNewDailyReward(const UserData& player, eng::Random& random,
                                                                  int gemsMultiplier) {
    profile::DailyReward reward;
    reward.RewardType1 = GetRandomDailyReward(player, DailyRewardType::None, random);
    // Needs RewardType1 already drawn, because its class is what this draw excludes. Both kinds
    // are drawn before the amounts, so reordering these lines changes what a given random sequence
    // yields.
    reward.RewardType2 = GetRandomDailyReward(player, reward.RewardType1, random);
    reward.RewardType3 = DailyRewardType::None;
    reward.Amount3 = 0;
    reward.Amount1 = GetRewardAmount(reward.RewardType1, random, gemsMultiplier);
    reward.Amount2 = GetRewardAmount(reward.RewardType2, random, gemsMultiplier);
    return reward;
}

int DailyRewardMechanics::GemsForDailyRewards() {
    core::GameManager* gm = core::GameManager::Instance();
    // Without a manager or tuning values the multiplier is 1, which leaves the drawn gem count as
    // it is.
    return gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->gems_get_daily_rewards : 1;
}

profile::DailyReward DailyRewardMechanics::GenerateNewDailyReward() {
    UserData* player = RootPlayer();
    if (!player) {
        return {};
    }
    return GenerateNewDailyReward(*player, eng::Random::Rules(), GemsForDailyRewards());
}

// Pays only the first kind and amount of the quest's reward. IsCompleted is set at the end but not
// checked on entry, so the caller must make sure the quest is still unpaid.
void DailyRewardMechanics::GetQuestReward(UserData& player) {
    const profile::DailyReward& reward = player.CurrentDailyQuest.Reward;
    const int amount = reward.Amount1;
    switch (reward.RewardType1) {
    case DailyRewardType::DRT_Gem:
        player.AddGems(amount, true);
        break;
    case DailyRewardType::DRT_Gold:
        // Not silent: the purse raises the gold event itself.
        player.AddGold(amount, UserData::CurrencyBelongingType::Global, false, false);
        meta::DailyQuestManager::OnCollectResource(amount, player);
        break;
    case DailyRewardType::DRT_Bomb_PowerUp:
    case DailyRewardType::DRT_Boots_PowerUp:
    case DailyRewardType::DRT_Lightning_PowerUp:
        // The result of PowerUpOfReward is dereferenced untested, so a kind added to these cases
        // must have a power-up mapped there.
        player.AddPowerup(*profile::PowerUpOfReward(reward.RewardType1), amount);
        break;
    case DailyRewardType::None:
        // Nothing to give: the quest is done all the same.
        eng::Log::Info(RewardNoneText);
        break;
    default:
        // Completing it would drop the reward for good: the quest stays open until a
        // version that can credit the kind claims it.
        eng::Log::Warning(eng::Cat(UnknownRewardText, " Daily quest reward ",
                                   profile::EnumName(reward.RewardType1), " left unclaimed"));
        // Returning here skips the completion flag below, unlike the break in the other cases.
        return;
    }
    player.CurrentDailyQuest.IsCompleted = true;
}

void DailyRewardMechanics::GetQuestReward() {
    if (UserData* player = RootPlayer()) {
        GetQuestReward(*player);
    }
}

} // namespace rw::economy
