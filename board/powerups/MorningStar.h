#pragma once
// The morning star is a club with a number of hits (3 plus the player's upgrade level). It is
// started without a target and then fed taps by the targeting state: each tap on a valid cell
// locks it and smashes it 0.1 s later (shake, wave, particles, a one-cell match), until the
// hits are used up; once the last hit's smash (and every earlier one) is done it completes. Withdrawn before
// its first tap (Break), it completes without counting as used.

#include <vector>

#include "board/powerups/PowerUpsBase.h"

namespace rw::board {

class MorningStar : public PowerUpsBase {
public:
    static constexpr float SmashDelay = 0.1f;
    static constexpr float EffectLife = 1.0f;

    static bool CanGetCell(const MatchBoard& board, const Cell* tc);
    static std::vector<Cell*> GetCells(PowerUpType type, const MatchBoard& board, BoardPos pos);

    MorningStar();

    void Start() override;
    void Update(float dt) override;
    void End() override;
    void Break() override;
    bool CanRunBonus() override { return true; }
    bool OnMouseDown(Cell* cell) override;

    bool IsUsed() const { return _isUsed; }
    int HitsLeft() const { return _hitsCount; }

private:
    void SmashCell(Cell& cell);
    void UpdateCounter();

    int _hitsCount = 0;
    // Taps whose smash is still to come: the last hit completes only after them.
    int _pendingSmashes = 0;
    bool _breaked = false;
    bool _isUsed = false;
};

} // namespace rw::board
