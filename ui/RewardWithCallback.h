#pragma once
// The small reward pop-up: a reward icon, its amount and a claim button. Whoever grants a
// reward creates it from the scene's template "RewardPopupWithCallback" under the UI canvas
// (Create does both) and calls ShowPopup once with the icon, the amount and the callback to run
// when the player has claimed it.
//
// Timeline:
//   ShowPopup  icon (aspect kept) and scale, amount in decimal; the pop-up gets a canvas of its
//              own (sorting layer "UITutorials", order 252, with a raycaster) unless it has one;
//              it slides from START_POSITION to STOP_POSITION (SHOW_TWEEN_TIME, SHOW_EASE, after
//              SHOW_DELAY_TIME).
//   slid in    the click catcher (template "ClickCatcherButton" of the cache, else a clear
//              full-screen image) goes under the UI canvas as its last child, the pop-up right
//              above it; "menu_slide_in"; the claim button pulses.
//   ClaimReward (the claim button's handler) the pulse stops, the pop-up slides back to
//              START_POSITION (HIDE_TWEEN_TIME, HIDE_EASE); at level 7 the once-per-player
//              analytics event of this claim is recorded. When the slide ends: "menu_slide_in",
//              the callback, then the catcher and the pop-up are destroyed.
// A pop-up serves one reward: a second ShowPopup or a claim after the first is ignored, so the
// callback runs exactly once. The slides are tweens of the pop-up's object: a pop-up destroyed
// early (a scene change) never calls back. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rw::ui {

class RewardWithCallback : public eng::Component {
public:
    static constexpr std::string_view TemplateName = "RewardPopupWithCallback";
    static constexpr std::string_view ClickCatcherTemplate = "ClickCatcherButton";
    static constexpr std::string_view ClaimButtonName = "ClaimButton";
    static constexpr const char* SlideSound = "menu_slide_in";
    static constexpr const char* SortingLayer = "UITutorials";
    static constexpr int SortingOrder = 252;
    // "RewardWithCallback: ShowPopup without a callback" (warning)
    static constexpr std::string_view NoCallbackText = "RewardWithCallback: ShowPopup without a callback";

    // Where the scene's templates come from; the default asks the root object's template cache.
    // Tests install their own and put null back.
    using TemplateSource = std::function<std::shared_ptr<const eng::Template>(std::string_view name)>;
    static void SetTemplateSource(TemplateSource source);
    static std::shared_ptr<const eng::Template> FindTemplate(std::string_view name);
    // A new pop-up from the scene's template under the canvas; null when the template is missing.
    static RewardWithCallback* Create(eng::GameObject* uiCanvas);
    // The scene's sprite of that name (the template cache's sprites); a labelled placeholder
    // picture, reported as missing art, when the scene has none.
    static eng::Sprite SceneSprite(std::string_view name);

    RewardWithCallback();

    // --- template parts, bound by child name in Awake: "Panel/Icon", "Panel/Amount",
    // "Panel/ClaimButton"; the rectangle is the pop-up's own.
    eng::Handle<eng::UiImage> _rewardIcon;
    eng::Handle<eng::Text> _amountText;
    eng::Handle<eng::Button> _buttonClaim;
    eng::Handle<eng::RectTransform> _rectTransform;
    eng::Handle<eng::GameObject> _clickCatcher;

    void ShowPopup(const eng::Sprite& rewardSprite, int amount, eng::Vec3 rewardIconScale,
                   std::function<void()> callback);
    void ClaimReward();

    bool shown() const { return _shown; }
    bool claimed() const { return _claimed; }

protected:
    void Awake() override;

private:
    void BindParts();
    void OnSlidIn();
    void OnSlidOut();
    void Slide(eng::Vec3 from, eng::Vec3 to, float duration, eng::Ease ease, float delay,
               std::function<void()> done);
    eng::GameObject* UiCanvas() const;

    std::function<void()> _callback;
    bool _shown = false;
    bool _claimed = false;
};

void RegisterRewardPopupComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
