#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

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

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    if (auto* p = parent()) {
        Vec3 ps = p->lossyScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

float Transform::rotation() const {
    return parent() ? parent()->rotation() + localRotation : localRotation;
}

Vec3 Transform::position() const {
    return parent() ? parent()->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    return position() + Rotate({local.x * s.x, local.y * s.y, local.z * s.z}, rotation());
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 d = Rotate(world - position(), -rotation());
    Vec3 s = lossyScale();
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

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? newParent->_owner : nullptr;
    if (target == _owner->_parent) {
        return;
    }
    for (GameObject* p = target; p; p = p->_parent) {
        if (p == _owner) {
            Log::Error("Cannot make an object its own descendant");
            return;
        }
    }
    Vec3 world = position();
    float worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    Engine::Current().Reparent(*_owner, target);
    if (worldPositionStays) {
        SetPosition(world);
        localRotation = worldRotation - (parent() ? parent()->rotation() : 0.0f);
        Vec3 ps = parent() ? parent()->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
}

int Transform::GetSiblingIndex() const {
    auto& siblings = Engine::Current().SiblingsOf(*_owner);
    auto it = std::find(siblings.begin(), siblings.end(), _owner);
    return static_cast<int>(it - siblings.begin());
}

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
    SetSiblingIndex(static_cast<int>(Engine::Current().SiblingsOf(*_owner).size()));
}

// ---------------------------------------------------------------- GameObject

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent) {
        if (!o->_activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    Engine::Current().OnActiveChanged(*this);
}

const std::string& GameObject::sceneName() const {
    const GameObject* root = this;
    while (root->_parent) {
        root = root->_parent;
    }
    return root->_sceneName;
}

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
    return _parent ? _parent->Path() + "/" + _name : _name;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    if (IsDestroying()) {
        c->_destroyRequested = true;
    }
    Engine::Current().RegisterComponent(*c);
    return c;
}

int GameObject::SendMessage(std::string_view name, const std::any& arg, SendMessageOptions options) {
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
