#pragma once
// A key-to-value map stored as two parallel lists, `keys` and `values`, so that a record holding
// one saves as plain lists: {"keys":[...],"values":[...]} in that order. The two lists are the
// whole state; nothing is indexed or rebuilt after reading.
//
// Entry i is keys[i] with values[i]; entry order is insertion order. Every lookup by key is a
// linear scan from index 0 with the key type's own ==, and with duplicate keys the first one
// wins. The key-based operations (Add, both Inserts, SetKeyAt, Set) refuse duplicates; the pair
// Add, the adopting constructor, direct changes through Keys()/Values() and reading from JSON
// do not check. A failed operation leaves the dictionary unchanged.
//
// The indexer maps onto two members: operator[] is the get (a missing key throws KeyNotFound,
// it never inserts), Set is the set (replaces in place, or appends a new key).
//
// Errors: std::out_of_range "i" for a bad index, std::invalid_argument for a duplicate key or a
// null key, KeyNotFound (message: the key's text) for a missing key. An enumeration key's text
// is its member name when an `EnumName(E)` overload can be found next to the enum (by ADL), else
// its integer value.
//
// Null keys only exist for key types that can hold no object (raw pointers, shared_ptr,
// optional). A std::string always holds a text (the empty text is an ordinary key), and a JSON
// null cannot be read into one, so string keys never meet the null-key refusal.
//
// Enumeration walks by position and reads Count again at every step, so changes made while
// enumerating are neither detected nor fatal; it yields copies of the pairs, so a change cannot
// leave the loop holding a dangling reference. An enumerator must not outlive its dictionary.
//
// Named dictionary types fix the two parameters and add nothing, so they store as the two lists:
//     struct DictChipUpgrades : rw::core::SerializableDictionary<int, int> {
//         using SerializableDictionary::SerializableDictionary;
//     };
// (or `using DictChipUpgrades = rw::core::SerializableDictionary<int, int>;`). The to_json and
// from_json below are found for both. Records are written with nlohmann::ordered_json so that
// their members keep the order they are written in.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Record.h"
#include "core/TypeTraits.h"

namespace rw::core {

// A lookup by key found no entry; what() is the key's text.
class KeyNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {


// Unqualified on purpose: an EnumName overload declared beside the enum is found by ADL.
template <typename E>
concept HasEnumName = std::is_enum_v<E> && requires(const E& e) {
    { EnumName(e) } -> std::convertible_to<std::string>;
};

template <typename K> std::string KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>) {
        if constexpr (HasEnumName<K>) {
            return std::string(EnumName(key));
        } else {
            return std::to_string(static_cast<long long>(key));
        }
    } else if constexpr (std::is_pointer_v<K>) {
        if (key == nullptr) {
            return "null";
        }
        if constexpr (std::is_convertible_v<K, std::string_view>) {
            return std::string(std::string_view(key));
        } else {
            std::ostringstream out;
            out << static_cast<const void*>(key);
            return out.str();
        }
    } else if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else if constexpr (IsOptional<K>::value) {
        return key ? KeyText(*key) : std::string("null");
    } else if constexpr (requires(std::ostream & out) { out << key; }) {
        std::ostringstream out;
        out << key;
        return out.str();
    } else {
        static_assert(sizeof(K) == 0, "a dictionary key needs a text for its error messages");
    }
}

template <typename K> bool IsNullKey(const K& key) {
    if constexpr (std::is_pointer_v<K> || IsSharedPtr<K>::value) {
        return key == nullptr;
    } else if constexpr (IsOptional<K>::value) {
        return !key.has_value();
    } else {
        return false;
    }
}

// Logs the repair of a stored dictionary whose lists differ in length.
void ReportLengthMismatch(size_t keyCount, size_t valueCount);

} // namespace detail

