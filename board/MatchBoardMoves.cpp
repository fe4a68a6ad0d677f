// Swaps, moves and scoring: how a player's swap becomes a counted move or a free swap-and-back,
// the selection, setting off a special piece by hand, and the score report to the HUD.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "board/MatchBoard.h"
#include "board/actions/CCellSwapAction.h"
#include "board/actions/DefaultSelectCellAction.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace EventKeys = rw::core::EventKeys;
using rw::profile::BoardType;

// With no active area the board counts as Normal, so SwapCell holds it to the move limit and
// UseMove charges it by the Normal rule.
BoardType ActiveBoardType(const rw::profile::MatchLevelData& data) {
    const rw::profile::FieldAreaData* area = data.ActiveAreaData();
    return area ? area->BoardType : BoardType::Normal;
}

bool Contains(const std::vector<Cell*>& cells, const Cell* cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Compares by unique id rather than by pointer and skips null entries, unlike Contains above,
// which compares the pointers themselves.
bool HasSameCell(const std::vector<Cell*>& cells, const Cell& cell) {
    return std::any_of(cells.begin(), cells.end(),
                       [&](const Cell* c) { return c && c->GetUniqueId() == cell.GetUniqueId(); });
}

// Level-1 progress, one event per move in this order; each is sent once per player.
constexpr rw::profile::AnalyticsEvent kFirstMovesAnalytics[] = {
    rw::profile::AnalyticsEvent::yy_0001_020_1st_match_made,
    rw::profile::AnalyticsEvent::yy_0001_030_2nd_match_made,
    rw::profile::AnalyticsEvent::yy_0001_040_3rd_match_made,
};

} // namespace

// Returns true when the swap is accepted, whether it becomes a counted move or a free
// swap-and-back, and false when it is refused. Each refusal comes before any state is touched.
bool MatchBoard::SwapCell(Cell* cell1, Cell* cell2) {
    if (PauseType != BoardPauseType::BPT_None || !cell1 || !cell2 || cell1 == cell2 || !MatchCore ||
        !MatchCore->CanSwap(*this, cell1, cell2)) {
        return false;
    }
    rw::profile::MatchLevelData& data = MatchBoardData();
    const BoardType boardType = ActiveBoardType(data);
    // Challenge, battle and cave boards are played without moves.
    const bool movesFree =
        boardType == BoardType::Challenge || boardType == BoardType::Battle || boardType == BoardType::Cave;
    // This comes before the trial, so on a Normal board with MoveCount 0 even a swap that would
    // only go back is refused, while a Cave board plays on.
    if (data.MoveCount <= 0 && !movesFree) {
        return false;
    }
    _lastSelCel = cell1->BoardPos;

    // Trial: would the exchange make a run through either cell? The pieces are exchanged only
    // while the rules look, and put back even if the rules throw.
    std::vector<Cell*> matched;
    {
        struct ExchangeBack {
            Cell& a;
            Cell& b;
            ~ExchangeBack() { std::swap(a.ChipType, b.ChipType); }
        };
        std::swap(cell1->ChipType, cell2->ChipType);
        // Created after the exchange, so its destructor undoes one that has really happened. It
        // runs at the end of this block, which means the special-piece test and the swap action
        // below see the pieces where they started.
        ExchangeBack back{*cell1, *cell2};
        MatchCore->GetMachedCells(*this, matched, true);
    }
    // The list holds cells, not pieces, so it still names the right places after the exchange is
    // undone. A run elsewhere on the board does not make this swap count.
    const bool makesMatch = HasSameCell(matched, *cell1) || HasSameCell(matched, *cell2);

    const bool special = cell1->IsGlowingChip() || cell2->IsGlowingChip();
    if (special) {
        for (Cell* cell : {cell1, cell2}) {
            if (cell->IsGlowingChip() && !Contains(JustSwapedCells, cell)) {
                JustSwapedCells.push_back(cell);
            }
        }
    } else if (!makesMatch) {
        // Returning from here skips UseMove and the used-move event, which is what makes a swap
        // without a match free.
        AddParalelAction(std::make_shared<CCellSwapAction>(*this, cell1, cell2, true, true));
        ClearSelection();
        return true;
    }

    const rw::profile::FieldAreaData* area = data.ActiveAreaData();
    const bool battle = boardType == BoardType::Battle && area;
    if (battle) {
        // Must be set before UseMove, which reads it to decide whether MovesUsedBattle goes up.
        // Any active player other than Enemy counts as the player.
        _playerMadeMoveInBattle = area->BattleData.ActiveBattlePlayer != rw::profile::BattlePlayer::Enemy;
    }
    MatchHandled = false;
    UseMove();
    if (data.BadgeStatistic.ClearedLevelTiles == data.BadgeStatistic.TotalLevelTiles) {
        EventManager::Current().CallOnUpdateGameBoardStatistic(nullptr);
    }
    auto swap = std::make_shared<CCellSwapAction>(*this, cell1, cell2, false, true);
    if (battle) {
        _changePlayerTriggered = true;
    }
    // Listed again even when a special piece already listed it: the swap's end moves one entry
    // along with the special piece, and the run completed in the cell it leaves needs the other
    // to make its own special piece there.
    for (Cell* cell : {cell1, cell2}) {
        if (HasSameCell(matched, *cell)) {
            JustSwapedCells.push_back(cell);
        }
    }
    auto used = std::make_shared<EventData>("MatchBoard_UseMove");
    used->Set(EventKeys::firstCell, cell1).Set(EventKeys::secondCell, cell2);
    EventManager::Current().CallOnUsedMove(used);
    // Queued only after the used-move event, so its listeners hear of the move before the swap
    // action is added.
    AddParalelAction(swap);
    ClearSelection();
    return true;
}

