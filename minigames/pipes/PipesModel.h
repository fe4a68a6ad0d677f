#pragma once
// The pipes puzzle's rules without a sprite: a grid of cells holding a start, an end, fixed pieces
// and loose pieces; taps turn a piece a quarter turn clockwise, drags move loose pieces between
// the drop cells, and the puzzle is won when no opening leaks.
//
// A piece's openings are a 3x3 matrix: [1,1] the centre, [0,1] toward x+1, [2,1] toward x-1,
// [1,0] toward y-1 (above) and [1,2] toward y+1 (below). A turn is split in two calls so that the
// board can animate it: OnPointerClick starts it (and refuses while one runs or a drag is under
// way), EndRotation applies it and runs the win test.
//
// The scatter moves every removable piece to a random free drop cell. A level with fewer drop
// cells than removable pieces would have nowhere to put the rest: the scatter stops there with a
// warning and the remaining pieces stay where the level put them.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "minigames/pipes/PipesLevelData.h"

namespace rw::minigames {

using PipeMatrix = std::array<std::array<uint8_t, 3>, 3>;  // [a][b]

enum class PipeDirection { Right, Left, Up, Down };

PipeMatrix BaseMatrix(PipeSlotType type);
// One quarter turn clockwise on the screen: new [i][j] = old [2 - j][i].
PipeMatrix RotateMatrix(const PipeMatrix& matrix);
// How many times a matrix is turned to match a piece's angle: 5, 4, 3, 2 for 0, 90, 180, 270.
int UpdateMatrixTurns(float angleDegrees);
bool CheckMatrix(const PipeMatrix& matrix, PipeDirection direction);

struct PipeCell {
    int X = 0;
    int Y = 0;
    PipeSlotType SlotType = PipeSlotType::Empty;
    bool RemoveOnLoad = false;
    bool HasPipe = false;
    float Angle = 0.0f;  // the piece's angle in degrees
    PipeMatrix Matrix{};
    bool Interactable = false;
    bool Dragable = false;
    bool IsDropCell = false;
    bool _isRotating = false;
    bool _dragging = false;
};

class PipesModel {
public:
    // Loads a level: builds the grid, gives every movable piece a random turn, scatters the
    // removable pieces and runs the win test (a level that happens not to leak is won at once).
    void ReloadFromData(const PipesLevelData& level, eng::Random& random);
    // The same level again, with new random turns and a new scatter.
    void RestartMinigame(eng::Random& random);
    void SkipMinigame();

    // A tap on cell (x, y): starts a quarter turn. False when ignored.
    bool OnPointerClick(int x, int y);
    // The turn started by a tap is done: the angle and the matrix turn once, then the win test.
    // True when this won the puzzle.
    bool EndRotation(int x, int y);
    // A drag starts on cell (x, y). False when the piece may not be dragged.
    bool OnBeginDrag(int x, int y);
    // The drag of cell (x, y) ends with the piece at board point (px, py), in cell units where
    // cell (i, j) has its centre at (i, j). The piece lands in the nearest free drop cell, or back
    // in its own cell when that is nearest; then the win test. Returns the cell it landed in.
    const PipeCell* OnEndDrag(int x, int y, float px, float py);
    // The leak test over every cell; true when it won just now.
    bool CheckWinCondition();

    // Moves source's piece into target (the target keeps its own Interactable and Dragable).
    void SwapSlotPipe(PipeCell& target, PipeCell& source);

    const PipeCell* Slot(int x, int y) const;
    int SizeX() const { return _level.SizeX; }
    int SizeY() const { return _level.SizeY; }
    bool Completed() const { return _completed; }
    bool Skipped() const { return _skipped; }
    // The cells in build order: column by column, each from row 0 down.
    const std::vector<PipeCell>& Slots() const { return _slots; }

private:
    void Build();
    void UpdateSlot(PipeCell& slot);
    void UpdateMatrix(PipeCell& slot);
    void Scatter(eng::Random& random);
    PipeCell* MutableSlot(int x, int y);
    bool Passes(const PipeCell& slot, PipeDirection direction) const;

    PipesLevelData _level;
    std::vector<PipeCell> _slots;
    std::vector<size_t> _poolSlots;  // indexes into _slots
    bool _completed = false;
    bool _skipped = false;
};

} // namespace rw::minigames
