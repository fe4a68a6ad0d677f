#pragma once
// The quests data asset ("Data/QuestsData"): the scripted quest definitions and the random
// quest templates, plus the quest enumerations. Definitions are value records: a runtime
// quest keeps its own copy (Quest::QuestData) and it is stored whole in the profile, so the
// member names and the numbering of every enumeration here are part of the save format.

#include <string>
#include <vector>

#include "core/Record.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"
#include "profile/GameDataEnums.h"
#include "profile/RecordEnum.h"

namespace rw::profile {

// clang-format off
#define RW_QUEST_TYPE(X) X(Regular, 0) X(Random, 1)

#define RW_QUEST_GIVER(X) X(Rivive, 0) X(Harlan, 1) X(Nicholai, 2) X(Roslyn, 3) X(Thelia, 4) X(Viggo, 5)

// QuestTitle_n has the number n - 1.
#define RW_QUEST_NAME(X) \
    X(QuestTitle_1, 0) X(QuestTitle_2, 1) X(QuestTitle_3, 2) X(QuestTitle_4, 3) X(QuestTitle_5, 4) \
    X(QuestTitle_6, 5) X(QuestTitle_7, 6) X(QuestTitle_8, 7) X(QuestTitle_9, 8) X(QuestTitle_10, 9) \
    X(QuestTitle_11, 10) X(QuestTitle_12, 11) X(QuestTitle_13, 12) X(QuestTitle_14, 13) X(QuestTitle_15, 14) \
    X(QuestTitle_16, 15) X(QuestTitle_17, 16) X(QuestTitle_18, 17) X(QuestTitle_19, 18) X(QuestTitle_20, 19) \
    X(QuestTitle_21, 20) X(QuestTitle_22, 21) X(QuestTitle_23, 22) X(QuestTitle_24, 23) X(QuestTitle_25, 24) \
    X(QuestTitle_26, 25) X(QuestTitle_27, 26) X(QuestTitle_28, 27) X(QuestTitle_29, 28) X(QuestTitle_30, 29) \
    X(QuestTitle_31, 30) X(QuestTitle_32, 31) X(QuestTitle_33, 32) X(QuestTitle_34, 33) X(QuestTitle_35, 34) \
    X(QuestTitle_36, 35) X(QuestTitle_37, 36) X(QuestTitle_38, 37) X(QuestTitle_39, 38) X(QuestTitle_40, 39) \
    X(QuestTitle_41, 40) X(QuestTitle_42, 41) X(QuestTitle_43, 42) X(QuestTitle_44, 43) X(QuestTitle_45, 44) \
    X(QuestTitle_46, 45) X(QuestTitle_47, 46) X(QuestTitle_48, 47) X(QuestTitle_49, 48) X(QuestTitle_50, 49) \
    X(QuestTitle_51, 50) X(QuestTitle_52, 51) X(QuestTitle_53, 52) X(QuestTitle_54, 53) X(QuestTitle_55, 54) \
    X(QuestTitle_56, 55) X(QuestTitle_57, 56) X(QuestTitle_58, 57) X(QuestTitle_59, 58) X(QuestTitle_60, 59) \
    X(QuestTitle_61, 60) X(QuestTitle_62, 61) X(QuestTitle_63, 62) X(QuestTitle_64, 63)

#define RW_QUEST_REWARD(X) \
    X(Gem, 0) X(Gold, 1) X(Bomb, 2) X(Lightning, 3) X(Boots, 4) X(SlotMachine, 5) X(SlotToken, 6) \
    X(InitialUnlock, 7) X(Carrots, 8) X(Apples, 9) X(Hay, 10) X(Brush, 11) X(Horseshoe, 12) \
    X(BucketOfWater, 13) X(MineSpeedRestore, 14)

#define RW_QUEST_REQUIREMENT(X) \
    X(None, -1) X(CompleteLevels, 0) X(Clear_X_Morningstar, 1) X(Clear_X_WhiteOwl, 2) X(Clear_X_BrownOwl, 3) \
    X(Clear_X_CrystalBall, 4) X(Clear_X_Candle, 5) X(Clear_X_RedPotion, 6) X(Clear_X_GreenPotion, 7) \
    X(Clear_X_GoldenHelmet, 8) X(FinishLevelComplete, 9) X(Create_X_Match4, 10) X(Create_X_Match5, 11) \
    X(SwapExplosives, 12) X(Destroy_X_ExplosivesViaOtherCreatedExplosives, 13) X(Destroy_X_Crates, 14) \
    X(DestroyCratesDirt, 15) X(DestroyLocks, 16) X(Open_X_TreasureChests, 17) X(ClearCaves, 18) \
    X(ClearCaveRows, 19) X(WinBattles, 20) X(StealInBattles, 21) X(WinBattleHealth50, 22) X(CollectItems, 23) \
    X(WinBattleHealth30, 24) X(BuildCastleUpgrades, 25) X(CompletePuzzle, 26)
// clang-format on

struct QuestsSO {
    RW_RECORD_ENUM(QuestType, RW_QUEST_TYPE)
    RW_RECORD_ENUM(QuestGiver, RW_QUEST_GIVER)
    RW_RECORD_ENUM(QuestName, RW_QUEST_NAME)
    RW_RECORD_ENUM(QuestReward, RW_QUEST_REWARD)
    RW_RECORD_ENUM(QuestRequirement, RW_QUEST_REQUIREMENT)

