#include "rules/strategies/StatisticStrategy.h"

#include <memory>

#include "board/MatchBoard.h"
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

void StatisticStrategy::OnInit(rw::board::MatchBoard&) {}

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
