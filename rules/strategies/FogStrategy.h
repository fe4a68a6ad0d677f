#pragma once
// Fog over cells: a match beside a fogged cell (or a blast or power-up naming a cell with
// BVT_CheckCrate) lifts the fog of its four orthogonal neighbours. A fog cover is recognised
// by its art: the cover object with exactly one child, the drifting fog piece
// (ParticleFogController); a cover drawn otherwise stays until BVT_ClearFogOnCell (the board
// cheats) clears it anyway.
//
// Lifting the fog: the sound, the hidden item's collection (BVT_CollectItem at the cell, sent
// before the cover fades, so the item flies out of the fog), the fog piece's fade (1 s), the
// cover's own sprite off at once and the cover gone 2 s later, the cell opened (normal,
// enabled, its area refreshed), the mini-map told, the level's count of cleared fog grown.
//
// Every fog piece of the map gets its fog controller in OnInit when its template came without
// one, so the recognition holds for the shipped art.

#include <vector>

#include "board/IBoardStrategy.h"

namespace rw::rules {

class FogStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr const char* FogSound = "fog tile disappears";
    static constexpr float CoverLife = 2.0f;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    void CheckFog(rw::board::MatchBoard& board, rw::board::BoardPos position);
    void ClearFogOnCell(rw::board::Cell* cell, rw::board::MatchBoard& board);
    void UnlockCell(rw::board::Cell* cell);

    // Whether the cell's cover is fog art: one child, carrying the fog piece.
    static bool HasFogCover(const rw::board::Cell& cell);

private:
    static void EquipFogPiece(rw::board::Cell& cell);

    rw::board::MatchBoard* _board = nullptr;
};

} // namespace rw::rules
