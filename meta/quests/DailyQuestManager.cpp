/*
 * Runs the cycle of a timed side quest whose state lives in the player's profile; the class itself
 * holds none. Progress reports end in IncreaseCurrentAmount, Claim pays a reached target and marks
 * the record, and CheckDailyQuest replaces an empty, rewarded or expired record through
 * SetNewDailyQuest. Replacements come from the front of a stored queue, which GenerateNewQueue
 * refills once it has run empty. Targets and rewards are drawn when the queue is filled, the
 * expiry is set when a quest is taken from it.
 */
#include "meta/quests/DailyQuestManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/core/Clock.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"

namespace rw::meta {

namespace {

using rw::profile::DailyRewardType;
using rw::profile::UserData;
using Type = rw::profile::DailyQuestType;

UserData* CurrentProfile() {
    rw::core::GameManager* root = rw::core::GameManager::Instance();
    return root != nullptr && root->Settings ? &root->Player() : nullptr;
}

int64_t NowTicks() {
    return eng::Clock::Now().ticks;
}

// Both ends are included: Range leaves out its upper bound, hence hi + 1, so bounds of 3 and 6 can
// give 3, 4, 5 or 6.
int Uniform(eng::Random& random, int lo, int hi) {
    return random.Range(lo, hi + 1);
}

// An empty list gives 0 rather than an invalid index, and IsDone does not accept a target of 0.
int PickFrom(const std::vector<int>& values, eng::Random& random) {
    return values.empty() ? 0 : values[static_cast<size_t>(random.Range(0, static_cast<int>(values.size())))];
}

// The kinds a queue holds: every kind but None.
constexpr int kFirstKind = 0;
// Both bounds are part of the loop in GenerateNewQueue, so a refill adds 32 records. A new kind
// has to fall within this range to be offered and needs a case in GetQuestAmount to get a target.
constexpr int kLastKind = 31;

} // namespace

void DailyQuestManager::OnDailyQuestEvent(DailyQuestType questType, int amount) {
    // Without a loaded profile the report is dropped; it is not kept for later.
    if (UserData* profile = CurrentProfile()) {
        IncreaseCurrentAmount(questType, amount, *profile);
    }
}

void DailyQuestManager::OnCollectResource(int amount) {
    OnDailyQuestEvent(DailyQuestType::Collect_X_Gold, amount);
}

void DailyQuestManager::OnCollectResource(int amount, UserData& profile) {
    IncreaseCurrentAmount(DailyQuestType::Collect_X_Gold, amount, profile);
}

void DailyQuestManager::IncreaseCurrentAmount(DailyQuestType questType, int amount, UserData& profile) {
    DailyQuest& quest = profile.CurrentDailyQuest;
    if (quest.QuestType != questType) {
        return;
    }
    // The sum is made in 64 bits so that a large report cannot overflow int. The clamp stops at
    // the target: 95 of 100 plus 10 gives 100. std::max keeps the upper bound from falling below
    // 0, which std::clamp does not allow.
    const int64_t progress = static_cast<int64_t>(quest.CurrentAmount) + amount;
    quest.CurrentAmount = static_cast<int>(std::clamp<int64_t>(progress, 0, std::max(0, quest.RequiredAmount)));
}

void DailyQuestManager::SetNewDailyQuest(UserData& profile, eng::Random& random) {
    const DailyQuest& current = profile.CurrentDailyQuest;
    if (!IsEmpty(current)) {
        // current refers to the very record being overwritten; this works because the next quest
        // is returned by value and assigned after the call has finished reading current.
        profile.CurrentDailyQuest = GetDailyQuestFromQueue(current, profile, random);
        return;
    }
    // The first quest is fixed at three wins and leaves the queue alone, so an empty queue is
    // filled when this quest is replaced.
    DailyQuest first;
    first.QuestType = DailyQuestType::Win_X_levels;
    first.RequiredAmount = 3;
    first.CurrentAmount = 0;
    first.Reward = GetRandomReward(random);
    first.ValidToTicks = NowTicks() + ValidityTicks;
    profile.CurrentDailyQuest = first;
}

DailyQuestManager::DailyQuest DailyQuestManager::GetDailyQuestFromQueue(const DailyQuest& current, UserData& profile,
                                                                        eng::Random& random) {
    if (profile.DailyQuestsQueue.empty()) {
        GenerateNewQueue(current, profile, random);
    }
    DailyQuest next = profile.DailyQuestsQueue.front();
    // The 24 hours start when the quest leaves the queue, so time spent waiting there costs
    // nothing.
    next.ValidToTicks = NowTicks() + ValidityTicks;
    profile.DailyQuestsQueue.erase(profile.DailyQuestsQueue.begin());
    return next;
}

void DailyQuestManager::GenerateNewQueue(const DailyQuest& current, UserData& profile, eng::Random& random) {
    std::vector<DailyQuest>& queue = profile.DailyQuestsQueue;
    // The current kind is copied first: current may be a record of this very queue.
    const DailyQuestType currentKind = current.QuestType;
    for (int kind = kFirstKind; kind <= kLastKind; ++kind) {
        DailyQuest quest;
        quest.QuestType = static_cast<DailyQuestType>(kind);
        quest.CurrentAmount = 0;
        quest.RequiredAmount = GetQuestAmount(quest.QuestType, random);
        // Drawn now and stored with the record, so the reward is settled before the quest becomes
        // current. ValidToTicks is left for GetDailyQuestFromQueue to set.
        quest.Reward = GetRandomReward(random);
        queue.push_back(quest);
    }
    // Shuffles again while the front repeats the current kind. The size test lets the loop end: a
    // single record of that kind could not be moved away from the front.
    do {
        rw::ui::SharpTools::Shuffle(queue, random);
    } while (queue.size() > 1 && queue.front().QuestType == currentKind);
}

// Gives the count the player must reach. Small counts come from an even range, large ones from a
// stepped list; a kind without a case gets 0, so it is replaced when it expires and not by a
// claim.
int DailyQuestManager::GetQuestAmount(DailyQuestType questType, eng::Random& random) {
    switch (questType) {
    case Type::Win_X_levels:
    case Type::Complete_X_Quests:
    case Type::Complete_X_BonusGoals:
    case Type::Win_X_Battles:
    case Type::Collect_X_Items_From_BuriedRocks:
        return Uniform(random, 3, 6);
    case Type::Collect_X_Gold:
        // The list runs 4000, 4200, 4300 and so on to 6000: twenty values, one of which is drawn.
        return PickFrom(GetArrayByMultiplier(100, 4000, 6000), random);
    case Type::Match_X_CandlePieces:
    case Type::Match_X_CrystallBallPieces:
    case Type::Match_X_SkullPieces:
    case Type::Match_X_BookPieces:
        return PickFrom(GetArrayByMultiplier(10, 250, 500), random);
    case Type::Create_X_Match4:
        return Uniform(random, 40, 85);
    case Type::Create_X_Match4_In_One_Level:
        return Uniform(random, 12, 18);
    case Type::Create_X_Match5:
        return Uniform(random, 25, 65);
    case Type::Create_X_Match5_In_One_Level:
        return Uniform(random, 8, 14);
    case Type::Create_X_Match6:
        return Uniform(random, 2, 3);
    case Type::SwapBombsOrAmphorasTogether_X_Times:
        return Uniform(random, 8, 20);
    case Type::Destroy_X_ExplosivesViaOtherCreatedExplosives:
    case Type::Create_X_Sequences:
        return Uniform(random, 16, 30);
    case Type::Destroy_X_Crates:
        return PickFrom(GetArrayByMultiplier(5, 70, 150), random);
    case Type::Destroy_X_CratesWithCreatedExplosives:
        return Uniform(random, 12, 25);
    case Type::Destroy_X_CratesWithPowerUps:
        return Uniform(random, 40, 65);
    case Type::Destroy_X_Grid:
        return Uniform(random, 8, 15);
    case Type::Jump_X_Times:
        return Uniform(random, 10, 20);
    case Type::Clear_X_ResourceVeins:
    case Type::Open_X_TreasureChests:
        return Uniform(random, 6, 14);
    case Type::Find_X_HiddenAreas:
    case Type::Spelunk_X_Caves:
        return Uniform(random, 2, 4);
    case Type::Use_X_PowerUps:
        return Uniform(random, 4, 10);
    case Type::FinishLevelWith_X_Extra_Moves:
        return PickFrom(GetArrayByMultiplier(5, 75, 350), random);
    default:
        return 0;
    }
}

std::vector<int> DailyQuestManager::GetArrayByMultiplier(int multiplier, int minValue, int maxValue) {
    std::vector<int> values;
    if (multiplier <= 0) {
        return values;
    }
    // Whole steps between the bounds; the division drops a remainder. For a step of 5 from 70 to
    // 150 this is 16, giving 70, then 80, 85 and so on up to 150. The value one step above the
    // minimum is not in the list.
    const int n = (maxValue - minValue) / multiplier;
    if (n <= 0) {
        return values;
    }
    values.push_back(minValue);
    for (int k = 2; k <= n; ++k) {
        values.push_back(minValue + k * multiplier);
    }
    return values;
}

DailyQuestManager::DailyReward DailyQuestManager::GetRandomReward(eng::Random& random) {
    DailyReward reward;
    // One draw picks the group: up to 0.15 (15 %), up to 0.55 (40 %) or the remaining 45 %. A draw
    // of 0.3 therefore leads to gems. The first and last group use a second draw to choose the
    // kind.
    const float r = random.Range(0.0f, 1.0f);
    if (r <= 0.15f) {
        constexpr DailyRewardType kinds[] = {DailyRewardType::DRT_Gold, DailyRewardType::DRT_Bomb_PowerUp,
                                             DailyRewardType::DRT_Boots_PowerUp};
        reward.RewardType1 = kinds[random.Range(0, 3)];
        reward.Amount1 = Uniform(random, 250, 600);
    } else if (r <= 0.55f) {
        reward.RewardType1 = DailyRewardType::DRT_Gem;
        reward.Amount1 = Uniform(random, 6, 12);
    } else {
        reward.RewardType1 =
            random.Range(0, 2) == 0 ? DailyRewardType::DRT_Lightning_PowerUp : DailyRewardType::DRT_Carrot;
        reward.Amount1 = Uniform(random, 1, 2);
    }
    return reward;
}

void DailyQuestManager::CheckDailyQuest(UserData& profile, eng::Random& random) {
    const DailyQuest& current = profile.CurrentDailyQuest;
    // A quest whose expiry equals the current tick still counts as valid. IsCompleted means that
    // the reward was paid, not merely that the target was reached.
    if (IsEmpty(current) || current.IsCompleted || current.ValidToTicks < NowTicks()) {
        SetNewDailyQuest(profile, random);
    }
}

bool DailyQuestManager::Claim(UserData& profile) {
    DailyQuest& quest = profile.CurrentDailyQuest;
    // Tests the target and the paid mark together, so a repeated call returns false instead of
    // paying twice.
    if (!IsDone(quest) || quest.IsCompleted) {
        return false;
    }
    const int amount = quest.Reward.Amount1;
    using Currency = UserData::CurrencyBelongingType;
    switch (quest.Reward.RewardType1) {
    case DailyRewardType::DRT_Gem:
        profile.AddGems(amount, false);
        break;
    case DailyRewardType::DRT_Gold:
        profile.AddGold(amount, Currency::Global, false, true);
        break;
    case DailyRewardType::DRT_Bomb_PowerUp:
        profile.AddPowerup(rw::profile::PowerUpType::Bomb, amount);
        break;
    case DailyRewardType::DRT_Boots_PowerUp:
        profile.AddPowerup(rw::profile::PowerUpType::Boots, amount);
        break;
    case DailyRewardType::DRT_Lightning_PowerUp:
        profile.AddPowerup(rw::profile::PowerUpType::Lightning, amount);
        break;
    case DailyRewardType::DRT_Carrot:
        profile.AddDonkeyItem(rw::profile::DonkeyItems::Carrots, amount);
        break;
    default:
        break;
    }
    // CheckDailyQuest takes this mark as the sign to bring in the next quest.
    quest.IsCompleted = true;
    return true;
}

} // namespace rw::meta
