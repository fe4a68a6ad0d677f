// The merge game's field: slides and merges of a swipe in each direction, the swipes that change
// nothing, the new tile after a turn and the end of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "minigames/merge/RuvureduvModel.h"
#include "tests/support/Harness.h"

namespace {

using rw::minigames::RuvureduvCell;
using rw::minigames::RuvureduvModel;
using rw::minigames::Swipe;
using Grid = RuvureduvModel::Grid;
using Line = std::array<int, 4>;  // face values along the line, 0 for an empty cell

constexpr int E = RuvureduvModel::EMPTY;

int LevelOf(int face) {
    int level = E;
    for (int v = face; v > 1; v >>= 1) {
        ++level;
    }
    return level;
}

Grid EmptyGrid() {
    Grid grid;
    for (auto& column : grid) {
        column.fill(E);
    }
    return grid;
}

// Lays a line along row 1 for a sideways swipe, or down column 1 for an upward or downward one.
Grid WithLine(const Line& line, Swipe direction) {
    Grid grid = EmptyGrid();
    const bool row = direction == Swipe::Left || direction == Swipe::Right;
    for (int i = 0; i < 4; ++i) {
        (row ? grid[i][1] : grid[1][i]) = line[i] == 0 ? E : LevelOf(line[i]);
    }
    return grid;
}

std::string Describe(const Grid& grid) {
    std::string out;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            out += grid[x][y] == E ? std::string("_") : std::to_string(RuvureduvModel::FaceValue(grid[x][y]));
            out += x < 3 ? " " : "\n";
        }
    }
    return out;
}

// A full field where no two neighbours match.
Grid Checkerboard() {
    Grid grid;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            grid[x][y] = (x + y) % 2;
        }
    }
    return grid;
}

class MergeField : public ::testing::Test {
protected:
    void TearDown() override { log.CheckUnexpected(); }
    rwtest::LogCapture log;
    eng::Random random{11};
    RuvureduvModel model;
};

struct SwipeCase {
    const char* name;
    Line before;
    Swipe direction;
    Line after;
    int merges;
    int newMax;  // the new highest level the swipe reports, E for none
};

TEST_F(MergeField, SwipeSlidesAndMergesEachTileOnce) {
    const SwipeCase cases[] = {
        {"pairs merge once, not into 8", {2, 2, 2, 2}, Swipe::Left, {4, 4, 0, 0}, 2, 1},
        {"a new 4 does not merge again", {4, 2, 2, 0}, Swipe::Left, {4, 4, 0, 0}, 1, E},
        {"a merged tile takes no second merge", {2, 2, 4, 0}, Swipe::Left, {4, 4, 0, 0}, 1, E},
        {"right merges from the right edge", {2, 2, 4, 0}, Swipe::Right, {0, 0, 4, 4}, 1, E},
        {"right pairs from the far end", {2, 2, 2, 0}, Swipe::Right, {0, 0, 2, 4}, 1, 1},
        {"gaps close before a merge", {2, 0, 0, 2}, Swipe::Left, {4, 0, 0, 0}, 1, 1},
        {"up merges towards row 0", {0, 8, 8, 4}, Swipe::Up, {16, 4, 0, 0}, 1, 3},
        {"down merges towards row 3", {4, 4, 8, 0}, Swipe::Down, {0, 0, 8, 8}, 1, E},
        {"only a slide", {0, 2, 0, 4}, Swipe::Down, {0, 0, 2, 4}, 0, E},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetField(WithLine(c.before, c.direction));
        const auto turn = model.Move(c.direction, random);
        ASSERT_TRUE(turn.TurnCompleted);
        ASSERT_TRUE(turn.NewTile.has_value());
        Grid field = model.Tiles();
        field[turn.NewTile->Cell.x][turn.NewTile->Cell.y] = E;  // the new tile is checked on its own
        EXPECT_EQ(Describe(field), Describe(WithLine(c.after, c.direction)));

        int merges = 0;
        for (const auto& step : turn.Steps) {
            merges += step.Merged ? 1 : 0;
        }
        EXPECT_EQ(merges, c.merges);
        EXPECT_EQ(turn.NeedMergeSound, c.merges > 0);
        EXPECT_EQ(turn.NewMaxBuildingNumber.value_or(E), c.newMax);
        int free = 0;
        for (const auto& column : model.Tiles()) {
            for (int level : column) {
                free += level == E ? 1 : 0;
            }
        }
        EXPECT_EQ(model.FreeCells(), free);
    }
}

