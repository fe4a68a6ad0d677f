#pragma once
// Removes one layer of what lies under or over a cell's piece: a gold goal tile, a ground,
// grass or sand floor, or a blocker (crate, dirt, top dirt, gem blocker, iron bars, rune rock).
//
// Start does the removal: the level's and the area's goal counters, the layer's sound and
// destroy animation, the fade of the blocker art (left in place while the cell has a chain or
// ice), the tile type (a floor kept under a blocker stays for a later hit) and the bus event
// OnTileTriggered; the action then completes at once. End, on the next update of the board's
// runner, turns a removed blocker cell into a normal, enabled cell, counts it, checks the area's
// badge and announces the removal to the strategies (BVT_TileGet: id the tile type now, value
// the type removed). A plain cell only raises the events, with TT_None as the removed type.
//
// Not a running movement. The cell is held by weak handle: a cell that is gone by End is
// skipped without an event. The animation and the fading blocker art are children of the cell,
// their timers bound to them, so they go with the cell.

#include <string_view>

#include "core/QAction.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Cell;
class MatchBoard;

class GetTileAction : public rw::core::QAction {
public:
    using TileType = rw::profile::TileType;

    static constexpr float DestroyAnimationLife = 1.5f;
    static constexpr float BlockerFadeTime = 0.5f;
    static constexpr float GemBlockerFadeTime = 0.1f;

    GetTileAction(MatchBoard& board, Cell* cell);

    void Start() override;
    void End() override;

    // The layer's sound, if it has one.
    static void PlaySoundEffectForTile(TileType tileType);
    // The destroy animation's template name for a removed tile type; empty for a type without
    // one (the table covers TT_Ground to TT_IronBars only).
    static std::string_view DestroyAnimationName(TileType tileType);
    // Counts a cleared cave row once no other crate is left in the cell's row of the active
    // rectangle.
    void CheckCaveRowsForQuests(const Cell& cell);
    static void SendAnalyticsRemoveDirt();
    static void SendAnalyticsGridExploded();

    TileType PrevTileType() const { return _cellPrevTileType; }

private:
    void PlayDestroyAnimation(Cell& cell);
    void FadeOutBlocker(Cell& cell);
    void MakeNormalCell(Cell& cell);

    MatchBoard* _board;
    eng::Handle<Cell> _cell;
    TileType _cellPrevTileType = TileType::TT_None;
};

} // namespace rw::board
