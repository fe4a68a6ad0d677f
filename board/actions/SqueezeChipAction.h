#pragma once
// The settle of a piece that has just landed: for 0.2 seconds it squashes and stretches with
// its bottom edge kept on the cell's bottom edge, then returns to full size.
//
// The settle attaches itself to its cell as FallingAction when it starts (the board starts it
// at once, side by side), so a new piece arriving in the cell or a removal of the piece can cut
// it short with Break; a broken settle leaves the piece as it is, for the caller replaces or
// removes it. A settle whose cell or piece object is gone breaks itself. It does not count as
// a running movement; its End schedules a refresh of its area.

#include <memory>

#include "core/QAction.h"
#include "engine/core/Object.h"

namespace rw::board {

class Cell;
class MatchBoard;

class SqueezeChipAction : public rw::core::QAction, public std::enable_shared_from_this<SqueezeChipAction> {
public:
    static constexpr float SQUEEZE_TIME = 0.2f;

    SqueezeChipAction(MatchBoard& board, Cell* cell);

    void Start() override;
    void Update(float dt) override;
    void End() override;
    void Break() override;

    bool IsBroken() const { return _breaked; }

private:
    float _time = 0.0f;
    float _endTime = SQUEEZE_TIME;
    eng::Handle<Cell> _cell1;
    MatchBoard* _board;
    bool _breaked = false;
    int flippedScale = 1;
};

} // namespace rw::board
