/*
 * Shows and hides a text pop-up with fades, and creates it from a template when a tap first needs
 * it. The trigger keeps the text and a handle to the pop-up; the pop-up keeps its shown flag,
 * which decides whether the next tap opens or closes it.
 */
#include "hud/PopupTrigger.h"

#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "ui/UIHelper.h"

namespace rw::hud {

void AutosizedPopup::Awake() {
    Bind();
}

// Fills only the handles that are empty, so every public operation can call it first and work even
// before Awake has run.
void AutosizedPopup::Bind() {
    if (!text) {
        if (eng::GameObject* label = gameObject().FindChild("Text")) {
            text = label->GetComponent<eng::Text>();
        }
    }
    if (!canvasGroup) {
        auto* group = gameObject().GetComponent<eng::CanvasGroup>();
        canvasGroup = group ? group : gameObject().AddComponent<eng::CanvasGroup>();
    }
}

void AutosizedPopup::SetText(std::string_view value) {
    Bind();
    if (eng::Text* label = text.Get()) {
        label->text = std::string(value);
    }
}

void AutosizedPopup::ShowPopup() {
    Bind();
    _shown = true;
    gameObject().SetActive(true);
    eng::CanvasGroup* group = canvasGroup.Get();
    // Stops a fade-out still running, whose completion would otherwise switch the reopened object
    // off.
    eng::Tweens::Kill(&gameObject());
    // The time covers only the remaining part: from alpha 0.25 it is 0.2 x 0.75 = 0.15 s.
    ui::Helpers::FadeInCanvasGroup(&gameObject(), group, FadeTime * (1 - group->alpha), false);
}

void AutosizedPopup::HidePopup() {
    Bind();
    _shown = false;
    eng::CanvasGroup* group = canvasGroup.Get();
    eng::Tweens::Kill(&gameObject());
    // The completion runs later, so it holds a handle and checks it instead of a raw pointer.
    const eng::Handle<eng::GameObject> self(&gameObject());
    ui::Helpers::FadeOutCanvasGroup(&gameObject(), group, FadeTime * group->alpha, false).OnComplete([self] {
        if (eng::GameObject* object = self.Get()) {
            object->SetActive(false);
        }
    });
}

void AutosizedPopup::HidePopupForce() {
    Bind();
    _shown = false;
    eng::Tweens::Kill(&gameObject());
    canvasGroup->alpha = 0;
    gameObject().SetActive(false);
}

void PopupTrigger::SetTextId(std::string_view id) {
    SetText(core::Localer::GetText(id));
}

void PopupTrigger::SetText(std::string_view value) {
    _text = std::string(value);
    if (AutosizedPopup* popup = _popup.Get()) {
        popup->SetText(_text);
    }
}

// A pop-up that has been destroyed leaves the handle empty, so the next call builds a new one.
AutosizedPopup* PopupTrigger::GetPopupScript() {
    if (AutosizedPopup* popup = _popup.Get()) {
        return popup;
    }
    if (!popupTemplate) {
        return nullptr;
    }
    eng::GameObject* parent = parentForPopup ? parentForPopup.Get() : &gameObject();
    eng::GameObject* object = eng::Templates::Instantiate(
        *popupTemplate, parent, templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
    if (!object) {
        return nullptr;
    }
    auto* popup = object->GetComponent<AutosizedPopup>();
    if (!popup) {
        popup = object->AddComponent<AutosizedPopup>();
    }
    _popup = popup;
    popup->SetText(_text);
    // Starts at alpha 0 and not shown, so the first tap takes the show branch and fades in fully.
    popup->HidePopupForce();
    return popup;
}

void PopupTrigger::HidePopup() {
    if (AutosizedPopup* popup = _popup.Get()) {
        popup->HidePopup();
    }
}

void PopupTrigger::OnPointerClick(eng::PointerEventData& /*data*/) {
    if (!active || !enabled()) {
        return;
    }
    AutosizedPopup* popup = GetPopupScript();
    if (!popup) {
        return;
    }
    if (popup->shown()) {
        popup->HidePopup();
    } else {
        popup->ShowPopup();
    }
}

} // namespace rw::hud
