/*
 * Fills a table with three callables, each of which builds one board action and hands it back as a
 * shared pointer. The lambdas capture nothing, so the table depends on no board: the board and the
 * cells come in with each call.
 */
#include "rules/SpecialPieceMakers.h"

#include <memory>

#include "board/actions/FlyCellToCenterAction.h"
#include "board/actions/GetLineAction.h"
#include "board/actions/GetTripleLineAction.h"

namespace rw::rules {

SpecialPieceActions MakeSpecialPieceActions() {
    SpecialPieceActions actions;
    actions.flyCellToCenter = [](MatchBoard& board, CellList cells, bool firstMatch) {
        return std::make_shared<rw::board::FlyCellToCenterAction>(board, cells, firstMatch);
    };
    actions.lineBlast = [](MatchBoard& board, Cell& start, BlowLineType lineType, bool playPanSounds) {
        return std::make_shared<rw::board::GetLineAction>(board, &start, lineType, playPanSounds);
    };
    actions.tripleLineBlast = [](MatchBoard& board, Cell& start, BlowLineType lineType) {
        return std::make_shared<rw::board::GetTripleLineAction>(board, &start, lineType);
    };
    return actions;
}

} // namespace rw::rules
