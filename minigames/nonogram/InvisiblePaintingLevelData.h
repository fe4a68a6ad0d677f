#pragma once
// One nonogram level as read from its file (docs/minigames.md): the picture's cells of a square
// field, the number of clue places per line and the layout's offset.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::minigames {

struct InvisiblePaintingSlotData {
    int X = 0;             // column, 0 = leftmost
    int Y = 0;             // row, 0 = top
    bool Checked = false;  // the cell belongs to the picture
};

struct InvisiblePaintingLevelData {
    std::vector<InvisiblePaintingSlotData> Slots;
    int FieldSize = 0;   // N, cells per side
    int DigitsSize = 0;  // D, clue places per row and per column
    int Dx = 0;
    int Dy = 0;
};

// Parses a level file's text. A malformed text or a field size below 1 logs an error naming
// the source and gives nothing.
std::optional<InvisiblePaintingLevelData> ParseInvisiblePaintingLevel(std::string_view text, const std::string& source);

} // namespace rw::minigames
