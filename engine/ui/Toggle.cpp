/*
 * Switches toggles on and off and keeps the members of a group consistent. Each change of state
 * passes through Toggle::Set, which consults the group, then fades the checkmark and raises
 * onValueChanged. The group answers by calling Set(false) on the other members, so the two classes
 * call into each other; this ends because Set returns early when the value does not change.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kFadeSeconds = 0.1f;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.Get()) {
        g->RegisterToggle(*this);
        g->EnsureValidState();
    }
    // Runs after the group has settled the state, and without a fade, so the checkmark does not
    // animate when the widget is enabled.
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) {
        g->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = _group.Get(); old && old != newGroup) {
        old->UnregisterToggle(*this);
    }
    _group = newGroup;
    // A disabled toggle just stores the group; OnEnable registers it later.
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(*this);
        if (_isOn && newGroup->isActiveAndEnabled()) {
            newGroup->NotifyToggleOn(*this);
        }
    }
}

void Toggle::Set(bool value, bool notify) {
    const bool before = _isOn;
    if (before == value) {
        return;
    }
    _isOn = value;
    ToggleGroup* g = _group.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // _isOn already holds the new value, so AnyTogglesOn counts it. Switching off the last
        // toggle finds none on and puts it back to true, and the comparison with before then ends
        // the call without an event. If A goes on while B is on, B's nested Set(false) finds A on
        // and stays off, so B reports before A.
        if (_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            _isOn = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (_isOn == before) {
        return;
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (notify) {
        onValueChanged.Invoke(_isOn);
    }
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic.Get()) {
        g->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!_isOn);
}

// ---------------------------------------------------------------- ToggleGroup

std::vector<Toggle*> ToggleGroup::Live() const {
    std::vector<Toggle*> out;
    for (const auto& h : _toggles) {
        if (Toggle* t = h.Get()) {
            out.push_back(t);
        }
    }
    return out;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [](const Handle<Toggle>& h) { return !h.Get(); });
    if (std::find(_toggles.begin(), _toggles.end(), Handle<Toggle>(&toggle)) == _toggles.end()) {
        _toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [&](const Handle<Toggle>& h) { return !h.Get() || h.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Live() builds a separate list, so a listener that registers or unregisters toggles does not
    // disturb this loop.
    for (Toggle* t : Live()) {
        if (t != &toggle) {
            t->Set(false, notify);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Live()) {
        if (t->isOn()) {
            return true;
        }
    }
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live()) {
        if (t->isOn()) {
            out.push_back(t);
        }
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Otherwise the last Set(false) would find no toggle on and turn itself back on.
    const bool old = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : Live()) {
        t->Set(false, notify);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    const auto live = Live();
    if (!allowSwitchOff && !AnyTogglesOn() && !live.empty()) {
        live.front()->SetIsOn(true);
    }
    // More than one on (set up that way): keep the first.
    const auto on = ActiveToggles();
    if (on.size() > 1) {
        // Called directly because Set(true) on a toggle that is already on returns before it
        // reaches the group.
        NotifyToggleOn(*on.front());
    }
}

} // namespace eng
