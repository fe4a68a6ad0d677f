/*
 * Translates analytics events to and from their names through one table built from the
 * RW_ANALYTICS_EVENT list, so both directions agree.
 */
#include "profile/AnalyticsEvent.h"

#include <array>
#include <utility>

namespace rw::profile {

namespace {

struct EventEntry {
    std::string_view name;
    AnalyticsEvent value;
};

#define RW_ANALYTICS_EVENT_ENTRY(name, value) EventEntry{#name, AnalyticsEvent::name},
constexpr EventEntry kEvents[] = {RW_ANALYTICS_EVENT(RW_ANALYTICS_EVENT_ENTRY)};
#undef RW_ANALYTICS_EVENT_ENTRY

// The list and AnalyticsEventCount have to change together, or the build stops here.
static_assert(std::size(kEvents) == AnalyticsEventCount);

// Lookups scan the list rather than index it by the stored number: a save may hold any int.
const EventEntry* Find(AnalyticsEvent value) {
    for (const EventEntry& entry : kEvents) {
        if (entry.value == value) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// A number without an entry comes out as its digits, which ParseAnalyticsEvent does not read back.
std::string EnumName(AnalyticsEvent value) {
    const EventEntry* entry = Find(value);
    return entry ? std::string(entry->name) : std::to_string(static_cast<int>(value));
}

bool IsKnown(AnalyticsEvent value) {
    return Find(value) != nullptr;
}

// The match is exact, upper and lower case included.
std::optional<AnalyticsEvent> ParseAnalyticsEvent(std::string_view name) {
    for (const EventEntry& entry : kEvents) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

} // namespace rw::profile
