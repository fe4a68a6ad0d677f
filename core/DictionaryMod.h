#pragma once
// An ordered string-to-string pair list that stores as JSON: {"DictList":[{"Key":..,"Value":..}]}.
// Order and duplicates are whatever the list holds.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rw::core {

struct DictionaryPair {
    DictionaryPair() = default;
    DictionaryPair(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}

    std::string Key;
    std::string Value;

    bool operator==(const DictionaryPair&) const = default;
};

struct DictionaryMod {
    // No list until one is assigned or read. Written as an empty list when there is none; a
    // missing or null "DictList" reads as no list.
    std::optional<std::vector<DictionaryPair>> DictList;
};

void to_json(nlohmann::json& j, const DictionaryPair& pair);
void from_json(const nlohmann::json& j, DictionaryPair& pair);
void to_json(nlohmann::json& j, const DictionaryMod& mod);
void from_json(const nlohmann::json& j, DictionaryMod& mod);
void to_json(nlohmann::ordered_json& j, const DictionaryPair& pair);
void from_json(const nlohmann::ordered_json& j, DictionaryPair& pair);
void to_json(nlohmann::ordered_json& j, const DictionaryMod& mod);
void from_json(const nlohmann::ordered_json& j, DictionaryMod& mod);

} // namespace rw::core
