#include "tools/leveltool/LevelMoves.h"

#include <set>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "engine/core/Random.h"
#include "rules/MatchStrategy.h"

namespace rw::tools {

namespace {

using rw::board::BoardPos;
using rw::board::Cell;
using rw::board::MatchBoard;

bool Before(BoardPos a, BoardPos b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

} // namespace

std::vector<LevelMove> Candidates(MatchBoard& board, bool gold) {
    std::vector<Cell*> found;
    board.MatchCore->GetCanMatch(board, found, board.ActiveRect, false, gold);
    std::vector<LevelMove> moves;
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> seen;
    for (size_t i = 0; i + 1 < found.size(); i += 2) {
        if (!found[i] || !found[i + 1]) {
            continue;
        }
        BoardPos a = found[i]->BoardPos;
        BoardPos b = found[i + 1]->BoardPos;
        if (Before(b, a)) {
            std::swap(a, b);
        }
        if (seen.insert({{a.x, a.y}, {b.x, b.y}}).second) {
            moves.emplace_back(found[i]->BoardPos, found[i + 1]->BoardPos);
        }
    }
    return moves;
}

LevelMove HintMove(MatchBoard& board, const std::vector<LevelMove>& all) {
    LevelMove move = all.front();
    if (auto* rules = dynamic_cast<rw::rules::MatchStrategy*>(board.MatchCore.get())) {
        rules->FindHintMove(board, move.first, move.second);
    }
    return move;
}

std::vector<LevelMove> SpecialPieceMoves(MatchBoard& board) {
    std::vector<LevelMove> moves;
    if (!board.MapData) {
        return moves;
    }
    for (int y = 0; y < board.MapData->Height; ++y) {
        for (int x = 0; x < board.MapData->Width; ++x) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || !cell->IsGlowingChip()) {
                continue;
            }
            for (BoardPos step : {BoardPos{1, 0}, BoardPos{0, 1}, BoardPos{-1, 0}, BoardPos{0, -1}}) {
                Cell* other = board.GetCell(x + step.x, y + step.y);
                if (other && other->IsChip() && board.MatchCore->CanSwap(board, cell, other)) {
                    moves.emplace_back(cell->BoardPos, other->BoardPos);
                }
            }
        }
    }
    return moves;
}

ChosenMove ChooseMove(MatchBoard& board, const std::vector<LevelMove>& moves, eng::Random& random,
                      float randomShare) {
    ChosenMove chosen;
    chosen.random = random.Chance(randomShare);
    chosen.move = chosen.random ? moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size())))]
                                : HintMove(board, moves);
    return chosen;
}

} // namespace rw::tools
