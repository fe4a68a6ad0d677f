#pragma once
// The donkey's introduction pop-up of the main menu: Princess with the text "PrincessIntro"
// and one button. The dialogue director makes it from the template "HelperWindowPrefab" under
// the UI canvas (once per visit; later calls bring the same one to the front) and calls
// ShowWindow once the donkey's dialogue (Rivive_3) has been told.
//
// Timeline:
//   ShowWindow   active, listening to OnPopUpAction; the text set; "menu_slide_in" after
//                SHOW_DELAY_TIME; the panel ("Form") slides from START_POSITION to STOP_POSITION
//                over SHOW_TWEEN_TIME after a 1 s delay, then OnParticlesDisableNeeded.
//   ButtonOnClick (the button, also during the slide-in) OnHidePopUpEvent {"parameter":
//                "donkeyIntro"} for the donkey panel; the button stops taking taps; at level 4
//                the once-per-player analytics event; 1 s later Hide.
//   OnPopUpAction OPENED of DONKEY_POP_UP (the panel has opened): a spark flies from the
//                button to the panel's "DonkeyImage" when both are on screen; the listening
//                ends. Other pop-ups and actions are ignored.
//   Hide         off the open pop-ups, "menu_slide_in", slide back, inactive, then onHidden.
// One instance answers one click (anticlick is never cleared).
//
// The game has no donkey-panel tutorial yet: the button ends the tutorial the pop-up opens
// (UI_TUTORIAL_2 saved shown), so the pop-up is offered once, and onHidden (the director's
// chain release) stands in for the panel's item animation that would release the chain.

#include <functional>
#include <string_view>

#include "core/EventData.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/BaseUIController.h"

namespace rw::meta {

class HelperWindowUIController : public rw::ui::BaseUIController {
public:
    static constexpr std::string_view TemplateName = "HelperWindowPrefab";
    static constexpr std::string_view TextId = "PrincessIntro";
    static constexpr std::string_view HideParameter = "donkeyIntro";
    static constexpr std::string_view DonkeyImageName = "DonkeyImage";
    static constexpr std::string_view ParticleTemplate = "UnlockUpgradeParticle";
    static constexpr float ShowDelay = 1.0f;
    static constexpr float HideDelay = 1.0f;
    static constexpr float FlyTime = 2.0f;

    HelperWindowUIController();

    // --- template parts, bound by name in Awake: "Form", "Form/Content", "Form/Text",
    // "Form/Button".
    eng::Handle<eng::RectTransform> form;
    eng::Handle<eng::UiImage> content;
    eng::Handle<eng::Text> text;
    eng::Handle<eng::GameObject> button;
    bool anticlick = false;
    // Run once the pop-up has slid out.
    std::function<void()> onHidden;

    void ShowWindow();
    void ButtonOnClick();
    void HideWindowWithDelay(float delay);
    void Hide() override;
    void HandlePopUpAction(const rw::core::EventDataPtr& e);
    void FlyingEffectAnimation();

    eng::RectTransform* CurrentRectTransform() override { return form.Get(); }
    void SetCurrentRectTransform(eng::RectTransform* rect) override { form = rect; }
    bool listening() const { return _listening; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
    bool _listening = false;
    bool _hiding = false;
};

} // namespace rw::meta
