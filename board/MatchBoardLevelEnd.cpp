// The level's end (statistics update, the all-cleared test, the finish and running out of
// moves) is not built yet. The settled board and the finish event already call these, so the
// calls are in place when the rules arrive; until then a level never ends by itself.

#include "board/MatchBoard.h"

namespace rw::board {

void MatchBoard::UpdateBoardStatistic(bool /*checkLevelTileOnly*/) {}

bool MatchBoard::IsClearedAll(bool /*global*/) {
    return false;
}

void MatchBoard::FinishLevel(BoardValueType /*finishCommand*/) {}

void MatchBoard::CheckOutOfMoves() {}

} // namespace rw::board
