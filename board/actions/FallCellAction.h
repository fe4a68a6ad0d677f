#pragma once
// One piece falls from a source cell into a target cell in one FALL_TIME move, straight down
// or sliding diagonally; the match rules create one per moving piece.
//
// The model changes at Start: the piece (type, attributes, object) belongs to the target cell
// from then on and the source is empty; the move itself is only drawn, from the source's place
// to the target's along an ease-in curve. The target is locked and flagged FallingIntoThisCell
// until End, which settles the piece (SqueezeChipAction), tells the portal and gem-blocker
// strategies about a landed gem or key, and schedules a refresh of the area: each landing
// re-runs the match rules, which is what makes cascades.
//
// The running-movement counter (FallCount) lives here: every swap, fall, removal, new piece
// and special-piece flight raises it in its Start and lowers it in its End, and the board is
// settled only while it is 0. The action whose End brings it to 0 schedules a refresh of the
// active area. The counter belongs to the running engine: a new engine (every test builds one)
// starts it at 0.
//
// Cells are held by weak handle: an action whose target cell is gone completes at its next
// update and its End only lowers the counter. A fall cannot be broken: it always runs to its
// end.

#include <string_view>

#include "core/QAction.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace rw::board {

class Cell;
class MatchBoard;

class FallCellAction : public rw::core::QAction {
public:
    // Seconds of every fall, whatever its length.
    static constexpr float FALL_TIME = 0.3f;

    // Running board movements: falls, swaps, piece removals, new pieces and flights.
    static int& FallCount();
    // The pair every movement keeps: RaiseFallCount in Start; LowerFallCount in End, which
    // schedules a refresh of the board's active area when the count reaches 0. The count
    // never goes below 0.
    static void RaiseFallCount();
    static void LowerFallCount(MatchBoard& board);

    // Sets the sorting layer of the object's sprite renderer and of every descendant's.
    static void SetSortingLayerRecursively(eng::GameObject* object, std::string_view layerName);

    // cell1 is the source, cell2 the target.
    FallCellAction(MatchBoard& board, Cell* cell1, Cell* cell2);

    void Start() override;
    void Update(float dt) override;
    void End() override;
    void Break() override {}

private:
    float _time = 0.0f;
    float _endTime = FALL_TIME;
    MatchBoard* _board;
    eng::Handle<Cell> _cellTo;
    eng::Handle<Cell> _cellFrom;
    // The source cell seen from the target, scene units.
    eng::Vec2 _offset;
    bool _isFlipped = false;
    // Start raised the counter, so End lowers it.
    bool _counted = false;
};

} // namespace rw::board
