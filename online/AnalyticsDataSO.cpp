/*
 * Looks up per-level analytics codes in rows read from a JSON asset. Load builds the object once
 * and hands it out as const, and the three code getters share one lookup, Find, so a missing level
 * is logged and answered the same way in each.
 */
#include "online/AnalyticsDataSO.h"

#include "online/AnalyticsHolder.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::core {

// Linear scan, first match wins. The pointer refers into the vector, so it holds only while the
// rows are left unchanged.
const rw::core::AnalyticsLevelData* AnalyticsDataSO::Find(int level) const {
    for (const auto& row : AnalyticsLevelData) {
        if (row.lvl == level) {
            return &row;
        }
    }
    eng::Log::Warning(eng::Cat(NotFoundText, level));
    return nullptr;
}

std::string AnalyticsDataSO::GetAllGoldTIlesIndex(int level) const {
    const auto* row = Find(level);
    return row ? AnalyticsHolder::Pad(row->all_goldtiles_cleared, 3) : std::string(MissingCode);
}

std::string AnalyticsDataSO::GetNextLevelCode(int level) const {
    const auto* row = Find(level);
    return row ? AnalyticsHolder::Pad(row->tap_next_level, 3) : std::string(MissingCode);
}

std::string AnalyticsDataSO::SummaryscreenContinueCode(int level) const {
    const auto* row = Find(level);
    return row ? AnalyticsHolder::Pad(row->summaryscreen_continue, 3) : std::string(MissingCode);
}

std::shared_ptr<const AnalyticsDataSO> AnalyticsDataSO::Load(std::string_view path) {
    std::optional<nlohmann::json> json = eng::Assets::LoadJson(path);
    if (!json) {
        return nullptr;
    }
    // Conversion throws on a value of the wrong type; catching it here turns bad data into a null
    // result.
    try {
        auto data = std::make_shared<AnalyticsDataSO>();
        json->get_to(*data);
        return data;
    } catch (const std::exception& e) {
        eng::Log::Error(eng::Cat("Analytics data could not be read from ", path, ": ", e.what()));
        return nullptr;
    }
}

} // namespace rw::core
