/*
 * Hides, drops in and fades out the pieces around a level's start and end. OnInit either calls
 * FinishStart directly or queues DropPiecesIn, which in turn queues FinishStart, so a new level
 * reaches normal play through Update. The queued steps reach the board through _board, which
 * OnInit sets and OnUnInit clears.
 */
#include "rules/strategies/StartEndSequenceStrategy.h"

#include <memory>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/NewCellAction.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventData.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/WaitAction.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::Cell;
using rw::board::MatchBoard;

// The piece's own picture, under its object.
eng::SpriteRenderer* PieceArt(const Cell& cell) {
    eng::GameObject* piece = cell.ChipObject.Get();
    eng::GameObject* art = piece ? piece->FindChild(StartEndSequenceStrategy::PieceArtName) : nullptr;
    return art ? art->GetComponent<eng::SpriteRenderer>() : nullptr;
}

// The same test picks the pieces to hide, drop and fade, so locked cells and cells without a chip
// keep their look throughout.
bool TakesPart(const Cell* cell) {
    return cell && cell->IsChip() && !cell->Locked;
}

// Walks the whole map, not just the active window, and skips positions that have no cell.
template <typename Fn> void ForEveryCell(MatchBoard& board, Fn&& fn) {
    if (!board.MapData) {
        return;
    }
    for (int x = 0; x < board.MapData->Width; ++x) {
        for (int y = 0; y < board.MapData->Height; ++y) {
            if (Cell* cell = board.GetCell(x, y)) {
                fn(*cell);
            }
        }
    }
}

} // namespace

StartEndSequenceStrategy::StartEndSequenceStrategy(bool reloaded) : _reloaded(reloaded) {}

void StartEndSequenceStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                       const std::vector<Cell*>&) {}

void StartEndSequenceStrategy::Update(MatchBoard&, float dt) {
    _worker.UpdateActions(dt);
}

void StartEndSequenceStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    const rw::profile::UserData* player = board.Session().Player();
    // Must return before the loop below, or the restored pieces would be left transparent with no
    // drop to show them.
    if (player && player->IsCurrentLevelSaved()) {
        FinishStart();
        return;
    }
    ForEveryCell(board, [](Cell& cell) {
        if (!TakesPart(&cell)) {
            return;
        }
        if (eng::SpriteRenderer* art = PieceArt(cell)) {
            art->color.a = 0.0f;
        }
    });
    // The window to drop into is known only once the board has moved to its first area.
    _worker.AddParalelAction(
        std::make_shared<rw::core::ExecuteAction>([this] { DropPiecesIn(); }, _reloaded ? 0.0f : StartDelay));
}

void StartEndSequenceStrategy::DropPiecesIn() {
    MatchBoard& board = *_board;
    if (board.MapData) {
        const rw::board::BoardRect& rect = board.ActiveRect;
        // The right and bottom edges are exclusive, and the rows start one above the window: top 2
        // and bottom 10 give y from 1 to 9.
        for (int x = static_cast<int>(rect.left); static_cast<float>(x) < rect.right; ++x) {
            for (int y = static_cast<int>(rect.top) - 1; static_cast<float>(y) < rect.bottom; ++y) {
                Cell* cell = board.GetCell(x, y);
                if (!TakesPart(cell) || cell->AreaIndex != 0) {
                    continue;
                }
                // Each piece gets its own zero-length wait on the board's runner, with the drop
                // chained behind it, so the pieces do not queue up after one another.
                auto wait = board.AddParalelAction(std::make_shared<rw::core::WaitAction>(0.0f));
                wait->AddAction(std::make_shared<rw::board::NewCellAction>(board, cell->ChipType, cell,
                                                                           DropOffset, true));
            }
        }
    }
    // Queued even when there is no map data, so the start still finishes. Counted from level
    // start, play begins after 1.5 + 1 = 2.5 s, or after 1 s on a quick restart.
    _worker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>([this] { FinishStart(); }, PlayDelay));
}

void StartEndSequenceStrategy::FinishStart() {
    MatchBoard& board = *_board;
    // Goal tiles may already be cleared by now, and writing Normal over that state would lose it.
    if (board.BoardState != rw::board::GameBoardState::GBS_LevelTilesCleared) {
        board.BoardState = rw::board::GameBoardState::GBS_Normal;
    }
    if (board.MatchCore) {
        board.MatchCore->SetCheckNoMoreMove(true);
    }
    board.RemovedChipsCount = 0;
}

void StartEndSequenceStrategy::OnUnInit() {
    // The queued steps use _board without a null check, so they are dropped before it is cleared.
    _worker.ResetActions();
    _board = nullptr;
}

void StartEndSequenceStrategy::OnSetValue(MatchBoard& board, rw::board::BoardValueType type, int, float,
                                          rw::board::BoardPos) {
    if (type == rw::board::BoardValueType::BVT_QuickReloadLevel) {
        _board = &board;
        FadePiecesOut();
    } else if (type == rw::board::BoardValueType::BVT_AllLevelTilesCleared) {
        rw::core::EventManager::Current().CallOnShowGoalAchievedPopup(
            std::make_shared<rw::core::EventData>("OnShowGoalAchievedPopup"));
    }
}

void StartEndSequenceStrategy::FadePiecesOut() {
    ForEveryCell(*_board, [](Cell& cell) {
        if (!TakesPart(&cell)) {
            return;
        }
        eng::SpriteRenderer* art = PieceArt(cell);
        if (!art) {
            return;
        }
        // The tween runs on after this call, so it holds a handle and checks it on each step; a
        // piece destroyed during the fade is then skipped.
        const eng::Handle<eng::SpriteRenderer> renderer(art);
        // Starts from the current alpha, so a piece at 0.5 fades from there over the same 0.25 s
        // without a jump.
        eng::Tweens::Value(art->color.a, 0.0f, FadeOutTime, [renderer](float a) {
            if (eng::SpriteRenderer* live = renderer.Get()) {
                live->color.a = a;
            }
        }).SetTarget(&art->gameObject());
    });
}

void StartEndSequenceStrategy::OnLevelComplete(MatchBoard&) {}

} // namespace rw::rules
