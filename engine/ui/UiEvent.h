#pragma once
// A list of listeners that a widget raises (a button's click, a toggle's new value).
//
// Listeners are std::function, which cannot be compared, so AddListener returns an id that
// RemoveListener takes. Invoke calls the listeners present when it starts, in the order added;
// a listener may add or remove listeners (also itself) while it runs: a removed one that has
// not run yet is skipped, an added one runs from the next Invoke.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <typename... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // Copies would share listener entries; replace an event by moving a fresh one in.
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;

    int AddListener(Listener listener) {
        const int id = _nextId++;
        _listeners.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
    void RemoveListener(int id) {
        for (auto& e : _listeners) {
            if (e->id == id) {
                e->live = false;
            }
        }
        std::erase_if(_listeners, [id](const auto& e) { return e->id == id; });
    }
    void RemoveAllListeners() {
        for (auto& e : _listeners) {
            e->live = false;
        }
        _listeners.clear();
    }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = _listeners;
        for (const auto& e : snapshot) {
            if (e->live && e->fn) {
                e->fn(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> _listeners;
    int _nextId = 1;
};

} // namespace eng
