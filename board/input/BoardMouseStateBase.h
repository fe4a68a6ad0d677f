#pragma once
// The board's current input state: the object the board controller holds as
// MatchBoard::MouseState and the scene controller feeds with the player's touch.
//
// Positions are screen pixels with the origin at the bottom left and y growing upward (the
// scene controller turns the engine's window pixels into this form before calling in). Calls,
// per touch: MouseDown when it begins, MouseMove once per frame while it is held (moved or
// not), MouseDoubleClick when its release completes a double tap (before that release's
// MouseUp), MouseUp when it ends. button is 0 for the primary button or a touch, 1 for the
// secondary button.
//
// A state is replaced by constructing the new one and storing it in MatchBoard::MouseState;
// whoever replaces it calls the old one's OnDestroy first. The board owns its state and
// outlives it, so a state holds the board by plain pointer.
//
// Two kinds exist: the matching state (BoardMouseMatchingState: select, swap, double tap on a
// special piece) and the power-up state (BMST_PowerUp: aiming a power-up picked in the HUD),
// which derives from this class the same way when the power-ups arrive.

#include "engine/core/Math.h"

namespace rw::board {

class MatchBoard;

enum class BoardMouseStateType : int { BMST_None = 0, BMST_Matching = 1, BMST_PowerUp = 2 };

class BoardMouseStateBase {
public:
    explicit BoardMouseStateBase(MatchBoard* board) : _board(board) {}
    BoardMouseStateBase(const BoardMouseStateBase&) = delete;
    BoardMouseStateBase& operator=(const BoardMouseStateBase&) = delete;
    virtual ~BoardMouseStateBase() = default;

    virtual void MouseDown(eng::Vec2 pos, int button) = 0;
    virtual void MouseMove(eng::Vec2 pos) = 0;
    virtual void MouseUp(eng::Vec2 pos, int button) = 0;
    virtual void MouseDoubleClick(eng::Vec2 pos) = 0;
    // Called by the code that replaces this state, never by the scene graph.
    virtual void OnDestroy() = 0;

    BoardMouseStateType GetStateType() const { return _type; }

protected:
    BoardMouseStateType _type = BoardMouseStateType::BMST_None;
    MatchBoard* _board;
};

} // namespace rw::board
