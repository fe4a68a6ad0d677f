#pragma once
// Interactive widgets: the Selectable base (interactable flag, colour transitions) and Button.
//
// State, recomputed on every pointer event and each frame: Disabled when not interactable
// (its own flag, or a CanvasGroup above with interactable false), else Pressed while the
// pointer went down on it and is still inside, else Selected while it is the event system's
// selection, else Highlighted while the pointer is inside, else Normal. With the ColorTint
// transition the target graphic's tint cross-fades to that state's colour x colorMultiplier
// over fadeDuration (unscaled time); the graphic's own color is left alone.
//
// Pointer presses select a selectable only when its navigation mode is not None (keyboard
// and pad navigation themselves are not implemented); input fields select themselves.

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace eng {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Navigation navigation;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Its own flag and every CanvasGroup above allow interaction.
    bool IsInteractable() const;

    // The graphic the transition tints; until one is set, the first graphic on the same
    // object (whenever it was added).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Applies the current state's transition; instant skips the fade.
    void ApplyState(bool instant);

private:
    bool _interactable = true;
    Handle<Graphic> _targetGraphic;
    bool _targetGraphicSet = false;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    bool _stateApplied = false;
    SelectionState _appliedState = SelectionState::Normal;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks it as the pointer would (when active and interactable).
    void Press();
};

} // namespace eng
