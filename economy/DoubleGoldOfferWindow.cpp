/*
 * Runs the offers that add to a reward for watching an ad, and the claim window that follows
 * doubled gold. The shared base owns the ad request: it allows one at a time, lets one grant
 * through per showing and passes the answer to the window's OnAdResult. The gold offer pays and
 * saves there, hands over to the claim window and ends in ChangeToMainMenu; the nugget offer pays,
 * hides and ends in its caller's callback. Windows destroy themselves once hidden, so the ad
 * answer reaches them through a handle.
 */
#include "economy/DoubleGoldOfferWindow.h"

#include <memory>

#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "profile/AnalyticsEvent.h"
#include "profile/Consts.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

using profile::UserData;
using Currency = profile::UserData::CurrencyBelongingType;

namespace {

// A missing child or component is passed over without a message.
void SetButtonInteractable(eng::GameObject& root, const char* name, bool on) {
    if (eng::GameObject* button = root.FindChild(name)) {
        if (auto* selectable = button->GetComponent<eng::Selectable>()) {
            selectable->SetInteractable(on);
        }
    }
}

void SetLabel(eng::GameObject& root, const char* path, const std::string& text) {
    if (eng::GameObject* o = root.FindChild(path)) {
        if (auto* label = o->GetComponent<eng::Text>()) {
            label->text = text;
        }
    }
}

} // namespace

// The change goes ahead whatever the save reports; a failure is only logged. A change function
// passed in replaces the normal scene transition.
void ChangeToMainMenu(const std::function<void()>& change) {
    core::GameManager* gm = core::GameManager::Instance();
    // The offers mark their once-only analytics after the summary's save: saved with the way
    // back, a quit in the main menu keeps the profile as it is in memory.
    if (gm && gm->Settings) {
        gm->Settings->Save([](bool success) {
            if (!success) {
                eng::Log::Error(std::string(profile::PlayerSettings::SaveFailedCallbackText));
            }
        });
    }
    if (change) {
        change();
        return;
    }
    if (gm && gm->GameFlow) {
        gm->GameFlow->TransitToScene(core::UIConsts::SCENE_ID::MAINMENU);
    }
}

// --- shared offer behaviour

DoubleOfferBase::DoubleOfferBase() {
    RootUIController = false;
    NeedRescale = false;
}

// The flags are reset before the window shows, so each showing can be granted once and counts its
// ad tries from 0.
void DoubleOfferBase::StartOffer() {
    _tryIndex = 0;
    _adPending = false;
    _granted = false;
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
    SetWatchAdInteractable();
}

// Off while an answer is awaited, after a grant and without a network connection. The state is
// worked out only when this is called, so call it again after changing a flag.
void DoubleOfferBase::SetWatchAdInteractable() {
    const bool ready = !_adPending && !_granted && core::KorvaneAdsManager::CheckNetworkConection();
    SetButtonInteractable(gameObject(), "WatchAdButton", ready);
}

void DoubleOfferBase::RequestAd(int origin, bool clickSound) {
    // One request at a time, and none once a grant has paid: a second answer can never pay
    // the offer twice.
    if (_adPending || _granted || isHiding()) {
        return;
    }
    if (clickSound) {
        ui::PlayUiSound("button_click");
    }
    core::KorvaneAdsManager* ads = core::KorvaneAdsManager::Instance();
    if (!ads) {
        return;
    }
    // Set before the ad is requested: if the answer came during the call and the flag were set
    // afterwards, the window would stay pending for good.
    _adPending = true;
    SetWatchAdInteractable();
    eng::Handle<DoubleOfferBase> self(this);
    const int tryIndex = _tryIndex;
    _tryIndex += 1;
    ads->ShowRewardedAd(
        [self](bool granted) {
            DoubleOfferBase* window = self.Get();
            if (!window) {
                return;
            }
            window->_adPending = false;
            if (window->_granted) {
                return;
            }
            if (granted) {
                // Marked before OnAdResult runs, so nothing it sets off can start another request.
                window->_granted = true;
            }
            window->OnAdResult(granted);
            // A refusal leaves the offer open for another try, which carries the next try index.
            if (!granted) {
                window->SetWatchAdInteractable();
            }
        },
        origin, tryIndex);
}

