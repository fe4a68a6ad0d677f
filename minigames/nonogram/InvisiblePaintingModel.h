#pragma once
// The nonogram's rules without a sprite: a square field of cells, each either part of the hidden
// picture or not, the player's marks on them, the clue numbers of every row and column and the
// look each line's clues take from the marks.
//
// A press runs from PointerDown (the drag's starting cell and the state it paints are set) to
// PointerUp (the drag ends and the win is tested). The win is tested only there, at load and at
// restart, never while a drag is under way: a drag that passes through the solution on its way
// is not a win until the finger lifts. The drag state belongs to this model, not to every board
// at once, so two boards never paint into each other.
//
// Every build clears every cell first, so a level whose file forgets a cell never inherits that
// cell's picture flag or mark from the level shown before.

#include <utility>
#include <vector>

#include "minigames/nonogram/InvisiblePaintingLevelData.h"

namespace rw::minigames {

// The three looks of a line's clue numbers.
enum class InvisiblePaintingLook { NotEnoughDigits, ToManyDigits, CorrectDigits };

class InvisiblePaintingModel {
public:
    // Loads a level: builds the field from it (all marks cleared), then runs the win test, so a
    // level with an empty picture is won at once. Entries outside the field are skipped with a
    // warning.
    void ReloadFromData(const InvisiblePaintingLevelData& level);
    // The same level again with every mark cleared, then the win test.
    void RestartMinigame();
    // Reveals the picture (picture cells marked, all others unmarked) and counts as a win.
    void SkipMinigame();

    // The pointer went down on cell (column i, row j): its mark flips and a drag starts that
    // paints the new state. False when ignored (after the win, or outside the field).
    bool PointerDown(int i, int j);
    // The pointer entered a cell during a drag: a cell in the drag's starting row or column
    // takes the drag's state. True when the cell's mark changed.
    bool PointerEnter(int i, int j);
    // The pointer went up: the drag ends and the win is tested. True when this won the puzzle.
    bool PointerUp();
    // The win test: every cell's mark equals its picture flag. True when it won just now.
    bool CheckWinCondition();

    int FieldSize() const { return _fieldSize; }
    int DigitsSize() const { return _digitsSize; }
    bool IsChecked(int i, int j) const { return Cell(i, j).Checked; }
    bool IsPicture(int i, int j) const { return Cell(i, j).CorrectChecked; }
    // The clue numbers of a line, D places, zeros in front; place 0 is leftmost (row) or
    // topmost (column).
    const std::vector<int>& RowClues(int j) const { return _rowClues[static_cast<size_t>(j)]; }
    const std::vector<int>& ColumnClues(int i) const { return _columnClues[static_cast<size_t>(i)]; }
    InvisiblePaintingLook RowLook(int j) const;
    InvisiblePaintingLook ColumnLook(int i) const;

    bool IsDrag() const { return _isDrag; }
    bool Completed() const { return _completed; }
    bool Skipped() const { return _skipped; }

    // The cells whose marks changed since the last call, in order (the board animates them
    // and refreshes their row's and column's clue looks).
    std::vector<std::pair<int, int>> TakeChangedCells();

private:
    struct SlotState {
        bool Checked = false;
        bool CorrectChecked = false;
    };

    void Build();
    void SetChecked(int i, int j, bool checked);
    bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < _fieldSize && j < _fieldSize; }
    const SlotState& Cell(int i, int j) const { return _slots[static_cast<size_t>(i * _fieldSize + j)]; }
    SlotState& Cell(int i, int j) { return _slots[static_cast<size_t>(i * _fieldSize + j)]; }
    std::vector<int> Runs(bool column, int line, bool marks) const;
    InvisiblePaintingLook Look(bool column, int line) const;

    InvisiblePaintingLevelData _level;
    int _fieldSize = 0;
    int _digitsSize = 0;
    std::vector<SlotState> _slots;  // column by column
    std::vector<std::vector<int>> _rowClues;
    std::vector<std::vector<int>> _columnClues;
    std::vector<std::pair<int, int>> _changed;
    int _dragX = 0;
    int _dragY = 0;
    bool _dragColor = false;
    bool _isDrag = false;
    bool _completed = false;
    bool _skipped = false;
};

} // namespace rw::minigames
