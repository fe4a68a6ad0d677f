// The sudoku puzzle's rules on seeded puzzles. Uniqueness is checked by a solver of the test's
// own, so a fault in the class's solver cannot hide itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <set>

#include "engine/core/Random.h"
#include "minigames/sudoku/SudokuPuzzle.h"

namespace {

using rw::minigames::SudokuGrid;
using rw::minigames::SudokuPuzzle;

// Checks the sudoku rules on boards made from fixed seeds: generating, counting clues, marking
// repeats, winning and hints. Seeded holds a generator and a puzzle dealt from it, while
// CountSolutions and IsCompleteAndValid judge a grid without calling the puzzle class. Cells are
// numbered 0 to 80 row by row, and Row, Col and Box turn such a number into its place. Tests that
// enter digits search the dealt board for their cells instead of naming them.
constexpr int kEmpty = SudokuPuzzle::EMPTY;

int Row(int index) { return index / 9; }
int Col(int index) { return index % 9; }
// Boxes are numbered 0 to 8 row by row. Cell 50 lies in row 5 and column 5, which gives 1 * 3 + 1
// = 4, the centre box.
int Box(int index) { return (Row(index) / 3) * 3 + Col(index) / 3; }

// Counts solutions up to `limit` with bit masks, filling the cell with the fewest candidates
// first. Leaves the last solution found in `solved`.
int CountSolutions(SudokuGrid& grid, int limit, SudokuGrid& solved) {
    int best = -1;
    int bestMask = 0;
    // A cell has at most nine candidates, so the first empty cell always beats this value.
    int bestCount = 10;
    for (int i = 0; i < 81; ++i) {
        if (grid[Row(i)][Col(i)] != kEmpty) {
            continue;
        }
        int used = 0;
        for (int j = 0; j < 81; ++j) {
            const int v = grid[Row(j)][Col(j)];
            if (v != kEmpty && (Row(j) == Row(i) || Col(j) == Col(i) || Box(j) == Box(i))) {
                used |= 1 << v;
            }
        }
        // 0x3FE has bits 1 to 9 set, one for each digit. With 5 and 7 used, the seven other bits
        // remain.
        const int mask = ~used & 0x3FE;
        const int count = static_cast<int>(std::bitset<10>(static_cast<unsigned>(mask)).count());
        // A cell with no candidate left counts 0 and is chosen. The digit loop below then tries
        // nothing, and this branch ends with no solution.
        if (count < bestCount) {
            best = i;
            bestMask = mask;
            bestCount = count;
        }
    }
    // No cell is empty, so the grid is one solution. Digits were only placed where they fit, but
    // the clues themselves are not compared, so a caller must pass clues that do not clash.
    if (best < 0) {
        solved = grid;
        return 1;
    }
    int found = 0;
    for (int v = 1; v <= 9 && found < limit; ++v) {
        if (bestMask & (1 << v)) {
            grid[Row(best)][Col(best)] = v;
            // Only the rest of the limit is passed down, so with a limit of 2 the whole search
            // stops at the second solution.
            found += CountSolutions(grid, limit - found, solved);
        }
    }
    // The cell is emptied again, so the caller gets its grid back as it was, whether or not a
    // solution was found.
    grid[Row(best)][Col(best)] = kEmpty;
    return found;
}

bool IsCompleteAndValid(const SudokuGrid& grid) {
    std::set<int> rows[9], cols[9], boxes[9];
    for (int i = 0; i < 81; ++i) {
        const int v = grid[Row(i)][Col(i)];
        // A number outside 1 to 9 fails before it reaches the sets. An insert that adds nothing
        // means the digit is already in that row, column or box.
        if (v < 1 || v > 9 || !rows[Row(i)].insert(v).second || !cols[Col(i)].insert(v).second ||
            !boxes[Box(i)].insert(v).second) {
            return false;
        }
    }
    return true;
}

struct Seeded {
    explicit Seeded(uint64_t seed, int level = 0) : random(seed), puzzle(random) { puzzle.RefreshGame(level); }
    // The generator must stay declared before the puzzle: members are built in this order, and the
    // puzzle's constructor is given the generator.
    eng::Random random;
    SudokuPuzzle puzzle;
};

// The list is taken at the time of the call, in rising order. Numbers entered later do not change
// it, so a test can go on using it while it fills the board.
std::vector<int> Empties(const SudokuPuzzle& puzzle) {
    std::vector<int> cells;
    for (int i = 0; i < 81; ++i) {
        if (puzzle.Number(i) == kEmpty) {
            cells.push_back(i);
        }
    }
    return cells;
}

std::vector<int> Red(const SudokuPuzzle& puzzle) {
    std::vector<int> cells;
    for (int i = 0; i < 81; ++i) {
        if (puzzle.ShowsConflict(i)) {
            cells.push_back(i);
        }
    }
    return cells;
}

TEST(SudokuPuzzle, GeneratedGridsAreCompleteValidAndFollowTheSeed) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        eng::Random random(seed);
        SudokuPuzzle puzzle(random);
        ASSERT_TRUE(puzzle.GenerateGrid()) << "seed " << seed;
        EXPECT_TRUE(IsCompleteAndValid(puzzle.Solution())) << "seed " << seed;
        // GenerateGrid alone clears no cells, so the board still equals its solution.
        EXPECT_EQ(puzzle.CellNumbers(), puzzle.Solution());
        // A second generator with the same seed must lead to the same grid, so nothing but the
        // seed may decide it.
        eng::Random again(seed);
        SudokuPuzzle twin(again);
        twin.GenerateGrid();
        EXPECT_EQ(twin.Solution(), puzzle.Solution()) << "seed " << seed;
    }
    EXPECT_NE(Seeded(1).puzzle.Solution(), Seeded(2).puzzle.Solution());
}

