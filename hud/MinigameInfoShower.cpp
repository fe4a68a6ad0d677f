/*
 * Fades the info panel in and out through its CanvasGroup's alpha and switches the panel object
 * off once it is hidden. Both click handlers pass through ShowPopup or HidePopup into FadeTo,
 * which holds IsLocked until the tween completes. The two Force methods skip the tween, so they
 * kill a running one and release the lock themselves. Awake has to run first, because it stores
 * the panel object the other methods need.
 */
#include "hud/MinigameInfoShower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

namespace rw::hud {

MinigameInfoShower::MinigameInfoShower() {
    RegisterCall("ButtonInfoOnClick", [this] { ButtonInfoOnClick(); });
    RegisterCall("CloseInfoOnClick", [this] { CloseInfoOnClick(); });
}

void MinigameInfoShower::Awake() {
    if (eng::CanvasGroup* group = Group.Get()) {
        _object = &group->gameObject();
        group->alpha = 0;
        _object->SetActive(false);
    }
}

void MinigameInfoShower::SetText(std::string_view text) {
    if (eng::Text* label = Text.Get()) {
        label->text = std::string(text);
    }
}

void MinigameInfoShower::FadeTo(float alpha, bool hideAtEnd) {
    eng::CanvasGroup* group = Group.Get();
    eng::GameObject* panel = _object.Get();
    if (!group || !panel) {
        return;
    }
    // A fade still running on the panel would go on writing alpha against the new one.
    eng::Tweens::Kill(panel);
    IsLocked = true;
    // The time follows the distance left: 0 to 1 takes 0.2 s, while 0.25 to 1 takes 0.75 * 0.2 =
    // 0.15 s.
    const float duration = std::fabs(alpha - group->alpha) * SHOW_HIDE_SPEED;
    const eng::Handle<MinigameInfoShower> self(this);
    const eng::Handle<eng::CanvasGroup> handle(group);
    eng::Tweens::Value(group->alpha, alpha, duration,
                       [handle](float a) {
                           if (handle) {
                               handle->alpha = a;
                           }
                       })
        .SetTarget(panel)
        .OnComplete([self, hideAtEnd] {
            if (MinigameInfoShower* s = self.Get()) {
                if (hideAtEnd && s->_object) {
                    s->_object->SetActive(false);
                }
                s->IsLocked = false;
            }
        });
}

void MinigameInfoShower::ShowPopup() {
    if (eng::GameObject* panel = _object.Get()) {
        // A finished hide leaves the panel inactive, so it is switched on before the fade.
        panel->SetActive(true);
    }
    FadeTo(1, false);
}

void MinigameInfoShower::HidePopup() {
    FadeTo(0, true);
}

void MinigameInfoShower::ShowPopupForce() {
    eng::GameObject* panel = _object.Get();
    if (!panel) {
        return;
    }
    panel->SetActive(true);
    eng::Tweens::Kill(panel);
    Group->alpha = 1;
    IsLocked = false;
}

void MinigameInfoShower::HidePopupForce() {
    IsLocked = false;
    eng::GameObject* panel = _object.Get();
    if (!panel) {
        return;
    }
    eng::Tweens::Kill(panel);
    Group->alpha = 0;
    panel->SetActive(false);
}

void MinigameInfoShower::ButtonInfoOnClick() {
    if (IsLocked || !Group) {
        return;
    }
    // Only a fully opaque panel counts as shown; at any lower alpha the button fades it in.
    if (Group->alpha != 1.0f) {
        ShowPopup();
    } else {
        HidePopup();
    }
}

void MinigameInfoShower::CloseInfoOnClick() {
    if (!IsLocked) {
        HidePopup();
    }
}

} // namespace rw::hud
