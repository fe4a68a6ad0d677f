#pragma once
// Clips the board's pieces to the board's frame. Pieces enter a column from above its top cell
// and slide down into it; without a clip they are drawn over the background outside the frame
// while they do. BoardClip sits on the map's "Cells" object with a SpriteMask: whenever the
// world is about to be drawn it sets the mask to the rectangle of the playing cells (the cells
// the board counts in an area: a chip, a blocker or a tile) of the active area and of every
// area shown, half a cell beyond their centres, and makes every piece's renderers (the chip
// object of each cell and its children) visible inside the mask only. Cells, tiles, frames and
// effects are not clipped.
//
// The rectangle follows the areas as they open and the camera moves between them, so the
// pieces of an opened area stay drawn while the camera looks at its neighbour; with no playing
// cell in them it spans every playing cell of the map. It is one rectangle: a
// board whose top edge steps (columns starting lower) keeps pieces visible above the lower
// columns' top cells, inside the rectangle. Main thread only.
//
// Only drawing needs the clip, so it is brought up to date before each draw (and when asked
// for its mask or rectangle), not on every step: a board played without drawing, as the
// level tools and benchmarks play it, never pays for it. The rules change the cells' fields
// directly, so nothing tells the clip that its rectangle moved: it keeps what it last saw of
// every cell (area, playing, shown, place, piece), works the rectangle out again only when
// that or the active area changed, and marks a piece only when it is new to its cell.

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
    // Recomputes the rectangle and marks the pieces now, whether or not anything changed.
    void Refresh();
    // The mask's rectangle in the Cells object's local units: x, y its bottom-left corner.
    // Both bring the clip up to date first.
    eng::Rect LocalRect();
    eng::SpriteMask* mask();

    // A cell the board plays on (what the board counts into an area).
    static bool IsPlayingCell(const Cell& cell);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // What a cell showed the clip when it last looked.
    struct Clipped {
        eng::Handle<Cell> cell;
        uint64_t state = 0; // see StateOf
        eng::Vec2 at{0, 0}; // the cell's local position
        eng::ObjectId piece{};
        size_t pieceParts = 0;
    };
    // A cell's area, whether it plays and whether it is shown, in one word; 0 for a cell gone.
    static uint64_t StateOf(const Cell* cell);
    // Brings the clip up to date; refit works the rectangle out even when nothing changed.
    void Track(bool refit);
    bool CollectCells();
    // Reads every cell again and marks the pieces new to their cells when markPieces is set;
    // true when the rectangle has to be worked out anew.
    bool UpdateCells(bool markPieces);
    static void MarkIfNew(Clipped& entry, const Cell& cell);
    // Fits the mask to the playing cells of the area (and those shown), else to every playing
    // cell; leaves it as it was when there is none.
    void FitMask(eng::SpriteMask& mask, int area);

    std::vector<Clipped> _cells;
    size_t _cellsFrom = 0;
    // The area the rectangle was last fitted to, and whether that fit found a playing cell:
    // pieces are marked only while there is a rectangle to clip them to.
    int _fittedArea = -1;
    bool _fitted = false;
    bool _hasRect = false;
    // The render system's call before each draw, while the clip is enabled.
    int _preDraw = 0;

    // Half a cell in the map's units (the map places its cells a tile's pixels / 100 apart).
    eng::Vec2 _halfCell{0, 0};
    std::weak_ptr<LevelSession> _session;
    eng::Handle<eng::SpriteMask> _mask;
    eng::Rect _rect;
};

} // namespace rw::board
