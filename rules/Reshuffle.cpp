/*
 * Re-draws the kinds of a board's pieces in place until the rules find a possible swap, then
 * replays the pieces as drops. Reshuffle drives it: each pass rolls the cells through
 * ReshuffleChips, which asks the board's MatchCore for every new kind, and then searches the
 * active rectangle. Kinds are written straight into the map's cells, so the search and later draws
 * work on the current layout.
 */
#include "rules/Reshuffle.h"

#include <memory>
#include <vector>

#include "board/actions/NewCellAction.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"

namespace rw::rules {

namespace {

using rw::board::Cell;
using rw::board::MatchBoard;
using rw::profile::BoardType;
using rw::profile::CellType;

// The rectangle's columns (or rows) from the integer part of the first edge up to but
// excluding the second, kept inside the map.
void Span(float from, float to, int size, int& first, int& end) {
    // Tested before the cast, since converting an out-of-range float or NaN to int is undefined.
    // With edges 2.7 and 5.5 and size 8, first is 2 and end is 6, so 2 to 5 are visited.
    if (!(from < static_cast<float>(size))) {
        first = size; // beyond the map, or NaN: nothing
    } else {
        first = from > 0.0f ? static_cast<int>(from) : 0;
    }
    end = 0;
    while (end < size && static_cast<float>(end) < to) {
        ++end;
    }
}

template <typename Fn> void ForActiveRect(MatchBoard& board, Fn&& fn) {
    if (!board.MapData) {
        return;
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Span(board.ActiveRect.left, board.ActiveRect.right, board.MapData->Width, x0, x1);
    Span(board.ActiveRect.top, board.ActiveRect.bottom, board.MapData->Height, y0, y1);
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            fn(x, y);
        }
    }
}

} // namespace

// Pieces that fail this test keep their kind through every roll and are not dropped again.
bool IsRollable(const Cell* cell) {
    return cell && cell->IsChip() &&
           (cell->CellType == CellType::CT_Normal || cell->CellType == CellType::CT_Obstacle) &&
           !cell->IsGem() && !cell->IsGemBlockerKey() && cell->ChipObject;
}

rw::profile::ChipType GenerateNewChipForReshuffle(MatchBoard& board, int x, int y) {
    const Cell* cell = board.GetCell(x, y);
    // Without rules the present kind comes back, so a roll changes nothing.
    if (!board.MatchCore || !cell) {
        return cell ? cell->ChipType : rw::profile::ChipType::None;
    }
    return board.MatchCore->GetNextChipIdNoForced(board, x, y, cell->AreaIndex);
}

void ReshuffleChips(MatchBoard& board) {
    if (!board.MapData) {
        return;
    }
    auto roll = [&board](int x, int y) {
        Cell* cell = board.GetCell(x, y);
        if (!IsRollable(cell)) {
            return;
        }
        cell->ChipType = GenerateNewChipForReshuffle(board, x, y);
        cell->UpdateChipObject();
    };
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    // Other board types roll the whole map, although Reshuffle still looks for a move only in the
    // active rectangle.
    if (!area || area->BoardType == BoardType::Normal) {
        ForActiveRect(board, roll);
        return;
    }
    for (int x = 0; x < board.MapData->Width; ++x) {
        for (int y = 0; y < board.MapData->Height; ++y) {
            roll(x, y);
        }
    }
}

// Returns the number of rolls made, 0 without rules or a map. A result of MaxRolls does not tell
// whether the last roll gave a move; that layout stays either way.
int Reshuffle(MatchBoard& board) {
    int rolls = 0;
    if (board.MatchCore && board.MapData) {
        // The outlines of the last hint point at pieces that are about to change.
        board.MatchCore->DestroyHints();
        while (rolls < MaxRolls) {
            ReshuffleChips(board);
            ++rolls;
            // Fresh for each roll because GetCanMatch appends; swaps come as pairs, so two entries
            // mean one move.
            std::vector<Cell*> found;
            board.MatchCore->GetCanMatch(board, found, board.ActiveRect, false, false);
            if (found.size() > 1) {
                break;
            }
        }
        // Each piece is collected first: a drop locks its cell and rebuilds its object, which
        // the roll test reads.
        std::vector<Cell*> replay;
        ForActiveRect(board, [&](int x, int y) {
            if (Cell* cell = board.GetCell(x, y); IsRollable(cell)) {
                replay.push_back(cell);
            }
        });
        for (Cell* cell : replay) {
            board.AddParalelAction(std::make_shared<rw::board::NewCellAction>(
                board, cell->ChipType, cell, rw::board::MatchConsts::NewCellOffset.y, false));
        }
    }
    // Reached on every path, so the pause ends even when nothing was rolled.
    board.PauseType = rw::board::BoardPauseType::BPT_None;
    return rolls;
}

} // namespace rw::rules
