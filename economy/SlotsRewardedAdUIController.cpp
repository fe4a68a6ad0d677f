/*
 * Runs one offer at a time through a small set of flags. ShowPopUp fixes the price, kind and
 * callback, clears the flags and slides the window in; the button handlers then compete to answer
 * it, and the flags let the first answer win. A paid or earned answer goes through GrantExtraPlay,
 * which writes the profile according to _callingWindow, and must do so before Hide, because the
 * callback reads the profile afterwards. Hide starts the slide-out, and OnHided ends the opening
 * by unsubscribing and handing control back to the caller.
 */
#include "economy/SlotsRewardedAdUIController.h"

#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "economy/DailyReward7WindowUIController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

using core::EventManager;
using FORM_ID = core::UIConsts::FORM_ID;

namespace {

constexpr const char* WatchAdPath = "Panel/ButtonWatchAd";

// Null without a game manager; PriceFor then falls back to its built-in values.
core::QRemoteTuningVariables* Remote() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? gm->RemoteTuningVariables.Get() : nullptr;
}

profile::UserData* RootPlayer() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

eng::Text* LabelAt(eng::GameObject& root, const char* path) {
    eng::GameObject* o = root.FindChild(path);
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

} // namespace

SlotsRewardedAdUIController::SlotsRewardedAdUIController() {
    RootUIController = false;
    NeedRescale = false;
    RegisterCall("ButtonWatchAdOnClick", [this] { ButtonWatchAdOnClick(); });
    RegisterCall("ButtonBuyOnClick", [this] { ButtonBuyOnClick(); });
    RegisterCall("ButtonNoThanksOnClick", [this] { ButtonNoThanksOnClick(); });
    RegisterCall("HideDailyReward7Window", [this] { HideDailyReward7Window(); });
}

void SlotsRewardedAdUIController::Awake() {
    BaseUIController::Awake();
    if (eng::Text* label = LabelAt(gameObject(), "Panel/ButtonBuy/Label")) {
        label->text = core::Localer::GetText("Gem_plural");
    }
}

// The remote value is a multiplier for spins and gift boxes but a full price for Ruvureduv. A
// gems_use_slot_machine of 3 gives 4 * 3 = 12 gems, and with no remote values the same kind costs
// 4 * 1 = 4; a RuvureduvExtraGamePrice of 3 costs just 3, or 10 without remote values.
int SlotsRewardedAdUIController::PriceFor(CallingWindow kind) const {
    core::QRemoteTuningVariables* remote = Remote();
    switch (kind) {
    case CallingWindow::SlotMachine:
        return DEFAULT_GEM_COST * (remote ? remote->gems_use_slot_machine : 1);
    case CallingWindow::DailyReward:
        return DEFAULT_GEM_COST * (remote ? remote->gems_use_daily_rewards_another_box : 1);
    case CallingWindow::Ruvureduv:
        return remote ? remote->RuvureduvExtraGamePrice : 10;
    case CallingWindow::None:
        break;
    }
    return GEMS_COST;
}

// The number travels with each ad request, next to the try index, to tell which feature asked for
// the ad. None gives -1.
int SlotsRewardedAdUIController::OriginFor(CallingWindow kind) {
    switch (kind) {
    case CallingWindow::SlotMachine:
        return 1;
    case CallingWindow::DailyReward:
        return 2;
    case CallingWindow::Ruvureduv:
        return 9;
    case CallingWindow::None:
        break;
    }
    return -1;
}

// Null for None, which makes ShowPopUp leave the title label as it is.
const char* SlotsRewardedAdUIController::TitleIdFor(CallingWindow kind) {
    switch (kind) {
    case CallingWindow::SlotMachine:
        return "SM_ExtraSpin";
    case CallingWindow::DailyReward:
        return "UI.DR_AnotherOne";
    case CallingWindow::Ruvureduv:
        return "SudokuRepeat";
    case CallingWindow::None:
        break;
    }
    return nullptr;
}

// Null for None; ButtonBuyOnClick then sends no progression event.
const char* SlotsRewardedAdUIController::PurchaseEventFor(CallingWindow kind) {
    switch (kind) {
    case CallingWindow::SlotMachine:
        return "gems_spin_slots_02";
    case CallingWindow::DailyReward:
        return "gems_dailyreward_2ndbox";
    case CallingWindow::Ruvureduv:
        return "gems_ruvureduv_2ndplay";
    case CallingWindow::None:
        break;
    }
    return nullptr;
}