template <typename TKey, typename TValue> class SerializableDictionary {
    // std::vector<bool> cannot hand out references to its elements.
    static_assert(!std::is_same_v<TKey, bool> && !std::is_same_v<TValue, bool>,
                  "bool keys or values are not supported");

public:
    using KeyType = TKey;
    using ValueType = TValue;
    using KeyValuePair = std::pair<TKey, TValue>;

    class Enumerator;
    class Iterator;
    struct Sentinel {};

    SerializableDictionary() = default;
    // Adopts the two lists as they are; the caller keeps them paired.
    SerializableDictionary(std::vector<TKey> adoptedKeys, std::vector<TValue> adoptedValues)
        : keys(std::move(adoptedKeys)), values(std::move(adoptedValues)) {}

    // The live lists, not copies.
    std::vector<TKey>& Keys() { return keys; }
    const std::vector<TKey>& Keys() const { return keys; }
    std::vector<TValue>& Values() { return values; }
    const std::vector<TValue>& Values() const { return values; }

    int Count() const { return static_cast<int>(keys.size()); }
    bool IsReadOnly() const { return false; }

    // Indexer get: the value of the first entry with the key.
    TValue& operator[](const TKey& key) { return values.at(IndexOrThrow(key)); }
    const TValue& operator[](const TKey& key) const { return values.at(IndexOrThrow(key)); }

    // Indexer set: an existing key keeps its place and gets the value; a new key is appended.
    void Set(const TKey& key, TValue value) {
        int index;
        if (TryGetIndex(key, index)) {
            values.at(static_cast<size_t>(index)) = std::move(value);
        } else {
            Add(key, std::move(value));
        }
    }

    void SetKeyAt(int index, TKey key) {
        AssertIndexInBounds(index);
        if (!(key == keys[static_cast<size_t>(index)])) {
            AssertUniqueKey(key);
        }
        keys[static_cast<size_t>(index)] = std::move(key);
    }

    const TKey& GetKeyAt(int index) const {
        AssertIndexInBounds(index);
        return keys[static_cast<size_t>(index)];
    }

    void SetValueAt(int index, TValue value) {
        AssertIndexInBounds(index);
        values.at(static_cast<size_t>(index)) = std::move(value);
    }

    TValue& GetValueAt(int index) {
        AssertIndexInBounds(index);
        return values.at(static_cast<size_t>(index));
    }
    const TValue& GetValueAt(int index) const {
        AssertIndexInBounds(index);
        return values.at(static_cast<size_t>(index));
    }

    KeyValuePair GetPairAt(int index) const {
        AssertIndexInBounds(index);
        return KeyValuePair(keys[static_cast<size_t>(index)], values.at(static_cast<size_t>(index)));
    }

    void Clear() {
        keys.clear();
        values.clear();
    }

    void Insert(int index, TKey key, TValue value) {
        AssertUniqueKey(key);
        if (detail::IsNullKey(key)) {
            throw std::invalid_argument("Dictionary key cannot be null");
        }
        // Both lists must take the entry, or neither does.
        if (index < 0 || static_cast<size_t>(index) > keys.size() ||
            static_cast<size_t>(index) > values.size()) {
            throw std::out_of_range("index");
        }
        keys.insert(keys.begin() + index, std::move(key));
        values.insert(values.begin() + index, std::move(value));
    }

    // The new entry becomes the first.
    void Insert(TKey key, TValue value) { Insert(0, std::move(key), std::move(value)); }

    // The new entry becomes the last.
    void Add(TKey key, TValue value) { Insert(Count(), std::move(key), std::move(value)); }

    // Appends without the duplicate and null checks.
    void Add(const KeyValuePair& item) {
        keys.push_back(item.first);
        values.push_back(item.second);
    }

    bool Remove(const TKey& key) {
        int index;
        if (!TryGetIndex(key, index)) {
            return false;
        }
        EraseAt(static_cast<size_t>(index));
        return true;
    }

    // By key only: the pair's value is not compared.
    bool Remove(const KeyValuePair& item) { return Remove(item.first); }

    void RemoveAt(int index) {
        AssertIndexInBounds(index);
        EraseAt(static_cast<size_t>(index));
    }
    void RemoveLast() { RemoveAt(Count() - 1); }
    void RemoveFirst() { RemoveAt(0); }

    // False and the value type's default when the key is absent.
    bool TryGetValue(const TKey& key, TValue& value) const {
        int index;
        if (TryGetIndex(key, index)) {
            value = values.at(static_cast<size_t>(index));
            return true;
        }
        value = TValue{};
        return false;
    }

    bool ContainsValue(const TValue& value) const {
        for (const TValue& v : values) {
            if (v == value) {
                return true;
            }
        }
        return false;
    }

    bool ContainsKey(const TKey& key) const {
        int index;
        return TryGetIndex(key, index);
    }

    // By key only: the pair's value is not compared.
    bool Contains(const KeyValuePair& item) const { return ContainsKey(item.first); }

    // Writes the pairs in entry order to array[arrayIndex + i]. The room is checked first,
    // so a short array is refused with nothing written.
    void CopyTo(std::span<KeyValuePair> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) + keys.size() > array.size()) {
            throw std::out_of_range("arrayIndex");
        }
        for (int i = 0; i < Count(); ++i) {
            array[static_cast<size_t>(arrayIndex + i)] = GetPairAt(i);
        }
    }

    Enumerator GetEnumerator() const { return Enumerator(*this); }

    Iterator begin() const { return Iterator(*this); }
    Sentinel end() const { return {}; }

    // Forward-only, by position; Count is read again at every step. Once a step has failed,
    // every further step fails. Restarting is not supported.
    class Enumerator {
    public:
        explicit Enumerator(const SerializableDictionary& dict) : _dict(&dict) {}

        bool MoveNext() {
            if (_finished) {
                return false;
            }
            _position = _started ? _position + 1 : 0;
            _started = true;
            if (_position < _dict->Count()) {
                _current.emplace(_dict->GetPairAt(_position));
                return true;
            }
            _finished = true;
            _current.reset();
            return false;
        }

        // Throws std::bad_optional_access before the first step and after the last one.
        const KeyValuePair& Current() const { return _current.value(); }

        [[noreturn]] void Reset() { throw std::logic_error("not supported"); }

    private:
        const SerializableDictionary* _dict;
        int _position = -1;
        bool _started = false;
        bool _finished = false;
        std::optional<KeyValuePair> _current;
    };

    // The range-for form of the same walk: yields a copy of the pair at each position.
    class Iterator {
    public:
        explicit Iterator(const SerializableDictionary& dict) : _dict(&dict) {}
        KeyValuePair operator*() const { return _dict->GetPairAt(_position); }
        Iterator& operator++() {
            ++_position;
            return *this;
        }
        bool operator==(Sentinel) const { return _position >= _dict->Count(); }

    private:
        const SerializableDictionary* _dict;
        int _position = 0;
    };

