/*
 * Builds the mask the move search tests positions against. The constructor turns the rectangle
 * into a size and a whole-number origin and leaves the entries at 0, so no position passes Test
 * until one of the two Create methods has run. Both overwrite the whole mask, so the last call
 * decides.
 */
#include "board/model/CheckMatchMatrix.h"

#include <cmath>
#include <limits>

namespace rw::board {

namespace {

// trunc of a float into an int, with anything beyond the int range (or not a number) clamped,
// so that a damaged rectangle cannot make undefined conversions.
int TruncToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(static_cast<double>(value));
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(t);
}

int SideLength(float from, float to) {
    if (!std::isfinite(from) || !std::isfinite(to)) {
        return 0;
    }
    // Subtracted in double, so two huge floats cannot overflow. Edges 1.5 and 4.2 give trunc(2.7)
    // + 1 = 3 cells, and equal edges give 1.
    const double side = std::trunc(static_cast<double>(to) - static_cast<double>(from)) + 1.0;
    if (side <= 0.0) {
        return 0;
    }
    return side >= CheckMatchMatrix::MaxSide ? CheckMatchMatrix::MaxSide : static_cast<int>(side);
}

} // namespace

CheckMatchMatrix::CheckMatchMatrix(const BoardRect& rect)
    : _matrixWidth(SideLength(rect.left, rect.right)), _matrixHeight(SideLength(rect.top, rect.bottom)),
      _originOffsetX(TruncToInt(rect.left)), _originOffsetY(TruncToInt(rect.top)) {
    // One empty side empties both, so Width and Height agree with the empty vector.
    if (_matrixWidth == 0 || _matrixHeight == 0) {
        _matrixWidth = 0;
        _matrixHeight = 0;
    }
    _matrix.assign(static_cast<size_t>(_matrixWidth) * static_cast<size_t>(_matrixHeight), 0);
}

void CheckMatchMatrix::CreateFullFieldMatrix() {
    _matrix.assign(_matrix.size(), 1);
}

void CheckMatchMatrix::CreateCircularMatrix(float radiusInPixels, BoardPos offset) {
    // Counted from the mask's own corner, not in board coordinates: a 5 by 4 mask has its middle
    // cell at (2, 2).
    const BoardPos centre = BoardPos{_matrixWidth / 2, _matrixHeight / 2} + offset;
    const eng::Vec2 centrePixels = ToVector2ScreenPos(centre);
    for (int i = 0; i < _matrixWidth; ++i) {
        for (int j = 0; j < _matrixHeight; ++j) {
            const float distance = (ToVector2ScreenPos(BoardPos{i, j}) - centrePixels).Length();
            _matrix[static_cast<size_t>(i) * static_cast<size_t>(_matrixHeight) + static_cast<size_t>(j)] =
                distance < radiusInPixels ? 1 : 0;
        }
    }
}

} // namespace rw::board
