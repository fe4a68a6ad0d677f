#pragma once
// Base of behaviour attached to a GameObject. The engine calls the virtual steps below;
// the full order is written down once, in Engine.h.
//
// Life cycle of one component:
//   Awake      when it is added to an object that is active in the hierarchy, else when the
//              object first becomes active;
//   OnEnable   after Awake and whenever it (or its object) becomes enabled and active again;
//   Start      once, in the first frame step after it became enabled and active, before its
//              first Update;
//   Update, LateUpdate, FixedUpdate   each frame step (FixedUpdate per fixed step) while it
//              is enabled and its object is active;
//   OnDisable  when it or its object stops being enabled/active, and before OnDestroy;
//   OnDestroy  at the end of the frame in which it (or its object) was destroyed, if it woke.
// Focus, pause and quit notices reach every awake component that is not destroyed.
//
// A class that does not override Update, LateUpdate or FixedUpdate runs the empty one here
// once; that marks the step as not needed and the engine skips it for that component from
// then on, so the frame's walks cost nothing for the many components without a step. An
// override that calls its base's step must therefore call an override, never this one.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
struct Transform;

class Component : public Object {
public:
    using CallFn = std::function<void(const std::any&)>;

    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake, not destroyed, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- Waiting routines (see Routine.h). They end when this component is destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    // --- Calls by name. A component registers named operations; SendMessage on its object
    // reaches them; Invoke calls one of its own after a delay (scaled time).
    void RegisterCall(std::string name, CallFn fn);
    void RegisterCall(std::string name, std::function<void()> fn);
    bool HasCall(std::string_view name) const;
    // Runs the named operation at once; false when this component has none of that name.
    bool Call(std::string_view name, const std::any& arg = {});
    void Invoke(std::string name, float delaySeconds);
    void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { _noSteps |= NoUpdate; }
    virtual void LateUpdate() { _noSteps |= NoLateUpdate; }
    virtual void FixedUpdate() { _noSteps |= NoFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool _startQueued = false;
    // The steps this component's class leaves empty (see the header comment).
    enum : uint8_t { NoUpdate = 1, NoLateUpdate = 2, NoFixedUpdate = 4 };
    uint8_t _noSteps = 0;
    size_t _updateIndex = 0; // position in the engine's update list
    // Position in each of the engine's step lists (FixedUpdate, Update, LateUpdate), or
    // NotInStepList once it has left that list.
    static constexpr size_t NotInStepList = static_cast<size_t>(-1);
    size_t _stepIndex[3] = {NotInStepList, NotInStepList, NotInStepList};
    std::unordered_map<std::string, CallFn> _calls;
};

} // namespace eng
