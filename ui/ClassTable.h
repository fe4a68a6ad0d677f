#pragma once
// A table from an id to the class of controller to attach for it: the window factory asks it
// to put a new controller on the root of something it built from a layout file.
//
// A registration for an id that already has one replaces it and returns the previous factory,
// so a test can put a class of its own under an id and restore the previous one afterwards.
// Main thread only.

#include <functional>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"

namespace rw::ui {

template <typename Id, typename Base>
class ClassTable {
public:
    // Adds a new controller of the id's class to root and returns it.
    using Factory = std::function<Base*(eng::GameObject& root)>;

    Factory Register(Id id, Factory factory) {
        Factory previous = Remove(id);
        if (factory) {
            _table[id] = std::move(factory);
        }
        return previous;
    }
    template <typename T> Factory Register(Id id) {
        return Register(id, [](eng::GameObject& root) -> Base* { return root.AddComponent<T>(); });
    }
    // Takes the id's entry out; returns it.
    Factory Remove(Id id) {
        auto it = _table.find(id);
        if (it == _table.end()) {
            return {};
        }
        Factory previous = std::move(it->second);
        _table.erase(it);
        return previous;
    }
    bool Has(Id id) const { return _table.contains(id); }
    // A new controller of the id's class on root, or nullptr when the id has no class.
    Base* Attach(Id id, eng::GameObject& root) const {
        auto it = _table.find(id);
        if (it == _table.end()) {
            return nullptr;
        }
        Factory factory = it->second; // a copy: a factory may register further classes while it runs
        return factory(root);
    }

private:
    std::map<Id, Factory> _table;
};

} // namespace rw::ui
