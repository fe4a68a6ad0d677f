#pragma once
// Formats level and castle numbers into parts of analytics event names, and holds the
// analytics data asset (`data`) with the per-level codes. Its object survives scene changes.
// A holder made on demand (Instance() with none in the scene) reads the shipped asset when it
// is created; one placed with an asset keeps that asset.

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "online/AnalyticsDataSO.h"

namespace rw::core {

class AnalyticsHolder : public Singleton<AnalyticsHolder> {
public:
    std::shared_ptr<const AnalyticsDataSO> data;

    // "yy_" and the level in four digits: 5 gives "yy_0005".
    static std::string GetformattedLvlName(int level);
    // The level in three digits: 7 gives "007".
    static std::string GetformattedLvl(int level);
    // With needFormatCastle, number + 1 in two digits ("01"); otherwise "_lvl_" and
    // number - 1 in three digits ("_lvl_034" for 35).
    static std::string GetformattedForCastleFinish(int number, bool needFormatCastle);
    static bool LimitLevel(int level, int min, int max) { return min <= level && level <= max; }

    // The value in at least `digits` digits with leading zeros, a minus sign in front of a
    // negative value ("-005").
    static std::string Pad(long long value, int digits);

protected:
    void Awake() override;
};

} // namespace rw::core
