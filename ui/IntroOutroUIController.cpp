/*
 * Runs one story sequence as a window, from the open request to the change to the main menu.
 * OpenForm looks up the scene objects, stores the sequence name and starts the keeper's Play
 * coroutine; the keeper's completion message, or a direct call, leads to Hide, which announces the
 * end, fades sound and window and asks for the next scene. Keeper, canvas group and castle art are
 * held as handles and tested before use, so a missing one skips its step.
 */
#include "ui/IntroOutroUIController.h"

#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "ui/IntroController.h"

namespace rw::ui {

using rw::core::UIConsts;

IntroOutroUIController::IntroOutroUIController() {
    // Registered in the constructor, so the handler is in place before OpenForm can start the
    // keeper's coroutine.
    RegisterCall(IntroOutroKeeper::CompletedMessage, [this] { OnIntroOutroCompleted(); });
}

void IntroOutroUIController::ShowDayCastle(bool show) {
    if (auto* art = introAnimKeeper.Get()) {
        if (auto* castle = art->DayCastleArt()) {
            castle->SetActive(show);
        }
    }
}

bool IntroOutroUIController::OpenForm(const core::EventDataPtr& data) {
    namespace Keys = rw::core::EventKeys;
    // A request without the sequence's name has nothing to play; refusing it keeps the window
    // from running an empty sequence that never ends in the main menu.
    if (!data || !data->Has(Keys::parameter)) {
        eng::Log::Error(MissingParameterText);
        return false;
    }
    auto& engine = eng::Engine::Current();
    _clicksCatcherObject = engine.Find(ClicksCatcherPath);
    // ReInit fills _keeper, so it has to run before the coroutine is started below.
    ReInit();
    TryRescale();
    _parameter = data->Get<std::string>(Keys::parameter);
    if (auto* holder = engine.Find(IntroAnimationKeeper::ObjectPath)) {
        introAnimKeeper = holder->GetComponent<IntroAnimationKeeper>();
    }
    ShowDayCastle(true);
    if (auto* keeper = _keeper.Get()) {
        StartCoroutine(keeper->Play(_parameter));
    }
    _opened = true;
    return true;
}

void IntroOutroUIController::Start() {
    // A window that OpenForm has already started must not be switched off by its own first frame.
    // One marked Dynamic is left active here as well.
    if (!_opened && !Dynamic) {
        gameObject().SetActive(false);
    }
}

void IntroOutroUIController::ReInit() {
    BaseUIController::ReInit();
    if (auto* screen = gameObject().FindChild(ScreenName)) {
        _keeper = screen->GetComponent<IntroOutroKeeper>();
    }
    // A live group is kept on later calls; otherwise one is found or added, so that Hide has
    // something to fade.
    if (!_group.Get()) {
        auto* group = gameObject().GetComponent<eng::CanvasGroup>();
        _group = group ? group : gameObject().AddComponent<eng::CanvasGroup>();
    }
}

// Puts the window straight at its resting position and reports OnShowed within the same call,
// since no tween has to finish first.
void IntroOutroUIController::Show() {
    gameObject().SetActive(true);
    if (auto* rect = CurrentRectTransform()) {
        rect->SetAnchoredPosition3D(UIConsts::STOP_POSITION);
    }
    OnShowed();
}

void IntroOutroUIController::Hide() {
    if (_closing) {
        return; // one close per showing: the completion and a hide request may meet
    }
    // Set before the events below go out, so a listener that calls Hide again returns at once
    // instead of starting a second close.
    _closing = true;
    ShowDayCastle(false);
    auto showed = std::make_shared<core::EventData>("OnIntroOutroShowedEvent");
    showed->Set(core::EventKeys::parameter, _parameter);
    core::EventManager::Current().CallOnIntroOutroShowedEvent(showed);
    core::EventManager::Current().CallOnHideWindowEvent(nullptr);
    if (auto* keeper = _keeper.Get()) {
        keeper->FadeOutSound(UIConsts::SHOW_TWEEN_TIME);
    }
    // With a group, the fade ends after this call has returned. The callback therefore holds a
    // handle and does nothing if the window has been destroyed in the meantime.
    const eng::Handle<IntroOutroUIController> self(this);
    auto done = [self] {
        if (auto* window = self.Get()) {
            if (auto* keeper = window->_keeper.Get()) {
                keeper->Pause();
            }
            window->gameObject().SetActive(false);
            // Cleared only when the object is already inactive; from then on a later Hide is
            // accepted again.
            window->_closing = false;
            window->OnHided();
        }
    };
    if (auto* group = _group.Get()) {
        // Starting from 1 makes the fade cover its whole range whatever alpha was left before.
        group->alpha = 1;
        eng::Tweens::To<float>([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 0.0f,
                               GroupFadeTime)
            .SetTarget(&group->gameObject())
            .OnComplete(done);
    } else {
        done();
    }
    auto& services = IntroOutroKeeper::services();
    if (services.restoreSoundVolume) {
        services.restoreSoundVolume();
    }
    // Hide can be reached without the completion handler, so the state is advanced here too; after
    // a completion the same call has already been made once.
    if (auto* player = services.player ? services.player() : nullptr) {
        ChangeIntroOutroState(*player);
    }
    // This does not wait for the fade: with a group present, the request goes out while the tween
    // is still running.
    if (services.transitToScene) {
        services.transitToScene(UIConsts::SCENE_ID::MAINMENU);
    }
}

void IntroOutroUIController::OnIntroOutroCompleted() {
    auto& services = IntroOutroKeeper::services();
    if (auto* player = services.player ? services.player() : nullptr) {
        ChangeIntroOutroState(*player);
    }
    Hide();
}

} // namespace rw::ui
