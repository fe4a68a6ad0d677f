/*
 * Slides a pop-up panel in, turns one click of its button into an event and saved progress, and
 * slides the panel out again. ShowWindow, ButtonOnClick and Hide follow one another through
 * delayed calls and tweens, while the flags _listening, anticlick and _hiding keep a repeated call
 * from doing its work twice. Between showing and the spark it also listens for another pop-up's
 * opening. Awake has to bind the template parts first; a part that was not found is skipped where
 * it is used.
 */
#include "meta/HelperWindowUIController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"
#include "ui/RewardWithCallback.h"
#include "ui/WindowFlow.h"

namespace rw::meta {

namespace {

using rw::core::EventManager;
using rw::core::UIConsts;

constexpr int kLevelOfTheDonkey = 4;

// Null without a game manager or its settings; the click handler then skips the player's records
// and still closes the window.
rw::profile::UserData* Player() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    return gm && gm->Settings ? &gm->Player() : nullptr;
}

// Updates the saved entry of this name or appends one, so marking the same tutorial twice leaves a
// single entry.
void MarkTutorialShown(rw::profile::UserData& player, rw::profile::Consts::TutorialNames name) {
    using Saving = rw::profile::UserTutorialsSavingData;
    auto it = std::find_if(player.tutorialsSavingData.begin(), player.tutorialsSavingData.end(),
                           [name](const Saving& t) { return t.tutorialName == name; });
    if (it == player.tutorialsSavingData.end()) {
        Saving entry;
        entry.tutorialName = name;
        player.tutorialsSavingData.push_back(entry);
        // push_back may move the vector's storage, which invalidates the old iterator, so it is
        // taken again from the new end.
        it = player.tutorialsSavingData.end() - 1;
    }
    it->tutorialState = Saving::TutorialShowingState::Shown;
}

} // namespace

HelperWindowUIController::HelperWindowUIController() {
    // The button's UIButton delivers its click here by the button's name.
    RegisterCall("ButtonOnClick", [this] { ButtonOnClick(); });
    RegisterCall("ShowWindow", [this] { ShowWindow(); });
}

void HelperWindowUIController::Awake() {
    BaseUIController::Awake();
    eng::GameObject& root = gameObject();
    if (eng::GameObject* f = root.FindChild("Form")) {
        form = f->GetComponent<eng::RectTransform>();
    }
    if (eng::GameObject* c = root.FindChild("Form/Content")) {
        content = c->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* t = root.FindChild("Form/Text")) {
        text = t->GetComponent<eng::Text>();
    }
    button = root.FindChild("Form/Button");
    if (eng::RectTransform* rect = form.Get()) {
        // Parks the panel at its start position, so it is not seen in place before ShowWindow
        // slides it in.
        rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    }
}

void HelperWindowUIController::OnDestroy() {
    // The event is static and outlives the component; a handler left in it would be called on a
    // destroyed window.
    Listen(false);
    BaseUIController::OnDestroy();
}

void HelperWindowUIController::Listen(bool on) {
    // Makes repeated calls harmless: a second ShowWindow does not subscribe twice, and OnDestroy
    // after the spark does not unsubscribe twice.
    if (on == _listening) {
        return;
    }
    _listening = on;
    if (on) {
        EventManager::OnPopUpAction += rw::core::MethodContainer(this, &HelperWindowUIController::HandlePopUpAction);
    } else {
        EventManager::OnPopUpAction -= rw::core::MethodContainer(this, &HelperWindowUIController::HandlePopUpAction);
    }
}

void HelperWindowUIController::ShowWindow() {
    gameObject().SetActive(true);
    Listen(true);
    _hiding = false;
    if (eng::GameObject* b = button.Get()) {
        b->SetActive(true);
    }
    if (eng::UiImage* c = content.Get()) {
        c->gameObject().SetActive(true);
    }
    if (eng::Text* t = text.Get()) {
        t->text = rw::core::Localer::GetText(TextId);
    }
    eng::Tweens::DelayedCall(UIConsts::SHOW_DELAY_TIME, [] { rw::ui::PlayUiSound(SlideSound); }).SetTarget(this);
    eng::RectTransform* rect = form.Get();
    if (!rect) {
        return;
    }
    // Set at once because the tween begins only after ShowDelay; until then the panel would stay
    // wherever it was last left.
    rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    eng::Tweens::Value(UIConsts::START_POSITION, UIConsts::STOP_POSITION, UIConsts::SHOW_TWEEN_TIME,
                       [rect = eng::Handle<eng::RectTransform>(rect)](eng::Vec3 p) {
                           // The tween holds a handle, not a pointer, since the panel can be
                           // destroyed while the slide is still running.
                           if (eng::RectTransform* r = rect.Get()) {
                               r->SetAnchoredPosition3D(p);
                           }
                       })
        .SetEase(UIConsts::SHOW_EASE)
        .SetDelay(ShowDelay)
        .SetTarget(this)
        .OnComplete([] { EventManager::Current().CallOnParticlesDisableNeeded(nullptr); });
}

