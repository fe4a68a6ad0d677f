#pragma once
// The removed piece's farewell: a copy of the piece, made under its cell while the real piece
// is still there, swells by 40 per cent while it fades out over 0.3 seconds, then goes.
//
// The copy belongs to the action and is held by weak handle; its tweens are bound to it, so a
// copy that goes with its cell (a scene change) ends them silently and End has nothing left to
// destroy.

#include "core/QAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace rw::board {

class Cell;
class MatchBoard;

class GetCellEffectAction : public rw::core::QAction {
public:
    static constexpr float EFFECT_TIME = 0.3f;
    static constexpr float GrowScale = 1.4f;

    // The board is not used.
    GetCellEffectAction(MatchBoard& board, Cell* cell);
    ~GetCellEffectAction() override;

    void Start() override;
    void Update(float dt) override;
    void End() override;

    eng::GameObject* FakeChip() const { return _fakeChip.Get(); }

private:
    void DestroyFakeChip();

    float _time = 0.0f;
    float _endTime = EFFECT_TIME;
    eng::Handle<Cell> _cell;
    eng::Handle<eng::GameObject> _fakeChip;
    int flippedScale = 1;
};

} // namespace rw::board
