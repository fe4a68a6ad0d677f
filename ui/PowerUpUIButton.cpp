#include "ui/PowerUpUIButton.h"

#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

using core::UIConsts;

PowerUpUIButton::PowerUpUIButton() {
    RegisterCall("antiMuliClick", [this] { antiMuliClick(); });
}

void PowerUpUIButton::Awake() {
    _btn = gameObject().GetComponent<eng::Button>();
    if (eng::Button* control = _btn.Get()) {
        control->navigation.mode = eng::Navigation::Mode::None;
    }
}

void PowerUpUIButton::OnPointerDown(eng::PointerEventData& /*data*/) {}

void PowerUpUIButton::OnPointerClick(eng::PointerEventData& data) {
    // A drag that comes back and ends on its own slot was a drag, not a tap.
    if (data.dragging) {
        return;
    }
    SendMessageToHandler(OnClickMessage);
}

void PowerUpUIButton::OnBeginDrag(eng::PointerEventData& /*data*/) {
    SendMessageToHandler(OnDraggedMessage);
}

void PowerUpUIButton::OnDrag(eng::PointerEventData& /*data*/) {}

void PowerUpUIButton::SendMessageToHandler(std::string_view message) {
    if (!_active) {
        return;
    }
    const eng::Button* control = _btn.Get();
    if (control && !control->IsInteractable()) {
        return;
    }
    // A tutorial that locks the interface lets only its own buttons through, these included.
    if (IWindowFlow* flow = CurrentWindowFlow(); flow && !flow->IsClickAllowed(gameObject().name())) {
        return;
    }
    if (ClickSound) {
        PlayUiSound(ClickSoundName);
    }
    _active = false;
    Invoke("antiMuliClick", UIConsts::ANTI_MULTI_CKLICK_TIMEOUT);
    const std::string operation = gameObject().name() + std::string(message);
    eng::GameObject* receiver = Receiver();
    if (!receiver) {
        eng::Log::Error(eng::Cat("PowerUpUIButton ", gameObject().Path(), ": no object ",
                                 CascadeLevel < 1 ? 1 : CascadeLevel, " levels up to receive ", operation));
        return;
    }
    receiver->SendMessage(operation);
}

eng::GameObject* PowerUpUIButton::Receiver() const {
    eng::GameObject* receiver = gameObject().parent();
    for (int steps = 1; receiver && steps < CascadeLevel; ++steps) {
        receiver = receiver->parent();
    }
    return receiver;
}

void PowerUpUIButton::antiMuliClick() {
    _active = true;
    if (_enableWhenActive) {
        _enableWhenActive = false;
        Enable();
    }
}

void PowerUpUIButton::Disable() {
    _enableWhenActive = false;
    if (eng::Button* control = _btn.Get()) {
        control->SetInteractable(false);
    }
}

void PowerUpUIButton::Enable() {
    if (!_active) {
        // Asked during the pause (a power-up used within 0.4 s of its drag): kept for its end,
        // or the slot would stay dead for the rest of the level.
        _enableWhenActive = true;
        return;
    }
    if (eng::Button* control = _btn.Get()) {
        control->SetInteractable(true);
    }
}

bool PowerUpUIButton::IsActive() const {
    const eng::Button* control = _btn.Get();
    return _active && control && control->IsInteractable();
}

} // namespace rw::ui
