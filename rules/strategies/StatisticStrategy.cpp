#include "rules/strategies/StatisticStrategy.h"

#include <memory>

#include "board/MatchBoard.h"
#include "board/model/Blocker.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/UIConsts.h"
#include "rules/Reshuffle.h"

namespace rw::rules {

namespace {

// The reshuffle notice shows for this long before the pieces are redrawn.
constexpr float ReshuffleDelay = 1.0f;

} // namespace

void StatisticStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                const std::vector<rw::board::Cell*>&) {}

void StatisticStrategy::Update(rw::board::MatchBoard&, float) {}

void StatisticStrategy::OnInit(rw::board::MatchBoard& board) {
    CalculateTilesToClearCount(board);
}

void StatisticStrategy::CalculateTilesToClearCount(rw::board::MatchBoard& board) {
    using rw::profile::CellType;
    using rw::profile::TileType;
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    rw::profile::BadgeStatistic& total = level.BadgeStatistic;
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    for (int x = 0; x < map->Width; ++x) {
        for (int y = 0; y < map->Height; ++y) {
            const rw::board::Cell* cell = board.GetCell(x, y);
            if (!cell || !level.AreaData.ContainsKey(cell->AreaIndex)) {
                continue;
            }
            rw::profile::FieldAreaData& area = level.AreaData[cell->AreaIndex];
            rw::profile::BadgeStatistic& local = area.BadgeStatistic;
            const bool underBlocker = cell->ContainsUnderBlockerTile;
            if (cell->TileType == TileType::TT_LevelTile ||
                (underBlocker && cell->UnderBlockerTileType == TileType::TT_LevelTile)) {
                ++total.TotalLevelTiles;
                ++local.TotalLevelTiles;
            } else if (cell->TileType == TileType::TT_Ground || cell->TileType == TileType::TT_Grass ||
                       cell->TileType == TileType::TT_Sand || underBlocker) {
                ++total.GroundTilesTotal;
                ++local.GroundTilesTotal;
                if (cell->TileType == TileType::TT_Sand) {
                    ++total.TotalSand;
                } else if (cell->TileType == TileType::TT_Grass) {
                    ++total.TotalGrass;
                } else if (cell->TileType == TileType::TT_Ground) {
                    ++total.TotalCratesAndDirt;
                }
            }
            if (area.BoardType == rw::profile::BoardType::Cave) {
                continue;
            }
            if (cell->CellType == CellType::CT_Fog) {
                ++total.totalFogTiles;
            } else if (cell->CellType == CellType::CT_IronBars) {
                ++total.TotalIronBars;
                ++local.TotalIronBars;
            }
            if (cell->Chain > 0) {
                total.TotalChains += cell->Chain;
                local.TotalChains += cell->Chain;
            }
            const bool crateTile = cell->TileType == TileType::TT_Crate ||
                                   cell->TileType == TileType::TT_Dirt ||
                                   cell->TileType == TileType::TT_TopDirt;
            const eng::GameObject* blockerObject = cell->BlockerObject.Get();
            const rw::board::Blocker* blocker =
                blockerObject ? blockerObject->GetComponent<rw::board::Blocker>() : nullptr;
            if ((crateTile && cell->CellType == CellType::CT_Crate) ||
                (blocker && blocker->BlockerType == TileType::TT_Crate)) {
                ++total.TotalCratesAndDirt;
                ++local.TotalCratesAndDirt;
            }
        }
    }
}

void StatisticStrategy::OnUnInit() {}

void StatisticStrategy::OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int, float,
                                   rw::board::BoardPos) {
    if (type == rw::board::BoardValueType::BVT_NoMoreMove) {
        OnNoMoreMove(board);
    }
}

void StatisticStrategy::OnNoMoreMove(rw::board::MatchBoard& board) {
    // A challenge board keeps its pieces: running out of moves there is its own end.
    if (const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
        area && area->BoardType == rw::profile::BoardType::Challenge) {
        return;
    }
    board.PauseType = rw::board::BoardPauseType::BPT_Input;
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(rw::core::EventKeys::form, rw::core::UIConsts::FORM_ID::RESHUFFLE_ANIMATION);
    rw::core::EventManager::Current().CallOnOpenFormNeededEvent(data);
    // On the board's own runner, so a board torn down meanwhile never reshuffles.
    rw::board::MatchBoard* target = &board;
    board.AddParalelAction(
        std::make_shared<rw::core::ExecuteAction>([target] { Reshuffle(*target); }, ReshuffleDelay));
}

void StatisticStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
