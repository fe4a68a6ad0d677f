/*
 * Computes world poses from parent-relative transforms, and implements hierarchy lookups, sibling
 * order and message sending. World position, rotation and scale are derived on demand by PoseOf,
 * which walks up to the root, or to the nearest kept pose, and combines the values on the way back
 * down. While a TransformPoseScope is open, poses are kept in one shared cache and reused. Changes
 * to parent, sibling order, active state and component registration go through Engine::Current(),
 * so these calls need a live engine.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TransformPoseScope.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns v about z and leaves z as it is; 90 degrees takes (1, 0) to (0, 1). Zero degrees returns v
// exactly, with no trigonometry or rounding.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) {
        return v;
    }
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

} // namespace

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    return _owner->_parent ? &_owner->_parent->_transform : nullptr;
}

namespace {

// World scale, rotation and position of a transform, worked out from the root down in one
// pass over its ancestors: the same sums and products, in the same order, as asking each
// parent in turn would make, with no recursion and no repeated walks up the tree.
struct WorldPose {
    Vec3 position;
    Vec3 scale;
    float rotation;
};

// Poses kept while a TransformPoseScope is open, by the object's slot; an entry counts only
// for the scope that wrote it and the object it was written for.
struct PoseCache {
    struct Entry {
        ObjectId id;
        uint64_t serial = 0;
        WorldPose pose;
    };
    int open = 0;
    // Starts at 0 and is raised before a scope's first use, so a default entry, whose serial is 0,
    // never matches.
    uint64_t serial = 0; // of the open scope
    std::vector<Entry> entries;
};

PoseCache& Poses() {
    static PoseCache cache;
    return cache;
}

// The slot index alone is not enough: a slot can pass to another object, so the full id must match
// too. The returned pointer goes into the entries vector and holds only until KeepPose grows it.
const WorldPose* CachedPose(const Transform& t) {
    const PoseCache& cache = Poses();
    const ObjectId id = t.gameObject().GetObjectId();
    if (cache.open == 0 || id.index >= cache.entries.size()) {
        return nullptr;
    }
    const PoseCache::Entry& e = cache.entries[id.index];
    return e.serial == cache.serial && e.id == id ? &e.pose : nullptr;
}

// A kept pose is not refreshed when a local value or a parent changes later in the same scope;
// readers get the kept one until the outermost scope closes.
void KeepPose(const Transform& t, const WorldPose& pose) {
    PoseCache& cache = Poses();
    if (cache.open == 0) {
        return;
    }
    const ObjectId id = t.gameObject().GetObjectId();
    if (id.index >= cache.entries.size()) {
        cache.entries.resize(id.index + 1);
    }
    cache.entries[id.index] = {id, cache.serial, pose};
}

WorldPose PoseOf(const Transform& t) {
    // The transforms up to the root, or up to the nearest one whose pose is kept. Most objects
    // sit a few levels deep; a small local array avoids a heap allocation there.
    constexpr size_t kInline = 32;
    const Transform* inlineChain[kInline];
    std::vector<const Transform*> longChain;
    size_t count = 0;
    const WorldPose* base = nullptr;
    for (const Transform* o = &t; o; o = o->parent()) {
        if ((base = CachedPose(*o))) {
            break;
        }
        if (count < kInline) {
            inlineChain[count] = o;
        } else {
            if (longChain.empty()) {
                // Reached at the 33rd transform: the 32 inline ones move over first, so that
                // longChain holds the whole chain in order and one pointer can serve both cases.
                longChain.assign(inlineChain, inlineChain + kInline);
            }
            longChain.push_back(o);
        }
        ++count;
    }
    // The transform's own pose was kept, so base is set and there is nothing to combine.
    if (count == 0) {
        return *base;
    }
    const Transform* const* chain = longChain.empty() ? inlineChain : longChain.data();
    WorldPose pose;
    size_t next = count;
    if (base) {
        // Copied before the loop below, because KeepPose may resize the entries and leave base
        // dangling.
        pose = *base;
    } else {
        const Transform& root = *chain[--next];
        pose = {root.localPosition, root.localScale, root.localRotation};
        KeepPose(root, pose);
    }
    // The chain runs from the object up, so counting down visits parents before children. With
    // three transforms and no base, index 2 seeds the pose and the loop handles 1, then 0.
    while (next-- > 0) {
        const Transform& c = *chain[next];
        const Vec3 l = c.localPosition;
        // Position comes first because it needs the parent's scale and rotation, which the next
        // statements overwrite. With a parent at (10, 0), scale 2 and rotation 90, a local (3, 0)
        // is scaled to (6, 0), turned to (0, 6) and lands at (10, 6).
        pose.position = pose.position + Rotate({l.x * pose.scale.x, l.y * pose.scale.y, l.z * pose.scale.z},
                                               pose.rotation);
        pose.scale = {c.localScale.x * pose.scale.x, c.localScale.y * pose.scale.y,
                      c.localScale.z * pose.scale.z};
        pose.rotation = pose.rotation + c.localRotation;
        KeepPose(c, pose);
    }
    return pose;
}

} // namespace

TransformPoseScope::TransformPoseScope() {
    PoseCache& cache = Poses();
    // Only the outermost scope takes a new serial, which makes all older entries stale without
    // clearing them. Nested scopes share its poses.
    if (cache.open++ == 0) {
        ++cache.serial;
    }
}

TransformPoseScope::~TransformPoseScope() {
    --Poses().open;
}

// Returns 0 when no scope is open; an open scope's serial is at least 1.
uint64_t TransformPoseScope::Open() {
    const PoseCache& cache = Poses();
    return cache.open > 0 ? cache.serial : 0;
}

// A per-axis product of the scales up the tree; rotations between the levels do not enter into it.
Vec3 Transform::lossyScale() const {
    return PoseOf(*this).scale;
}

float Transform::rotation() const {
    return PoseOf(*this).rotation;
}

Vec3 Transform::position() const {
    return PoseOf(*this).position;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const WorldPose pose = PoseOf(*this);
    const Vec3 s = pose.scale;
    return pose.position + Rotate({local.x * s.x, local.y * s.y, local.z * s.z}, pose.rotation);
}

// Undoes TransformPoint in reverse order: subtract the position, turn back, then divide by the
// scale. An axis with scale 0 has no inverse and gives 0 instead of infinity or NaN.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const WorldPose pose = PoseOf(*this);
    Vec3 d = Rotate(world - pose.position, -pose.rotation);
    Vec3 s = pose.scale;
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

int Transform::childCount() const {
    return static_cast<int>(_owner->_children.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return &_owner->_children[static_cast<size_t>(index)]->_transform;
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    GameObject* found = _owner->FindChild(nameOrPath);
    return found ? &found->_transform : nullptr;
}

// A null newParent makes the object a root. With worldPositionStays false the local values are
// left alone, so the object generally moves in the world.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? newParent->_owner : nullptr;
    if (target == _owner->_parent) {
        return;
    }
    // Walks up from the new parent; meeting this object there would close a loop, and the walks to
    // the root would never end.
    for (GameObject* p = target; p; p = p->_parent) {
        if (p == _owner) {
            Log::Error("Cannot make an object its own descendant");
            return;
        }
    }
    // One walk up the tree for the object's pose and one for the new parent's: the same values
    // as asking position, rotation and scale one by one, each of which walks again.
    const WorldPose pose = worldPositionStays ? PoseOf(*this) : WorldPose{};
    Engine::Current().Reparent(*_owner, target);
    if (worldPositionStays) {
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        const Transform* p = parent();
        if (p) {
            const WorldPose parentPose = PoseOf(*p);
            const Vec3 d = Rotate(pose.position - parentPose.position, -parentPose.rotation);
            const Vec3 s = parentPose.scale;
            // For a parent at x 4 with scale 2 and no rotation, a world x of 10 becomes local 3.
            localPosition = {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
            localRotation = pose.rotation - parentPose.rotation;
            localScale = {div(pose.scale.x, s.x), div(pose.scale.y, s.y), div(pose.scale.z, s.z)};
        } else {
            localPosition = pose.position;
            localRotation = pose.rotation;
            localScale = pose.scale;
        }
    }
}

int Transform::GetSiblingIndex() const {
    auto& siblings = Engine::Current().SiblingsOf(*_owner);
    auto it = std::find(siblings.begin(), siblings.end(), _owner);
    return static_cast<int>(it - siblings.begin());
}

// The object is taken out first, so the index counts among the remaining siblings: moving A to 2
// in A, B, C gives B, C, A. Out-of-range values are clamped to the first or last place.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = Engine::Current().SiblingsOf(*_owner);
    std::erase(siblings, _owner);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, _owner);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling() {
    // The size still includes this object, so it is one too many after the removal; the clamp in
    // SetSiblingIndex brings it back to the last place.
    SetSiblingIndex(static_cast<int>(Engine::Current().SiblingsOf(*_owner).size()));
}

// ---------------------------------------------------------------- GameObject

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Stored before the engine is told, since the engine works out the hierarchy state from this
    // flag.
    _activeSelf = active;
    Engine::Current().OnActiveChanged(*this);
}

// The root's name counts for the whole tree, so a child reports its new root's scene after being
// moved.
const std::string& GameObject::sceneName() const {
    const GameObject* root = this;
    while (root->_parent) {
        root = root->_parent;
    }
    return root->_sceneName;
}

// Inactive children are found too. Empty parts are skipped, so "/a//b" equals "a/b", while "" and
// "/" give null. The first child with a matching name is followed without backtracking: if two are
// named "a" and only the second holds "b", "a/b" finds nothing.
GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
    const GameObject* current = this;
    while (!nameOrPath.empty()) {
        auto slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const GameObject* next = nullptr;
        for (GameObject* child : current->_children) {
            if (child->_name == part) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    // Built from a list of ancestors rather than by recursion, so no tree is too deep for it.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->_parent) {
        chain.push_back(o);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) {
            path += '/';
        }
        path += (*it)->_name;
    }
    return path;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner link and the list entry are in place before RegisterComponent, so the engine
    // receives a component that already has its object.
    c->_gameObject = this;
    _components.push_back(std::move(component));
    // A component added to an object already marked for destruction is marked as well, so it goes
    // with the object.
    if (IsDestroying()) {
        c->_destroyRequested = true;
    }
    Engine::Current().RegisterComponent(*c);
    return c;
}

int GameObject::SendMessage(std::string_view name, const std::any& arg, SendMessageOptions options) {
    // Ids are collected first because a called operation may add or destroy components, which
    // would invalidate a loop over _components. Components gone by their turn are skipped, and
    // ones added meanwhile are not called.
    std::vector<ObjectId> ids;
    for (auto& c : _components) {
        ids.push_back(c->GetObjectId());
    }
    int answered = 0;
    for (ObjectId id : ids) {
        if (auto* c = static_cast<Component*>(ResolveObject(id))) {
            if (c->Call(name, arg)) {
                ++answered;
            }
        }
    }
    if (answered == 0 && options == SendMessageOptions::RequireReceiver) {
        Log::Error(Cat("SendMessage ", name, " has no receiver!"));
    }
    return answered;
}

// Goes depth first, each object before its children. The child list is taken after this object's
// own components have answered, so children they add are reached too. Inner calls never require a
// receiver, so a broadcast nobody answers logs one error at the top, not one per object.
int GameObject::BroadcastMessage(std::string_view name, const std::any& arg, SendMessageOptions options) {
    int answered = SendMessage(name, arg, SendMessageOptions::DontRequireReceiver);
    std::vector<ObjectId> children;
    for (GameObject* child : _children) {
        children.push_back(child->GetObjectId());
    }
    for (ObjectId id : children) {
        if (auto* child = static_cast<GameObject*>(ResolveObject(id))) {
            answered += child->BroadcastMessage(name, arg, SendMessageOptions::DontRequireReceiver);
        }
    }
    if (answered == 0 && options == SendMessageOptions::RequireReceiver) {
        Log::Error(Cat("BroadcastMessage ", name, " has no receiver!"));
    }
    return answered;
}

} // namespace eng
