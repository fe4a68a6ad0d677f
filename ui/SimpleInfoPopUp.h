#pragma once
// The speech-bubble pop-up of the tutorials: a localised text beside a target control or at a
// position, perhaps with an arrow, perhaps blocking the rest of the screen, perhaps completing
// the tutorial step when tapped or after POP_UP_AUTOCLOSING_DELAY.
//
// Timeline:
//   beside a target  alpha 0; after apearingDelay it places the bubble, makes the arrow, or
//                    else (completion by tap) the full-screen blocker, and the close-on-any-
//                    tap catcher; then fades in.
//   at a position    placed at once and faded in from the template's alpha; no blocker.
//   fade-in          1 s to alpha 1. Then, when a tap may complete the step and the pop-up is
//                    clickable, the closing wait: after 3 s a tap is simulated unless hiding.
//   tap              ignored unless clickable and exactly at alpha 1: blocker destroyed,
//                    ActionCallback, HidePopUp.
//   HidePopUp        the arrow is told "HideArrow"; fade to 0 over 0.5 s; then the arrow and
//                    the pop-up object are destroyed. Each pop-up serves one showing.
// The waits are routines and the fades tweens of the pop-up object: they end with it.
//
// Templates: the bubble's "PopUpImg" (a UIButton) calls "PopUpImgOnClick" on the pop-up, which
// is the tap. "TutorialRaycastBlocker" and "InvisibleImage" come from the scene's template
// cache. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/TutorialCallback.h"

namespace rw::ui {

class SimpleInfoPopUp : public eng::Component, public ITutorialCallback {
public:
    static constexpr float ShowTime = 1.0f;
    static constexpr float HideTime = 0.5f;
    static constexpr int ArrowOrder = 8 + 3;
    static constexpr int BlockerOrder = 8;
    // Canvas units between the bubble's edge and the centre of an arrow that points at the
    // bubble itself: the arrow stands beside the bubble, clear of its text.
    static constexpr float ArrowClearance = 60.0f;
    static constexpr const char* BlockerTemplate = "TutorialRaycastBlocker";
    static constexpr const char* InvisibleImageTemplate = "InvisibleImage";

    // Where the templates of the scene's cache come from; the default asks the root object's
    // template cache. Tests install their own and put null back.
    using TemplateSource = std::function<std::shared_ptr<const eng::Template>(std::string_view name)>;
    static void SetTemplateSource(TemplateSource source);
    static void SetTemplateRegistry(const eng::ComponentTypeRegistry* registry);

    SimpleInfoPopUp();

    eng::Handle<eng::UiImage> popUpImg;
    eng::Handle<eng::Text> text;
    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Vec2 standardOffset;
    eng::Handle<eng::GameObject> localArrow;
    bool clickable = false;
    bool allowCompleteActionByClick = false;
    bool startedHiding = false;
    eng::Handle<eng::GameObject> localPopUpRaycastBlocker;

    const std::function<void()>& ActionCallback() const override { return _actionCallback; }
    void SetActionCallback(std::function<void()> action) override { _actionCallback = std::move(action); }
    void SendCallback() override;

    void InitPopUp(eng::GameObject* targetObject, const TutorialPopUpData& data, bool _clickable,
                   float apearingDelay);
    void InitPopUp(eng::Vec3 position, const TutorialPopUpData& data, bool _clickable);
    void SetCallbackInstance(std::function<void()> action) { SetActionCallback(std::move(action)); }
    void OnPoupUpClick();
    void ShowPopUp();
    void HidePopUp();

    // design aspect ratio / screen aspect ratio (1 when the screen is as wide as the design).
    static float AspectFactor(eng::Vec2 screen);

private:
    eng::Routine Placement(eng::Handle<eng::GameObject> target, TutorialPopUpData data, eng::Vec2 offset,
                           float delay);
    eng::Routine ClosingWait();
    eng::Vec2 ChooseOffset(const TutorialPopUpData& data) const;
    // The arrow offset that puts an arrow pointing at the bubble beside it, on the side it
    // points from (in world units, as the arrow is placed).
    eng::Vec2 OffsetBesideBubble(const TutorialArrowData& arrow) const;
    void PlaceImage(eng::Vec3 world);
    float Alpha() const;
    void SetAlpha(float alpha);
    eng::GameObject* UiCanvas() const;
    eng::GameObject* CreateFromCache(std::string_view name, eng::GameObject* parent) const;

    std::function<void()> _actionCallback;
};

void RegisterInfoPopUpComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
