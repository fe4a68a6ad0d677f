#pragma once
// A read view of a map's cells for the rules' scans, which look cells up thousands of times a
// frame: a bounds check and a load, where MatchBoard::GetCell also goes through the map and
// checks that its cache of resolved handles is current.
//
// The view holds plain pointers as the map's handles resolved them when it was taken. A handle
// keeps resolving to the same cell until something leaves the engine's registry, which happens
// only at the end-of-frame sweep (or when an engine ends), so a view taken at the start of a scan
// is good for the whole scan, also when the scan starts actions or destroys art (destruction is
// deferred to the sweep). Never keep one across frames; debug builds check it.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"

namespace rw::board {

class Cell;

struct CellGrid {
    Cell* const* cells = nullptr;
    size_t count = 0;
    int width = 0;
    int height = 0;
    uint64_t epoch = 0;

    // As MatchBoard::GetCell: null off the map, for a position without a cell, or without a map.
    Cell* At(int x, int y) const {
        assert((count == 0 || epoch == eng::detail::g_registryEpoch) && "a cell view outlived its scan");
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return nullptr;
        }
        const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        return index < count ? cells[index] : nullptr;
    }
};

} // namespace rw::board