void HelperWindowUIController::ButtonOnClick() {
    if (anticlick) {
        return;
    }
    auto data = std::make_shared<rw::core::EventData>("OnHidePopUpEvent");
    data->Set(rw::core::EventKeys::parameter, std::string(HideParameter));
    EventManager::Current().CallOnHidePopUpEvent(data);
    if (eng::GameObject* b = button.Get()) {
        if (auto* selectable = b->GetComponent<eng::Button>()) {
            selectable->SetInteractable(false);
        }
    }
    // From here a further click returns at the top, also when the button part has no Button
    // component to switch off.
    anticlick = true;
    if (rw::profile::UserData* player = Player()) {
        MarkTutorialShown(*player, rw::profile::Consts::TutorialNames::UI_TUTORIAL_2);
        if (player->CurrentLevelNumber == kLevelOfTheDonkey) {
            player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0003_a020_donkey_panel);
        }
    }
    HideWindowWithDelay(HideDelay);
}

void HelperWindowUIController::HideWindowWithDelay(float delay) {
    eng::Tweens::DelayedCall(delay, [this] { Hide(); }).SetTarget(this);
}

void HelperWindowUIController::HandlePopUpAction(const rw::core::EventDataPtr& e) {
    // Both keys are needed to recognise the pop-up, so an event with only one of them is ignored
    // before its values are read.
    if (!e || !e->Has(rw::core::EventKeys::actionType) || !e->Has(rw::core::EventKeys::popUpID)) {
        return;
    }
    if (e->Get<UIConsts::POP_UP_ACTION_TYPE>(rw::core::EventKeys::actionType) !=
            UIConsts::POP_UP_ACTION_TYPE::OPENED ||
        e->Get<UIConsts::POP_UP_ID>(rw::core::EventKeys::popUpID) != UIConsts::POP_UP_ID::DONKEY_POP_UP) {
        return;
    }
    FlyingEffectAnimation();
}

// The listening ends whether or not a spark could be made, so one ShowWindow gives at most one
// spark. The spark is created beside the pop-up, under the same parent: Hide comes 1 s after the
// click and the flight lasts 2 s, so a child of the pop-up could vanish with it in mid-flight.
void HelperWindowUIController::FlyingEffectAnimation() {
    eng::GameObject* from = button.Get();
    eng::GameObject* to = eng::Engine::Current().Find(std::string(DonkeyImageName));
    const std::shared_ptr<const eng::Template> spark = rw::ui::RewardWithCallback::FindTemplate(ParticleTemplate);
    if (from && to && spark) {
        if (eng::GameObject* fx = eng::Templates::Instantiate(*spark, gameObject().parent())) {
            fx->transform().SetPosition(from->transform().position());
            eng::Tweens::Move(fx->transform(), to->transform().position(), FlyTime).SetEase(eng::Ease::OutCirc);
        }
    }
    Listen(false);
}

// A second call during the slide-out, or one on an inactive window, is ignored; otherwise
// onHidden's release could be prepared twice.
void HelperWindowUIController::Hide() {
    if (_hiding || !gameObject().activeSelf()) {
        return;
    }
    _hiding = true;
    if (rw::core::GameManager* gm = rw::core::GameManager::Instance(); gm && gm->GameFlow) {
        gm->GameFlow->RemoveActivePopUpFromList(gameObject().name());
    }
    rw::ui::PlayUiSound(SlideSound);
    eng::RectTransform* rect = form.Get();
    const eng::Handle<HelperWindowUIController> self(this);
    auto done = [self] {
        HelperWindowUIController* window = self.Get();
        if (!window) {
            return;
        }
        // The window is inactive and _hiding is cleared before the callbacks run, so a callback
        // finds it closed and may show it again.
        window->gameObject().SetActive(false);
        window->_hiding = false;
        window->BaseUIController::OnHided();
        // The callback is moved to a local before it is called, so it may set a new onHidden or
        // destroy the window without touching the function being run. A moved-from std::function
        // has an unspecified state, hence the explicit null after it.
        if (std::function<void()> hidden = std::move(window->onHidden)) {
            window->onHidden = nullptr;
            hidden();
        }
    };
    if (!rect) {
        // Without a panel there is nothing to slide, so the closing steps run before Hide returns.
        done();
        return;
    }
    eng::Tweens::Value(UIConsts::STOP_POSITION, UIConsts::START_POSITION, UIConsts::HIDE_TWEEN_TIME,
                       [r = eng::Handle<eng::RectTransform>(rect)](eng::Vec3 p) {
                           if (eng::RectTransform* rt = r.Get()) {
                               rt->SetAnchoredPosition3D(p);
                           }
                       })
        .SetEase(UIConsts::HIDE_EASE)
        .SetDelay(UIConsts::HIDE_DELAY_TIME)
        .SetTarget(this)
        .OnComplete(done);
}

} // namespace rw::meta