protected:
    std::vector<TKey> keys;
    std::vector<TValue> values;

private:
    void AssertIndexInBounds(int index) const {
        if (index < 0 || index >= Count()) {
            throw std::out_of_range("i");
        }
    }

    void AssertUniqueKey(const TKey& key) const {
        if (ContainsKey(key)) {
            throw std::invalid_argument("There's already a key `" + detail::KeyText(key) +
                                        "` defined in the dictionary");
        }
    }

    bool TryGetIndex(const TKey& key, int& index) const {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                index = static_cast<int>(i);
                return true;
            }
        }
        index = -1;
        return false;
    }

    size_t IndexOrThrow(const TKey& key) const {
        int index;
        if (!TryGetIndex(key, index)) {
            throw KeyNotFound(detail::KeyText(key));
        }
        return static_cast<size_t>(index);
    }

    // Lists edited apart through Keys()/Values() may differ in length: refuse rather than
    // remove from one list only.
    void EraseAt(size_t index) {
        if (index >= values.size()) {
            throw std::out_of_range("i");
        }
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(index));
    }
};

// {"keys":[...],"values":[...]}; enumerations as their integers.
template <typename BasicJson, typename TKey, typename TValue>
void to_json(BasicJson& j, const SerializableDictionary<TKey, TValue>& dict) {
    j = BasicJson::object();
    j["keys"] = dict.Keys();
    j["values"] = dict.Values();
}

// Restores the two lists as stored, duplicates included. A missing or null list reads as
// empty; lists of different lengths are cut to the shorter one (logged), so that no later
// read by index runs past the end of the value list.
template <typename BasicJson, typename TKey, typename TValue>
void from_json(const BasicJson& j, SerializableDictionary<TKey, TValue>& dict) {
    std::vector<TKey> keys;
    std::vector<TValue> values;
    if (!j.is_null()) {
        if (!j.is_object()) {
            (void)j.at("keys"); // lets the JSON library report the wrong type, as for any record
        }
        // Through the stored-value reader, so a number that does not fit is refused here too.
        if (auto it = j.find("keys"); it != j.end() && !it->is_null()) {
            ReadStored(*it, keys);
        }
        if (auto it = j.find("values"); it != j.end() && !it->is_null()) {
            ReadStored(*it, values);
        }
    }
    if (keys.size() != values.size()) {
        detail::ReportLengthMismatch(keys.size(), values.size());
        const size_t n = std::min(keys.size(), values.size());
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(n), keys.end());
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(n), values.end());
    }
    dict.Keys() = std::move(keys);
    dict.Values() = std::move(values);
}

} // namespace rw::core
