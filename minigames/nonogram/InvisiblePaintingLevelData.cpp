/*
 * Turns a level's JSON text into a plain struct through three gates: the text must parse to an
 * object, its values must convert to their types, and the sizes must be usable. Failing one of
 * them logs the source and returns nullopt.
 */
#include "minigames/nonogram/InvisiblePaintingLevelData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace rw::minigames {

std::optional<InvisiblePaintingLevelData> ParseInvisiblePaintingLevel(std::string_view text, const std::string& source) {
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        eng::Log::Error(eng::Cat("nonogram level '", source, "' is not a JSON object"));
        return std::nullopt;
    }
    InvisiblePaintingLevelData level;
    try {
        level.FieldSize = root.value("FieldSize", 0);
        level.DigitsSize = root.value("DigitsSize", 0);
        level.Dx = root.value("Dx", 0);
        level.Dy = root.value("Dy", 0);
        for (const nlohmann::json& entry : root.value("Slots", nlohmann::json::array())) {
            InvisiblePaintingSlotData slot;
            // A missing coordinate throws and rejects the whole level, while a missing Checked
            // just means false.
            slot.X = entry.at("X").get<int>();
            slot.Y = entry.at("Y").get<int>();
            slot.Checked = entry.value("Checked", false);
            level.Slots.push_back(slot);
        }
    } catch (const nlohmann::json::exception& error) {
        eng::Log::Error(eng::Cat("nonogram level '", source, "': ", error.what()));
        return std::nullopt;
    }
    if (level.FieldSize < 1 || level.DigitsSize < 0) {
        eng::Log::Error(eng::Cat("nonogram level '", source, "' has no field"));
        return std::nullopt;
    }
    return level;
}

} // namespace rw::minigames
