#pragma once
// The part of the level records that reads the map: an area built from the base layer that
// defines it ("Main" for area 0, the layer New-n for area n). The records themselves are the
// profile's (profile/BoardRecords.h), since the level in progress stores them.

#include <functional>
#include <string_view>

#include "board/model/Mapweave.h"
#include "profile/BoardRecords.h"

namespace rw::board {

using rw::profile::BadgeStatistic;
using rw::profile::FieldAreaData;
using rw::profile::MatchLevelData;
using rw::profile::ObstacleUnlockingData;
using rw::profile::ResourceVein;
using rw::profile::ScoresData;
using rw::profile::TreasureChest;
using rw::profile::TreasureChestType;

class LevelRecords {
public:
    LevelRecords() = delete;

    // Layer property and its values that make an area a cave, a challenge or a battle.
    static constexpr std::string_view BoardTypeProperty = "boardtype";
    static constexpr std::string_view CaveValue = "cave";
    static constexpr std::string_view ChallengeValue = "challenge";
    static constexpr std::string_view BattleValue = "battle";
    // Warning: "Chip set <n> of layer <name> is out of range; the area uses its default set".
    static constexpr std::string_view ChipsSetRangeText = "Chip set ";

    // The opponent's skill for a battle area, from the battle rules; asked only for a battle
    // layer. Without one a battle area gets a Normal opponent.
    using EnemySkillFn = std::function<rw::profile::BattleEnemyLogicDifficult()>;

    // The area of a base layer. Its bounds start inverted (top-left at the field size, bottom-
    // right at 0) so that the first cell the board adds sets both. Its chip set is the layer's
    // own when the layer names one of the game's sets, else the set the area index and level
    // number give, as for the layer's cells. A cave layer also counts one more cave in the
    // level's counters.
    static FieldAreaData MakeFieldAreaData(const Mapweave::Layer& tmxLayer, int areaIndex, int levelNumber,
                                           MatchLevelData& level, const EnemySkillFn& enemySkill = {});
};

} // namespace rw::board
