/*
 * Sells one puzzle skip, for gems or for a rewarded ad. Awake fixes the price and wires the
 * buttons, and both ways of paying end in Grant, which raises the confirm event. The flags
 * _adPending, _granted and _closing decide which taps and ad answers still count, so each is set
 * before the call that could lead back into this window.
 */
#include "minigames/MinigameSkipWindowUIController.h"

#include <memory>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/UserData.h"

namespace rw::minigames {

using core::EventManager;
namespace Keys = core::EventKeys;
using FORM_ID = core::UIConsts::FORM_ID;

namespace {

eng::GameObject* Child(eng::GameObject& root, const char* path) {
    eng::Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

} // namespace

MinigameSkipWindowUIController::MinigameSkipWindowUIController() {
    RegisterCall("WatchAdButtonOnClick", [this] { WatchAdButtonOnClick(); });
    RegisterCall("BuySkipButtonOnClick", [this] { BuySkipButtonOnClick(); });
    RegisterCall("ExitButtonOnClick", [this] { ExitButtonOnClick(); });
}

int MinigameSkipWindowUIController::CurrentPrice() {
    core::GameManager* gm = core::GameManager::Instance();
    core::QRemoteTuningVariables* remote = gm ? gm->RemoteTuningVariables.Get() : nullptr;
    // Without a game manager or remote values the multiplier is 1 and the skip costs 5 gems; a
    // multiplier of 3 makes it 15, and -2 is raised to 0.
    int multiplier = remote ? remote->gems_use_skip_puzzle_minigame : 1;
    if (multiplier < 0) {
        eng::Log::Warning(eng::Cat("Remote value gems_use_skip_puzzle_minigame=", multiplier,
                                   " is below 0; the skip costs 0 gems"));
        multiplier = 0;
    }
    return DEFAULT_SKIP_MINIGAME_PRICE * multiplier;
}

void MinigameSkipWindowUIController::Awake() {
    BaseUIController::Awake();
    SKIP_MINIGAME_PRICE = CurrentPrice();
    _buySkipButton = Child(gameObject(), "ButtonBuySkip");
    _watchAdButton = Child(gameObject(), "ButtonWatchAd");
    _exitButton = Child(gameObject(), "ButtonExit");
    _spendGemsText = Child(gameObject(), "ButtonBuySkip/Label");
    if (eng::GameObject* label = _spendGemsText.Get()) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            text->text = core::FormatText(core::Localer::GetText("MinigameSkip"), SKIP_MINIGAME_PRICE);
        }
    }
    // The listeners hold a weak handle and look the window up at each click, so a click that comes
    // after it is destroyed does nothing.
    eng::Handle<MinigameSkipWindowUIController> self(this);
    auto attach = [self](eng::GameObject* object, void (MinigameSkipWindowUIController::*handler)()) {
        if (auto* button = object ? object->GetComponent<eng::Button>() : nullptr) {
            button->onClick.AddListener([self, handler] {
                if (MinigameSkipWindowUIController* window = self.Get()) {
                    (window->*handler)();
                }
            });
        }
    };
    attach(_buySkipButton.Get(), &MinigameSkipWindowUIController::BuySkipButtonOnClick);
    attach(_watchAdButton.Get(), &MinigameSkipWindowUIController::WatchAdButtonOnClick);
    attach(_exitButton.Get(), &MinigameSkipWindowUIController::ExitButtonOnClick);
    TryRescale();
}

void MinigameSkipWindowUIController::Show() {
    // Hide returns at once while this is set, so a window shown again must clear it to be
    // closable. _granted is left alone: a window that has granted its skip stays spent.
    _closing = false;
    BaseUIController::Show();
    _tryIndex = 0;
    SetWatchAdInteractable();
}

void MinigameSkipWindowUIController::SetWatchAdInteractable() {
    eng::GameObject* button = _watchAdButton.Get();
    if (auto* selectable = button ? button->GetComponent<eng::Selectable>() : nullptr) {
        // The network is asked only when this runs, on showing and when the ad or grant state
        // changes, so the button does not follow the connection in between.
        selectable->SetInteractable(!_adPending && !_granted && core::KorvaneAdsManager::CheckNetworkConection());
    }
}

void MinigameSkipWindowUIController::Grant() {
    // Set before the event goes out, so a listener that leads back to a button handler finds the
    // skip already used.
    _granted = true;
    SetWatchAdInteractable();
    EventManager::Current().CallOnConfirmSkipPuzzleEvent(std::make_shared<core::EventData>("OnConfirmSkipPuzzleEvent"));
}

void MinigameSkipWindowUIController::WatchAdButtonOnClick() {
    if (_granted || _adPending || _closing) {
        return;
    }
    // Set before the request, because the answer may come within it: with no ads manager,
    // answer(false) runs at the end of this method and needs the flag to be on.
    _adPending = true;
    SetWatchAdInteractable();
    eng::Handle<MinigameSkipWindowUIController> self(this);
    auto answer = [self](bool granted) {
        MinigameSkipWindowUIController* window = self.Get();
        // The first answer clears _adPending, so a second call of the same callback ends here.
        if (!window || !window->_adPending) {
            return;
        }
        window->_adPending = false;
        // An answer that arrives once the window has begun to close grants nothing, even when it
        // is true.
        if (window->_granted || window->_closing) {
            return;
        }
        if (!granted) {
            window->SetWatchAdInteractable();
            return;
        }
        window->Hide();
        window->Grant();
    };
    // The request gets the count from before the increase: 0 for the first ad since Show, 1 for
    // the next after a refusal.
    const int tryIndex = _tryIndex;
    _tryIndex += 1;
    if (rewardedAdRequest) {
        rewardedAdRequest(std::move(answer), AdOrigin, tryIndex);
    } else if (core::KorvaneAdsManager* ads = core::KorvaneAdsManager::Instance()) {
        ads->ShowRewardedAd(std::move(answer), AdOrigin, tryIndex);
    } else {
        answer(false);
    }
}

void MinigameSkipWindowUIController::BuySkipButtonOnClick() {
    if (_granted || _adPending || _closing) {
        return;
    }
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    profile::UserData& player = gm->Player();
    // A player short of gems is sent to the shop. Hide sets _closing first, so another tap during
    // the slide-out does not open the shop twice.
    if (!player.CanPayGems(SKIP_MINIGAME_PRICE)) {
        Hide();
        auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::form, FORM_ID::SHOP).Set(Keys::tab, "gold");
        EventManager::Current().CallOnOpenFormNeededEvent(data);
        return;
    }
    // The skip is granted and the purchase reported only once the gems have really been taken.
    if (!player.RemoveGems(SKIP_MINIGAME_PRICE)) {
        return;
    }
    core::KorvaneAnalyticsWrapper::SimpleProgression(PurchaseEvent);
    Grant();
    Hide();
}

void MinigameSkipWindowUIController::ExitButtonOnClick() {
    // Works while an ad is still waiting; the _closing flag then makes its late answer count for
    // nothing.
    Hide();
}

void MinigameSkipWindowUIController::Hide() {
    // (The window base counts its show slide as hiding too: only this window's own flag tells
    // a closing window from one still sliding in.)
    if (_closing) {
        return;
    }
    _closing = true;
    BaseUIController::Hide();
}

} // namespace rw::minigames
