#pragma once
// Daily quests: one running target beside the story quests (win levels, collect gold, break
// crates, ...), with a random reward and 24 hours of validity. The profile holds the current
// record (CurrentDailyQuest; kind 0 with target 0 is the empty default) and the queue of the
// next ones (DailyQuestsQueue); a new queue holds one quest of every kind, shuffled so that it
// never starts with the kind it follows.
//
// All operations are static and work on the root object's profile (or the one given); random
// draws come from the game-rule stream unless a source is passed. Progress reports come from
// the board, the rules, the power-up dock and the reward pop-up; a report for a kind other than
// the current one changes nothing. Main thread only.
//
// Beyond progress the game shows the running quest in the main menu (the quest panel's daily
// line, QuestController::RefreshDailyQuest), which grants the reward of a done quest (Claim)
// and replaces an expired or rewarded one by the next of the queue (CheckDailyQuest).

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "profile/QuestRecords.h"

namespace rw::profile {
class UserData;
}

namespace rw::meta {

class DailyQuestManager {
public:
    using DailyQuest = rw::profile::DailyQuest;
    using DailyQuestType = rw::profile::DailyQuestType;
    using DailyReward = rw::profile::DailyReward;

    static constexpr int64_t ValidityTicks = 24LL * 60 * 60 * 10'000'000;

    // --- progress hooks
    static void OnDailyQuestEvent(DailyQuestType questType, int amount);
    // Gold the player was given (the reward pop-up's grants, a daily quest's gold) counts for a
    // collect-gold quest.
    static void OnCollectResource(int amount);
    static void OnCollectResource(int amount, rw::profile::UserData& profile);
    // Adds amount to the current quest when it is of that kind, kept within 0 and its target.
    static void IncreaseCurrentAmount(DailyQuestType questType, int amount, rw::profile::UserData& profile);

    // --- renewal
    // Replaces the current quest by the head of the queue; a profile without one (or with the
    // empty default) gets the first quest: three won levels.
    static void SetNewDailyQuest(rw::profile::UserData& profile, eng::Random& random = eng::Random::Rules());
    static DailyQuest GetDailyQuestFromQueue(const DailyQuest& current, rw::profile::UserData& profile,
                                             eng::Random& random);
    // One quest of every kind 0 to 31, shuffled until the first differs from the current kind.
    static void GenerateNewQueue(const DailyQuest& current, rw::profile::UserData& profile, eng::Random& random);
    static int GetQuestAmount(DailyQuestType questType, eng::Random& random);
    // min, then min + k * step for k = 2 to n, with n = (max - min) / step elements.
    static std::vector<int> GetArrayByMultiplier(int multiplier, int minValue, int maxValue);
    static DailyReward GetRandomReward(eng::Random& random);

    // --- what the menu adds
    static bool IsEmpty(const DailyQuest& quest) {
        return quest.QuestType == DailyQuestType::None ||
               (quest.QuestType == DailyQuestType::Win_X_levels && quest.RequiredAmount == 0);
    }
    static bool IsDone(const DailyQuest& quest) {
        // A kind whose target is 0 has nothing to count: it is never done, it runs out.
        return !IsEmpty(quest) && quest.RequiredAmount > 0 && quest.CurrentAmount >= quest.RequiredAmount;
    }
    // The first quest for a profile without one, the next one for an expired or rewarded one.
    static void CheckDailyQuest(rw::profile::UserData& profile, eng::Random& random = eng::Random::Rules());
    // Grants the reward of a done, unrewarded quest; false (nothing granted) otherwise.
    static bool Claim(rw::profile::UserData& profile);
};

} // namespace rw::meta
