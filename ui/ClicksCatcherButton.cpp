/*
 * Passes a press of the button on the same object to the current window flow, except in the main
 * menu.
 */
#include "ui/ClicksCatcherButton.h"

#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

void ClicksCatcherButton::Awake() {
    _btn = gameObject().GetComponent<eng::Button>();
    if (eng::Button* button = _btn.Get()) {
        // The listener holds a handle, so a press that outlives this component finds null and does
        // nothing.
        const eng::Handle<ClicksCatcherButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) {
                b->OnClick();
            }
        });
        button->navigation.mode = eng::Navigation::Mode::None;
    }
}

void ClicksCatcherButton::OnClick() {
    IWindowFlow* flow = CurrentWindowFlow();
    if (flow && flow->CurrentScene() != core::UIConsts::SCENE_ID::MAINMENU) {
        flow->ClickCatcherOnClick();
    }
}

} // namespace rw::ui
