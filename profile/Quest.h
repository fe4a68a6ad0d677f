#pragma once
// A quest given to the player, and the quest rules every other quest feature uses.
//
// The record: QuestData is the quest's own copy of its definition, so its requirement records
// carry the player's progress. The profile stores it whole (member names are the saved keys).
//
// The rules are static. They read the quests data asset the game data loaded (QuestsAsset),
// the remote tuning values (defaults while the holder is absent), and a profile: each rule has
// a form on a given profile, which the profile's own rules use, and the form without one,
// which reads the current profile of the root object. Quests live in the profile by value:
// CurrentQuests is the one authoritative copy of a running quest; CurrentRandomQuests only
// remembers which of them were drawn (after a reload the two hold separate copies anyway).
// Random draws come from the game-rule stream unless a source is passed. Main thread only.

#include <optional>
#include <string>

#include "core/Record.h"
#include "engine/core/Random.h"
#include "profile/QuestsSO.h"

namespace rw::profile {

class UserData;

struct Quest {
    QuestsSO::Quest QuestData;
    bool RewardAchieved = false;
    bool Accepted = false;
    bool isAlreadyShown = false;
    bool AfterQuestDialogueShowing = false;
    RW_FIELDS(QuestData, RewardAchieved, Accepted, isAlreadyShown, AfterQuestDialogueShowing)

    using QuestName = QuestsSO::QuestName;
    using QuestReward = QuestsSO::QuestReward;
    using QuestGiver = QuestsSO::QuestGiver;

    // The loaded quests data asset: the root object's helper's questsData, else the game data's
    // table; nullptr before the game data exist.
    static const QuestsSO* QuestsAsset();

    // The quest of that name: the current one, else the one drawn as a random quest, else a
    // new quest from the asset's definition with its reward adjusted, not accepted and not
    // shown (not added anywhere). Without a profile: the warning "QuestData <name> not found"
    // and an empty quest.
    static Quest GetQuest(QuestName name, const UserData* profile);
    static Quest GetQuest(QuestName name);

    // Whether a scripted quest may be given now: the two mine-cart quests only while the mine
    // cart feature is on.
    static bool CanUseQuest(QuestName name);
    // The level the player's current level must exceed before the quest is given: the remote
    // start level of the feature quests, the definition's Level for the rest, and the current
    // level + 1 for a name the asset lacks.
    static int GetQuestLevel(QuestName name, const UserData* profile);
    static int GetQuestLevel(QuestName name);
    // The three feature-opening quests, and any quest whose definition says so.
    static bool IsNewFeatureQuest(QuestName name, const UserData* profile);
    static bool IsNewFeatureQuest(QuestName name);
    // The three mine quests.
    static bool IsMineQuest(QuestName name);
    // The side effect of giving a quest: the mine block slows the mine (and says so).
    static void SetSpecialParameters(QuestName name, UserData& profile);
    static void SetSpecialParameters(QuestName name);

    // Progress: adds amount to every unfinished requirement of that kind of every accepted
    // current quest; a requirement that reaches (or already stood at or above) its target is
    // clamped to it and completed. Quests not accepted yet gather nothing: the amount is lost
    // for them, not held back.
    static void OnQuestUpdateEvent(QuestsSO::QuestRequirement kind, int amount, UserData& profile);
    static void OnQuestUpdateEvent(QuestsSO::QuestRequirement kind, int amount);
    // A won level's counts merged into the current quests, in the counter's order; every kind
    // the counter lacks is merged with 0, so requirements credited beforehand (items, board
    // gold) are clamped and completed as when the counter holds every kind.
    template <class Counter>
    static void MergeLevelCounts(const Counter& counter, UserData& profile) {
        for (int i = 0; i < counter.Count(); ++i) {
            OnQuestUpdateEvent(counter.GetKeyAt(i), counter.GetValueAt(i), profile);
        }
        for (int kind = 0; kind <= static_cast<int>(QuestsSO::QuestRequirement::CompletePuzzle); ++kind) {
            const auto requirement = static_cast<QuestsSO::QuestRequirement>(kind);
            if (!counter.ContainsKey(requirement)) {
                OnQuestUpdateEvent(requirement, 0, profile);
            }
        }
    }
    // Some current quest has every requirement completed (no requirements: complete);
    // acceptance is not asked.
    static bool CheckCurrentCompletedQuests(const UserData& profile);
    static bool CheckCurrentCompletedQuests();
    // Every requirement of the quest is completed (a quest without requirements is).
    static bool IsComplete(const Quest& quest);

    // Draws a new random quest from the asset's templates (not added anywhere): a template of
    // a giver without a current quest that may be used now, weighted; its requirement target
    // and reward drawn. May clear the profile's CompletedRandomQuests to refill the pool.
    // Nothing (with a warning) when no template can be drawn, rather than drawing forever.
    static std::optional<Quest> CreateNewRandomQuest(UserData& profile,
                                                     eng::Random& random = eng::Random::Rules());
    static std::optional<Quest> CreateNewRandomQuest();

    // --- used inside the rules
    static void IncreaseCurrentAmount(QuestsSO::QuestRequirement kind, int amount, UserData& profile);
    // A Gem reward times the quest gem multiplier; other kinds unchanged.
    static int AjusterAmounts(const Quest& quest);
    // Whether a random-quest template may be drawn now: the mine block only once the mine has
    // produced enough gold (and the mine cart feature is on).
    static bool CanUseRandomQuest(QuestName name, const UserData& profile);
    // A current quest has that giver.
    static bool GiverAlreadyUsed(QuestGiver giver, const UserData& profile);
    // Some usable template of the list has a giver without a current quest.
    static bool CheckAvailableGivers(const std::vector<QuestsSO::RandomizedQuest>& templates,
                                     const UserData& profile);
    // A fresh list of all the asset's templates.
    static std::vector<QuestsSO::RandomizedQuest> GetRandomizedQuests();
    // The reward of a drawn quest, scaled between the kind's low and high value by where the
    // total lies between the template's bounds.
    static int GetRandomQuestRewardAmount(QuestReward kind, int actualItemsCount, int minItemsCount,
                                          int maxItemsCount);
    static std::string GetRewardSpriteName(QuestReward kind);
};

} // namespace rw::profile