TEST(SudokuPuzzle, PuzzlesOfTheDayKeepTheirCluesAndExactlyOneSolution) {
    struct Case {
        int level;
        int clues;
        int perBox;
    };
    // The last figure is a minimum for each box. At level 0, nine boxes of 4 account for 36 of the
    // 45 clues, and the other nine may lie in any box with room. Level 3 has the same figures as
    // level 2.
    const Case cases[] = {{0, 45, 4}, {1, 40, 3}, {2, 35, 3}, {3, 35, 3}};
    for (const Case& c : cases) {
        for (uint64_t seed : {11u, 12u, 13u}) {
            Seeded s(seed, c.level);
            const SudokuPuzzle& p = s.puzzle;
            EXPECT_EQ(p.Clues(), c.clues) << "level " << c.level << " seed " << seed;
            int perBox[9] = {};
            for (int i = 0; i < 81; ++i) {
                const bool empty = p.Number(i) == kEmpty;
                EXPECT_EQ(p.IsClickable(i), empty) << "cell " << i;
                if (!empty) {
                    EXPECT_EQ(p.Number(i), p.SolutionValue(i)) << "cell " << i;
                    ++perBox[Box(i)];
                }
            }
            for (int box = 0; box < 9; ++box) {
                EXPECT_GE(perBox[box], c.perBox) << "level " << c.level << " seed " << seed << " box " << box;
            }
            // CountSolutions writes into the grid it searches, so it gets a copy.
            SudokuGrid grid = p.CellNumbers();
            SudokuGrid solved{};
            // A limit of 2 is enough to tell a single solution from several. When the count is 1,
            // the grid left in solved is that solution and can be compared with the puzzle's own.
            EXPECT_EQ(CountSolutions(grid, 2, solved), 1) << "level " << c.level << " seed " << seed;
            EXPECT_EQ(solved, p.Solution());
            EXPECT_EQ(p.HintsCount(), 5);
        }
    }
}

TEST(SudokuPuzzle, SolveGridStopsAtTwoSolutions) {
    eng::Random random(7);
    SudokuPuzzle puzzle(random);
    SudokuGrid empty;
    for (auto& row : empty) {
        row.fill(kEmpty);
    }
    // Counting every solution of an empty grid would never end.
    puzzle.SolveGrid(empty);
    EXPECT_EQ(puzzle.SolutionsCounter(), 2);

    Seeded s(7, 2);
    // The counter still holds the 2 from the empty grid, so it is cleared before the next run.
    puzzle.ResetSolutionsCounter();
    puzzle.SolveGrid(s.puzzle.CellNumbers());
    EXPECT_EQ(puzzle.SolutionsCounter(), 1);
}

