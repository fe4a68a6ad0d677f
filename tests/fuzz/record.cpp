// The stored profile record (core/Record.h's reader over the whole saved profile), as the
// profile load reads a decoded save. Reading is tolerant, so any JSON object gives a record;
// what the reader keeps must then be stable: writing the record, reading that back and
// writing again gives the same text.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "profile/StandaloneSavedData.h"
#include "tests/fuzz/FuzzSupport.h"

using rw::profile::StandaloneSavedData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwfuzz::Setup();
    nlohmann::ordered_json parsed;
    StandaloneSavedData record;
    try {
        parsed = nlohmann::ordered_json::parse(rwfuzz::Text(data, size));
        record = parsed.get<StandaloneSavedData>();
    } catch (const std::exception&) {
        return 0; // not JSON, or not an object: the load reports the save as unreadable
    }
    const std::string written = nlohmann::ordered_json(record).dump();
    const auto again = nlohmann::ordered_json::parse(written).get<StandaloneSavedData>();
    if (nlohmann::ordered_json(again).dump() != written) {
        rwfuzz::Broken("a stored record does not read back as it was written");
    }
    return 0;
}