void SlotsRewardedAdUIController::ShowPopUp(std::function<void()> callback, CallingWindow kind) {
    // The price is taken once per opening. The label, the balance check and the payment all read
    // GEMS_COST, so a remote value that changes while the offer is up cannot make the charge
    // differ from the price shown.
    GEMS_COST = PriceFor(kind);
    if (eng::Text* cost = LabelAt(gameObject(), "Panel/ButtonBuy/Cost")) {
        cost->text = std::to_string(GEMS_COST);
    }
    profile::UserData* player = RootPlayer();
    // The daily gift limit does not concern spins or Ruvureduv games. For the other kinds the
    // callback runs at once with the window unopened and the profile unchanged, so the caller
    // carries on as if the offer had been turned down.
    const bool limitReached =
        player && static_cast<int>(player->openedRewardIDs.size()) >= profile::Consts::MAX_ALLOWED_DAILY_GIFTS;
    if (limitReached && kind != CallingWindow::SlotMachine && kind != CallingWindow::Ruvureduv) {
        if (callback) {
            callback();
        }
        return;
    }
    _callingWindow = kind;
    if (const char* titleId = TitleIdFor(kind)) {
        if (eng::Text* title = LabelAt(gameObject(), "Panel/Title")) {
            title->text = core::Localer::GetText(titleId);
        }
    }
    _callback = std::move(callback);
    // The answers of the previous opening are wiped here, since one instance can be shown again.
    // SetWatchAdInteractable reads these flags, so it has to come after them.
    _adPending = false;
    _granted = false;
    _declined = false;
    _closing = false;
    _open = true;
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    SubscribeOpenForm(true);
    Show();
    _tryIndex = 0;
    SetWatchAdInteractable();
}

// The connection is checked at the moment of the call: on opening, when a request starts and after
// a refused ad. It is not polled between those points.
void SlotsRewardedAdUIController::SetWatchAdInteractable() {
    eng::GameObject* button = gameObject().FindChild(WatchAdPath);
    auto* selectable = button ? button->GetComponent<eng::Selectable>() : nullptr;
    if (selectable) {
        selectable->SetInteractable(!_adPending && !_granted && !_declined &&
                                    core::KorvaneAdsManager::CheckNetworkConection());
    }
}

void SlotsRewardedAdUIController::ButtonWatchAdOnClick() {
    // One request at a time, and none once the offer has been answered: a second tap, or an
    // answer that comes twice, can never grant twice.
    if (!_open || _adPending || _granted || _declined || _closing) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    _adPending = true;
    SetWatchAdInteractable();
    eng::Handle<SlotsRewardedAdUIController> self(this);
    auto answer = [self](bool granted) {
        // The first answer clears _adPending, so a repeat of it stops at this test.
        SlotsRewardedAdUIController* offer = self.Get();
        if (!offer || !offer->_adPending) {
            return;
        }
        offer->_adPending = false;
        // Buying and declining stay possible while an ad request waits. If the player paid gems in
        // the meantime, the ad's answer ends here and does not grant a second play.
        if (offer->_granted || offer->_declined || !offer->_open) {
            return;
        }
        // A refused or failed ad leaves the offer open and frees the button for another try.
        if (!granted) {
            offer->SetWatchAdInteractable();
            return;
        }
        offer->GrantExtraPlay();
        offer->Hide();
    };
    // The index is copied before it is raised, so the first request of an opening carries 0 and
    // the next one 1.
    const int tryIndex = _tryIndex;
    _tryIndex += 1;
    if (rewardedAdRequest) {
        rewardedAdRequest(std::move(answer), GetOriginForAd(), tryIndex);
        return;
    }
    if (core::KorvaneAdsManager* ads = core::KorvaneAdsManager::Instance()) {
        ads->ShowRewardedAd(std::move(answer), GetOriginForAd(), tryIndex);
    } else {
        // With no ads manager the request counts as refused at once, which clears _adPending and
        // frees the button again.
        answer(false);
    }
}

