#pragma once
// The line blast of two special pieces swapped with each other: from its starting cell the
// blast runs both ways along a row (horizontal) or a column (vertical), reaching one cell more
// every 0.05 seconds, up to 20 cells each way, and stops at the first cell it cannot pass.
//
// The cells of the line are chosen at Start, from the board as it is then; each is blown when
// its step comes, in whatever state it is by then: an ordinary piece is removed (a removal
// action, which the strategies then hear of as a one-cell match), scored and has one tile layer
// taken; a special piece is set off by hand and goes off through the match rules at its area's
// next refresh, so lines chain into explosions.
//
// The delayed steps sit on the action's own runner, which only this action steps: they end
// with the action (and so with the board's runner at tear-down). The action completes once its
// runner is empty. It is not a running movement itself; every removal it starts is. Cells are
// held by weak handle: a step whose cell is gone does nothing.

#include <memory>

#include "board/model/BoardPos.h"
#include "core/QAction.h"
#include "core/QActionWorker.h"
#include "engine/core/Object.h"

namespace rw::board {

class Cell;
class MatchBoard;

// A vertical line runs along a column (rows y +- k), a horizontal one along a row.
enum class BlowLineType : int { Horizontal = 0, Vertical = 1 };

class GetLineAction : public rw::core::QAction {
public:
    // Cells reached each way at most.
    static constexpr int MaxLineLength = 20;
    // Seconds until the cell index cells away is blown: index / CellsPerSecond.
    static constexpr float CellsPerSecond = 20.0f;
    static constexpr float EffectLife = 2.0f;
    static constexpr const char* HorizontalEffect = "ComboBlowH";
    static constexpr const char* VerticalEffect = "ComboBlowV";
    static constexpr const char* PanSoundObjectName = "_playPanSounds";
    static constexpr const char* PopSound = "piece_pop";
    static constexpr float PopSoundLife = 1.0f;
    // Stereo pan per cell of distance from the start.
    static constexpr float PanPerCell = 0.1f;

    GetLineAction(MatchBoard& board, Cell* startingCell, BlowLineType lineType, bool playPanSounds);

    void Start() override;
    void Update(float dt) override;

    // Whether the blast reaches the cell and may go on past it.
    static bool CouldBlowCell(const Cell* cell);
    // Queues the cell's blow index steps from now; false (nothing queued) where the line stops.
    bool GetNextCell(Cell* cell, int index);
    void BlowChip(Cell* cell);
    // The pop's stereo pan for a cell of this line: PanPerCell per column (horizontal) or row
    // (vertical) from the start, negative to the left and upward.
    float PanForCell(const Cell& cell) const;

    BlowLineType LineType() const { return _lineType; }
    bool PlaysPanSounds() const { return _playPanSounds; }
    Cell* StartingCell() const { return _startingCell.Get(); }

private:
    void CreateBlowEffects(Cell& cell);
    void PlayPopSound(Cell& cell);

    MatchBoard* _board;
    eng::Handle<Cell> _startingCell;
    BoardPos _startPos;
    std::unique_ptr<rw::core::QActionWorker> _worker;
    BlowLineType _lineType;
    bool _playPanSounds;
};

} // namespace rw::board
