#include "board/model/LevelRecords.h"

#include "board/model/MatchConsts.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"

namespace rw::board {

static_assert(ResourceVein::VeinSize == MatchConsts::ResourceVeinSize, "the vein's size is the board's");

namespace {

int NonNegativeMod(int value, int divisor) {
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// The cells' rule for an area whose layer names no set: always a row of the chip-set table,
// also for a negative area or level number.
int DefaultChipsSet(int areaIndex, int levelNumber) {
    using rw::profile::Consts;
    return NonNegativeMod(areaIndex, Consts::SETS_IN_GROUP_AMOUNT) +
           Consts::SETS_IN_GROUP_AMOUNT * NonNegativeMod(levelNumber, Consts::SETS_GROUPS_AMOUNT);
}

} // namespace

FieldAreaData LevelRecords::MakeFieldAreaData(const Mapweave::Layer& tmxLayer, int areaIndex, int levelNumber,
                                              MatchLevelData& level, const EnemySkillFn& enemySkill) {
    using rw::profile::BoardType;
    using rw::profile::Consts;

    // A new record: plain battle and cave data (no cave, last blowing line -1), zero counters.
    FieldAreaData area;
    area.BoundRectTL = {MatchConsts::FIELD_SIZE, MatchConsts::FIELD_SIZE};
    area.BoundRectRB = {0, 0};

    area.ChipsSet = DefaultChipsSet(areaIndex, levelNumber);
    if (tmxLayer.HasProperty(MatchConsts::CELL_CHIPSET)) {
        // The set indexes the chip-set table, so a value the table lacks would read past it.
        const int set = tmxLayer.GetPropertyAsInt(MatchConsts::CELL_CHIPSET);
        if (set >= 0 && static_cast<size_t>(set) < Consts::CHIPS_SETS.size()) {
            area.ChipsSet = set;
        } else {
            eng::Log::Warning(eng::Cat(ChipsSetRangeText, set, " of layer ", tmxLayer.Name,
                                       " is out of range; the area uses its default set"));
        }
    }

    area.BoardType = BoardType::Normal;
    if (tmxLayer.HasProperty(BoardTypeProperty)) {
        const std::string type = tmxLayer.GetPropertyAsString(BoardTypeProperty);
        if (type == CaveValue) {
            area.BoardType = BoardType::Cave;
            area.CaveData.IsCave = true;
            ++level.BadgeStatistic.CavesTotal;
        } else if (type == ChallengeValue) {
            area.BoardType = BoardType::Challenge;
        } else if (type == BattleValue) {
            area.BoardType = BoardType::Battle;
            area.BattleData = rw::profile::BattleData::ForBattleArea(
                levelNumber, enemySkill ? enemySkill() : rw::profile::BattleEnemyLogicDifficult::Normal);
        }
    }
    area.Index = areaIndex;
    return area;
}

} // namespace rw::board
