/*
 * Offers to double a quest reward and then passes the reward on. ShowPopup stores the reward and
 * the continuation, a button or the back key settles the outcome and calls Hide, and OnHided opens
 * the reward pop-up and destroys the object. Two flags guard the paths in between: _adPending
 * blocks input while an ad request is out, _closing while the window is on its way out.
 */
#include "meta/quests/DoubleQuestRewardOfferWindow.h"

#include <utility>

#include "core/EventManager.h"
#include "core/KorvaneAdsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/RewardWithCallback.h"
#include "ui/WindowFlow.h"

namespace rw::meta {

namespace {

void SetWatchAdInteractable(eng::GameObject& root, bool on) {
    if (eng::GameObject* button = root.FindChild("Panel/WatchAdButton")) {
        if (auto* selectable = button->GetComponent<eng::Selectable>()) {
            selectable->SetInteractable(on);
        }
    }
}

} // namespace

DoubleQuestRewardOfferWindow::DoubleQuestRewardOfferWindow() {
    RootUIController = false;
    NeedRescale = false;
    RegisterCall("WatchAdButtonOnClick", [this] { WatchAdButtonOnClick(); });
    RegisterCall("NoThanksButtonOnClick", [this] { NoThanksButtonOnClick(); });
}

// A template without this component also gives null, so the caller has to check the result.
DoubleQuestRewardOfferWindow* DoubleQuestRewardOfferWindow::Create(eng::GameObject* uiCanvas) {
    std::shared_ptr<const eng::Template> tmpl = rw::ui::RewardWithCallback::FindTemplate(TemplateName);
    eng::GameObject* o = tmpl ? eng::Templates::Instantiate(*tmpl, uiCanvas) : nullptr;
    return o ? o->GetComponent<DoubleQuestRewardOfferWindow>() : nullptr;
}

void DoubleQuestRewardOfferWindow::ShowPopup(const eng::Sprite& rewardSprite, int amount,
                                             std::function<void()> onTaken) {
    // Kept as members because ShowRewardPopup needs them again after the window has hidden.
    _rewardSprite = rewardSprite;
    _amount = amount;
    callback = std::move(onTaken);
    doubleReward = false;
    _closing = false;
    if (eng::GameObject* icon = gameObject().FindChild("Panel/Icon")) {
        if (auto* image = icon->GetComponent<eng::UiImage>()) {
            image->sprite = rewardSprite;
            image->preserveAspect = true;
        }
    }
    if (eng::GameObject* label = gameObject().FindChild("Panel/Amount")) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            text->text = std::to_string(amount);
        }
    }
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
    // Without a network connection the button is off, and declining remains as the way out.
    SetWatchAdInteractable(gameObject(), rw::core::KorvaneAdsManager::CheckNetworkConection());
    SetFormOrderUI(true, CanvasOrder);
    _tryIndex = 0;
}

void DoubleQuestRewardOfferWindow::SetFormOrderUI(bool over, int layerOrder) {
    // A canvas already on the object ends the call here, so a later call does not change the order
    // set first.
    if (gameObject().GetComponent<eng::Canvas>()) {
        return;
    }
    auto* canvas = gameObject().AddComponent<eng::Canvas>();
    canvas->overrideSorting = over;
    canvas->sortingLayerName = "UITutorials";
    canvas->sortingOrder = layerOrder;
    gameObject().AddComponent<eng::GraphicRaycaster>();
}

void DoubleQuestRewardOfferWindow::WatchAdButtonOnClick() {
    if (_adPending || _closing || doubleReward) {
        return;
    }
    rw::core::KorvaneAdsManager* ads = rw::core::KorvaneAdsManager::Instance();
    if (!ads) {
        return;
    }
    rw::ui::PlayUiSound("button_click");
    // Raised before the request, so an answer that arrives within the call still finds the flag to
    // clear.
    _adPending = true;
    SetWatchAdInteractable(gameObject(), false);
    // The answer may come after the window is destroyed; the handle then gives null and nothing is
    // touched.
    const eng::Handle<DoubleQuestRewardOfferWindow> self(this);
    const int tryIndex = _tryIndex;
    // Counts the requests of this offer: the first goes out with 0, the next one after an unpaid
    // ad with 1.
    _tryIndex += 1;
    ads->ShowRewardedAd(
        [self](bool granted) {
            DoubleQuestRewardOfferWindow* offer = self.Get();
            if (!offer) {
                return;
            }
            offer->_adPending = false;
            // An ad that did not pay leaves the offer open, and the button comes back if there is
            // a connection.
            if (!granted) {
                SetWatchAdInteractable(offer->gameObject(), rw::core::KorvaneAdsManager::CheckNetworkConection());
                return;
            }
            offer->doubleReward = true;
            offer->_closing = true;
            offer->Hide();
        },
        AdOrigin, tryIndex);
}

void DoubleQuestRewardOfferWindow::NoThanksButtonOnClick() {
    // Declining is blocked while an ad is pending, since closing then would hand out the single
    // amount although the ad might still pay.
    if (_closing || _adPending) {
        return;
    }
    _closing = true;
    rw::ui::PlayUiSound("button_click");
    Hide();
}

void DoubleQuestRewardOfferWindow::Update() {
    if (!_closing && !_adPending && eng::Engine::Current().input().BackKeyDown()) {
        NoThanksButtonOnClick();
    }
}

void DoubleQuestRewardOfferWindow::OnHided() {
    BaseUIController::OnHided();
    // The pop-up comes before the destruction because it needs this object's parent and the stored
    // continuation.
    ShowRewardPopup();
    eng::Engine::Current().Destroy(&gameObject());
}

void DoubleQuestRewardOfferWindow::ShowRewardPopup() {
    int amount = _amount;
    if (doubleReward) {
        // Doubling stops at INT32_MAX: 1073741823 still doubles to 2147483646, while one more
        // would overflow.
        amount = _amount > INT32_MAX / 2 ? INT32_MAX : _amount * 2;
        rw::core::EventManager::Current().CallOnDoubleQuestRewardNeeded(nullptr);
    }
    // Moved out and then cleared, so a second call has no continuation left to run.
    std::function<void()> onTaken = std::move(callback);
    callback = nullptr;
    // The pop-up is created beside the offer, not under it, so destroying the offer does not take
    // it along.
    eng::GameObject* parent = gameObject().parent();
    if (rw::ui::RewardWithCallback* popup = rw::ui::RewardWithCallback::Create(parent)) {
        popup->ShowPopup(_rewardSprite, amount, {1, 1, 1}, std::move(onTaken));
        return;
    }
    eng::Log::Warning("Reward pop-up template missing: the quest reward is granted at once");
    // Calling an empty std::function would throw, hence the test.
    if (onTaken) {
        onTaken();
    }
}

} // namespace rw::meta
