#pragma once
// On/off widgets and the group that keeps at most one of its toggles on.
//
// A click flips isOn (when interactable). The checkmark `graphic` fades in or out (0.1 s, or
// at once with ToggleTransition::None). In an active group, turning one toggle on turns the
// others off (each reports its change); without allowSwitchOff the last toggle that is on
// cannot be clicked off, and then nothing is reported since nothing changed. The group
// turns its first toggle on when it starts with none on and switching off is not allowed.

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace eng {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Handle<Graphic> graphic; // the checkmark
    UiEvent<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void PlayEffect(bool instant);

    bool _isOn = false;
    Handle<ToggleGroup> _group;
};

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Without allowSwitchOff, at least one registered toggle is on.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Toggle*> Live() const;
    std::vector<Handle<Toggle>> _toggles;
};

} // namespace eng
