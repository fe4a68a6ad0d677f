/*
 * Makes a sudoku with exactly one solution and keeps the state of play on it. RefreshGame fills
 * the board by random backtracking, then takes digits away while a solver confirms that one
 * solution remains; until it has run, the board is blank and no cell is clickable.
 * cellsMatrixValues keeps the full solution and _cellNumbers the board in play. Entries and hints
 * both end in SetNumber, which updates the list of conflicting cells and reports the win.
 */
#include "minigames/sudoku/SudokuPuzzle.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace rw::minigames {

namespace {

constexpr int kSize = SudokuPuzzle::CELLS_IN_ROW;
constexpr int kBox = SudokuPuzzle::CELLS_IN__SQUARE_ROW;

int& At(SudokuGrid& grid, int row, int col) {
    return grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

int At(const SudokuGrid& grid, int row, int col) {
    return grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// Cell indexes run row by row. Cells 10 and 20 are (1, 1) and (2, 2), so both fall in box (0, 0).
bool SameBox(int a, int b) {
    return (a / kSize) / kBox == (b / kSize) / kBox && (a % kSize) / kBox == (b % kSize) / kBox;
}

} // namespace

SudokuPuzzle::SudokuPuzzle(eng::Random& random) : _random(random) {
    FillCellsMatrix();
}

// With moreThanOne a single match is not enough: that form is for a digit already on the grid,
// which would otherwise find itself.
bool SudokuPuzzle::IsValueInRowOrColumn(const SudokuGrid& grid, int index, int value, bool column, bool moreThanOne) {
    int seen = 0;
    for (int i = 0; i < kSize; ++i) {
        const int v = column ? At(grid, i, index) : At(grid, index, i);
        if (v == value && ++seen == (moreThanOne ? 2 : 1)) {
            return true;
        }
    }
    return false;
}

bool SudokuPuzzle::IsValueInSquare(const SudokuGrid& grid, int row, int col, int value, bool moreThanOne) {
    // Integer division finds the box's corner: row 7, column 4 gives top 6 and left 3.
    const int top = kBox * (row / kBox);
    const int left = kBox * (col / kBox);
    int seen = 0;
    for (int r = top; r < top + kBox; ++r) {
        for (int c = left; c < left + kBox; ++c) {
            if (At(grid, r, c) == value) {
                ++seen;
            }
        }
    }
    return seen > (moreThanOne ? 1 : 0);
}

bool SudokuPuzzle::CheckFilledGrid(const SudokuGrid& grid) {
    for (const auto& row : grid) {
        if (std::find(row.begin(), row.end(), EMPTY) != row.end()) {
            return false;
        }
    }
    return true;
}

// Meant for a cell that does not hold the value yet, as the cell itself is included in all three
// scans.
bool SudokuPuzzle::ValueFits(const SudokuGrid& grid, int row, int col, int value) {
    return !IsValueInRowOrColumn(grid, row, value, false, false) && !IsValueInRowOrColumn(grid, col, value, true, false) &&
           !IsValueInSquare(grid, row, col, value, false);
}

// Any level other than 0 and 1, negative ones included, gets the HARD count.
int SudokuPuzzle::TargetClues(int currentSudokuLevel) {
    if (currentSudokuLevel == 0) {
        return RELAXED;
    }
    return currentSudokuLevel == 1 ? NORMAL : HARD;
}

void SudokuPuzzle::RefreshGame(int currentSudokuLevel) {
    conflictedCellsList.clear();
    solutionsCounter = 0;
    hintsCount = HINTS_PER_PUZZLE;
    _isComplete = false;
    // The board must be blank before GenerateGrid, which fills only empty cells, and full before
    // RemoveNumbers, which restores digits from the solution.
    FillCellsMatrix();
    GenerateGrid();
    RemoveNumbers(currentSudokuLevel);
}

void SudokuPuzzle::FillCellsMatrix() {
    for (auto& row : _cellNumbers) {
        row.fill(EMPTY);
    }
    cellsMatrixValues = _cellNumbers;
    _clickable.fill(false);
}

std::array<int, 9> SudokuPuzzle::ShuffledCandidates() {
    std::array<int, 9> candidates{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A Fisher-Yates shuffle; the upper bound of Range is exclusive, so i + 1 lets an element stay
    // where it is.
    for (int i = kSize - 1; i > 0; --i) {
        std::swap(candidates[static_cast<size_t>(i)], candidates[static_cast<size_t>(_random.Range(0, i + 1))]);
    }
    return candidates;
}

// Fills the first empty cell, then recurses for the rest. Each digit goes into both grids, so they
// are identical when the outermost call returns true. False means no digit fits here, and the
// caller moves on to its next candidate.
bool SudokuPuzzle::GenerateGrid() {
    int index = 0;
    while (index < CELLS && Cell(index) != EMPTY) {
        ++index;
    }
    if (index == CELLS) {
        return true;
    }
    const int row = index / kSize;
    const int col = index % kSize;
    for (int value : ShuffledCandidates()) {
        if (!ValueFits(cellsMatrixValues, row, col, value)) {
            continue;
        }
        Cell(index) = value;
        At(cellsMatrixValues, row, col) = value;
        if (CheckFilledGrid(cellsMatrixValues) || GenerateGrid()) {
            return true;
        }
    }
    // The cell must be empty again before stepping back, or the next attempt would skip it and its
    // leftover digit would block others.
    Cell(index) = EMPTY;
    At(cellsMatrixValues, row, col) = EMPTY;
    return false;
}

// Adds the solutions of the grid to solutionsCounter, which the caller must zero first. The grid
// is passed by value, so a deeper call's digits vanish on return and nothing has to be undone.
void SudokuPuzzle::SolveGrid(SudokuGrid grid) {
    // Which solution is found first does not change the count, so the solver tries the
    // candidates in order and leaves the random stream to the generator.
    int index = 0;
    while (index < CELLS && At(grid, index / kSize, index % kSize) != EMPTY) {
        ++index;
    }
    if (index == CELLS) {
        ++solutionsCounter; // a full grid is its own one solution
        return;
    }
    const int row = index / kSize;
    const int col = index % kSize;
    // Stops at two, because the caller only needs to tell one solution from several. The digit
    // tried before may still sit in the cell, but it differs from the next candidate and so cannot
    // clash with it.
    for (int value = 1; value <= kSize && solutionsCounter < 2; ++value) {
        if (!ValueFits(grid, row, col, value)) {
            continue;
        }
        At(grid, row, col) = value;
        SolveGrid(grid);
    }
}

bool SudokuPuzzle::NumbersInSquare(int row, int col, int modeCount) const {
    const int top = kBox * (row / kBox);
    const int left = kBox * (col / kBox);
    int count = 0;
    for (int r = top; r < top + kBox; ++r) {
        for (int c = left; c < left + kBox; ++c) {
            if (At(_cellNumbers, r, c) != EMPTY) {
                ++count;
            }
        }
    }
    // Tells whether the box is down to its minimum, 4 digits for the RELAXED target and 3 for the
    // others. modeCount is the target number of clues, not the level. Testing for equality works
    // because a box loses one digit at a time.
    return modeCount == RELAXED ? count == 4 : count == 3;
}

void SudokuPuzzle::RemoveNumbers(int currentSudokuLevel) {
    const int target = TargetClues(currentSudokuLevel);
    int clues = Clues();
    int budget = REMOVAL_FAILURE_BUDGET;
    while (target < clues && budget >= 1) {
        int row = 0;
        int col = 0;
        do {
            row = _random.Range(0, kSize);
            col = _random.Range(0, kSize);
        } while (At(_cellNumbers, row, col) == EMPTY);
        if (NumbersInSquare(row, col, target)) {
            // Picking a box at its minimum costs nothing from the budget; only a removal that
            // breaks uniqueness does.
            continue;
        }
        At(_cellNumbers, row, col) = EMPTY;
        solutionsCounter = 0;
        SolveGrid(_cellNumbers);
        // The stored solution always fits the reduced board, so the count is 1 when it is the only
        // one and 2 when there are others.
        if (solutionsCounter == 1) {
            --clues;
        } else {
            At(_cellNumbers, row, col) = At(cellsMatrixValues, row, col);
            --budget;
        }
    }
    // Only the gaps can be edited; the digits left standing are fixed clues.
    for (int i = 0; i < CELLS; ++i) {
        _clickable[static_cast<size_t>(i)] = Cell(i) == EMPTY;
    }
}

bool SudokuPuzzle::EnterNumber(int index, int number) {
    if (index < 0 || index >= CELLS || !IsClickable(index)) {
        return false;
    }
    return SetNumber(index, number);
}

bool SudokuPuzzle::SetNumber(int index, int number) {
    // The cell's old conflict goes with its old digit; it comes back below only if the new digit
    // repeats.
    std::erase(conflictedCellsList, index);
    Cell(index) = number > 0 ? number : EMPTY;
    if (number > 0) {
        const int row = index / kSize;
        const int col = index % kSize;
        std::vector<int> gathered;
        for (int other = 0; other < CELLS; ++other) {
            const bool peer = other / kSize == row || other % kSize == col || SameBox(index, other);
            if (other != index && peer && Cell(other) == number) {
                gathered.push_back(other);
            }
        }
        // Every cell of a clash is listed once. Putting 5 in cell 0 while cell 4 of the same row
        // holds 5 gathers 4, then 0.
        if (!gathered.empty()) {
            gathered.push_back(index);
            for (int cell : gathered) {
                if (!InConflictList(cell)) {
                    conflictedCellsList.push_back(cell);
                }
            }
        }
    }
    // A cell leaves the list once its digit no longer repeats anywhere around it.
    std::erase_if(conflictedCellsList, [this](int cell) {
        const int value = Cell(cell);
        const int row = cell / kSize;
        const int col = cell % kSize;
        // The cell's own digit counts as one match, hence moreThanOne. This also frees cells that
        // clashed only with the digit just replaced.
        return value == EMPTY || !(IsValueInRowOrColumn(_cellNumbers, row, value, false, true) ||
                                   IsValueInRowOrColumn(_cellNumbers, col, value, true, true) ||
                                   IsValueInSquare(_cellNumbers, row, col, value, true));
    });
    // Comparing with the stored solution is enough, since the puzzle has no other valid filling.
    // Clearing a cell never counts as a win.
    if (number <= 0 || _isComplete || _cellNumbers != cellsMatrixValues) {
        return false;
    }
    // Once per puzzle: changing a digit of the solved grid and back pays nothing more.
    _isComplete = true;
    return true;
}

// Picks a random empty cell first, then a wrong digit among the conflicts, then the selected cell
// if it is wrong. When none applies, the result is empty and no hint is spent.
SudokuHint SudokuPuzzle::UseHint(std::optional<int> selectedCell) {
    if (hintsCount <= 0) {
        return {};
    }
    std::vector<int> empty;
    for (int i = 0; i < CELLS; ++i) {
        if (Cell(i) == EMPTY) {
            empty.push_back(i);
        }
    }
    std::optional<int> chosen;
    if (!empty.empty()) {
        chosen = empty[static_cast<size_t>(_random.Range(0, static_cast<int>(empty.size())))];
    } else {
        // The list also holds correct digits that a wrong one clashes with, so each is compared
        // with the solution.
        const auto wrong = std::find_if(conflictedCellsList.begin(), conflictedCellsList.end(),
                                        [this](int cell) { return Cell(cell) != SolutionValue(cell); });
        if (wrong != conflictedCellsList.end()) {
            chosen = *wrong;
        } else if (selectedCell && *selectedCell >= 0 && *selectedCell < CELLS &&
                   Cell(*selectedCell) != SolutionValue(*selectedCell)) {
            // Only a wrong digit is worth a hint: re-entering a right one into a solved grid
            // would take gems for nothing.
            chosen = selectedCell;
        }
    }
    if (!chosen) {
        return {};
    }
    --hintsCount;
    // Locks the hinted cell against later entries. SetNumber does not look at this flag, so it can
    // still write the digit, and its result tells whether the hint finished the puzzle.
    _clickable[static_cast<size_t>(*chosen)] = false;
    return SudokuHint{true, *chosen, SetNumber(*chosen, SolutionValue(*chosen))};
}

int SudokuPuzzle::SolutionValue(int index) const {
    return At(cellsMatrixValues, index / kSize, index % kSize);
}

bool SudokuPuzzle::ShowsConflict(int index) const {
    // Fixed clues and hinted cells can be in the list too, but only cells the player may edit are
    // shown as conflicting.
    return IsClickable(index) && InConflictList(index);
}

bool SudokuPuzzle::InConflictList(int index) const {
    return std::find(conflictedCellsList.begin(), conflictedCellsList.end(), index) != conflictedCellsList.end();
}

int SudokuPuzzle::Clues() const {
    int clues = 0;
    for (int i = 0; i < CELLS; ++i) {
        clues += Cell(i) != EMPTY ? 1 : 0;
    }
    return clues;
}

} // namespace rw::minigames
