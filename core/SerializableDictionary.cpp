/*
 * Only logs: the cut itself is left to from_json, so 3 keys and 5 values report 3 here.
 */
#include "core/SerializableDictionary.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rw::core::detail {

void ReportLengthMismatch(size_t keyCount, size_t valueCount) {
    eng::Log::Warning(eng::Cat("SerializableDictionary: ", keyCount, " keys but ", valueCount,
                               " values, cut to ", std::min(keyCount, valueCount)));
}

} // namespace rw::core::detail
