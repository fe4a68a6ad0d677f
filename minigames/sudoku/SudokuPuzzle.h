#pragma once
// The rules of the sudoku puzzle, with no window and no engine object: a random complete grid,
// the removal of clues down to the day's difficulty while the puzzle keeps exactly one
// solution, the player's digits with the cells that show a repeated digit, the win test and the
// hints. The sudoku window owns one `SudokuPuzzle`, paints the cells from it after each change
// and plays what each operation returns (the win routine, a hinted cell's blinking).
//
// Cells are addressed by index = row x 9 + column. Every random draw comes from the stream
// passed in, so a seeded stream gives the same puzzle again.

#include <array>
#include <optional>
#include <vector>

namespace eng {
class Random;
}

namespace rw::minigames {

using SudokuGrid = std::array<std::array<int, 9>, 9>;

// What a hint did. Gems are charged and a hint counted only when a cell was filled.
struct SudokuHint {
    bool filled = false;
    int index = -1;
    bool won = false;
};

class SudokuPuzzle {
public:
    static constexpr int CELLS_IN_ROW = 9;
    static constexpr int CELLS_IN__SQUARE_ROW = 3;
    static constexpr int RELAXED = 45;
    static constexpr int NORMAL = 40;
    static constexpr int HARD = 35;
    static constexpr int DEFAULT_GEM_COST = 1;
    static constexpr int EMPTY = -1;
    static constexpr int CELLS = CELLS_IN_ROW * CELLS_IN_ROW;
    static constexpr int HINTS_PER_PUZZLE = 5;
    static constexpr int REMOVAL_FAILURE_BUDGET = 100;

    explicit SudokuPuzzle(eng::Random& random);

    // Scans row `index` (or column `index` when `column`): true when `value` occurs, or with
    // `moreThanOne` when it occurs at least twice.
    static bool IsValueInRowOrColumn(const SudokuGrid& grid, int index, int value, bool column, bool moreThanOne);
    // The same test over the 3x3 box that holds (row, col).
    static bool IsValueInSquare(const SudokuGrid& grid, int row, int col, int value, bool moreThanOne);
    static bool CheckFilledGrid(const SudokuGrid& grid);
    // `value` is in neither the row, the column nor the box of (row, col).
    static bool ValueFits(const SudokuGrid& grid, int row, int col, int value);
    // Clues left in the day's puzzle `currentSudokuLevel` (0, 1, then 2 and above).
    static int TargetClues(int currentSudokuLevel);

    // A new puzzle for the day's puzzle `currentSudokuLevel`: empty grid, a complete grid,
    // clue removal, five hints.
    void RefreshGame(int currentSudokuLevel);

    // Empties every cell and the solution.
    void FillCellsMatrix();
    // Fills the empty cells by backtracking over candidates in random order; the full grid
    // becomes the solution. True when the grid could be completed.
    bool GenerateGrid();
    // Counts the solutions of `grid` into `SolutionsCounter`, which the caller zeroes. Only
    // "one" or "more than one" matters to anyone, so the count stops at 2: counting every
    // solution of a sparse grid would take far longer than a frame.
    void SolveGrid(SudokuGrid grid);
    int SolutionsCounter() const { return solutionsCounter; }
    void ResetSolutionsCounter() { solutionsCounter = 0; }
    // The box of (row, col) is down to its minimum of clues for the target `modeCount`.
    bool NumbersInSquare(int row, int col, int modeCount) const;
    // Removes clues from the full grid while the puzzle keeps one solution, down to the
    // target or until 100 removals have failed; the empty cells become the editable ones.
    void RemoveNumbers(int currentSudokuLevel);

    // The player's digit in an editable cell; 0 or below clears it. Updates the cells that show
    // a repeated digit. Returns true when this digit solved the puzzle (reported once per
    // puzzle). A cell that is not editable is left alone.
    bool EnterNumber(int index, int number);

    // Chooses the hint's cell, and only when there is one fills it with its solution, fixes it
    // like a clue and counts the hint. `selectedCell` is the cell the player has selected, if any.
    SudokuHint UseHint(std::optional<int> selectedCell);

    int Number(int index) const { return Cell(index); }
    int SolutionValue(int index) const;
    bool IsClickable(int index) const { return _clickable[static_cast<size_t>(index)]; }
    // The cell shows its digit in red: it repeats in its row, column or box and the player may
    // edit it (clues and hinted cells keep their colour).
    bool ShowsConflict(int index) const;
    const std::vector<int>& ConflictedCellsList() const { return conflictedCellsList; }
    const SudokuGrid& CellNumbers() const { return _cellNumbers; }
    const SudokuGrid& Solution() const { return cellsMatrixValues; }
    int Clues() const;
    int HintsCount() const { return hintsCount; }
    bool IsCompleted() const { return _isComplete; }

private:
    int& Cell(int index) { return _cellNumbers[static_cast<size_t>(index / 9)][static_cast<size_t>(index % 9)]; }
    int Cell(int index) const { return _cellNumbers[static_cast<size_t>(index / 9)][static_cast<size_t>(index % 9)]; }
    std::array<int, 9> ShuffledCandidates();
    // Writes the digit, updates the conflict list and returns whether it solved the puzzle.
    bool SetNumber(int index, int number);
    bool InConflictList(int index) const;

    eng::Random& _random;
    SudokuGrid _cellNumbers{};
    SudokuGrid cellsMatrixValues{};
    std::array<bool, CELLS> _clickable{};
    std::vector<int> conflictedCellsList;
    int solutionsCounter = 0;
    int hintsCount = HINTS_PER_PUZZLE;
    bool _isComplete = false;
};

} // namespace rw::minigames