// Charges one move to the counter of the active board type. Challenge boards reach the default
// case and change no counter.
void MatchBoard::UseMove() {
    if (movesCounterDisabled) {
        return;
    }
    rw::profile::MatchLevelData& data = MatchBoardData();
    const rw::profile::UserData* player = _session->Player();
    const int level = player ? player->CurrentLevelNumber : 0;
    switch (ActiveBoardType(data)) {
    case BoardType::Cave:
        ++data.MovesUsedCave;
        break;
    case BoardType::Battle:
        if (_playerMadeMoveInBattle) {
            ++data.MovesUsedBattle;
        }
        break;
    case BoardType::Normal:
        // The comparison is strict: the level equal to FreeMovesLastLevel is still free and the
        // next one is the first to be charged. There, MoveCount 12 and MovesUsed 3 become 11 and
        // 4. Without a player the level is taken as 0.
        if (!(player && player->RelaxedMode) && level > FreeMovesLastLevel) {
            --data.MoveCount;
            ++data.MovesUsed;
            EventManager::Current().CallOnChangeMovesEvent(std::make_shared<EventData>("OnChangeMovesEvent"));
        }
        break;
    default:
        break;
    }
    // Stands outside the switch, so level 1 reports its progress even when the move itself was
    // free. A disabled moves counter returns earlier and reports nothing.
    if (level == 1) {
        RunFirstMovesAnalytics();
    }
}

// Sends the first event in the table that the player's AnalyticEvents does not hold, then stops.
// If only the first is there, this call sends the second; once all three are there, it sends
// nothing.
void MatchBoard::RunFirstMovesAnalytics() {
    rw::profile::UserData* player = _session->Player();
    if (!player) {
        return;
    }
    for (rw::profile::AnalyticsEvent event : kFirstMovesAnalytics) {
        if (std::find(player->AnalyticEvents.begin(), player->AnalyticEvents.end(), event) ==
            player->AnalyticEvents.end()) {
            player->AddAnalyticsEvent(event);
            return;
        }
    }
}

// Only switching the counter off sends the HUD a message; passing false just clears the flag. The
// flag is stored even when the HUD or its counter is not found, so UseMove obeys it either way.
void MatchBoard::SetMovesCounterDisabled(bool value) {
    rw::core::GameManager* gm = value ? _session->Root() : nullptr;
    if (gm) {
        // The moves counter belongs to the HUD above the board: it is told by name.
        eng::GameObject* hud =
            gm && gm->GameFlow ? gm->GameFlow->GetFormFromID(rw::core::UIConsts::FORM_ID::MATCH3_MAIN_MENU)
                               : nullptr;
        if (eng::GameObject* counter = hud ? hud->FindChild(MovesCounterPath) : nullptr) {
            counter->SendMessage("DisableCount", eng::SendMessageOptions::DontRequireReceiver);
        }
    }
    movesCounterDisabled = value;
}