// A second call, or one on an inactive window, does nothing, so callers need no check of their
// own. The object is destroyed in OnHided, not here.
void DoubleOfferBase::Hide() {
    if (isHiding() || !gameObject().activeSelf()) {
        return;
    }
    ui::PlayUiSound(SlideSound);
    if (ui::IWindowFlow* flow = ui::CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

void DoubleOfferBase::OnHided() {
    BaseUIController::OnHided();
    eng::Engine::Current().Destroy(&gameObject());
}

// --- double gold

DoubleGoldOfferWindow::DoubleGoldOfferWindow() {
    RegisterCall("WatchAdButtonOnClick", [this] { WatchAdButtonOnClick(); });
    RegisterCall("NoThanksButtonOnClick", [this] { NoThanksButtonOnClick(); });
}

void DoubleGoldOfferWindow::ShowPopup(int gold) {
    goldCount = gold;
    SetLabel(gameObject(), "Panel/Description",
             core::FormatText(core::Localer::GetText("UI.DoubleGold"), gold));
    _leaving = false;
    StartOffer();
    core::GameManager* gm = core::GameManager::Instance();
    if (gm && gm->Player().CurrentLevelNumber == 3) {
        gm->Player().AddAnalyticsEvent(profile::AnalyticsEvent::yy_0002_040_rewarded_panel);
    }
}

void DoubleGoldOfferWindow::WatchAdButtonOnClick() {
    if (_leaving) {
        return;
    }
    RequestAd(AdOrigin, true);
}

void DoubleGoldOfferWindow::OnAdResult(bool granted) {
    if (!granted) {
        return;
    }
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    // Paid at once and silently; the claim window's button makes the displays catch up.
    gm->Player().AddGold(goldCount, Currency::Global, true, true);
    // Saved before the claim window opens, so the paid gold does not wait for a press of its
    // button.
    if (gm->Settings) {
        gm->Settings->Save([](bool success) {
            if (!success) {
                eng::Log::Error(std::string(profile::PlayerSettings::SaveFailedCallbackText));
            }
        });
    }
    // Closes the other ways out, so neither the No thanks button nor the back key can start a
    // second change to the main menu.
    _leaving = true;
    core::UIPrefabCache* cache = gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    std::shared_ptr<const eng::Template> claimTemplate = cache ? cache->Load(ClaimTemplateName) : nullptr;
    // The claim window is built under this window's parent, not under the window itself, so it
    // outlives the offer that Hide sends away.
    eng::GameObject* parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    eng::GameObject* claim =
        claimTemplate ? eng::Templates::Instantiate(*claimTemplate, parent,
                                                    templateRegistry ? *templateRegistry
                                                                     : eng::ComponentTypeRegistry::Global())
                      : nullptr;
    auto* window = claim ? claim->GetComponent<DoubleGoldClaimWindow>() : nullptr;
    Hide();
    if (!window) {
        eng::Log::Warning("Double gold: no claim window in the scene's templates");
        // The payment was silent, so this zero payment stands in for the claim button's and lets
        // the displays show the balance.
        gm->Player().AddGold(0, Currency::Global, false, false);
        ChangeToMainMenu(changeToMainMenu);
        return;
    }
    // The way back is passed on, since the claim button now makes the change to the main menu.
    window->changeToMainMenu = changeToMainMenu;
    window->ShowPopup(goldCount);
}

void DoubleGoldOfferWindow::NoThanksButtonOnClick() {
    if (_leaving) {
        return;
    }
    _leaving = true;
    ui::PlayUiSound("button_click");
    Hide();
    ChangeToMainMenu(changeToMainMenu);
}

// The back key counts as No thanks, except while an ad answer is pending.
void DoubleGoldOfferWindow::Update() {
    if (!_leaving && !_adPending && eng::Engine::Current().input().BackKeyDown()) {
        NoThanksButtonOnClick();
    }
}

// --- claim

DoubleGoldClaimWindow::DoubleGoldClaimWindow() {
    RegisterCall("ClaimButtonOnClick", [this] { ClaimButtonOnClick(); });
    RootUIController = false;
    NeedRescale = false;
}

void DoubleGoldClaimWindow::ShowPopup(int gold) {
    goldCount = gold;
    _claimed = false;
    // Shows the doubled sum, although the offer paid only one share: for 120 gold the ad adds 120
    // and the label reads 240.
    SetLabel(gameObject(), "Panel/Count", std::to_string(gold * 2));
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
    // The claim button pulses until it is pressed.
    if (eng::GameObject* button = gameObject().FindChild("ClaimButton")) {
        eng::Tweens::Scale(button->transform(), 1.08f, 0.5f).SetLoops(-1, eng::LoopType::Yoyo);
    }
}

void DoubleGoldClaimWindow::ClaimButtonOnClick() {
    if (_claimed) {
        return;
    }
    _claimed = true;
    core::GameManager* gm = core::GameManager::Instance();
    if (gm) {
        // Nothing more is paid: the gold event lets the displays show the balance.
        gm->Player().AddGold(0, Currency::Global, false, false);
    }
    if (eng::GameObject* button = gameObject().FindChild("ClaimButton")) {
        // The pulse has no end of its own. Killed halfway it would leave the button enlarged, so
        // the scale is put back.
        eng::Tweens::Kill(button);
        button->transform().localScale = {1, 1, 1};
    }
    ChangeToMainMenu(changeToMainMenu);
    if (!isHiding()) {
        ui::PlayUiSound(SlideSound);
        SlideOut();
    }
}

void DoubleGoldClaimWindow::OnHided() {
    BaseUIController::OnHided();
    eng::Engine::Current().Destroy(&gameObject());
}

// --- cave nugget

DoubleRewardWindow::DoubleRewardWindow() {
    RegisterCall("WatchAdButtonOnClick", [this] { WatchAdButtonOnClick(); });
    RegisterCall("NoThanksButtonOnClick", [this] { NoThanksButtonOnClick(); });
}

// The callback runs when the window has hidden, after a grant and after No thanks alike, and is
// not told which it was.
void DoubleRewardWindow::ShowPopup(std::function<void()> callback) {
    _callback = std::move(callback);
    StartOffer();
}

void DoubleRewardWindow::WatchAdButtonOnClick() {
    RequestAd(AdOrigin, false);
}

// The nuggets go into the profile in memory; this window does not save them.
void DoubleRewardWindow::OnAdResult(bool granted) {
    if (!granted) {
        return;
    }
    if (core::GameManager* gm = core::GameManager::Instance()) {
        gm->Player().AddItem(profile::ItemType::gold_nugget, profile::Consts::GOLD_NUGGETS_PER_CAVE);
    }
    Hide();
}

// Needs no flag against repeated presses, because Hide ignores a call while the window is already
// hiding.
void DoubleRewardWindow::NoThanksButtonOnClick() {
    Hide();
}

void DoubleRewardWindow::Update() {
    if (!_adPending && eng::Engine::Current().input().BackKeyDown()) {
        NoThanksButtonOnClick();
    }
}

void DoubleRewardWindow::OnHided() {
    // Moved out and cleared first, so the callback cannot run twice even if it leads back here. It
    // runs before the base class destroys the window.
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    if (callback) {
        callback();
    }
    DoubleOfferBase::OnHided();
}

} // namespace rw::economy
