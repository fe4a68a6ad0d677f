/*
 * Plays a sliding merge game on a square grid of levels and reports each swipe as a list of steps
 * that a view can replay. Move visits the tiles in an order set by the swipe and sends each one
 * forward cell by cell; _processStep decides at each cell whether it goes on, slides, merges or
 * stops. The grid, the count of free cells and the highest level have to change together, because
 * placing a new tile and the game-over test rely on that count.
 */
#include "minigames/merge/RuvureduvModel.h"

#include "engine/core/Log.h"

namespace rw::minigames {

namespace {

// How a swipe walks the field: tiles are visited from the edge they move towards, so a tile
// always meets the ones ahead of it already settled.
struct Walk {
    int dx = 0;
    int dy = 0;
    bool fromFar = false;  // visit x and y from 3 down to 0
};

Walk WalkOf(Swipe direction) {
    switch (direction) {
    case Swipe::Up: return {0, -1, false};
    case Swipe::Down: return {0, 1, true};
    case Swipe::Left: return {-1, 0, false};
    case Swipe::Right: return {1, 0, true};
    case Swipe::None: break;
    }
    return {};
}

bool Inside(int v) { return v >= 0 && v < RuvureduvModel::FIELD_SIZE; }

} // namespace

// A zeroed grid would be sixteen tiles of level 0, so the cells are set to EMPTY, which matches
// the starting count of 16 free cells.
RuvureduvModel::RuvureduvModel() {
    for (auto& column : _tiles) {
        column.fill(EMPTY);
    }
}

void RuvureduvModel::restart(eng::Random& random) {
    for (auto& column : _tiles) {
        column.fill(EMPTY);
    }
    _freeCellsCnt = FIELD_SIZE * FIELD_SIZE;
    _maxBuildingNumber = 0;
    _addRuvureduvTile(random);
    _addRuvureduvTile(random);
}

void RuvureduvModel::SetField(const Grid& levels) {
    _tiles = levels;
    _freeCellsCnt = 0;
    _maxBuildingNumber = 0;
    for (int x = 0; x < FIELD_SIZE; ++x) {
        for (int y = 0; y < FIELD_SIZE; ++y) {
            int& level = _tiles[x][y];
            if (level != EMPTY && (level < 0 || level > MAX_LEVEL)) {
                eng::Log::Warning(eng::Cat("merge game: tile level ", level, " at [", x, ",", y,
                                           "] is out of range; the cell is left empty"));
                level = EMPTY;
            }
            if (level == EMPTY) {
                ++_freeCellsCnt;
            } else if (level > _maxBuildingNumber) {
                _maxBuildingNumber = level;
            }
        }
    }
}

RuvureduvTurn RuvureduvModel::Move(Swipe direction, eng::Random& random) {
    RuvureduvTurn turn;
    // A zero step would make a tile try its own cell and match itself, so None leaves before the
    // walk.
    if (direction == Swipe::None) {
        return turn;
    }
    for (auto& column : _mergedInTurn) {
        column.fill(false);
    }
    const Walk walk = WalkOf(direction);
    // Four tiles of level 0 in a row, swiped left, end as two of level 1: the second joins the
    // first, the third stops beside that merged tile, and the fourth joins the third.
    for (int i = 0; i < FIELD_SIZE; ++i) {
        const int x = walk.fromFar ? FIELD_SIZE - 1 - i : i;
        for (int j = 0; j < FIELD_SIZE; ++j) {
            const int y = walk.fromFar ? FIELD_SIZE - 1 - j : j;
            // A tile lands only on cells visited before its own, so no tile is met twice in one
            // turn.
            if (_tiles[x][y] == EMPTY) {
                continue;
            }
            const RuvureduvCell from{x, y};
            RuvureduvCell before = from;
            for (RuvureduvCell tried{x + walk.dx, y + walk.dy}; Inside(tried.x) && Inside(tried.y);
                 tried = {tried.x + walk.dx, tried.y + walk.dy}) {
                const bool last = !Inside(tried.x + walk.dx) || !Inside(tried.y + walk.dy);
                if (_processStep(from, tried, before, last, turn)) {
                    break;
                }
                before = tried;
            }
        }
    }
    if (turn.TurnCompleted) {
        turn.NewTile = _addRuvureduvTile(random);
    }
    return turn;
}

bool RuvureduvModel::_processStep(RuvureduvCell from, RuvureduvCell tried, RuvureduvCell before, bool last,
                                  RuvureduvTurn& turn) {
    const int target = _tiles[tried.x][tried.y];
    if (target == EMPTY) {
        // An empty cell settles nothing yet unless it is at the edge, where the tile comes to
        // rest.
        if (!last) {
            return false;
        }
        MoveTile(from, tried, turn);
        return true;
    }
    const int level = _tiles[from.x][from.y];
    if (target == level && !_mergedInTurn[tried.x][tried.y]) {
        const int merged = level + 1;
        _tiles[tried.x][tried.y] = merged;
        _mergedInTurn[tried.x][tried.y] = true;
        _tiles[from.x][from.y] = EMPTY;
        ++_freeCellsCnt;
        // With 3 as the highest level, two 3s give 4 and are reported; two 1s give 2 and are not.
        if (merged > _maxBuildingNumber) {
            _maxBuildingNumber = merged;
            turn.NewMaxBuildingNumber = merged;
        }
        turn.Steps.push_back({from, tried, true, merged});
        turn.TurnCompleted = true;
        turn.NeedMergeSound = true;
        return true;
    }
    // A tile blocked by its direct neighbour records no step, so a swipe that shifts nothing
    // leaves TurnCompleted false.
    if (!(before == from)) {
        MoveTile(from, before, turn);
    }
    return true;
}

void RuvureduvModel::MoveTile(RuvureduvCell from, RuvureduvCell to, RuvureduvTurn& turn) {
    const int level = _tiles[from.x][from.y];
    _tiles[from.x][from.y] = EMPTY;
    _tiles[to.x][to.y] = level;
    turn.Steps.push_back({from, to, false, level});
    turn.TurnCompleted = true;
    turn.NeedMoveSound = true;
}

std::optional<RuvureduvNewTile> RuvureduvModel::_addRuvureduvTile(eng::Random& random) {
    // A completed turn always leaves a free cell (a slide needs one, a merge frees one); a full
    // field would have nowhere to put the tile.
    if (_freeCellsCnt <= 0) {
        return std::nullopt;
    }
    int n = random.Range(0, _freeCellsCnt);
    --_freeCellsCnt;
    for (int x = 0; x < FIELD_SIZE; ++x) {
        for (int y = 0; y < FIELD_SIZE; ++y) {
            // Occupied cells pass the first test and leave n as it is; with n = 2, two free cells
            // are skipped and the third takes the tile.
            if (_tiles[x][y] != EMPTY || n-- > 0) {
                continue;
            }
            const int level = random.Range(0, 10) == 0 ? 1 : 0;
            _tiles[x][y] = level;
            if (level > _maxBuildingNumber) {
                _maxBuildingNumber = level;
            }
            return RuvureduvNewTile{{x, y}, level};
        }
    }
    return std::nullopt;
}

// Looking right and down is enough, as each pair is met from its left or upper cell. False says
// nothing about empty cells, so IsGameOver tests the count first.
bool RuvureduvModel::_checkTurnsEnabled() const {
    for (int x = 0; x < FIELD_SIZE; ++x) {
        for (int y = 0; y < FIELD_SIZE; ++y) {
            const int level = _tiles[x][y];
            if (level == EMPTY) {
                continue;
            }
            if ((x + 1 < FIELD_SIZE && _tiles[x + 1][y] == level) || (y + 1 < FIELD_SIZE && _tiles[x][y + 1] == level)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace rw::minigames
