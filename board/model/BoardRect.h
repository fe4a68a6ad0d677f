#pragma once
// A rectangle of the board given by its edges in board positions (y grows downward, so top is
// the smaller y). Floats, because the areas' camera rectangles carry half cells.

namespace rw::board {

struct BoardRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    constexpr bool operator==(const BoardRect&) const = default;
};

} // namespace rw::board
