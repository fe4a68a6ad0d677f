/*
 * Forwards a component's requests to the running engine and keeps its own table of named calls.
 * Routines and delayed calls live in the engine under this component's object id, which is how
 * teardown finds them; an Invoke comes back later through Call.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Transform& Component::transform() const {
    return _gameObject->transform();
}

const std::string& Component::name() const {
    return _gameObject->name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Without an owner object only the flag changes; UpdateEnabledState reads it when the
    // component is registered.
    if (_gameObject && Engine::HasCurrent()) {
        Engine::Current().OnComponentEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    // The engine sets this flag just before OnEnable and clears it just before OnDisable, so it
    // already covers awake, enabled and active.
    return _enabledCalled && !IsDestroying();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().routines().Start(GetObjectId(), std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) {
    routine.Stop();
}

void Component::StopAllCoroutines() {
    Engine::Current().routines().StopOwnedBy(GetObjectId());
}

void Component::RegisterCall(std::string name, CallFn fn) {
    // Registering a name again replaces the earlier function.
    _calls[std::move(name)] = std::move(fn);
}

void Component::RegisterCall(std::string name, std::function<void()> fn) {
    _calls[std::move(name)] = [fn = std::move(fn)](const std::any&) { fn(); };
}

bool Component::HasCall(std::string_view name) const {
    return _calls.find(std::string(name)) != _calls.end();
}

bool Component::Call(std::string_view name, const std::any& arg) {
    auto it = _calls.find(std::string(name));
    if (it == _calls.end()) {
        return false;
    }
    CallFn fn = it->second; // the call may re-register itself
    fn(arg);
    return true;
}

void Component::Invoke(std::string name, float delaySeconds) {
    // A repeat of 0 makes the call run once.
    Engine::Current().InvokeComponent(this, std::move(name), delaySeconds, 0);
}

void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds) {
    Engine::Current().InvokeComponent(this, std::move(name), delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view name) {
    // An empty name cancels all of this component's pending calls.
    Engine::Current().CancelInvokes(GetObjectId(), name);
}

void Component::CancelInvoke() {
    Engine::Current().CancelInvokes(GetObjectId());
}

bool Component::IsInvoking(std::string_view name) const {
    return Engine::Current().IsInvoking(GetObjectId(), name);
}

} // namespace eng
