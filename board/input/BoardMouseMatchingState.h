#pragma once
// The input state of ordinary play: a press selects a piece or swaps it with the selected
// neighbour, a drag of more than MatchConsts::SwapDist pixels swaps the selected piece with
// its neighbour in the drag's main direction, and a double tap on a special piece sets it off
// for one move (not while the board is paused: the double tap reaches the state under any
// pause, and a paused board takes no moves).
//
// One press swaps at most once: the press point is forgotten as soon as a drag has asked for
// a swap, whatever the board answered, so further movement of the same touch does nothing.
// Whether two cells may be swapped or a cell selected is the board's and the match rules'
// decision; the state only turns finger positions into those requests.

#include "board/input/BoardMouseStateBase.h"

namespace rw::board {

class BoardMouseMatchingState : public BoardMouseStateBase {
public:
    explicit BoardMouseMatchingState(MatchBoard* board);

    void MouseDown(eng::Vec2 pos, int button) override;
    void MouseMove(eng::Vec2 pos) override;
    void MouseUp(eng::Vec2 pos, int button) override;
    void MouseDoubleClick(eng::Vec2 pos) override;
    void OnDestroy() override {}

    // The press that may still become a drag; (0, 0) when there is none.
    eng::Vec2 PressPosition() const { return _mousepos; }

private:
    eng::Vec2 _mousepos{0, 0};
};

} // namespace rw::board