void MatchBoard::ClearSelection() {
    _selCell.Reset();
    // Dropping the pointer after completing the action lets ClearSelection be called again without
    // completing it twice.
    if (_selectAction) {
        _selectAction->SetComplete();
        _selectAction.reset();
    }
}

bool MatchBoard::SetSelectCell(Cell* cell) {
    if (PauseType != BoardPauseType::BPT_None) {
        return false;
    }
    // The old selection goes before the new cell is tested, so a null or refused cell leaves
    // nothing selected. A paused board returns earlier and keeps its selection.
    ClearSelection();
    if (!cell || !MatchCore || !MatchCore->CanSelect(*this, cell)) {
        return false;
    }
    _selCell = cell;
    _selectAction = AddParalelAction(std::make_shared<DefaultSelectCellAction>(cell));
    return true;
}

// Lists the cell in JustSwapedCells as SwapCell does for a glowing piece, but without a swap and
// without calling UseMove. The refresh is asked for the cell's own area only.
void MatchBoard::BlowSpecialChip(Cell* cell) {
    if (!cell) {
        return;
    }
    cell->ChipAttributes.RemAttr(CellAttribute::CA_SpecialChecked);
    if (!Contains(JustSwapedCells, cell)) {
        JustSwapedCells.push_back(cell);
    }
    SetSelectCell(nullptr);
    SetMustRefresh(cell->AreaIndex, rw::board::RefreshType::RT_Normal);
}

void MatchBoard::AddScorePoints(Cell* cell, int points, bool useOffset) {
    if (!cell) {
        return;
    }
    // The score is added before the position is worked out, so the points count even when the
    // conversion falls back to zero.
    _session->AddScore(points);
    const eng::Vec3 canvasPos = ConvertPositionFromLocalToScreenSpace(cell->transform().position());
    auto data = std::make_shared<EventData>("OnAddScorePoints");
    // Truncation goes toward zero: 3.7 becomes 3 and -3.7 becomes -3.
    data->Set(EventKeys::x, static_cast<int32_t>(std::trunc(canvasPos.x)))
        .Set(EventKeys::y, static_cast<int32_t>(std::trunc(canvasPos.y)))
        .Set(EventKeys::points, static_cast<int32_t>(points))
        .Set(EventKeys::useOffset, useOffset);
    EventManager::Current().CallOnAddScorePoints(data);
}

eng::Vec3 MatchBoard::ConvertPositionFromLocalToScreenSpace(eng::Vec3 worldPos) const {
    const eng::Camera* camera = _camera.Get();
    const eng::Canvas* canvas = _canvas.Get();
    if (!camera || !canvas) {
        return {0, 0, 0};
    }
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    // Guards the divisions below against a screen without size.
    if (screen.x <= 0 || screen.y <= 0) {
        return {0, 0, 0};
    }
    // Viewport: 0 to 1 across the view, y upward; the camera's screen pixels run downward.
    const eng::Vec2 pixel = camera->WorldToScreenPoint(worldPos, screen);
    const eng::Vec3 viewport{pixel.x / screen.x, 1.0f - pixel.y / screen.y,
                             worldPos.z - camera->transform().position().z};
    const eng::RectTransform* rect = eng::RectTransform::Of(canvas->gameObject());
    const eng::Rect r = rect->rect();
    const eng::Vec2 pivot = rect->pivot();
    // Measures from the canvas pivot. On a 1000 by 500 screen, pixel (750, 125) gives viewport
    // (0.75, 0.75); on an 800 by 400 canvas with its pivot at the centre, that is (200, 100).
    return {viewport.x * r.width - r.width * pivot.x, viewport.y * r.height - r.height * pivot.y, viewport.z};
}

void MatchBoard::MatchOnCheat() {
    if (!MatchCore) {
        return;
    }
    std::vector<Cell*> move;
    MatchCore->GetCanMatch(*this, move, ActiveRect, false, false);
    // Only the first two cells are swapped, yet a list of two or fewer is ignored. The swap goes
    // through SwapCell, so it can be refused or cost a move like the player's own.
    if (move.size() > 2) {
        SwapCell(move[0], move[1]);
    }
}

} // namespace rw::board
