#pragma once
// A level file's summary, kept per level number beside the profile in the local save.

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "profile/BoardRecords.h"

namespace rw::profile {

struct MatchLevelInfo {
    int ResourseVeinsCount = 0;
    int RocksCount = 0;
    int GroundTilesCount = 0;
    bool IsGoldChest = false;
    int TreasureChestsCount = 0;
    int CratesAndDirts = 0;
    BoardType LevelType = BoardType::Normal;
    ScoresData Scores;
    int LevelNumber = 0;
    int FewestMoves = 0;
    RW_FIELDS(ResourseVeinsCount, RocksCount, GroundTilesCount, IsGoldChest, TreasureChestsCount,
              CratesAndDirts, LevelType, Scores, LevelNumber, FewestMoves)
};

// Level number to its summary.
struct DictLevelsInfo : rw::core::SerializableDictionary<int, MatchLevelInfo> {
    using SerializableDictionary::SerializableDictionary;
};

} // namespace rw::profile