TEST_F(MergeField, SwipeThatChangesNothingIsNoTurn) {
    struct NoTurn {
        const char* name;
        Grid field;
        Swipe direction;
    };
    const NoTurn cases[] = {
        {"tiles already against the wall", WithLine({2, 4, 0, 0}, Swipe::Left), Swipe::Left},
        {"a full column, no pair", WithLine({2, 4, 2, 4}, Swipe::Up), Swipe::Down},
        {"full field, no pair", Checkerboard(), Swipe::Right},
        {"no swipe", WithLine({2, 2, 0, 0}, Swipe::Left), Swipe::None},
    };
    for (const NoTurn& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetField(c.field);
        const int free = model.FreeCells();
        const auto turn = model.Move(c.direction, random);
        EXPECT_FALSE(turn.TurnCompleted);
        EXPECT_FALSE(turn.NewTile.has_value());
        EXPECT_TRUE(turn.Steps.empty());
        EXPECT_EQ(Describe(model.Tiles()), Describe(c.field));
        EXPECT_EQ(model.FreeCells(), free);
    }
}

TEST_F(MergeField, GameIsOverOnlyWhenFullWithNoMatchingNeighbours) {
    model.SetField(Checkerboard());
    EXPECT_TRUE(model.IsGameOver());

    // One pair below each other in the last column keeps the game going; the swipe merges it.
    Grid pair = Checkerboard();
    pair[3][2] = pair[3][3];
    model.SetField(pair);
    EXPECT_FALSE(model.IsGameOver());
    const auto turn = model.Move(Swipe::Down, random);
    EXPECT_TRUE(turn.TurnCompleted);
    EXPECT_FALSE(model.IsGameOver());

    // A free cell is a move left, even with no pair.
    Grid gap = Checkerboard();
    gap[0][0] = E;
    model.SetField(gap);
    EXPECT_FALSE(model.IsGameOver());
}

TEST_F(MergeField, NewTileTakesTheDrawnFreeCellWalkingColumnsFirst) {
    // A slide of one level-0 tile: the new tile is the only thing that can raise the highest level.
    const Grid field = WithLine({0, 2, 0, 0}, Swipe::Left);
    int levelOnes = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        model.SetField(field);
        eng::Random draws{seed};
        const auto turn = model.Move(Swipe::Left, draws);
        ASSERT_TRUE(turn.NewTile.has_value());

        // The cells that were free when the tile was drawn, walking x and, within x, y.
        std::vector<RuvureduvCell> free;
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                if (model.Level(x, y) == E || RuvureduvCell{x, y} == turn.NewTile->Cell) {
                    free.push_back({x, y});
                }
            }
        }
        ASSERT_EQ(free.size(), 15u);
        eng::Random twin{seed};
        const int n = twin.Range(0, 15);
        const int level = twin.Range(0, 10) == 0 ? 1 : 0;
        EXPECT_EQ(turn.NewTile->Cell, free[static_cast<size_t>(n)]);
        EXPECT_EQ(turn.NewTile->Level, level);
        EXPECT_EQ(model.FreeCells(), 14);
        // A level-1 tile raises the highest level, but only merges earn a building.
        EXPECT_EQ(model.MaxBuildingNumber(), level);
        EXPECT_FALSE(turn.NewMaxBuildingNumber.has_value());
        levelOnes += level;
    }
    EXPECT_GT(levelOnes, 0);
}

TEST_F(MergeField, FieldWithALevelOutOfRangeLeavesThatCellEmpty) {
    log.ExpectWarning("merge game: tile level 17 at [2,1] is out of range; the cell is left empty");
    log.ExpectWarning("merge game: tile level -3 at [0,0] is out of range; the cell is left empty");
    Grid field = WithLine({2, 8, 0, 0}, Swipe::Left);
    field[2][1] = 17;
    field[0][0] = -3;
    model.SetField(field);
    EXPECT_EQ(Describe(model.Tiles()), Describe(WithLine({2, 8, 0, 0}, Swipe::Left)));
    EXPECT_EQ(model.FreeCells(), 14);
    EXPECT_EQ(model.MaxBuildingNumber(), 2);
}

TEST_F(MergeField, RestartPlacesTwoTilesOnAnEmptyField) {
    model.SetField(Checkerboard());
    model.restart(random);
    int tiles = 0;
    int highest = 0;
    for (const auto& column : model.Tiles()) {
        for (int level : column) {
            if (level != E) {
                ++tiles;
                EXPECT_TRUE(level == 0 || level == 1) << level;
                highest = std::max(highest, level);
            }
        }
    }
    EXPECT_EQ(tiles, 2);
    EXPECT_EQ(model.FreeCells(), 14);
    EXPECT_EQ(model.MaxBuildingNumber(), highest);
}

} // namespace
