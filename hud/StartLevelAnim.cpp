/*
 * Runs the level title as one coroutine between two events: the loader hiding starts it, and the
 * end of the fly-out announces that the intro is over. Start must come first, as it binds the
 * parts, subscribes to the loader event and parks the title out of view. ShowSequence then times
 * the flight, while the flags _couldSkip and _skipped settle whether a tap or the end of the hold
 * calls HideAnim.
 */
#include "hud/StartLevelAnim.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "online/AnalyticsHolder.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Selectable.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

// Gives 0 without a game manager, which is below FirstAnalyticsLevel and so sends no analytics
// event.
int CurrentLevel() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? gm->Player().CurrentLevelNumber : 0;
}

// The hook is optional; when it is unset no ad counts as showing and the title does not wait.
bool InterstitialShowing() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm && gm->hooks.isInterstitialShowing && gm->hooks.isInterstitialShowing();
}

} // namespace

StartLevelAnim::StartLevelAnim() {
    RegisterCall("OnStartLevelAnimClicked", [this] { OnStartLevelAnimClicked(); });
}

// Level 3 gives an empty string; level 4 gives its formatted name followed by "_010_lvl4_started".
std::string StartLevelAnim::StartedProgressionId(int level) {
    if (level < FirstAnalyticsLevel) {
        return {};
    }
    return core::AnalyticsHolder::GetformattedLvlName(level) + "_010_lvl" + std::to_string(level) +
           "_started";
}

void StartLevelAnim::BindParts() {
    // A part that is already set is kept; an empty child name stands for this object itself.
    const auto find = [this]<typename T>(eng::Handle<T>& part, std::string_view child) {
        if (part) {
            return;
        }
        eng::GameObject* object = child.empty() ? &gameObject() : gameObject().FindChild(child);
        if (object) {
            part = object->GetComponent<T>();
        }
    };
    find(CanvasGroup, "");
    if (!TextsContainer) {
        if (eng::GameObject* texts = gameObject().FindChild("TextsContainer")) {
            TextsContainer = eng::RectTransform::Of(*texts);
        }
    }
    find(LevelNameText, "TextsContainer/LevelNameText");
    find(LevelNameOutlineText, "TextsContainer/LevelNameOutlineText");
    // Start sets the group's alpha without a check, so one must exist by the end of this method.
    if (!CanvasGroup) {
        CanvasGroup = gameObject().AddComponent<eng::CanvasGroup>();
    }
}

void StartLevelAnim::Start() {
    BindParts();
    core::EventManager::OnHideLoaderEvent += core::MethodContainer(this, &StartLevelAnim::OnHideLoader);
    _subscribed = true;
    // The whole title is one transparent button, so a tap anywhere on it counts.
    if (auto* button = gameObject().GetComponent<eng::Button>()) {
        const eng::Handle<StartLevelAnim> self(this);
        button->onClick.AddListener([self] {
            if (self) {
                self->OnStartLevelAnimClicked();
            }
        });
    }
    _skipped = false;
    // A positive offset of 1.2 design widths puts the texts beyond the right edge: a width of 1000
    // would give 1200. HideAnim uses the same distance for the way out.
    _moveDelta = core::UIConsts::DESIGN_RESOLUTION.x * 1.2f;
    CanvasGroup->alpha = 0;
    if (TextsContainer) {
        TextsContainer->SetAnchoredPosition3D({_moveDelta, 0, 0});
    }
    const std::string name = profile::UserData::GetLevelName();
    for (auto* text : {LevelNameText.Get(), LevelNameOutlineText.Get()}) {
        if (text) {
            text->text = name;
        }
    }
}

void StartLevelAnim::OnDestroy() {
    // The flag covers a title destroyed before its Start ran, which has no handler to remove.
    if (_subscribed) {
        core::EventManager::OnHideLoaderEvent -= core::MethodContainer(this, &StartLevelAnim::OnHideLoader);
        _subscribed = false;
    }
}

void StartLevelAnim::OnHideLoader(const core::EventDataPtr& /*data*/) {
    // The loader may hide more than once (a restored level reloads); the title runs once.
    if (_started) {
        return;
    }
    _started = true;
    const std::string progression = StartedProgressionId(CurrentLevel());
    if (!progression.empty()) {
        core::KorvaneAnalyticsWrapper::SimpleProgression(progression);
    }
    StartCoroutine(ShowSequence());
}

// Counted from the end of any ad, the title flies in at 0.5 s, accepts a tap from 1 s and leaves
// by itself at 4 s.
eng::Routine StartLevelAnim::ShowSequence() {
    co_await eng::WaitWhile{[] { return InterstitialShowing(); }};
    _couldSkip = false;
    co_await eng::WaitSeconds{StartDelay};
    FlyBannerIn(Parts());
    co_await eng::WaitSeconds{MOVE_SPEED};
    _couldSkip = true;
    co_await eng::WaitSeconds{HoldTime};
    // A tap does not stop this coroutine, which still wakes after the full hold; without the check
    // the title would fly out a second time.
    if (!_skipped) {
        HideAnim();
    }
}

BannerParts StartLevelAnim::Parts() {
    return {this, CanvasGroup, TextsContainer, MOVE_SPEED, FadeInTime};
}

// Both flags change before the flight starts, so further taps during the fly-out do nothing and
// the finished event is not raised twice.
void StartLevelAnim::HideAnim() {
    _couldSkip = false;
    _skipped = true;
    FlyBannerOut(Parts(), _moveDelta, DestroyDelay, [] {
        core::EventManager::Current().CallOnStartLevelAnimationFinishedEvent(
            std::make_shared<core::EventData>("OnStartLevelAnimationFinishedEvent"));
    });
}

// Taps during the fly-in are dropped, not remembered for later.
void StartLevelAnim::OnStartLevelAnimClicked() {
    if (_couldSkip && !_skipped) {
        HideAnim();
    }
}

} // namespace rw::hud
