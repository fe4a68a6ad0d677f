/*
 * Adds the replay buttons and direct panel slides to the ordinary element-set changer. Show
 * requests pass through ShowElement, which may answer with a report alone or run the base show and
 * then set the button group. ShowPanel and HidePanel go around that path: they use the base
 * class's places and tweens but look at no castle state. All three run Init first if it has not
 * run yet, because the places are unknown until then.
 */
#include "meta/UISetsChangerReplayOutro.h"

#include "castles/CastlesUpgradesController.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "meta/StoryScreens.h"
#include "profile/UserData.h"

namespace rw::meta {

namespace {

// The root object, or null once it has gone (at quit its components outlive it briefly).
rw::core::GameManager* LiveRoot() {
    return rw::core::GameManager::IsQuitting() ? nullptr : rw::core::GameManager::Instance();
}

using CastleState = rw::profile::CastleData::CastleUpgradeState;

// Reads the player's profile. No root or an unknown castle id gives false, so the show goes ahead
// as usual.
bool CurrentCastleFinished() {
    rw::core::GameManager* gm = LiveRoot();
    if (!gm) {
        return false;
    }
    const rw::profile::UserData& player = gm->Player();
    const rw::profile::CastleData* castle = player.FindCastleById(player.CurrentCastle);
    return castle && castle->castleState == CastleState::finished;
}

// Asks the castles controller's progress, not the profile. If any link is missing the answer is
// false, which makes a group with ShowWhenFinal = false visible.
bool EveryCastleFinished() {
    rw::core::GameManager* gm = LiveRoot();
    rw::castles::CastlesUpgradesController* controller = gm ? gm->castlesUpgradesController.Get() : nullptr;
    rw::castles::CastleProgress* progress = controller ? controller->Progress() : nullptr;
    return progress && progress->IsAllUpgraded();
}

} // namespace

UISetsChangerReplayOutro::UISetsChangerReplayOutro() {
    // The handlers capture nothing, so they do not depend on this object's state.
    RegisterCall("ButtonReplayIntroOnClick", [] { StoryScreens::PlayNarratedIntro(); });
    RegisterCall("ButtonReplayStoryOnClick",
                 [] { StoryScreens::OpenStoryWindow(std::string(StoryScreens::ReplayParam)); });
    RegisterCall("ButtonReplayOutroOnClick", [] { StoryScreens::OpenOutroWindow(); });
}

void UISetsChangerReplayOutro::ShowElement(bool animated) {
    if (!isInited) {
        Init();
    }
    if (CurrentCastleFinished()) {
        // The report is still needed, because the manager's "all shown" flag waits for this
        // element too.
        ChangeUpgradeShowedState(true);
        return;
    }
    UISetsChanger::ShowElement(animated);
    if (eng::CanvasGroup* group = ButtonsGroup.Get()) {
        // Equal values show the group: all finished with ShowWhenFinal true, or not all finished
        // with it false. Alpha 0 alone would leave the buttons able to take taps, so input is
        // switched together with it.
        const bool visible = EveryCastleFinished() == ShowWhenFinal;
        group->alpha = visible ? 1.0f : 0.0f;
        group->interactable = visible;
        group->blocksRaycasts = visible;
    }
}

void UISetsChangerReplayOutro::ShowPanel(float time) {
    if (!isInited) {
        Init();
    }
    gameObject().SetActive(true);
    if (time <= 0) {
        // A slide still running would move the panel away again on its next step, so it is stopped
        // before the panel is placed.
        eng::Tweens::Manager().Kill(gameObject().GetObjectId());
        if (HideDirection == EHideDirection::Alpha) {
            Group()->alpha = 1;
        } else if (eng::RectTransform* rect = Rect()) {
            rect->SetAnchoredPosition3D(_visiblePosition);
        }
        return;
    }
    TweenTo(_visiblePosition, 1, time, [] {});
}

void UISetsChangerReplayOutro::HidePanel(float time) {
    if (!isInited) {
        Init();
    }
    if (time <= 0) {
        eng::Tweens::Manager().Kill(gameObject().GetObjectId());
        if (HideDirection == EHideDirection::Alpha) {
            Group()->alpha = 0;
        } else if (eng::RectTransform* rect = Rect()) {
            rect->SetAnchoredPosition3D(_notVisiblePosition);
        }
        gameObject().SetActive(false);
        return;
    }
    // The panel may be destroyed during the slide, so the end step checks a handle. Switching the
    // object off waits until then to keep the slide visible.
    const eng::Handle<eng::GameObject> object(&gameObject());
    TweenTo(_notVisiblePosition, 0, time, [object] {
        if (eng::GameObject* o = object.Get()) {
            o->SetActive(false);
        }
    });
}

// The strings are the names under which templates address the component and its properties, so
// they must match the template data.
void RegisterReplayOutroComponent(eng::ComponentTypeRegistry& registry) {
    registry.Register<UISetsChangerReplayOutro>("UISetsChangerReplayOutro")
        .Property("HideDirection", &UISetsChangerReplayOutro::HideDirection)
        .Property("NotVisibleOffset", &UISetsChangerReplayOutro::NotVisibleOffset)
        .Property("ButtonsGroup", &UISetsChangerReplayOutro::ButtonsGroup)
        .Property("ShowWhenFinal", &UISetsChangerReplayOutro::ShowWhenFinal);
}

} // namespace rw::meta
