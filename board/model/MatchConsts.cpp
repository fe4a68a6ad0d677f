/*
 * Turns board positions into distances, screen offsets and text, with both screen forms sharing
 * one scaling by the cell size.
 */
#include "board/model/MatchConsts.h"

#include <cmath>

#include "board/model/BoardPos.h"
#include "engine/core/Log.h"

namespace rw::board {

float DistanceTo(BoardPos a, BoardPos b) {
    // In doubles, so positions far apart do not overflow the squared sum.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    // Straight-line distance in cells: (0, 0) to (3, 4) gives 5.
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

eng::Vec2 ToVector2ScreenPos(BoardPos p) {
    // Cell (2, 3) lands at (124, 186).
    return {static_cast<float>(p.x) * MatchConsts::CELL_SIZE.x,
            static_cast<float>(p.y) * MatchConsts::CELL_SIZE.y};
}

eng::Vec3 ToVector3ScreenPos(BoardPos p) {
    const eng::Vec2 v = ToVector2ScreenPos(p);
    return {v.x, v.y, 0.0f};
}

std::string ToString(BoardPos p) {
    return eng::Cat("(", p.x, ", ", p.y, ")");
}

} // namespace rw::board
