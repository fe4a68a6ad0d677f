#pragma once
// Named constants for every payload key of the event catalogue, so that a raiser and its
// handlers spell a key the same way: data->Set(EventKeys::form, ...), ob->Has(EventKeys::tab).

namespace rw::core::EventKeys {

#define RW_EVENT_KEY(key) inline constexpr const char* key = #key;
#include "core/EventKeys.def"

// Every key above, in the table's order.
inline constexpr const char* AllKeys[] = {
#define RW_EVENT_KEY(key) #key,
#include "core/EventKeys.def"
};

} // namespace rw::core::EventKeys
