#pragma once
// The merge game's field without a sprite: a 4x4 grid where each cell is empty or holds a tile of
// level 0 to 16 (face value 2 to the power level + 1). A swipe slides every tile towards one edge;
// two tiles of one level that meet become one tile of the next level. After a swipe that moved or
// merged anything, a new tile (level 0 nine times in ten, else level 1) lands on a random free
// cell. The game is over when the field is full and no two neighbours match.
//
// The board component drives it: it reads the swipe, calls Move, plays the steps the turn reports
// (slides, merges, the new tile) with its own timing, hands a new highest level to the manager,
// and asks IsGameOver while it waits for the next swipe. A game in progress is never saved.
//
// Cells are (x, y): x the column from 0 (left), y the row from 0 (top).

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Random.h"

namespace rw::minigames {

// The swipe reader's directions, in its order; None is no swipe.
enum class Swipe { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

struct RuvureduvCell {
    int x = 0;
    int y = 0;
    bool operator==(const RuvureduvCell&) const = default;
};

// One tile's part in a turn: it slid from From to To and, when Merged, joined the tile standing on
// To, which now has level Level (the moving tile is then gone). A plain slide keeps its level.
struct RuvureduvStep {
    RuvureduvCell From;
    RuvureduvCell To;
    bool Merged = false;
    int Level = 0;
    bool operator==(const RuvureduvStep&) const = default;
};

struct RuvureduvNewTile {
    RuvureduvCell Cell;
    int Level = 0;
    bool operator==(const RuvureduvNewTile&) const = default;
};

struct RuvureduvTurn {
    // The swipe moved or merged at least one tile; when false nothing changed and no tile came.
    bool TurnCompleted = false;
    // The turn merged (the merge sound plays), or only moved (the move sound).
    bool NeedMergeSound = false;
    bool NeedMoveSound = false;
    std::vector<RuvureduvStep> Steps;  // in the order the tiles were visited
    // A merge made a level above every level of this game: the building the manager rewards.
    // Only two tiles of the highest level can pass it, and a merged tile merges no more in that
    // turn, so one swipe reaches at most one new highest level.
    std::optional<int> NewMaxBuildingNumber;
    // The tile added after a completed turn.
    std::optional<RuvureduvNewTile> NewTile;
};

class RuvureduvModel {
public:
    static constexpr int FIELD_SIZE = 4;
    static constexpr int EMPTY = -1;
    static constexpr int MAX_LEVEL = 16;  // the last of the tiles' pictures
    // [x][y] level of each cell, EMPTY for none.
    using Grid = std::array<std::array<int, FIELD_SIZE>, FIELD_SIZE>;

    RuvureduvModel();

    // A new game: an empty field with two new tiles; the highest level starts at 0.
    void restart(eng::Random& random);
    // Lays out a field as given (a test position or a developer set-up); the highest level becomes
    // the highest level on it. A level outside 0..MAX_LEVEL has no picture: that cell is left
    // empty with a warning.
    void SetField(const Grid& levels);

    // Slides and merges the tiles towards one edge, then adds a new tile when anything changed.
    // Swipe::None is no turn.
    RuvureduvTurn Move(Swipe direction, eng::Random& random);

    // The field is full and no two neighbours match: no swipe can change it.
    bool IsGameOver() const { return _freeCellsCnt == 0 && !_checkTurnsEnabled(); }
    // Some tile has the level of its right-hand neighbour or of the one below it.
    bool _checkTurnsEnabled() const;

    int Level(int x, int y) const { return _tiles[x][y]; }
    const Grid& Tiles() const { return _tiles; }
    int FreeCells() const { return _freeCellsCnt; }
    int MaxBuildingNumber() const { return _maxBuildingNumber; }

    // The number a tile of this level shows: 2 for level 0, 131072 for level 16.
    static int FaceValue(int level) { return 2 << level; }

private:
    // Places a tile on the n-th free cell (walking x, then y) with a random level. A new tile
    // raises the highest level silently: only merges earn buildings.
    std::optional<RuvureduvNewTile> _addRuvureduvTile(eng::Random& random);
    // One tried cell on a tile's way; true when the tile has acted (moved, merged or stopped).
    bool _processStep(RuvureduvCell from, RuvureduvCell tried, RuvureduvCell before, bool last, RuvureduvTurn& turn);
    void MoveTile(RuvureduvCell from, RuvureduvCell to, RuvureduvTurn& turn);

    Grid _tiles{};
    // The cells whose tile is a merge target in the running turn; such a tile merges only once.
    std::array<std::array<bool, FIELD_SIZE>, FIELD_SIZE> _mergedInTurn{};
    int _freeCellsCnt = FIELD_SIZE * FIELD_SIZE;
    int _maxBuildingNumber = 0;
};

} // namespace rw::minigames
