#pragma once
// A read view of a map's cells for the rules' scans, which look cells up thousands of times a
// frame: two compares and a load, where MatchBoard::GetCell also goes through the map and
// checks that its cache of resolved handles is current.
//
// The view holds plain pointers as the map's handles resolved them when it was taken. A handle
// keeps resolving to the same cell until something leaves the engine's registry, which happens
// only at the end-of-frame sweep (or when an engine ends), so a view taken at the start of a scan
// is good for the whole scan, also when the scan starts actions or destroys art (destruction is
// deferred to the sweep). Never keep one across frames; debug builds check it.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"

namespace rw::board {

class Cell;

struct CellGrid {
    // The map's cells row by row (count of them), its sides and the registry epoch they were
    // resolved in.
    Cell* const* cells = nullptr;
    size_t count = 0;
    int width = 0;
    int height = 0;
    uint64_t epoch = 0;

    CellGrid() = default;
    CellGrid(Cell* const* cells, size_t count, int width, int height, uint64_t epoch)
        : cells(cells), count(count), width(width), height(height), epoch(epoch),
          _columns(width > 0 ? static_cast<unsigned>(width) : 0u),
          _rows(height > 0 && _columns > 0
                    ? static_cast<unsigned>(std::min<size_t>(static_cast<size_t>(height), count / _columns))
                    : 0u) {}

    // As MatchBoard::GetCell: null off the map, for a position without a cell, or without a map.
    // Only whole rows are looked up: a map whose cells stop inside a row (none is built so)
    // reads as ending with the last whole row.
    Cell* At(int x, int y) const {
        assert((count == 0 || epoch == eng::detail::g_registryEpoch) && "a cell view outlived its scan");
        if (static_cast<unsigned>(x) >= _columns || static_cast<unsigned>(y) >= _rows) {
            return nullptr;
        }
        return cells[static_cast<size_t>(y) * _columns + static_cast<size_t>(x)];
    }

    // The cells of row y, one per column (Columns() of them), or null for a row off the map:
    // a scan along a row or down a column steps through them without At's checks.
    Cell* const* Row(int y) const {
        return static_cast<unsigned>(y) < _rows ? cells + static_cast<size_t>(y) * _columns : nullptr;
    }
    int Columns() const { return static_cast<int>(_columns); }
    int Rows() const { return static_cast<int>(_rows); }

private:
    unsigned _columns = 0;
    unsigned _rows = 0;
};

} // namespace rw::board
