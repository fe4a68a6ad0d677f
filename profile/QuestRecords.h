#pragma once
// The quest records the profile stores: the runtime quest (profile/Quest.h, with its own
// copy of the definition), the daily quest and its reward. Their member names are the saved
// keys and the numbering of DailyQuestType is part of the save format. A new record is all
// zero, false or empty, as a record that is absent from a save reads back.

#include <cstdint>

#include "core/Record.h"
#include "profile/GameDataEnums.h"
#include "profile/Quest.h"
#include "profile/QuestsSO.h"
#include "profile/RecordEnum.h"

namespace rw::profile {

// clang-format off
#define RW_DAILY_QUEST_TYPE(X) \
    X(None, -1) X(Win_X_levels, 0) X(Collect_X_Gold, 1) X(Collect_X_Stone, 2) X(Collect_X_Wood, 3) \
    X(Match_X_CandlePieces, 4) X(Match_X_CrystallBallPieces, 5) X(Match_X_SkullPieces, 6) \
    X(Match_X_BookPieces, 7) X(Match_X_BlueBottlePieces, 8) X(Create_X_Match4, 9) \
    X(Create_X_Match4_In_One_Level, 10) X(Create_X_Match5, 11) X(Create_X_Match5_In_One_Level, 12) \
    X(Create_X_Match6, 13) X(SwapBombsOrAmphorasTogether_X_Times, 14) \
    X(Destroy_X_ExplosivesViaOtherCreatedExplosives, 15) X(Destroy_X_Crates, 16) \
    X(Destroy_X_CratesWithCreatedExplosives, 17) X(Destroy_X_CratesWithPowerUps, 18) X(Destroy_X_Grid, 19) \
    X(Create_X_Sequences, 20) X(Jump_X_Times, 21) X(Clear_X_ResourceVeins, 22) X(Open_X_TreasureChests, 23) \
    X(Find_X_HiddenAreas, 24) X(Use_X_PowerUps, 25) X(Complete_X_Quests, 26) X(Complete_X_BonusGoals, 27) \
    X(Win_X_Battles, 28) X(Spelunk_X_Caves, 29) X(FinishLevelWith_X_Extra_Moves, 30) \
    X(Collect_X_Items_From_BuriedRocks, 31)
// clang-format on

RW_RECORD_ENUM(DailyQuestType, RW_DAILY_QUEST_TYPE)
RW_RECORD_ENUM_NAMES(DailyQuestType, RW_DAILY_QUEST_TYPE)

// A reward of up to three kinds; the daily quest fills only the first slot.
struct DailyReward {
    DailyRewardType RewardType1 = DailyRewardType::DRT_Gem;
    DailyRewardType RewardType2 = DailyRewardType::DRT_Gem;
    DailyRewardType RewardType3 = DailyRewardType::DRT_Gem;
    int Amount1 = 0;
    int Amount2 = 0;
    int Amount3 = 0;
    bool Collected = false;
    RW_FIELDS(RewardType1, RewardType2, RewardType3, Amount1, Amount2, Amount3, Collected)
};

// Kind 0 with target 0 is the empty record (a fresh default).
struct DailyQuest {
    DailyQuestType QuestType = DailyQuestType::Win_X_levels;
    int RequiredAmount = 0;
    int CurrentAmount = 0;
    DailyReward Reward;
    bool IsCompleted = false;
    int64_t ValidToTicks = 0;
    RW_FIELDS(QuestType, RequiredAmount, CurrentAmount, Reward, IsCompleted, ValidToTicks)
};

} // namespace rw::profile
