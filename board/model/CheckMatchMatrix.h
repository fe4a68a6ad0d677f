#pragma once
// The mask of board positions the move search may consider: the whole searched rectangle, or
// on a dark cave board only a circle of light around the lantern. Built anew for each search;
// a plain value with no ties to the scene.
//
// The mask starts at (trunc(left), trunc(top)) and spans trunc(right - left) + 1 columns and
// trunc(bottom - top) + 1 rows, so a rectangle with fractional edges covers the cells its span
// gives from its top-left cell. A rectangle that is inverted or not finite gives an empty mask
// (every Test false) rather than a negative size; a side is never longer than MaxSide.

#include <vector>

#include "board/model/BoardPos.h"
#include "board/model/BoardRect.h"

namespace rw::board {

class CheckMatchMatrix {
public:
    // Twice the field size: room for any area rectangle widened by the camera profiles.
    static constexpr int MaxSide = 400;

    explicit CheckMatchMatrix(const BoardRect& rect);

    // Every position of the rectangle.
    void CreateFullFieldMatrix();
    // The positions whose board-pixel distance from the centre is below the radius; the centre
    // is the mask's middle cell moved by offset cells.
    void CreateCircularMatrix(float radiusInPixels, BoardPos offset);

    // Whether the move search may use the board position; false outside the mask. Inline: the
    // search asks for nearly every cell it reads.
    bool Test(int x, int y) const {
        // In 64 bits: a position far from the origin must not wrap back into the mask.
        const long long i = static_cast<long long>(x) - _originOffsetX;
        const long long j = static_cast<long long>(y) - _originOffsetY;
        if (i < 0 || j < 0 || i >= _matrixWidth || j >= _matrixHeight) {
            return false;
        }
        return _matrix[static_cast<size_t>(i) * static_cast<size_t>(_matrixHeight) + static_cast<size_t>(j)] !=
               0;
    }

    int Width() const { return _matrixWidth; }
    int Height() const { return _matrixHeight; }
    BoardPos Origin() const { return {_originOffsetX, _originOffsetY}; }

private:
    int _matrixWidth = 0;
    int _matrixHeight = 0;
    int _originOffsetX = 0;
    int _originOffsetY = 0;
    std::vector<char> _matrix; // column-major like [width, height]: (i, j) at i * height + j
};

} // namespace rw::board
