/*
 * Builds the numeric parts of event names through one padding routine, and on waking loads the
 * code asset unless one is already set.
 */
#include "online/AnalyticsHolder.h"

namespace rw::core {

std::string AnalyticsHolder::Pad(long long value, int digits) {
    // Negated as unsigned, because negating the smallest long long would overflow.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string text = std::to_string(magnitude);
    // Padding only ever lengthens: 12345 asked for in 4 digits stays "12345".
    if (static_cast<int>(text.size()) < digits) {
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

std::string AnalyticsHolder::GetformattedLvlName(int level) {
    return "yy_" + Pad(level, 4);
}

std::string AnalyticsHolder::GetformattedLvl(int level) {
    return Pad(level, 3);
}

std::string AnalyticsHolder::GetformattedForCastleFinish(int number, bool needFormatCastle) {
    // Widened, so no number overflows.
    const long long wide = number;
    return needFormatCastle ? Pad(wide + 1, 2) : "_lvl_" + Pad(wide - 1, 3);
}

void AnalyticsHolder::Awake() {
    eng::Engine::Current().DontDestroyOnLoad(&gameObject());
    if (!data) {
        data = AnalyticsDataSO::Load();
    }
}

} // namespace rw::core
