#include "rules/SpecialPieceMakers.h"

#include <memory>

#include "board/actions/FlyCellToCenterAction.h"
#include "board/actions/GetLineAction.h"
#include "board/actions/GetTripleLineAction.h"

namespace rw::rules {

namespace {

// The rules name the direction in their own words; the values are the same.
rw::board::BlowLineType BoardLine(BlowLineType lineType) {
    return lineType == BlowLineType::Vertical ? rw::board::BlowLineType::Vertical
                                              : rw::board::BlowLineType::Horizontal;
}

} // namespace

SpecialPieceActions MakeSpecialPieceActions() {
    SpecialPieceActions actions;
    actions.flyCellToCenter = [](MatchBoard& board, CellList cells, bool firstMatch) {
        return std::make_shared<rw::board::FlyCellToCenterAction>(board, cells, firstMatch);
    };
    actions.lineBlast = [](MatchBoard& board, Cell& start, BlowLineType lineType, bool playPanSounds) {
        return std::make_shared<rw::board::GetLineAction>(board, &start, BoardLine(lineType), playPanSounds);
    };
    actions.tripleLineBlast = [](MatchBoard& board, Cell& start, BlowLineType lineType) {
        return std::make_shared<rw::board::GetTripleLineAction>(board, &start, BoardLine(lineType));
    };
    return actions;
}

} // namespace rw::rules
