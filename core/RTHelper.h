#pragma once

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/SerializableDictionary.h"

namespace rw::core {

struct RTHelper {
    // Pairs the key at position i of the sequence with element i of the value list, adding the
    // pairs in order to a new hash map. A key met twice throws std::invalid_argument; a value
    // list shorter than the key sequence throws std::out_of_range.
    template <typename KeySequence, typename TValue>
    static auto CreateDictionary(const KeySequence& keys, const std::vector<TValue>& values) {
        using TKey = std::decay_t<decltype(*std::begin(keys))>;
        std::unordered_map<TKey, TValue> map;
        size_t i = 0;
        for (const auto& key : keys) {
            if (i >= values.size()) {
                throw std::out_of_range("index");
            }
            if (!map.emplace(key, values[i]).second) {
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            detail::KeyText(key));
            }
            ++i;
        }
        return map;
    }
};

} // namespace rw::core
