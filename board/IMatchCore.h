#pragma once
// The match rules as the board calls them. The rules object (rules/MatchStrategy) lives above
// the board and implements this interface; the board builds it through MatchManager's factory
// and holds it as its MatchCore. Only what board/ code calls is here; the rules' own helpers,
// and what the layers above the board call, stay on MatchStrategy.
//
// The rules object is not a board strategy: it receives no board events and no broadcasts.
// Cell lists hold the map's cells, which the map loader owns; they are valid while the board's
// map is.

#include <vector>

#include "board/model/BoardPos.h"
#include "board/model/BoardRect.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Cell;
class MatchBoard;

class IMatchCore {
public:
    using ChipType = rw::profile::ChipType;

    IMatchCore() = default;
    IMatchCore(const IMatchCore&) = delete;
    IMatchCore& operator=(const IMatchCore&) = delete;
    virtual ~IMatchCore() = default;

    // --- the refresh and the frame step
    // One refresh step of the active area: removes the matches into aDelCell, starts falls and
    // new pieces.
    virtual void CheckBoard(MatchBoard& board, std::vector<Cell*>& aDelCell) = 0;
    // Hint timer and the possible-move search; once per board frame step, before the strategies.
    virtual void Update(MatchBoard& board, float dt) = 0;

    // --- selection, swaps and matches
    virtual bool CanSelect(MatchBoard& board, Cell* cell) = 0;
    virtual bool CanSwap(MatchBoard& board, Cell* cell1, Cell* cell2) = 0;
    // Every matched cell of the active rectangle; in test mode without any side effect.
    virtual void GetMachedCells(MatchBoard& board, std::vector<Cell*>& aCell, bool bTestCheck) = 0;
    // The cells of one possible move in rect (more than one cell: a move exists).
    virtual void GetCanMatch(MatchBoard& board, std::vector<Cell*>& aCell, const BoardRect& rect, bool mark,
                             bool gold) = 0;
    // Sets off the bombs and amphoras among aCell; true when there was one.
    virtual bool CheckPowerUpChips(MatchBoard& board, std::vector<Cell*>& aCell) = 0;
    virtual void BlowSpecialChips(MatchBoard& board, std::vector<Cell*>& aCell) = 0;

    // --- pieces for cells
    virtual ChipType GetNextChip(MatchBoard& board, int areaIndex) = 0;
    virtual ChipType GetNextChipId(MatchBoard& board, int xPos, int yPos, int areaIndex) = 0;
    virtual ChipType GetNextChipIdNoForced(MatchBoard& board, int xPos, int yPos, int areaIndex) = 0;
    // A kind of the area's set that is not excluded; with every kind excluded still a kind of
    // the set, never a failure.
    virtual ChipType GetRandomChipIdExcept(MatchBoard& board, int areaIndex,
                                           const std::vector<ChipType>& excluded) = 0;
    // Fills a map placeholder piece (AvailableForPlacement) at level set-up.
    virtual void InitChipAsFalling(MatchBoard& board, Cell* cell) = 0;

    // Groups of positions whose cells receive one common kind, and the kind chosen per group
    // (Reserved, -1, until chosen). Shared by every rules object; the level set-up refills them.
    virtual std::vector<std::vector<BoardPos>>& ForcedSameTypeList() = 0;
    virtual std::vector<ChipType>& ForcedTypeList() = 0;

    // --- special pieces at the level's end
    virtual bool IsFieldContainsBombsOrAmphoras(MatchBoard& board) = 0;
    // Sets the active area's special pieces off in random order, 0.25 s apart, on the board's
    // runner.
    virtual void BlowAllBombsBeforeFinish(MatchBoard& board) = 0;

    // --- hints and the end of moves
    virtual void DestroyHints() = 0;
    virtual void SetCheckNoMoreMove(bool value) = 0;
    virtual void ResetHintValue() = 0;
};

} // namespace rw::board
