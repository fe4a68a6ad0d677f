#pragma once
// A bounded cache that forgets the least recently used entry first. Renderers keep their
// rasterised texts in one, so a text drawn every frame is rasterised once and a stream of
// changing texts (a counting score) cannot grow memory without bound.
//
// Values are destroyed when evicted or cleared; a value owning a device resource releases it
// in its destructor. Pointers from Find stay valid until the next Insert or Clear.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace eng {

template <typename Key, typename Value, typename Hash = std::hash<Key>> class LruCache {
public:
    explicit LruCache(size_t capacity) : _capacity(capacity < 1 ? 1 : capacity) {}

    // Marks the entry used; null (and a miss counted) when absent.
    Value* Find(const Key& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            ++_misses;
            return nullptr;
        }
        ++_hits;
        _order.splice(_order.begin(), _order, it->second);
        return &it->second->second;
    }

    Value& Insert(Key key, Value value) {
        if (auto it = _index.find(key); it != _index.end()) {
            it->second->second = std::move(value);
            _order.splice(_order.begin(), _order, it->second);
            return it->second->second;
        }
        while (_order.size() >= _capacity) {
            _index.erase(_order.back().first);
            _order.pop_back();
            ++_evictions;
        }
        _order.emplace_front(std::move(key), std::move(value));
        _index.emplace(_order.front().first, _order.begin());
        return _order.front().second;
    }

    void Clear() {
        _index.clear();
        _order.clear();
    }

    size_t size() const { return _order.size(); }
    size_t capacity() const { return _capacity; }
    long long hits() const { return _hits; }
    long long misses() const { return _misses; }
    long long evictions() const { return _evictions; }

private:
    using Entry = std::pair<Key, Value>;
    size_t _capacity;
    std::list<Entry> _order; // most recent first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> _index;
    long long _hits = 0;
    long long _misses = 0;
    long long _evictions = 0;
};

} // namespace eng
