/*
 * Turns pointer, selection and interactability changes into one visual state and tints a graphic
 * to match it. The event handlers record what happened in flags and then call ApplyState, which
 * derives the state afresh from those flags and starts a new tint only when the state differs from
 * the last one applied or an instant change is asked for. Update repeats that check every frame.
 * Button adds a click event guarded by the same interactability test.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Selectable::Awake() {
    RectTransform::Of(gameObject());
}

// The flag, not the stored handle, decides the fallback: passing null to SetTargetGraphic counts
// as a choice and ends the search on this object.
Graphic* Selectable::targetGraphic() const {
    return _targetGraphicSet ? _targetGraphic.Get() : gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyState(true);
}

// Drops the pointer and selection flags first, so the state applied here, and again on
// re-enabling, cannot come from an old press or hover.
void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
    ApplyState(true);
}

void Selectable::Update() {
    // CanvasGroup::interactable is a plain member, so a write to it calls nothing here; polling is
    // what picks it up.
    ApplyState(false);
}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) {
        return;
    }
    _interactable = value;
    if (!_interactable) {
        if (EventSystem* es = EventSystem::current();
            es && es->currentSelectedGameObject() == &gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    if (!_interactable) {
        return false;
    }
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) {
                continue;
            }
            if (!g->interactable) {
                return false;
            }
            // Read only after the group's own flag, so a group that ignores its parents can still
            // block. The other groups on this object are checked before the walk stops.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return true;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    _targetGraphicSet = true;
    ApplyState(true);
}

// The order of the tests is the priority: a widget both pressed and selected reports Pressed, and
// Disabled outranks everything.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_pointerDown) {
        return SelectionState::Pressed;
    }
    if (_hasSelection) {
        return SelectionState::Selected;
    }
    if (_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
    const SelectionState state = currentSelectionState();
    // _appliedState starts as Normal, so _stateApplied is what lets a first Normal state through.
    if (!instant && _stateApplied && state == _appliedState) {
        return;
    }
    _stateApplied = true;
    _appliedState = state;
    Graphic* graphic = targetGraphic();
    if (transition != Transition::ColorTint || !graphic) {
        return;
    }
    Color tint = colors.normalColor;
    switch (state) {
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    case SelectionState::Normal:
        break;
    }
    graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) {
        return;
    }
    if (IsInteractable() && navigation.mode != Navigation::Mode::None) {
        if (EventSystem* es = EventSystem::current()) {
            es->SetSelectedGameObject(&gameObject());
        }
    }
    // Recorded even when not interactable; Disabled hides it until interaction is allowed again.
    _pointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) {
        return;
    }
    _pointerDown = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    ApplyState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    ApplyState(false);
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) {
        return;
    }
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

} // namespace eng