void SlotsRewardedAdUIController::ButtonBuyOnClick() {
    if (!_open || _granted || _declined || _closing) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    profile::UserData& player = gm->Player();
    if (player.CanPayGems(GEMS_COST)) {
        // Taken before the grant: a price that cannot be paid grants nothing.
        if (!player.RemoveGems(GEMS_COST)) {
            return;
        }
        GrantExtraPlay();
        if (const char* event = PurchaseEventFor(_callingWindow)) {
            core::KorvaneAnalyticsWrapper::SimpleProgression(event);
        }
        Hide();
        return;
    }
    // Short of gems: the shop opens over the offer, which stays up.
    core::GameFlow::CurrentActiveWindowId() = FORM_ID::SHOP;
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(core::EventKeys::form, FORM_ID::SHOP);
    if (DailyReward7WindowUIController* window = _controller.Get();
        window && _callingWindow != CallingWindow::SlotMachine) {
        window->SetCanvasSortingOrder(-1);
    }
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void SlotsRewardedAdUIController::ButtonNoThanksOnClick() {
    if (!_open || _granted || _declined || _closing) {
        return;
    }
    // Set before the slide-out begins, so an ad answer or a tap on another button during the slide
    // does nothing.
    _declined = true;
    ui::PlayUiSound(ClickSound);
    // Scheduled on the gift window itself: the offer is inactive once hidden.
    if (DailyReward7WindowUIController* window = _controller.Get()) {
        eng::Handle<SlotsRewardedAdUIController> self(this);
        eng::Tweens::DelayedCall(DeclineCloseDelay, [self] {
            if (SlotsRewardedAdUIController* offer = self.Get()) {
                offer->HideDailyReward7Window();
            }
        }).SetTarget(&window->gameObject());
    }
    FormID = FORM_ID::NONE;
    if (_callingWindow == CallingWindow::Ruvureduv) {
        // No target is set here, unlike the call above: the end of the tutorial is not tied to the
        // life of the gift window or of this offer.
        eng::Tweens::DelayedCall(DeclineCloseDelay, [] {
            EventManager::Current().CallOnRuvureduvTutorFinishNeeded(nullptr);
        });
    }
    Hide();
}

void SlotsRewardedAdUIController::HideDailyReward7Window() {
    if (DailyReward7WindowUIController* window = _controller.Get()) {
        window->ButtonCloseOnClick();
    }
}

// Both ways of earning the play, ad and gems, end here, so this is the one place that maps a kind
// to its profile fields.
void SlotsRewardedAdUIController::GrantExtraPlay() {
    if (_granted) {
        return;
    }
    _granted = true;
    profile::UserData* player = RootPlayer();
    if (!player) {
        return;
    }
    const int64_t now = eng::Clock::Now().ticks;
    switch (_callingWindow) {
    case CallingWindow::SlotMachine:
        player->RewardedAdSpin = true;
        // Moving the next free spin to the present leaves no waiting time to run.
        player->NextFreeSpinTimeTicks = now;
        break;
    case CallingWindow::DailyReward:
        // Dates the last login exactly one day back, at now - TicksPerDay, so that by date a new
        // daily gift is due. The linked window draws its new reward after that, and opening is
        // allowed last.
        player->lastLoginDateTicks = now - eng::DateTime::TicksPerDay;
        if (DailyReward7WindowUIController* window = _controller.Get()) {
            window->GenerateReward();
        }
        player->IsAllowedGiftOpening = true;
        break;
    case CallingWindow::Ruvureduv:
        player->RuvureduvExtraGame = true;
        player->RuvureduvResetTicks = now;
        break;
    case CallingWindow::None:
        break;
    }
}

// The back key acts as no-thanks, but not during the slide-out.
void SlotsRewardedAdUIController::Update() {
    if (_open && !_closing && eng::Engine::Current().input().BackKeyDown()) {
        ButtonNoThanksOnClick();
    }
}

void SlotsRewardedAdUIController::Hide() {
    // (The window base counts its show slide as hiding too: only this offer's own flag tells a
    // closing offer from one still sliding in.)
    if (_closing || !gameObject().activeSelf()) {
        return;
    }
    _closing = true;
    // A pop-up of its caller, not a form of the flow: no hide-window event, which would let
    // the flow think the caller's window had closed.
    ui::PlayUiSound(SlideSound);
    if (ui::IWindowFlow* flow = ui::CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

// The callback is moved to a local and the member cleared before the call, with _open already
// false. The callback may therefore call ShowPopUp on this same instance, and the new callback it
// stores is not wiped afterwards.
void SlotsRewardedAdUIController::OnHided() {
    SubscribeOpenForm(false);
    _open = false;
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    if (callback) {
        callback();
    }
}

// The flag makes repeated calls harmless: a second += would have the handler called twice per
// event, and both OnHided and OnDestroy unsubscribe.
void SlotsRewardedAdUIController::SubscribeOpenForm(bool on) {
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    if (on) {
        EventManager::OnOpenFormNeededEvent +=
            core::MethodContainer(this, &SlotsRewardedAdUIController::OnOpenFormNeeded);
    } else {
        EventManager::OnOpenFormNeededEvent -=
            core::MethodContainer(this, &SlotsRewardedAdUIController::OnOpenFormNeeded);
    }
}

void SlotsRewardedAdUIController::OnOpenFormNeeded(const core::EventDataPtr& /*data*/) {
    // Listened to while open, as the other windows of the flow do; nothing to do here.
}

void SlotsRewardedAdUIController::OnDestroy() {
    // Covers an offer destroyed while still open, when OnHided has not run; the static event would
    // otherwise keep a handler bound to a dead object.
    SubscribeOpenForm(false);
    BaseUIController::OnDestroy();
}

} // namespace rw::economy
