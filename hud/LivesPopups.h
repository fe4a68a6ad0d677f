#pragma once
// Small display pieces of the currency and heart docks, each living on a template:
//
//   HeartDockPlusPopup   the "+N" that rises over a currency panel when its amount grows:
//                        SetAmount, then StartAnimation (fade in, rise, fade out, destroyed).
//   LivesFeatherPopup    a tooltip with a feather button ("FeatherButton") and a text ("Text",
//                        filled with "LivesFeatherPopupText"); it closes when the pointer is
//                        released outside it. The release of the tap that opened it is not
//                        counted: closing is allowed only CanCloseDelay after a show.
//   LivesAskPopup        holds its showing state only.
//   PhoenixFeatherEffect the short "feather used" effect: grows and fades in, plays its sound,
//                        fades out after 2.5 s and destroys itself.
//   PopupTriggerHeartDock the tooltip trigger, with settings for a vertical variant that
//                        nothing reads yet.
//
// Fades are tweens bound to each piece's own object and the delayed steps are Invokes of the
// component, so nothing outlives its object. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/PopupTrigger.h"

namespace rw::hud {

class HeartDockPlusPopup : public eng::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/match_3_main_menu/HeartDockPlusPopup";
    static constexpr float TextFadeTime = 0.5f;
    static constexpr float RiseY = 20;
    static constexpr float RiseTime = 2.0f;
    static constexpr float HoldTime = 2.0f;
    static constexpr float GroupFadeTime = 0.5f;
    static constexpr float DestroyDelay = 1.0f;

    eng::Handle<eng::Text> CounterText;

    void SetAmount(int amount);
    void StartAnimation();
    // "+25" for 25, "0" for 0, "-3" for -3.
    static std::string AmountText(int amount);

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Routine Animate();
    eng::Handle<eng::CanvasGroup> _group;
};

class LivesFeatherPopup : public eng::Component {
public:
    static constexpr float SHOW_HIDE_SPEED = 0.2f;
    static constexpr float CanCloseDelay = 0.05f;
    static constexpr const char* TextId = "LivesFeatherPopupText";

    eng::Handle<eng::Button> _button;
    bool IsShowing = false;
    bool _isOver = false;
    bool _canClose = false;

    LivesFeatherPopup();

    void InitPopup();
    void ShowPopup();
    void HidePopup();
    void ShowForce();
    void HideForce();
    void ReInit();
    void SetCanClose() { _canClose = true; }
    void OnEnterPopup() { _isOver = true; }
    void OnExitPopup() { _isOver = false; }

    eng::CanvasGroup* group() const { return _group.Get(); }
    // The length of the fade from the current transparency to `target`.
    float FadeTime(float target) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void FadeTo(float target);
    eng::Handle<eng::CanvasGroup> _group;
};

class LivesAskPopup : public eng::Component {
public:
    static constexpr float SHOW_HIDE_SPEED = 0.2f;
    eng::Handle<eng::Button> _button;
    bool IsShowing = false;
};

class PhoenixFeatherEffect : public eng::Component {
public:
    static constexpr const char* ObjectName = "PhoenixFeatherEffect";
    static constexpr const char* Sound = "phoenix_feather_use";
    static constexpr float GrowTime = 0.5f;
    static constexpr float FadeInTime = 0.4f;
    static constexpr float HideDelay = 2.5f;
    static constexpr float FadeOutTime = 0.5f;
    static constexpr float DestroyDelay = 0.6f;

    eng::Handle<eng::CanvasGroup> Group;

    PhoenixFeatherEffect();
    void HideEffect();

protected:
    void Start() override;
};

class PopupTriggerHeartDock : public PopupTrigger {
public:
    std::string templateVertical;
    eng::Handle<eng::GameObject> objectVertical;
    std::string TextIdVertical;
};

void RegisterLivesComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
