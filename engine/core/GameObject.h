#pragma once
// A named object in the scene hierarchy: transform, tag, layer, active flag and components.
// Objects are created and owned by the Engine; hold a Handle<GameObject> to one you do not own.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Engine;
class GameObject;

// Position, scale and rotation about the z axis, relative to the parent object.
struct Transform {
    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    float localRotation = 0; // degrees about z

    GameObject& gameObject() const { return *_owner; }
    Transform* parent() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;
    // Maps a point from this transform's local space into world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view nameOrPath) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

private:
    friend class GameObject;
    GameObject* _owner = nullptr;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    // Kept per object, not walked up on every call: the engine recomputes it for the object and
    // its descendants whenever an active flag or a parent changes, before any component hears
    // of the change (so an Awake that looks at its children sees their new state).
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // The scene the object belongs to; objects kept across scene changes report "DontDestroyOnLoad".
    const std::string& sceneName() const;

    GameObject* parent() const { return _parent; }
    const std::vector<GameObject*>& children() const { return _children; }
    // A direct child by name, or a path of names separated by '/'.
    GameObject* FindChild(std::string_view nameOrPath) const;
    std::string Path() const;

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Calls the named operation on every component of this object that registered it.
    // Returns the number of components that answered.
    int SendMessage(std::string_view name, const std::any& arg = {},
                    SendMessageOptions options = SendMessageOptions::RequireReceiver);
    int SendMessage(std::string_view name, SendMessageOptions options) {
        return SendMessage(name, {}, options);
    }
    // The same on this object and every descendant.
    int BroadcastMessage(std::string_view name, const std::any& arg = {},
                         SendMessageOptions options = SendMessageOptions::RequireReceiver);

private:
    friend class Engine;
    friend struct Transform;
    GameObject() { _transform._owner = this; }

    Component* AttachComponent(std::unique_ptr<Component> component);
    void DetachChild(GameObject* child);

    std::string _name;
    std::string _sceneName;
    bool _activeSelf = true;
    bool _activeInHierarchy = true; // _activeSelf and every ancestor's
    Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <typename T, typename... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AttachComponent(std::move(component)));
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->IsDestroying()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (c->IsDestroying()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    if (auto* t = GetComponent<T>()) {
        return t;
    }
    for (auto* child : _children) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <typename T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent) {
        if (auto* t = o->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

} // namespace eng
