/*
 * Turns the text of one level file into a PipesLevelData, or logs an error and gives nothing, so a
 * half-read level never gets out. Syntax errors show up as a discarded parse, and missing or
 * wrongly typed fields are caught by the single handler around the reads. Cell positions are not
 * checked against the size here; PipesModel skips entries that lie outside the grid.
 */
#include "minigames/pipes/PipesLevelData.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace rw::minigames {

namespace {
// The position of a name must equal its PipeSlotType value, because the parser casts the index to
// the enum and PipeSlotTypeName indexes back.
constexpr std::array<const char*, 8> kTypeNames = {"Empty", "Locked", "Start", "End", "Line", "Corner", "Cross", "Triple"};
}

bool IsMovableKind(PipeSlotType type) { return static_cast<int>(type) > static_cast<int>(PipeSlotType::End); }

const char* PipeSlotTypeName(PipeSlotType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(kTypeNames.size()) ? kTypeNames[static_cast<size_t>(index)] : "?";
}

std::optional<PipesLevelData> ParsePipesLevel(std::string_view text, const std::string& source) {
    // With exceptions turned off, bad syntax comes back as a discarded value instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        eng::Log::Error(eng::Cat("pipes level '", source, "' is not a JSON object"));
        return std::nullopt;
    }
    PipesLevelData level;
    try {
        const nlohmann::json& size = root.at("Size");
        level.SizeX = size.at(0).get<int>();
        level.SizeY = size.at(1).get<int>();
        for (const nlohmann::json& entry : root.value("Slots", nlohmann::json::array())) {
            SlotData slot;
            slot.X = entry.at("BoardPos").at(0).get<int>();
            slot.Y = entry.at("BoardPos").at(1).get<int>();
            const std::string type = entry.at("SlotType").get<std::string>();
            bool known = false;
            for (size_t k = 0; k < kTypeNames.size(); ++k) {
                if (type == kTypeNames[k]) {
                    slot.SlotType = static_cast<PipeSlotType>(k);
                    known = true;
                }
            }
            if (!known) {
                eng::Log::Error(eng::Cat("pipes level '", source, "': unknown slot type '", type, "'"));
                return std::nullopt;
            }
            // The default applies only when the key is absent; a value of the wrong type throws
            // and rejects the whole level.
            slot.Rotation = entry.value("Rotation", 0.0f);
            slot.RemoveOnLoad = entry.value("RemoveOnLoad", false);
            level.Slots.push_back(slot);
        }
    } catch (const nlohmann::json::exception& error) {
        eng::Log::Error(eng::Cat("pipes level '", source, "': ", error.what()));
        return std::nullopt;
    }
    if (level.SizeX < 0 || level.SizeY < 0) {
        eng::Log::Error(eng::Cat("pipes level '", source, "' has a negative size"));
        return std::nullopt;
    }
    return level;
}

} // namespace rw::minigames
