/*
 * Converts the pair list to and from JSON for both nlohmann::json and nlohmann::ordered_json. The
 * templates hold the logic once, and the overloads at the end are what the library finds by
 * argument-dependent lookup, also for each pair inside the list.
 */
#include "core/DictionaryMod.h"

namespace rw::core {

namespace {

template <typename Json> void WritePair(Json& j, const DictionaryPair& pair) {
    j = Json::object();
    j["Key"] = pair.Key;
    j["Value"] = pair.Value;
}

// Both members are required: at() throws when one is missing, and get throws when it is not a
// string.
template <typename Json> void ReadPair(const Json& j, DictionaryPair& pair) {
    pair.Key = j.at("Key").template get<std::string>();
    pair.Value = j.at("Value").template get<std::string>();
}

template <typename Json> void WriteMod(Json& j, const DictionaryMod& mod) {
    j = Json::object();
    // No list and an empty list both give {"DictList":[]}, so a record without a list reads back
    // with an empty one.
    j["DictList"] = mod.DictList ? *mod.DictList : std::vector<DictionaryPair>{};
}

template <typename Json> void ReadMod(const Json& j, DictionaryMod& mod) {
    if (j.is_null()) {
        mod.DictList.reset();
        return;
    }
    if (!j.is_object()) {
        (void)j.at("DictList"); // lets the JSON library report the wrong type, as for any record
    }
    auto it = j.find("DictList");
    if (it == j.end() || it->is_null()) {
        mod.DictList.reset();
        return;
    }
    // The whole list is built before it is assigned, so a bad pair throws and leaves the previous
    // list in place.
    mod.DictList = it->template get<std::vector<DictionaryPair>>();
}

} // namespace

void to_json(nlohmann::json& j, const DictionaryPair& pair) {
    WritePair(j, pair);
}
void from_json(const nlohmann::json& j, DictionaryPair& pair) {
    ReadPair(j, pair);
}
void to_json(nlohmann::json& j, const DictionaryMod& mod) {
    WriteMod(j, mod);
}
void from_json(const nlohmann::json& j, DictionaryMod& mod) {
    ReadMod(j, mod);
}
void to_json(nlohmann::ordered_json& j, const DictionaryPair& pair) {
    WritePair(j, pair);
}
void from_json(const nlohmann::ordered_json& j, DictionaryPair& pair) {
    ReadPair(j, pair);
}
void to_json(nlohmann::ordered_json& j, const DictionaryMod& mod) {
    WriteMod(j, mod);
}
void from_json(const nlohmann::ordered_json& j, DictionaryMod& mod) {
    ReadMod(j, mod);
}

} // namespace rw::core
