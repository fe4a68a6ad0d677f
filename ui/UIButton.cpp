/*
 * Turns a push on the engine button into a named call on an ancestor object, with a pause between
 * clicks. Two states work side by side: _active, cleared by OnClick and set again by
 * antiMuliClick, decides whether a click counts, while the engine button's interactable flag is
 * also switched from outside through Disable, Enable and EnableForce. Awake has to run first,
 * since it fills the handles through which the other methods reach the button and caption.
 */
#include "ui/UIButton.h"

#include "core/EventKeys.h"
#include "core/UIConsts.h"
#include "engine/core/Log.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

using core::UIConsts;

UIButton::UIButton() {
    // The string must match the one OnClick passes to Invoke, which looks the call up by name.
    RegisterCall("antiMuliClick", [this] { antiMuliClick(); });
}

void UIButton::Awake() {
    _btn = gameObject().GetComponent<eng::Button>();
    if (eng::Button* button = _btn.Get()) {
        // The listener holds a handle instead of a bare this, so a click after this component is
        // gone does nothing.
        const eng::Handle<UIButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) {
                b->OnClick();
            }
        });
        button->navigation.mode = eng::Navigation::Mode::None;
    }
    eng::GameObject* label = HelperFunctions::GetChildGameObject(&gameObject(), LabelObjectName, false);
    _txt = label ? label->GetComponent<eng::Text>() : nullptr;
}

std::string UIButton::Label() const {
    const eng::Text* text = _txt.Get();
    return text ? text->text : std::string{};
}

void UIButton::SetLabel(const std::string& text) {
    if (eng::Text* label = _txt.Get()) {
        label->text = text;
    }
}

void UIButton::Disable() {
    if (eng::Button* button = _btn.Get()) {
        button->SetInteractable(false);
    }
}

void UIButton::Enable() {
    if (!_active) {
        return;
    }
    if (eng::Button* button = _btn.Get()) {
        button->SetInteractable(true);
    }
}

bool UIButton::IsActive() const {
    const eng::Button* button = _btn.Get();
    return _active && button && button->IsInteractable();
}

void UIButton::EnableForce() {
    if (eng::Button* button = _btn.Get()) {
        button->SetInteractable(true);
    }
}

void UIButton::OnClick() {
    if (!_active) {
        return;
    }
    // A refused click returns before the sound and the cool-down, so the next one is judged
    // afresh.
    if (IWindowFlow* flow = CurrentWindowFlow(); flow && !flow->IsClickAllowed(gameObject().name())) {
        return;
    }
    if (ClickSound) {
        PlayUiSound(ClickSoundName);
    }
    // Cleared before the message goes out, so a click raised inside the receiver's handler is
    // already ignored.
    _active = false;
    if (UIConsts::ENABLED_INTERACTABLE) {
        if (eng::Button* button = _btn.Get()) {
            button->SetInteractable(false);
        }
    }
    Invoke("antiMuliClick", UIConsts::ANTI_MULTI_CKLICK_TIMEOUT);
    SendMessageOnClick(Receiver());
}

eng::GameObject* UIButton::Receiver() const {
    eng::GameObject* receiver = gameObject().parent();
    // The parent is step 1, so CascadeLevel 3 climbs twice more, to the parent's grandparent.
    for (int steps = 1; receiver && steps < CascadeLevel; ++steps) {
        receiver = receiver->parent();
    }
    return receiver;
}

void UIButton::SendMessageOnClick(eng::GameObject* receiver) {
    const std::string operation = gameObject().name() + OnClickSuffix;
    if (!receiver) {
        eng::Log::Error(eng::Cat("UIButton ", gameObject().Path(), ": no object ",
                                 CascadeLevel < 1 ? 1 : CascadeLevel, " levels up to receive ", operation));
        return;
    }
    receiver->SendMessage(operation);
}

void UIButton::antiMuliClick() {
    // Set even when the button stays non-interactable, because Enable does nothing while this is
    // false.
    _active = true;
    if (UIConsts::ENABLED_INTERACTABLE && !_disableAfterClick) {
        if (eng::Button* button = _btn.Get()) {
            button->SetInteractable(true);
        }
    }
}

void UIButton::OnAdShowing(const core::EventDataPtr& ob) {
    if (!ob || !ob->Has(core::EventKeys::AD)) {
        return;
    }
    if (ob->Get<bool>(core::EventKeys::state)) {
        Disable();
    } else {
        Enable();
    }
}

} // namespace rw::ui
