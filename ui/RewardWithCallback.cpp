/*
 * Shows a reward pop-up that slides in, waits for its claim button, slides out, destroys itself
 * and then runs the caller's callback. Create builds it from a template and Awake binds its parts;
 * ShowPopup fills them and starts the first Slide, which ends in OnSlidIn, and ClaimReward starts
 * the second, which ends in OnSlidOut. The flags _shown and _claimed are set once and not cleared
 * here, so one object serves one reward. Templates come from a replaceable source or the scene's
 * prefab cache, sprites from that cache alone.
 */
#include "ui/RewardWithCallback.h"

#include <string>
#include <utility>

#include "core/GameManager.h"
#include "core/MissingArt.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

namespace {

using core::UIConsts;

// Empty until SetTemplateSource fills it; FindTemplate takes an empty source to mean the scene's
// cache.
RewardWithCallback::TemplateSource& Source() {
    static RewardWithCallback::TemplateSource source;
    return source;
}

// The project helper's cache is preferred; the lookup by object name runs only when the game
// manager, its helper or the helper's cache is absent. The result can be null, so callers test it.
core::UIPrefabCache* SceneCache() {
    auto* gm = core::GameManager::Instance();
    core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    if (core::UIPrefabCache* cache = helper ? helper->prefabCacheLoader.Get() : nullptr) {
        return cache;
    }
    // A bare scene (tools, tests) keeps its cache on an object of that name.
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    eng::GameObject* o = eng::Engine::Current().Find("UIPrefabCache");
    return o ? o->GetComponent<core::UIPrefabCache>() : nullptr;
}

} // namespace

void RewardWithCallback::SetTemplateSource(TemplateSource source) {
    Source() = std::move(source);
}

// A source that is set replaces the cache completely: when it returns null for a name, the cache
// is not tried.
std::shared_ptr<const eng::Template> RewardWithCallback::FindTemplate(std::string_view name) {
    if (Source()) {
        return Source()(name);
    }
    core::UIPrefabCache* cache = SceneCache();
    return cache ? cache->Load(name) : nullptr;
}

// Returns nullptr when the template is not found or its root carries no RewardWithCallback. The
// new pop-up stays at START_POSITION until ShowPopup is called.
RewardWithCallback* RewardWithCallback::Create(eng::GameObject* uiCanvas) {
    std::shared_ptr<const eng::Template> tmpl = FindTemplate(TemplateName);
    eng::GameObject* o = tmpl ? eng::Templates::Instantiate(*tmpl, uiCanvas) : nullptr;
    return o ? o->GetComponent<RewardWithCallback>() : nullptr;
}

// The caller gets a sprite in either case: a name the cache does not hold is reported as missing
// art and replaced by a placeholder carrying the same name.
eng::Sprite RewardWithCallback::SceneSprite(std::string_view name) {
    if (core::UIPrefabCache* cache = SceneCache()) {
        if (const core::CachedAsset* asset = cache->GetSprite(name)) {
            eng::Sprite sprite = eng::Sprite::FromTexture(asset->path);
            sprite.name = std::string(name);
            return sprite;
        }
    }
    core::MissingArt::Report(core::MissingArt::SceneSprite, name);
    return eng::Sprite::FromTexture(eng::Textures::Placeholder(name), std::string(name));
}

RewardWithCallback::RewardWithCallback() {
    // The claim button's UIButton delivers its click here by the button's name.
    RegisterCall(std::string(ClaimButtonName) + "OnClick", [this] { ClaimReward(); });
}

void RewardWithCallback::Awake() {
    BindParts();
}

// The child paths must match the template's object names. A part that is not found leaves its
// handle empty, and the code that uses it later skips that step.
void RewardWithCallback::BindParts() {
    eng::GameObject& root = gameObject();
    _rectTransform = root.GetComponent<eng::RectTransform>();
    if (eng::GameObject* icon = root.FindChild("Panel/Icon")) {
        _rewardIcon = icon->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* amount = root.FindChild("Panel/Amount")) {
        _amountText = amount->GetComponent<eng::Text>();
    }
    if (eng::GameObject* button = root.FindChild("Panel/" + std::string(ClaimButtonName))) {
        _buttonClaim = button->GetComponent<eng::Button>();
    }
    if (eng::RectTransform* rect = _rectTransform.Get()) {
        rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    }
}

void RewardWithCallback::ShowPopup(const eng::Sprite& rewardSprite, int amount, eng::Vec3 rewardIconScale,
                                   std::function<void()> callback) {
    // A second call is dropped whole, its callback included, so the first reward and its callback
    // stay in place.
    if (_shown) {
        return;
    }
    if (!callback) {
        eng::Log::Warning(std::string(NoCallbackText));
    }
    _shown = true;
    if (eng::UiImage* icon = _rewardIcon.Get()) {
        icon->sprite = rewardSprite;
        icon->preserveAspect = true;
        icon->transform().localScale = rewardIconScale;
    }
    if (eng::Text* text = _amountText.Get()) {
        text->text = std::to_string(amount);
    }
    _callback = std::move(callback);
    // The pop-up gets its own sorting so that its place in the hierarchy does not decide what
    // covers it, and its own raycaster so that the claim button on this canvas can be hit. A
    // template that already has a Canvas keeps its own settings.
    if (!gameObject().GetComponent<eng::Canvas>()) {
        auto* canvas = gameObject().AddComponent<eng::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingLayerName = SortingLayer;
        canvas->sortingOrder = SortingOrder;
        gameObject().AddComponent<eng::GraphicRaycaster>();
    }
    const eng::Handle<RewardWithCallback> self(this);
    Slide(UIConsts::START_POSITION, UIConsts::STOP_POSITION, UIConsts::SHOW_TWEEN_TIME, UIConsts::SHOW_EASE,
          UIConsts::SHOW_DELAY_TIME, [self] {
              if (auto* popup = self.Get()) {
                  popup->OnSlidIn();
              }
          });
}

