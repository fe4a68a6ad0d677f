#pragma once
// The fading info panel of the minigame window: the puzzle's explanation, shown when a
// minigame starts and on the info button ("ButtonInfoOnClick"), hidden by the close button
// ("CloseInfoOnClick"). A fade takes SHOW_HIDE_SPEED for the whole way, less from part way;
// while one runs the panel is locked and the buttons are ignored, so two quick taps never
// start two fades. Group is the panel's fade group (its object is the panel); Text its label.
// Fades are tweens bound to the panel object. Main thread only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class MinigameInfoShower : public eng::Component {
public:
    static constexpr float SHOW_HIDE_SPEED = 0.2f;

    MinigameInfoShower();

    eng::Handle<eng::Text> Text;
    eng::Handle<eng::CanvasGroup> Group;
    bool IsLocked = false;

    void SetText(std::string_view text);
    void ShowPopup();
    void HidePopup();
    void ShowPopupForce();
    void HidePopupForce();
    void ButtonInfoOnClick();
    void CloseInfoOnClick();

protected:
    void Awake() override;

private:
    void FadeTo(float alpha, bool hideAtEnd);
    eng::Handle<eng::GameObject> _object;
};

} // namespace rw::hud
