#pragma once
// Conversions between SerializableDictionary and an ordinary hash map.

#include <unordered_map>
#include <vector>

#include "core/RTHelper.h"
#include "core/SerializableDictionary.h"

namespace rw::core {

struct KVPDictionaryExtensions {
    // Fails like RTHelper::CreateDictionary on a duplicate key or a short value list.
    template <typename TKey, typename TValue>
    static std::unordered_map<TKey, TValue> ToDictionary(const SerializableDictionary<TKey, TValue>& dict) {
        return RTHelper::CreateDictionary(dict.Keys(), dict.Values());
    }

    // Copies the keys and the values, each in the source's own enumeration order.
    template <typename Map>
    static SerializableDictionary<typename Map::key_type, typename Map::mapped_type>
    ToKVPList(const Map& dict) {
        std::vector<typename Map::key_type> keys;
        std::vector<typename Map::mapped_type> values;
        keys.reserve(dict.size());
        values.reserve(dict.size());
        for (const auto& [key, value] : dict) {
            keys.push_back(key);
            values.push_back(value);
        }
        return {std::move(keys), std::move(values)};
    }
};

} // namespace rw::core