void RewardWithCallback::OnSlidIn() {
    // ClaimReward may have run during the slide-in; a catcher or a pulsating button made now would
    // belong to a pop-up that is already leaving.
    if (_claimed) {
        return;
    }
    eng::GameObject* canvas = UiCanvas();
    if (!_clickCatcher.Get() && canvas) {
        std::shared_ptr<const eng::Template> tmpl = FindTemplate(ClickCatcherTemplate);
        eng::GameObject* catcher = tmpl ? eng::Templates::Instantiate(*tmpl, canvas) : nullptr;
        if (!catcher) {
            // A clear full-screen image is enough to swallow the taps behind the pop-up.
            catcher = eng::Engine::Current().CreateGameObject(std::string(ClickCatcherTemplate), canvas);
            auto* rect = catcher->AddComponent<eng::RectTransform>();
            // Anchors at opposite corners with a zero size delta make the rectangle follow its
            // parent: on a canvas of 1000 x 600 it is 1000 x 600.
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            catcher->AddComponent<eng::UiImage>()->color = {0, 0, 0, 0};
        }
        _clickCatcher = catcher;
        catcher->transform().SetAsLastSibling();
    }
    // Moved last after the catcher, so that under a common parent the catcher lies above the other
    // siblings but below the pop-up.
    transform().SetAsLastSibling();
    PlayUiSound(SlideSound);
    Helpers::PulsatingEffect(_buttonClaim.Get());
}

void RewardWithCallback::ClaimReward() {
    if (!_shown || _claimed) {
        return;
    }
    // Set before the slide-out starts, so a second tap on the button cannot log the claim again or
    // start another slide.
    _claimed = true;
    // A claim during the slide-in turns it round from where the pop-up rests.
    eng::Tweens::Kill(&gameObject());
    Helpers::CancelPulsatingEffect(_buttonClaim.Get());
    if (auto* gm = core::GameManager::Instance(); gm && gm->Player().CurrentLevelNumber == 7) {
        gm->Player().AddAnalyticsEvent(profile::AnalyticsEvent::yy_0006_a010_bombsaway_claim);
    }
    const eng::Handle<RewardWithCallback> self(this);
    Slide(UIConsts::STOP_POSITION, UIConsts::START_POSITION, UIConsts::HIDE_TWEEN_TIME, UIConsts::HIDE_EASE,
          UIConsts::HIDE_DELAY_TIME, [self] {
              if (auto* popup = self.Get()) {
                  popup->OnSlidOut();
              }
          });
}

void RewardWithCallback::OnSlidOut() {
    PlayUiSound(SlideSound);
    // Moved to a local because the object that owns _callback is destroyed before the call. The
    // member is then cleared explicitly, since a moved-from std::function has no specified
    // content.
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    // Destroyed before the callback runs, so a callback that shows the next pop-up finds this
    // one on its way out.
    if (eng::GameObject* catcher = _clickCatcher.Get()) {
        eng::Engine::Current().Destroy(catcher);
    }
    eng::Engine::Current().Destroy(&gameObject());
    if (callback) {
        callback();
    }
}

void RewardWithCallback::Slide(eng::Vec3 from, eng::Vec3 to, float duration, eng::Ease ease, float delay,
                               std::function<void()> done) {
    if (eng::RectTransform* rect = _rectTransform.Get()) {
        // The start position is written at once because the tween waits for its delay first;
        // without this the pop-up would spend the delay wherever it was before.
        rect->SetAnchoredPosition3D(from);
    }
    const eng::Handle<RewardWithCallback> self(this);
    // The tween is bound to this object, which is how the kill in ClaimReward reaches a slide-in
    // still under way. Its callbacks hold a handle rather than this, so they do nothing once the
    // pop-up is gone.
    eng::Tweens::Value<eng::Vec3>(from, to, duration,
                                  [self](eng::Vec3 v) {
                                      if (auto* popup = self.Get()) {
                                          if (eng::RectTransform* rect = popup->_rectTransform.Get()) {
                                              rect->SetAnchoredPosition3D(v);
                                          }
                                      }
                                  })
        .SetEase(ease)
        .SetDelay(delay)
        .SetTarget(&gameObject())
        .OnComplete(std::move(done));
}

eng::GameObject* RewardWithCallback::UiCanvas() const {
    // The caller puts the pop-up under the UI canvas: the outermost canvas above it.
    eng::GameObject* found = nullptr;
    // The walk starts at the parent because ShowPopup puts a Canvas on the pop-up itself, and it
    // does not stop at the first match: with canvas A holding canvas B holding the pop-up, found
    // is B, then A. It stays null when no parent has a Canvas, and OnSlidIn then makes no catcher.
    for (eng::GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<eng::Canvas>()) {
            found = o;
        }
    }
    return found;
}

void RegisterRewardPopupComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<RewardWithCallback>("RewardWithCallback");
}

} // namespace rw::ui
