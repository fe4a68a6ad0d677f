#pragma once
// Identity of engine-tracked things (game objects and components) and weak handles to them.
//
// Every object gets a slot in the engine's registry: an index and a generation. A Handle keeps
// the pair, never a pointer, and resolves through the registry on every access, so it reads as
// absent once its object has been swept away at the end of a frame (or its engine is gone).
// A handle to an object whose destruction was requested still resolves until that sweep, so
// code running later in the same frame can finish with it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

struct ObjectId {
    uint32_t index = 0; // 0 is never used: a default id resolves to nothing
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId GetObjectId() const { return _objectId; }
    // True once Destroy was asked for; the object is swept at the end of the frame.
    bool IsDestroying() const { return _destroyRequested; }

private:
    friend class Engine;
    friend class GameObject;
    ObjectId _objectId;
    bool _destroyRequested = false;
};

namespace detail {
// The running engine's registry as handles read it. The engine keeps this view current as its
// registry grows and empties it when it ends, so a look-up is a bounds check and a generation
// compare, inline, without reaching the engine.
struct RegistrySlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct RegistryView {
    const RegistrySlot* slots = nullptr;
    size_t count = 0;
};
inline constinit RegistryView g_registry;
// Moves on whenever a handle may stop resolving to what it resolved to before: an object leaves
// the registry, or an engine starts or ends. While it stands still every handle resolves as it
// did, so a cache of resolved handles is valid as long as the epoch it was filled in.
inline constinit uint64_t g_registryEpoch = 1;
} // namespace detail

// Looks an id up in the current engine; nullptr when the object is gone or no engine runs.
inline Object* ResolveObject(ObjectId id) {
    const detail::RegistryView& registry = detail::g_registry;
    if (id.index == 0 || id.index >= registry.count) {
        return nullptr;
    }
    const detail::RegistrySlot& slot = registry.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

template <typename T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) : _id(object ? object->GetObjectId() : ObjectId{}) {}

    // The id was taken from a T, so the object in that slot is a T while the generation matches.
    T* Get() const { return static_cast<T*>(ResolveObject(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    bool operator==(const Handle& other) const { return _id == other._id; }
    bool operator==(const T* other) const { return Get() == other; }

    template <typename U> Handle<U> As() const { return Handle<U>(dynamic_cast<U*>(Get())); }

private:
    ObjectId _id;
};

} // namespace eng