TEST(SudokuPuzzle, ValueTestsCountRepeatsInRowColumnAndBox) {
    SudokuGrid grid;
    for (auto& row : grid) {
        row.fill(kEmpty);
    }
    grid[0][0] = 5;
    grid[0][8] = 5; // a repeat in row 0, each alone in its column and box
    grid[4][4] = 7;
    grid[5][5] = 7; // a repeat in the centre box only
    struct Case {
        const char* what;
        bool result;
        bool expected;
    };
    // The row and column test takes a line number, the digit, true for a column, and true to ask
    // for the digit twice. The box test takes any cell of the box, so (3, 3) and (5, 3) both name
    // the centre one.
    const Case cases[] = {
        {"5 in row 0", SudokuPuzzle::IsValueInRowOrColumn(grid, 0, 5, false, false), true},
        {"5 twice in row 0", SudokuPuzzle::IsValueInRowOrColumn(grid, 0, 5, false, true), true},
        {"5 twice in column 0", SudokuPuzzle::IsValueInRowOrColumn(grid, 0, 5, true, true), false},
        {"5 in column 8", SudokuPuzzle::IsValueInRowOrColumn(grid, 8, 5, true, false), true},
        {"5 in row 1", SudokuPuzzle::IsValueInRowOrColumn(grid, 1, 5, false, false), false},
        {"5 twice in the top-left box", SudokuPuzzle::IsValueInSquare(grid, 2, 2, 5, true), false},
        {"7 twice in the centre box", SudokuPuzzle::IsValueInSquare(grid, 3, 3, 7, true), true},
        {"7 in the centre box, from its corner", SudokuPuzzle::IsValueInSquare(grid, 5, 3, 7, false), true},
        {"7 in the box below", SudokuPuzzle::IsValueInSquare(grid, 6, 4, 7, false), false},
        {"7 fits (4, 0)? no, row 4 has it", SudokuPuzzle::ValueFits(grid, 4, 0, 7), false},
        {"7 fits (0, 3)", SudokuPuzzle::ValueFits(grid, 0, 3, 7), true},
        {"a grid with empties is not full", SudokuPuzzle::CheckFilledGrid(grid), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.what;
    }
}

TEST(SudokuPuzzle, RepeatedDigitsShowRedOnTheEditableCellsOnly) {
    Seeded s(21, 0);
    SudokuPuzzle& p = s.puzzle;
    const std::vector<int> empties = Empties(p);
    // A: an empty cell with a clue in its row; B: another empty cell in A's box, off A's row
    // and column, whose own row and column lack A's digit (so B can only repeat A).
    int a = -1, b = -1, clue = -1;
    for (int cell : empties) {
        // Both are reset for each cell, so a clue or partner found for an earlier cell is not
        // paired with this one.
        clue = b = -1;
        for (int other = Row(cell) * 9; other < Row(cell) * 9 + 9; ++other) {
            if (!p.IsClickable(other)) {
                clue = other;
            }
        }
        const int digit = p.SolutionValue(cell);
        for (int other : empties) {
            if (Box(other) == Box(cell) && Row(other) != Row(cell) && Col(other) != Col(cell) &&
                !SudokuPuzzle::IsValueInRowOrColumn(p.CellNumbers(), Row(other), digit, false, false) &&
                !SudokuPuzzle::IsValueInRowOrColumn(p.CellNumbers(), Col(other), digit, true, false)) {
                b = other;
            }
        }
        if (clue >= 0 && b >= 0) {
            a = cell;
            break;
        }
    }
    // The search leaves -1 when no cell qualifies, and this stops the test before that is used as
    // a cell number.
    ASSERT_GE(a, 0);
    const int clueDigit = p.Number(clue);
    const int digitA = p.SolutionValue(a);

    struct Step {
        const char* what;
        int cell;
        int number;
        std::vector<int> red;
    };
    // Each step works on the board the one before it left, so their order matters. The number 0
    // clears a cell. Two red cells are given as the smaller and then the larger, because Red lists
    // them in rising order.
    const Step steps[] = {
        {"A repeats the clue of its row: A red, the clue keeps its colour", a, clueDigit, {a}},
        {"A takes its right digit: no repeat left", a, digitA, {}},
        {"B repeats A's digit in the box: both red", b, digitA, {std::min(a, b), std::max(a, b)}},
        {"B is cleared: A no longer repeats", b, 0, {}},
        {"B repeats A again", b, digitA, {std::min(a, b), std::max(a, b)}},
        {"A changes to the clue's digit: A red again, B black", a, clueDigit, {a}},
    };
    for (const Step& step : steps) {
        // EnterNumber returns true for a win. These steps leave most of the empty cells open, so
        // none of them can win.
        EXPECT_FALSE(p.EnterNumber(step.cell, step.number)) << step.what;
        EXPECT_EQ(Red(p), step.red) << step.what;
        EXPECT_FALSE(p.ShowsConflict(clue)) << step.what;
    }
    // A clue is never edited by the player.
    EXPECT_FALSE(p.EnterNumber(clue, clueDigit == 9 ? 1 : clueDigit + 1));
    EXPECT_EQ(p.Number(clue), clueDigit);
}

TEST(SudokuPuzzle, AFullGridWithAWrongDigitIsNoWinUntilItIsCorrected) {
    Seeded s(31, 1);
    SudokuPuzzle& p = s.puzzle;
    const std::vector<int> empties = Empties(p);
    const int wrongCell = empties.back();
    const int right = p.SolutionValue(wrongCell);
    // The next digit, with 9 going back to 1, is in range and surely not the right one.
    const int wrong = right == 9 ? 1 : right + 1;
    // The wrong cell comes last in the list, so its entry is the one that fills the grid. The
    // false it returns shows that a full grid alone is no win.
    for (int cell : empties) {
        EXPECT_FALSE(p.EnterNumber(cell, cell == wrongCell ? wrong : p.SolutionValue(cell)));
    }
    EXPECT_TRUE(SudokuPuzzle::CheckFilledGrid(p.CellNumbers()));
    EXPECT_TRUE(p.ShowsConflict(wrongCell)); // in a full row the wrong digit is there twice
    EXPECT_FALSE(p.IsCompleted());
    // Correcting the one wrong digit completes the solution, and that same call reports the win.
    EXPECT_TRUE(p.EnterNumber(wrongCell, right));
    EXPECT_TRUE(Red(p).empty());
    // Changing a digit of the solved grid and back pays no second win.
    EXPECT_FALSE(p.EnterNumber(wrongCell, wrong));
    EXPECT_FALSE(p.EnterNumber(wrongCell, right));
}

TEST(SudokuPuzzle, HintsFillACellOnlyWhenOneNeedsIt) {
    Seeded s(41, 2);
    SudokuPuzzle& p = s.puzzle;
    std::vector<int> empties = Empties(p);
    ASSERT_GT(empties.size(), 6u);

    // Empty cells first: a hinted cell holds its solution and is fixed like a clue.
    const auto first = p.UseHint(std::nullopt);
    ASSERT_TRUE(first.filled);
    EXPECT_FALSE(first.won);
    EXPECT_EQ(p.Number(first.index), p.SolutionValue(first.index));
    EXPECT_FALSE(p.IsClickable(first.index));
    EXPECT_EQ(p.HintsCount(), 4);

    // With no empty cell, the earliest wrong cell of the repeats is put right, and that wins.
    empties = Empties(p);
    const int wrongCell = empties.front();
    const int right = p.SolutionValue(wrongCell);
    for (int cell : empties) {
        // Each cell but the first gets its right digit. Cells that share the wrong digit are part
        // of a repeat too, though they are right, so the hint below must pick the cell that
        // differs from the solution.
        p.EnterNumber(cell, cell == wrongCell ? (right == 9 ? 1 : right + 1) : p.SolutionValue(cell));
    }
    const auto fix = p.UseHint(std::nullopt);
    EXPECT_TRUE(fix.filled);
    EXPECT_EQ(fix.index, wrongCell);
    EXPECT_TRUE(fix.won);
    EXPECT_EQ(p.HintsCount(), 3);

    // On the solved grid nothing needs a hint, not even the selected cell: no cell is filled,
    // and the hint is not counted (the window charges no gems).
    const int selected = empties.back();
    const auto none = p.UseHint(selected);
    EXPECT_FALSE(none.filled);
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(p.HintsCount(), 3);
    // A refused hint must not fix the selected cell either, so it can still be clicked.
    EXPECT_TRUE(p.IsClickable(selected));
}

TEST(SudokuPuzzle, FiveHintsAPuzzleAndFiveAgainWithTheNext) {
    Seeded s(51, 0);
    SudokuPuzzle& p = s.puzzle;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(p.UseHint(std::nullopt).filled) << "hint " << i;
    }
    EXPECT_EQ(p.HintsCount(), 0);
    const int clues = p.Clues();
    // The sixth hint fills nothing, and the equal count of clues shows that the board was left
    // alone.
    EXPECT_FALSE(p.UseHint(std::nullopt).filled);
    EXPECT_EQ(p.Clues(), clues);
    // Dealing again on the same object brings the five hints back and drops the cells the hints
    // had fixed. The clue count is that of a new level 0 board, 45 in the table further up.
    p.RefreshGame(0);
    EXPECT_EQ(p.HintsCount(), 5);
    EXPECT_EQ(p.Clues(), SudokuPuzzle::RELAXED);
}

} // namespace
