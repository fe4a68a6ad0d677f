#pragma once
// The analytics data asset ("Data/AnalyticsData"): per-level codes that go into the names of
// three once-per-player events of the first levels (all gold cleared, the next-level button,
// continuing from the summary). A level without a row gets the code "100" and a warning.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"

namespace rw::core {

struct AnalyticsLevelData {
    int lvl = 0;
    int all_goldtiles_cleared = 0;
    int tap_next_level = 0;
    int summaryscreen_continue = 0;
    RW_FIELDS(lvl, all_goldtiles_cleared, tap_next_level, summaryscreen_continue)
};

struct AnalyticsDataSO {
    static constexpr std::string_view AssetPath = "Data/AnalyticsData";
    static constexpr std::string_view NotFoundText = "AnalyticsLevelData not found "; // warning
    static constexpr std::string_view MissingCode = "100";

    // Qualified: the member takes the row type's own name.
    std::vector<rw::core::AnalyticsLevelData> AnalyticsLevelData;
    RW_FIELDS(AnalyticsLevelData)

    // Codes in three digits ("050"), from the first row of that level.
    std::string GetAllGoldTIlesIndex(int level) const;
    std::string GetNextLevelCode(int level) const;
    std::string SummaryscreenContinueCode(int level) const;

    // The asset read from the store; nullptr (with the store's log line) when it is missing
    // or malformed.
    static std::shared_ptr<const AnalyticsDataSO> Load(std::string_view path = AssetPath);

private:
    const rw::core::AnalyticsLevelData* Find(int level) const;
};

} // namespace rw::core
