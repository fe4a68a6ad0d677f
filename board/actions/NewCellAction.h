#pragma once
// A new piece drops into a cell from a height above it in 0.3 seconds: the refill (the height
// grows with the number of cells filled in that column run, so the new pieces fall in together
// keeping their spacing), the reshuffle and the level-start animation (pieces appearing from
// transparent).
//
// Start sets the piece into the model and rebuilds its object; the drop and the fade-in of the
// piece's details are tweens bound to the piece object, so a piece destroyed mid-drop ends
// them silently. The tween's completion completes the action; a 0.6-second safeguard completes
// it when that never comes (no piece object, a killed tween). End finishes whatever tween still
// runs, so the piece always rests on its cell, then unlocks the cell, settles the piece and
// schedules a refresh. A running settle of the cell's previous piece is broken when the action
// is made.
//
// Counts as a running movement (FallCellAction::FallCount) from Start to End.

#include <memory>

#include "core/QAction.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Cell;
class MatchBoard;

class NewCellAction : public rw::core::QAction {
public:
    static constexpr float NEW_CELL_TIME = 0.3f;

    NewCellAction(MatchBoard& board, rw::profile::ChipType newChipType, Cell* cell, float cellOffset,
                  bool startPiecesAppearing);
    ~NewCellAction() override;

    void Start() override;
    void Update(float dt) override;
    void End() override;
    void Break() override { SetComplete(); }

private:
    float _time = 0.0f;
    float _endTime = NEW_CELL_TIME;
    eng::Handle<Cell> _cell;
    MatchBoard* _board;
    rw::profile::ChipType _newChipType;
    float _cellOffset;
    bool _startPiecesAppearing;

    bool _counted = false;
    eng::Tween _moveTween;
    eng::Tween _fadeTween;
    // Tween callbacks hold it weakly: none reaches this action once it is gone.
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
};

} // namespace rw::board
