#pragma once
// The daily gift's rules, a component of the root object added at start-up (reached as
// GameManager::dailyRewardMechanics): when a new gift cycle starts, whether the start-up chain
// offers the gift window, how a gift is drawn (two kinds of different classes with random
// amounts; the level summary's chests draw theirs here too), and the crediting of the current
// daily quest's reward.
//
// The rules read and change the profile they are given; the member forms take the root
// object's profile, the game-rule random stream and the injected clock. None of them saves.
// Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "profile/GameDataEnums.h"
#include "profile/QuestRecords.h"

namespace rw::profile {
class UserData;
}

namespace rw::economy {

class DailyRewardMechanics : public eng::Component {
public:
    using DailyRewardType = profile::DailyRewardType;
    enum class DailyRewardClasses {
        None = 0,
        Gem = 1,
        Gold = 2,
        Powerups = 3,
        DonkeyFood = 4,
        DonkeyCare = 5
    };

    static constexpr const char* RewardNoneText = "Reward type is None!";
    static constexpr const char* UnknownRewardText = "Unknown reward type!";
    // The gift window is offered from this level on.
    static constexpr int FirstGiftLevel = 6;

    // Whether a rewarded ad can be offered now: the ads facade's online-and-loaded check
    // unless a test puts its own answer here.
    std::function<bool()> rewardedAdReady;

    // More than 24 hours since the last claimed box opens a new gift cycle (opening allowed,
    // opened boxes forgotten); answers whether a box may be opened.
    static bool DailyRewardIsAvailable(profile::UserData& player);
    bool DailyRewardIsAvailable();
    // The start-up chain's question: a cycle is open (always asked first, since asking starts
    // the cycle), the player is past level 5 and a rewarded ad is ready.
    bool CheckToShow();

    static profile::DailyReward GenerateNewDailyReward(const profile::UserData& player, eng::Random& random,
                                                       int gemsMultiplier);
    profile::DailyReward GenerateNewDailyReward();
    // One kind that the player's level allows, of another class than exceptType's.
    static DailyRewardType GetRandomDailyReward(const profile::UserData& player, DailyRewardType exceptType,
                                                eng::Random& random);
    // Whether the player's level (and the donkey panel below level 10) lets the kind be drawn.
    static bool IsAllowedAtLevel(const profile::UserData& player, DailyRewardType kind);
    static int GetRewardAmount(DailyRewardType kind, eng::Random& random, int gemsMultiplier);
    static DailyRewardClasses GetRewardClass(DailyRewardType kind);

    // Credits slot 1 of the current daily quest's reward and completes the quest; a kind it
    // cannot credit is logged and the quest stays open, so the reward is not lost.
    static void GetQuestReward(profile::UserData& player);
    void GetQuestReward();

private:
    static int GemsForDailyRewards();
};

} // namespace rw::economy
