/*
 * Builds the rule objects a board runs on: one match core and an ordered list of strategies.
 * MakeBoardFactory bundles the two creation functions, so the code that receives the bundle can
 * build both through their interfaces without knowing the concrete classes. Each call creates new
 * objects and hands their ownership to the caller.
 */
#include "rules/BoardFactory.h"

#include "rules/MatchStrategy.h"
#include "rules/SpecialPieceMakers.h"
#include "rules/strategies/BackgroundStrategy.h"
#include "rules/strategies/BattleLevelStrategy.h"
#include "rules/strategies/BoardItemsStrategy.h"
#include "rules/strategies/CaveLevelStrategy.h"
#include "rules/strategies/CrateStrategy.h"
#include "rules/strategies/EffectsStrategy.h"
#include "rules/strategies/FogStrategy.h"
#include "rules/strategies/GemBlockerStrategy.h"
#include "rules/strategies/ItemInRockStrategy.h"
#include "rules/strategies/ObstaclesStrategy.h"
#include "rules/strategies/PortalStrategy.h"
#include "rules/strategies/PowerUpStrategy.h"
#include "rules/strategies/ResourceVeinStrategy.h"
#include "rules/strategies/ResourcesStrategy.h"
#include "rules/strategies/SaveLoadStrategy.h"
#include "rules/strategies/SecretCaveEntranceStrategy.h"
#include "rules/strategies/SignalsStrategy.h"
#include "rules/strategies/StartEndSequenceStrategy.h"
#include "rules/strategies/StatisticStrategy.h"
#include "rules/strategies/TreasureChestStrategy.h"

namespace rw::rules {

std::unique_ptr<rw::board::IMatchCore> CreateMatchCore(rw::board::MatchBoard& board) {
    // The rules are given the board's address and do not own it, so the board must outlive them.
    auto rules = std::make_unique<MatchStrategy>(&board);
    // Filled in while the concrete type is still at hand. With these actions unset,
    // CheckDoubleSpecialChips would still play its sound and count the quest, but add no blast for
    // a swapped pair.
    rules->SpecialActions = MakeSpecialPieceActions();
    return rules;
}

std::vector<std::unique_ptr<rw::board::IBoardStrategy>>
CreateBoardStrategies(const rw::board::MatchManager::StrategySetup& setup) {
    std::vector<std::unique_ptr<rw::board::IBoardStrategy>> list;
    // Matches the twenty entries below, which avoids regrowth; it is no limit, so update it when
    // adding a strategy.
    list.reserve(20);
    // Position in this list is behaviour: a strategy inserted here would hear each broadcast
    // before all those below it, so choose the place of a new one deliberately.
    list.push_back(std::make_unique<ItemInRockStrategy>());
    list.push_back(std::make_unique<SaveLoadStrategy>());
    list.push_back(std::make_unique<CrateStrategy>());
    list.push_back(std::make_unique<FogStrategy>());
    list.push_back(std::make_unique<StatisticStrategy>());
    // This strategy and StartEndSequenceStrategy receive the same reloaded flag, so both start
    // from one view of whether the board was reloaded.
    list.push_back(std::make_unique<BackgroundStrategy>(setup.backgroundObject, setup.reloaded));
    list.push_back(std::make_unique<ObstaclesStrategy>(setup.boardObject));
    list.push_back(std::make_unique<PortalStrategy>());
    list.push_back(std::make_unique<SignalsStrategy>());
    list.push_back(std::make_unique<TreasureChestStrategy>());
    list.push_back(std::make_unique<ResourcesStrategy>());
    list.push_back(std::make_unique<ResourceVeinStrategy>());
    list.push_back(std::make_unique<PowerUpStrategy>());
    list.push_back(std::make_unique<StartEndSequenceStrategy>(setup.reloaded));
    list.push_back(std::make_unique<EffectsStrategy>());
    list.push_back(std::make_unique<BoardItemsStrategy>());
    list.push_back(std::make_unique<CaveLevelStrategy>());
    list.push_back(std::make_unique<SecretCaveEntranceStrategy>());
    list.push_back(std::make_unique<BattleLevelStrategy>());
    list.push_back(std::make_unique<GemBlockerStrategy>());
    return list;
}

rw::board::MatchManager::BoardFactory MakeBoardFactory() {
    // Only stores the functions; no rules or strategies exist until they are called.
    return {.matchCore = CreateMatchCore, .strategies = CreateBoardStrategies};
}

} // namespace rw::rules
