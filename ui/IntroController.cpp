/*
 * Starts the story part the profile asks for and leads on to the main menu when that part is over.
 * Start takes the part's name from the profile, keeps it in _parameter and hands it to the
 * keeper's Play. The keeper later answers with its completion message, and OnIntroOutroCompleted
 * reports the same name in an event, fades the interface group and requests the menu.
 */
#include "ui/IntroController.h"

#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "profile/UserData.h"

namespace rw::ui {

using rw::profile::EIntroOutroState;

// The name is returned only by the call that changes the state. With IntroNeeded the first call
// gives "intro" and leaves IntroShowed; a second call falls to the default and gives an empty
// string.
std::string ChangeIntroOutroState(rw::profile::UserData& user) {
    switch (user.IntroOutroState) {
    case EIntroOutroState::IntroNeeded:
        user.IntroOutroState = EIntroOutroState::IntroShowed;
        return "intro";
    case EIntroOutroState::OutroNeeded:
        user.IntroOutroState = EIntroOutroState::OutroShowed;
        return "outro";
    default:
        return {};
    }
}

// The keeper sends this same constant to its parent, so the two sides cannot drift apart in
// spelling.
IntroController::IntroController() {
    RegisterCall(IntroOutroKeeper::CompletedMessage, [this] { OnIntroOutroCompleted(); });
}

// Acts on the parent of DayCastle, the same object the keeper's art sequence hides near its end.
// Does nothing when the art or that parent is absent.
void IntroController::ShowDayCastle(bool show) {
    if (auto* art = introAnimKeeper.Get()) {
        if (auto* castle = art->DayCastleArt()) {
            castle->SetActive(show);
        }
    }
}

void IntroController::Start() {
    using rw::core::EventData;
    using rw::core::EventManager;
    auto loaded = std::make_shared<EventData>("CallOnSceneLoadedEvent");
    loaded->Set(rw::core::EventKeys::sceneName,
                std::string(rw::core::EnumName(rw::core::UIConsts::SCENE_ID::INTRO_SCENE)));
    EventManager::Current().CallOnSceneLoadedEvent(loaded);

    auto& services = IntroOutroKeeper::services();
    auto* player = services.player ? services.player() : nullptr;
    _parameter = player ? ChangeIntroOutroState(*player) : std::string();

    // The castle art is switched on before the loader is told to hide, so it is in place when the
    // scene is uncovered.
    ShowDayCastle(true);
    EventManager::Current().CallOnHideLoaderEvent(nullptr);
    if (auto* keeper = _keeper.Get()) {
        // Play runs as a routine of this controller, while the art sequence it starts belongs to
        // the keeper and is stopped through Pause.
        StartCoroutine(keeper->Play(_parameter));
    }
    if (player) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0002_a020_history_starts, false, false);
    }
}

void IntroController::OnIntroOutroCompleted() {
    using rw::core::EventData;
    using rw::core::EventManager;
    ShowDayCastle(false);
    auto showed = std::make_shared<EventData>("OnIntroOutroShowedEvent");
    showed->Set(rw::core::EventKeys::parameter, _parameter);
    EventManager::Current().CallOnIntroOutroShowedEvent(showed);

    auto& services = IntroOutroKeeper::services();
    if (auto* keeper = _keeper.Get()) {
        keeper->FadeOutSound(rw::core::UIConsts::SHOW_TWEEN_TIME);
    }
    if (services.restoreSoundVolume) {
        services.restoreSoundVolume();
    }
    // Shared by both endings, after the fade or at once without a group. Pausing the keeper stops
    // its art sequence, which would otherwise go on to request the main menu by itself.
    auto finish = [this] {
        if (auto* keeper = _keeper.Get()) {
            keeper->Pause();
        }
        gameObject().SetActive(false);
        if (auto& transit = IntroOutroKeeper::services().transitToScene) {
            transit(rw::core::UIConsts::SCENE_ID::MAINMENU);
        }
    };
    if (auto* group = _group.Get()) {
        // Set to full first, so the fade covers the whole range from 1 to 0 whatever the alpha
        // was.
        group->alpha = 1;
        eng::Tweens::To<float>([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 0.0f,
                               GroupFadeTime)
            .SetTarget(&group->gameObject())
            .OnComplete(finish);
    } else {
        finish();
    }
}

} // namespace rw::ui
