#pragma once
// Rune rocks: a 3 x 3 block of rock around a centre cell that the map marks as a rune (the
// "Items" layer's "isRune" tile makes the cell CT_ItemInRock). The strategy lays the rock art
// at level start, watches the eight surrounding pieces being cleared (BVT_TileGet of a rock
// tile) and frees a rune once none of them holds rock: the rune counts for the level goal, its
// own rock goes and the item hidden under it is found by the board items strategy.
//
// Rock pieces are numbered 0 to 8 row by row from the top-left of the block (piece 4 is the
// centre); each piece shows "rune_<n>" of the cells atlas, the outer ones a border
// "runeborder_<n>" too (piece 8 a second one, "runeborder_8_1").
//
// At most one rune is freed per check: the freed rune's own rock is taken one update later by
// a tile removal on the board's runner, whose BVT_TileGet checks again, so runes freed by the
// same move come out one after another. The freeing step runs on the strategy's own runner, so
// it waits while the board pauses its strategies and ends with the strategy.

#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/QActionWorker.h"
#include "engine/core/Object.h"

namespace rw::rules {

class ItemInRockStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr std::string_view RunePieceArt = "rune_";
    static constexpr std::string_view RuneBorderArt = "runeborder_";
    static constexpr std::string_view TopBorderName = "topBorder";

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // Frees the first enclosed rune whose eight neighbours hold no rock any more; cleans up the
    // borders of cleared rock pieces on the way.
    void CheckRunes(rw::board::MatchBoard& board);

    // The rune centres still enclosed, in board order (column by column).
    std::vector<rw::board::Cell*> EnclosedRunes() const;

    // The piece number of the cell at (dx, dy) from the centre, y downward.
    static constexpr int PieceAt(int dx, int dy) { return 3 * (dy + 1) + (dx + 1); }

private:
    void MakeRock(rw::board::Cell* cell, int piece);
    void AddRockBorderToCell(rw::board::Cell& cell, std::string_view name);
    void CheckRock(rw::board::MatchBoard& board, rw::board::Cell* cell, bool& stillRock);
    void ClearRuneStoneBridge(rw::board::MatchBoard& board, rw::board::BoardPos position,
                              rw::board::BoardPos offset);
    void RemoveRuneTile(rw::board::MatchBoard& board, rw::board::Cell* rune);

    std::vector<eng::Handle<rw::board::Cell>> _itemsInRock;
    rw::core::QActionWorker _actionWorker;
};

} // namespace rw::rules