    // One requirement of a quest.
    struct QuestRequiredTask {
        QuestRequirement RequirementType = QuestRequirement::CompleteLevels;
        rw::profile::ItemType ItemType = rw::profile::ItemType::PhoenixFeather;
        std::string ItemName;
        int Amount = 0;
        int CurrentAmount = 0;
        bool Completed = false;
        RW_FIELDS(RequirementType, ItemType, ItemName, Amount, CurrentAmount, Completed)

        // A fresh copy of the requirement: same kind, item and target, no progress.
        QuestRequiredTask GetRequiredTask() const {
            QuestRequiredTask task;
            task.RequirementType = RequirementType;
            task.ItemType = ItemType;
            task.ItemName = ItemName;
            task.Amount = Amount;
            return task;
        }
    };

    // A quest definition; every member zero, empty or the first member of its enum when new.
    struct Quest {
        QuestName Name = QuestName::QuestTitle_1;
        QuestGiver Giver = QuestGiver::Rivive;
        int Level = 0;
        std::vector<QuestRequiredTask> Requirements;
        QuestReward RewardItem = QuestReward::Gem;
        int RewardAmount = 0;
        std::string RewardSpriteID;
        std::string Description;
        rw::profile::QuestsSO::QuestType QuestType = rw::profile::QuestsSO::QuestType::Regular;
        Consts::DialoguesNames dialogue = Consts::DialoguesNames::none;
        Consts::DialoguesNames dialogueAfterFinish = Consts::DialoguesNames::none;
        Consts::TutorialNames tutorial = Consts::TutorialNames::none;
        bool NewFeatureQuest = false;
        RW_FIELDS(Name, Giver, Level, Requirements, RewardItem, RewardAmount, RewardSpriteID, Description,
                  QuestType, dialogue, dialogueAfterFinish, tutorial, NewFeatureQuest)
    };

    // A weighted template from which random quests are drawn.
    struct RandomizedQuest {
        QuestName Name = QuestName::QuestTitle_1;
        QuestGiver Giver = QuestGiver::Rivive;
        QuestRequirement Requirements = QuestRequirement::CompleteLevels;
        std::string Description;
        rw::profile::QuestsSO::QuestType QuestType = rw::profile::QuestsSO::QuestType::Regular;
        int RandomQuestWeight = 0;
        int MinRequiredItemsCount = 0;
        int MaxRequiredItemsCount = 0;
        RW_FIELDS(Name, Giver, Requirements, Description, QuestType, RandomQuestWeight, MinRequiredItemsCount,
                  MaxRequiredItemsCount)
    };

    std::vector<Quest> Quests;
    std::vector<RandomizedQuest> RandomizedQuests;
    RW_FIELDS(Quests, RandomizedQuests)

    // The first definition of that name with fresh requirement records, so no two quests share
    // progress. A name the asset lacks is logged and answered with the first definition (an
    // empty one when the asset has none).
    Quest GetQuest(QuestName name) const;

    // The definitions of that type, in the asset's order (copies).
    std::vector<Quest> GetQuestsByType(QuestType type) const {
        std::vector<Quest> result;
        for (const Quest& quest : Quests) {
            if (quest.QuestType == type) {
                result.push_back(quest);
            }
        }
        return result;
    }
};

RW_RECORD_ENUM_NAMES(QuestsSO::QuestType, RW_QUEST_TYPE)
RW_RECORD_ENUM_NAMES(QuestsSO::QuestGiver, RW_QUEST_GIVER)
RW_RECORD_ENUM_NAMES(QuestsSO::QuestName, RW_QUEST_NAME)
RW_RECORD_ENUM_NAMES(QuestsSO::QuestReward, RW_QUEST_REWARD)
RW_RECORD_ENUM_NAMES(QuestsSO::QuestRequirement, RW_QUEST_REQUIREMENT)

inline QuestsSO::Quest QuestsSO::GetQuest(QuestName name) const {
    const Quest* found = nullptr;
    for (const Quest& quest : Quests) {
        if (quest.Name == name) {
            found = &quest;
            break;
        }
    }
    if (found == nullptr) {
        eng::Log::Warning("QuestsData not found; " + EnumName(name));
        if (Quests.empty()) {
            return Quest{};
        }
        found = &Quests.front();
    }
    Quest copy = *found;
    copy.Requirements.clear();
    for (const QuestRequiredTask& task : found->Requirements) {
        copy.Requirements.push_back(task.GetRequiredTask());
    }
    return copy;
}

} // namespace rw::profile
