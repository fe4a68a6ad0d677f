/*
 * Turns board callbacks into events for the HUD. OnMatch drops the reports that fail its gates,
 * picks a pair of kinds from the group and raises the swap event, while OnSetValue turns a removed
 * tile's position into a mini-map event. The one thing kept between calls is the remembered kind,
 * so the order in which matches are reported decides how groups are paired.
 */
#include "rules/strategies/SignalsStrategy.h"

#include <memory>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::Cell;
using rw::profile::BattlePlayer;
using rw::profile::BoardType;
using rw::profile::ChipType;

void RaiseMatchSwap(ChipType typeA, ChipType typeB) {
    auto data = std::make_shared<rw::core::EventData>("OnMatchSwapEvent");
    data->Set(rw::core::EventKeys::typeA, typeA).Set(rw::core::EventKeys::typeB, typeB);
    rw::core::EventManager::Current().CallOnMatchSwapEvent(data);
}

} // namespace

void SignalsStrategy::OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, BoardPos lastCell,
                              const std::vector<Cell*>& aCell) {
    if (aCell.empty() || !aCell.front()) {
        return;
    }
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    const bool battle = area && area->BoardType == BoardType::Battle;
    const BattlePlayer side = area ? area->BattleData.ActiveBattlePlayer : BattlePlayer::None;
    const bool sideOnTurn = battle && (side == BattlePlayer::Player || side == BattlePlayer::Enemy);
    if (type != rw::board::RefreshType::RT_Humman && !sideOnTurn) {
        return;
    }
    // Outside a battle, a match the board has marked as handled raises nothing and leaves a
    // remembered kind waiting.
    if (!battle && board.MatchHandled) {
        return;
    }

    // The kind at lastCell leads; if no cell of the group lies there, the front cell's kind
    // stands.
    ChipType first = aCell.front()->ChipType;
    for (const Cell* cell : aCell) {
        if (cell && cell->BoardPos == lastCell) {
            first = cell->ChipType;
            break;
        }
    }
    // Stays Reserved when the whole group is of one kind.
    ChipType second = ChipType::Reserved;
    for (const Cell* cell : aCell) {
        if (cell && cell->ChipType != first) {
            second = cell->ChipType;
            break;
        }
    }

    // For example, four A with lastCell Zero store A and raise nothing; a following group of five
    // B then raises (A, B) and empties the memory.
    if (aCell.size() > 3) {
        if (lastCell == rw::board::BoardPosZero) {
            _firstGlowPieceSequenceType = aCell.front()->ChipType;
            return;
        }
        if (_firstGlowPieceSequenceType != ChipType::Reserved) {
            first = _firstGlowPieceSequenceType;
            second = aCell.front()->ChipType;
        }
        RaiseMatchSwap(first, second);
        _firstGlowPieceSequenceType = ChipType::Reserved;
        return;
    }
    // In a group of three or fewer the remembered kind goes second instead, replacing any other
    // kind found above: A remembered, then three B, raises (B, A).
    if (_firstGlowPieceSequenceType != ChipType::Reserved) {
        second = _firstGlowPieceSequenceType;
        _firstGlowPieceSequenceType = ChipType::Reserved;
    }
    RaiseMatchSwap(first, second);
}

void SignalsStrategy::Update(rw::board::MatchBoard&, float) {}

void SignalsStrategy::OnInit(rw::board::MatchBoard&) {}

void SignalsStrategy::OnUnInit() {}

void SignalsStrategy::OnSetValue(rw::board::MatchBoard&, rw::board::BoardValueType type, int, float,
                                 BoardPos boardPos) {
    if (type != rw::board::BoardValueType::BVT_TileGet) {
        return;
    }
    auto data = std::make_shared<rw::core::EventData>("OnMinimapTileChangedEvent");
    data->Set(rw::core::EventKeys::x, static_cast<int32_t>(boardPos.x))
        .Set(rw::core::EventKeys::y, static_cast<int32_t>(boardPos.y));
    rw::core::EventManager::Current().CallOnMinimapTileChangedEvent(data);
}

void SignalsStrategy::OnLevelComplete(rw::board::MatchBoard&) {}

} // namespace rw::rules
