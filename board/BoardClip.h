#pragma once
// Clips the board's pieces to the board's frame. Pieces enter a column from above its top cell
// and slide down into it; without a clip they are drawn over the background outside the frame
// while they do. BoardClip sits on the map's "Cells" object with a SpriteMask: each frame after
// the game logic it sets the mask to the rectangle of the playing cells (the cells the board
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

#include <cstddef>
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
    // Recomputes the rectangle and marks the pieces now (the frame step does it too).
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
    struct Clipped {
        eng::Handle<Cell> cell;
        eng::ObjectId piece{};
        size_t pieceParts = 0;
    };
    void CollectCells();
    template <typename Visit>
    void ForEachCell(Visit&& visit);

    std::vector<Clipped> _cells;
    size_t _cellsFrom = 0;

    // Half a cell in the map's units (the map places its cells a tile's pixels / 100 apart).
    eng::Vec2 _halfCell{0, 0};
    std::weak_ptr<LevelSession> _session;
    eng::Handle<eng::SpriteMask> _mask;
    eng::Rect _rect;
};

} // namespace rw::board
