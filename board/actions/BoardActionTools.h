#pragma once
// What the board's actions share: the root object's profile and board asset cache (reached
// without ever creating the root object during a quit), the mirrored-level flag, the level's
// quest counters and the running-movement counter kept by swaps, falls, removals, new pieces
// and flights.

#include "profile/BoardRecords.h"
#include "profile/QuestRecords.h"
#include "profile/QuestsSO.h"

namespace rw::profile {
class UserData;
}

namespace rw::board {

class MatchBoard;
class MatchPrefabsCache;

namespace ActionTools {

// The current profile, or null while the root object is going away.
rw::profile::UserData* Player();
// The board scene's asset cache, or null outside the board scene.
MatchPrefabsCache* PrefabsCache();
// The player's FlippedLevel: the board is drawn with x mirrored.
bool IsFlippedLevel();
// Raises one of the level's quest counters.
void AddQuestCounter(rw::profile::MatchLevelData& level, rw::profile::QuestsSO::QuestRequirement quest,
                     int amount = 1);
// Raises the quest counter of a removed piece's kind (the kinds some quests ask to clear);
// other kinds count toward nothing.
void AddPieceQuestCounter(rw::profile::MatchLevelData& level, rw::profile::ChipType chipType, int amount = 1);
// Progress of the player's current daily quest: the amount is added when the quest is of that
// type, up to its required amount.
void OnDailyQuestEvent(rw::profile::DailyQuestType type, int amount);

} // namespace ActionTools

} // namespace rw::board
