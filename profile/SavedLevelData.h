#pragma once
// The level in progress, kept inside the profile so that the board can resume it exactly.
// The board creates a new record at each save and its strategies fill their parts; nothing in
// the record is kept from an earlier save. The member names and orders bind the save format.

#include <string>
#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"
#include "profile/RecordEnum.h"

namespace rw::profile {

#define RW_SECRET_CAVE_ENTRANCE_DATA_STATE(X) X(Locked, 0) X(Unlocked, 1) X(Used, 2)

// Only the state of an entrance is stored; the secret-cave rules give the rest.
struct SecretCaveEntranceData {
    RW_RECORD_ENUM(SecretCaveEntranceDataState, RW_SECRET_CAVE_ENTRANCE_DATA_STATE)
};

RW_RECORD_ENUM_NAMES(SecretCaveEntranceData::SecretCaveEntranceDataState, RW_SECRET_CAVE_ENTRANCE_DATA_STATE)

// Per secret-cave entrance id, its state.
struct DictSecretCaveEntrancesStates
    : rw::core::SerializableDictionary<int, SecretCaveEntranceData::SecretCaveEntranceDataState> {
    using SerializableDictionary::SerializableDictionary;
};

// A resource vein and the gold it still holds.
struct ResourceVeinSaveData {
    int Id = 0;
    int Capacity = 0;
    RW_FIELDS(Id, Capacity)
};

// One board cell, each member a copy of the cell's member of the same name; all zero when new.
struct CellSaveData {
    bool Visible = false;
    rw::profile::CellType CellType = rw::profile::CellType::CT_Empty;
    int Obstacleid = 0;
    int AreaIndex = 0;
    rw::profile::ChipType ChipType = rw::profile::ChipType::None;
    int Chain = 0;
    int Ice = 0;
    rw::profile::TileType TileType = rw::profile::TileType::TT_Normal_1;
    ItemType HiddenItem = ItemType::PhoenixFeather;
    bool ContainsUnderBlockerTile = false;
    rw::profile::TileType UnderBlockerTileType = rw::profile::TileType::TT_Normal_1;
    bool Locked = false;
    bool Enabled = false;
    bool ContainsObstacleArt = false;
    rw::profile::BoardPos BoardPos;
    bool UnlockByPowerupAnimActive = false;
    RW_FIELDS(Visible, CellType, Obstacleid, AreaIndex, ChipType, Chain, Ice, TileType, HiddenItem,
              ContainsUnderBlockerTile, UnderBlockerTileType, Locked, Enabled, ContainsObstacleArt, BoardPos,
              UnlockByPowerupAnimActive)
};

// The level's counters and feature states; most are copies of the level data's members.
struct MatchBoardSaveData {
    struct DictPortalsData : rw::core::SerializableDictionary<int, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictInventoryItems : rw::core::SerializableDictionary<ItemType, int> {
        using SerializableDictionary::SerializableDictionary;
    };

    ScoresData Scores;
    int ExtraMoveCount = 0;
    int MoveCount = 0;
    int MovesUsed = 0;
    int MovesUsedCave = 0;
    int MovesUsedBattle = 0;
    int ActiveArea = 0;
    int GoldTreasureChestKeysAvailable = 0;
    int SilverTreasureChestKeysAvailable = 0;
    rw::profile::BadgeStatistic BadgeStatistic;
    std::vector<int> OpenedTreasureChests;
    std::vector<int> OpenedObstacles;
    DictPortalsData PortalsData;
    std::vector<ResourceVeinSaveData> OpenedResourceVeins;
    MatchLevelData::DictAreaData AreaData;
    int ActiveAreaIndex = 0;
    int Match3 = 0;
    int Match4 = 0;
    int Match5 = 0;
    int Match6 = 0;
    int Match7 = 0;
    int FewestMoves = 0;
    int Gold = 0;
    int CaveLastBlowingLine = 0;
    int CaveGroundStartLine = 0;
    int ActiveCaveIndex = -1; // no secret cave in use
    DictSecretCaveEntrancesStates EntrancesStates;
    rw::profile::SequenceData SequenceData;
    bool CaveWasVisited = false;
    bool BattleWasVisited = false;
    DictInventoryItems BattleStolenItems;
    bool FinishLevelPanelShowed = false;
    int ResurrectionsWithAds = 0;
    MatchLevelData::DictQuestRequirements TempQuestRequirements;
    std::vector<int> BlockedByMinigameObstacles;
    bool GoldTilesClearedAnimShowed = false;
    int ResurrectionsWithGems = 0;
    RW_FIELDS(Scores, ExtraMoveCount, MoveCount, MovesUsed, MovesUsedCave, MovesUsedBattle, ActiveArea,
              GoldTreasureChestKeysAvailable, SilverTreasureChestKeysAvailable, BadgeStatistic,
              OpenedTreasureChests, OpenedObstacles, PortalsData, OpenedResourceVeins, AreaData,
              ActiveAreaIndex, Match3, Match4, Match5, Match6, Match7, FewestMoves, Gold, CaveLastBlowingLine,
              CaveGroundStartLine, ActiveCaveIndex, EntrancesStates, SequenceData, CaveWasVisited,
              BattleWasVisited, BattleStolenItems, FinishLevelPanelShowed, ResurrectionsWithAds,
              TempQuestRequirements, BlockedByMinigameObstacles, GoldTilesClearedAnimShowed,
              ResurrectionsWithGems)
};

// The level in progress. Which level it belongs to is UserData::SavedLevel (-1 for none).
struct SavedLevelData {
    // Per cell unique id.
    struct DictCells : rw::core::SerializableDictionary<int, CellSaveData> {
        using SerializableDictionary::SerializableDictionary;
    };
    // Obstacle-unlocking items collected and not yet used, by item type name.
    struct DictItems : rw::core::SerializableDictionary<std::string, int> {
        using SerializableDictionary::SerializableDictionary;
    };

    rw::profile::BoardPos BoardPos; // never set: stored as 0, 0
    MatchBoardSaveData BoardData;
    DictCells Cells;
    DictItems CollectedOBItems;
    std::vector<ItemType> CollectedGemBlockerItems;
    RW_FIELDS(BoardPos, BoardData, Cells, CollectedOBItems, CollectedGemBlockerItems)
};

} // namespace rw::profile
