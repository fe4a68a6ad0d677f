#pragma once
// The bomb blasts the 3x3 block around the cell it is aimed at: 0.2 s after start it takes the
// block's cells (and one layer of their floors), completes, and at End hands them to the board
// as one match with a 0.6 s removal; the area refreshes 0.65 s after End, which lets the
// pieces above fall in.

#include <vector>

#include "board/powerups/PowerUpsBase.h"

namespace rw::board {

class Bomb : public PowerUpsBase {
public:
    static constexpr float BlastDelay = 0.2f;
    static constexpr float RemovalDuration = 0.6f;
    static constexpr float RefreshDelay = 0.65f;
    // The id of the effects' explosion event and of the end event.
    static constexpr int ExplosionId = 4;
    static constexpr int EndBonusId = 2;
    static constexpr int AnalyticsLevel = 7;

    static bool CanGetCell(const MatchBoard& board, const Cell* tc);
    // The block, column by column (x -1, 0, +1 outside; y -1, 0, +1 inside), without rocks
    // holding items, iced cells and spider webs.
    static std::vector<Cell*> GetCells(PowerUpType type, const MatchBoard& board, BoardPos pos);

    void Start() override;
    void Update(float dt) override;
    void End() override;
    bool CanRunBonus() override;

    // The cells the blast took; empty until it goes off and after End.
    const std::vector<eng::Handle<Cell>>& TakenCells() const { return _cells; }

private:
    void StartGetCell();

    std::vector<eng::Handle<Cell>> _cells;
};

// The boots add the tuned number of moves (OutOfMoves02Boots) to the level, 0.5 s after start,
// and complete once more than 0.6 s have passed. The moves are granted exactly once: at their
// step, or at End when a long frame completed the boots before the step ran.
class Boots : public PowerUpsBase {
public:
    static constexpr float GiveMovesDelay = 0.5f;
    static constexpr float EndTime = 0.6f;
    // Moves when no tuning is at hand.
    static constexpr int DefaultMoves = 30;

    void Start() override;
    void Update(float dt) override;
    void End() override;
    bool CanRunBonus() override { return true; }

    bool MovesGiven() const { return _movesGiven; }

private:
    void GiveMoves();

    float _time = 0.0f;
    float _endTime = EndTime;
    bool _movesGiven = false;
};

} // namespace rw::board
