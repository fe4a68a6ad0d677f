#pragma once
// The button behaviour of a power-up slot in the level HUD. Unlike UIButton it reports two
// gestures: a tap ("OnClick") and the start of a drag ("OnDragged", the player pulls the
// power-up out of its slot onto the board). Each is delivered by name: the operation
// "<button object name><message>" is called on the object CascadeLevel levels above the
// button (0 and 1: the parent), so the slot "PowerUpBomb" reaches "PowerUpBombOnClick" and
// "PowerUpBombOnDragged" on its dock.
//
// One gesture per ANTI_MULTI_CKLICK_TIMEOUT: the first one sets _active false and the end of
// the pause is a call by name on this component, so it dies with it. Unlike UIButton the pause
// leaves the control's interactable state alone: the dock decides that (a selected power-up's
// slot is not clickable until it is used or returned), and a control that is not interactable
// sends nothing.
//
// The push button on the same object (taken in Awake, navigation off) is only the control that
// shows the state; its own onClick carries nothing. Main thread only.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace rw::ui {

class PowerUpUIButton : public eng::Component,
                        public eng::IPointerDownHandler,
                        public eng::IPointerClickHandler,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler {
public:
    static constexpr const char* ClickSoundName = "button_click";
    static constexpr const char* OnClickMessage = "OnClick";
    static constexpr const char* OnDraggedMessage = "OnDragged";

    PowerUpUIButton();

    bool ClickSound = true;
    int CascadeLevel = 1;

    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerClick(eng::PointerEventData& data) override;
    void OnBeginDrag(eng::PointerEventData& data) override;
    void OnDrag(eng::PointerEventData& data) override;

    // The gesture's delivery: nothing during the pause or while the control is not
    // interactable; otherwise the sound, the pause, and the call by name.
    void SendMessageToHandler(std::string_view message);
    void antiMuliClick();

    void Disable();
    // Interactable again; asked during the pause, at its end (unless disabled meanwhile).
    void Enable();
    bool IsActive() const;

    eng::Button* button() const { return _btn.Get(); }
    // The object that receives the calls, or nullptr when the chain of parents ends first.
    eng::GameObject* Receiver() const;

protected:
    void Awake() override;

private:
    bool _active = true;
    bool _enableWhenActive = false;
    eng::Handle<eng::Button> _btn;
};

} // namespace rw::ui
