#pragma once
// Clips the board's pieces to the board's frame. Pieces enter a column from above its top cell
// and slide down into it; without a clip they are drawn over the background outside the frame
// while they do. BoardClip sits on the map's "Cells" object with a SpriteMask: each frame after
// the game logic it keeps the mask on the rectangle of the playing cells (the cells the board
// counts in an area: a chip, a blocker or a tile) of the active area and of every area shown,
// half a cell beyond their centres, and makes every piece's renderers (the chip object of each
// cell and its children) visible inside the mask only. Cells, tiles, frames and effects are
// not clipped.
//
// The rectangle follows the areas as they open and the camera moves between them, so the
// pieces of an opened area stay drawn while the camera looks at its neighbour; with no playing
// cell in them it spans every playing cell of the map. It is one rectangle: a
// board whose top edge steps (columns starting lower) keeps pieces visible above the lower
// columns' top cells, inside the rectangle. Main thread only.
//
// The rules change the cells' fields directly, so nothing tells the clip that its rectangle
// moved. Each frame it compares what it keeps of every cell (area, playing, shown) with the
// cell; places and pieces are looked at again only when something joined or left the Cells
// tree (a cell, a piece, a part of a piece: the objects' hierarchy stamps), and the cells keep
// their places once built. The rectangle is worked out again only when one of these or the
// active area changed, and a piece is marked only when it or its tree is new to its cell.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteMask.h"

namespace rw::board {

class Cell;
class LevelSession;

namespace Mapweave {
class Map;
}

class BoardClip : public eng::Component {
public:
    // The map whose cells (this object's children) are clipped, read for its cell size, and
    // the level that says which area is active.
    void Bind(Mapweave::Map* map, std::weak_ptr<LevelSession> session);
    // Recomputes the rectangle and marks the pieces now, whether or not anything changed (the
    // frame step does it when something did).
    void Refresh();
    // The mask's rectangle in the Cells object's local units: x, y its bottom-left corner.
    eng::Rect LocalRect() const { return _rect; }
    eng::SpriteMask* mask() const { return _mask.Get(); }

    // A cell the board plays on (what the board counts into an area).
    static bool IsPlayingCell(const Cell& cell);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // What a cell showed the clip when it last looked.
    struct Clipped {
        eng::Handle<Cell> cell;
        // What the handle resolved to in the registry epoch _resolvedEpoch.
        const Cell* live = nullptr;
        uint64_t state = 0; // see StateOf
        eng::Vec2 at{0, 0}; // the cell's local position
        // The cell object's hierarchy stamp when its piece was last looked at.
        uint64_t cellStamp = ~uint64_t{0};
        eng::ObjectId piece{};
        uint64_t pieceStamp = 0;
    };
    // A cell's area, whether it plays and whether it is shown, in one word; 0 for a cell gone.
    static uint64_t StateOf(const Cell* cell);
    void Track(bool refit);
    bool CollectCells();
    // Reads every cell again (its place and piece too when treeChanged) and marks the pieces
    // new to their cells when markPieces is set; true when the rectangle has to be worked out
    // anew.
    bool UpdateCells(bool treeChanged, bool markPieces);
    static void MarkIfNew(Clipped& entry, const Cell& cell);
    // Fits the mask to the playing cells of the area (and those shown), else to every playing
    // cell; leaves it as it was when there is none.
    void FitMask(eng::SpriteMask& mask, int area);

    std::vector<Clipped> _cells;
    size_t _cellsFrom = 0;
    // The Cells object's hierarchy stamp when the cells were last looked at, and the registry
    // epoch the cells' handles were last resolved in.
    uint64_t _treeStamp = ~uint64_t{0};
    uint64_t _resolvedEpoch = 0;
    // The area the rectangle was last fitted to, and whether that fit found a playing cell:
    // pieces are marked only while there is a rectangle to clip them to.
    int _fittedArea = -1;
    bool _fitted = false;
    bool _hasRect = false;

    // Half a cell in the map's units (the map places its cells a tile's pixels / 100 apart).
    eng::Vec2 _halfCell{0, 0};
    std::weak_ptr<LevelSession> _session;
    eng::Handle<eng::SpriteMask> _mask;
    eng::Rect _rect;
};

} // namespace rw::board
