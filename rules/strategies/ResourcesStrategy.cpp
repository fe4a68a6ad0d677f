/*
 * Keeps the gold collected in the running level. Other board code reports gold through OnSetValue;
 * each accepted value ends in ReceiveGold, which raises the level's total and announces it. Tile
 * and won gold also ask for an effect at the board position, while matches and updates do nothing
 * here.
 */
#include "rules/strategies/ResourcesStrategy.h"

#include <cmath>
#include <memory>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "profile/Consts.h"

namespace rw::rules {

namespace {

namespace Keys = rw::core::EventKeys;
using rw::board::BoardValueType;

} // namespace

void ResourcesStrategy::OnMatch(rw::board::MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                const std::vector<rw::board::Cell*>&) {}

void ResourcesStrategy::Update(rw::board::MatchBoard&, float) {}

void ResourcesStrategy::OnInit(rw::board::MatchBoard& board) {
    _board = &board;
}

void ResourcesStrategy::OnUnInit() {
    _board = nullptr;
}

void ResourcesStrategy::OnSetValue(rw::board::MatchBoard& board, BoardValueType type, int id, float value,
                                   rw::board::BoardPos boardPos) {
    switch (type) {
    case BoardValueType::BVT_TileGet:
        // The value is the tile layer just removed.
        if (static_cast<int>(value) == static_cast<int>(rw::profile::TileType::TT_LevelTile)) {
            // The effect is optional: where the position has no cell nothing is shown, but the
            // gold is still added.
            ShowGoldEffect(board, boardPos);
            ReceiveGold(board, rw::profile::Consts::GOLD_PER_GOLD_TILE);
        }
        break;
    case BoardValueType::BVT_ReceiveResource:
        // Here the amount comes in the value, cut toward zero: 12.9 would add 12. No effect is
        // requested, and the position is ignored.
        ReceiveGold(board, static_cast<int>(std::trunc(value)));
        break;
    case BoardValueType::BVT_WonGold:
        ShowGoldEffect(board, boardPos);
        // For this type the amount travels in id, not in value.
        ReceiveGold(board, id);
        break;
    default:
        break;
    }
}

void ResourcesStrategy::ReceiveGold(rw::board::MatchBoard& board, int gold) {
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    level.Match3Gold += gold;
    auto data = std::make_shared<rw::core::EventData>("OnResourceCollectedInMatch3Event");
    // Sends the new total, not the gain: 40 gold plus 12 is announced as 52, so listeners should
    // set their count, not add to it.
    data->Set(Keys::type, GoldResource).Set(Keys::amount, static_cast<int32_t>(level.Match3Gold));
    rw::core::EventManager::Current().CallOnResourceCollectedInMatch3Event(data);
}

void ResourcesStrategy::ShowGoldEffect(rw::board::MatchBoard& board, rw::board::BoardPos pos) {
    const rw::board::Cell* cell = board.GetCell(pos);
    if (!cell) {
        return;
    }
    const eng::Vec3 at = board.ConvertPositionFromLocalToScreenSpace(cell->transform().position());
    auto data = std::make_shared<rw::core::EventData>("OnShowAddResourceEffect");
    data->Set(Keys::x, at.x).Set(Keys::y, at.y).Set(Keys::type, static_cast<int32_t>(GoldEffectType));
    rw::core::EventManager::Current().CallOnShowAddResourceEffect(data);
}

void ResourcesStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
