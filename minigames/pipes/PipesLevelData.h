#pragma once
// One pipes level as read from its file (docs/minigames.md): the grid's size and the cells that
// hold something; a cell without an entry is empty.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::minigames {

// Kinds above End are the movable kinds: they turn on a tap and get a random turn at load.
enum class PipeSlotType { Empty = 0, Locked = 1, Start = 2, End = 3, Line = 4, Corner = 5, Cross = 6, Triple = 7 };

bool IsMovableKind(PipeSlotType type);
const char* PipeSlotTypeName(PipeSlotType type);

struct SlotData {
    int X = 0;  // column, grows to the right
    int Y = 0;  // row, grows downward
    PipeSlotType SlotType = PipeSlotType::Empty;
    float Rotation = 0.0f;     // degrees; a positive angle turns the picture counter-clockwise
    bool RemoveOnLoad = false; // the piece is scattered to a drop cell at load
};

struct PipesLevelData {
    int SizeX = 0;  // columns
    int SizeY = 0;  // rows
    std::vector<SlotData> Slots;
};

// Parses a level file's text. A malformed text logs an error naming the source and gives nothing.
std::optional<PipesLevelData> ParsePipesLevel(std::string_view text, const std::string& source);

} // namespace rw::minigames
