/*
 * Runs the daily gift window as one link of a chain of start-up windows: it decides whether to
 * show, lets the player open boxes and releases the chain on closing. A box click leads to the
 * reward pop-up, its claim to AfterClaim, then after a delay to the ad offer and finally to
 * AfterOffer, which refreshes the boxes and may close the window. The profile holds the lasting
 * state (opened boxes, permission to open, time of the last gift). The flags blockMulticlick,
 * _claimInProgress and _awaitingClaim keep closing, opening and claiming from running twice, and
 * Show resets them.
 */
#include "economy/DailyReward7WindowUIController.h"

#include <cstdio>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "economy/DailyRewardMechanics.h"
#include "economy/DailyRewards7Slot.h"
#include "economy/SlotsRewardWindowUIController.h"
#include "economy/SlotsRewardedAdUIController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "meta/DialoguesController.h"
#include "meta/quests/DailyQuestManager.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

using core::EventManager;
using profile::UserData;
using FORM_ID = core::UIConsts::FORM_ID;

namespace {

core::GameManager* Root() { return core::GameManager::Instance(); }

} // namespace

DailyReward7WindowUIController::DailyReward7WindowUIController() {
    // Replaces the default form id of IWindow; the hide event in ButtonCloseOnClick carries this
    // value.
    FormID = FORM_ID::DAILY_REWARDS;
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RegisterCall("ClickCatcherOnClick", [this] { OnClickCatcher(); });
    RegisterCall("TitleImageOnClick", [this] { TitleImageOnClick(); });
    RegisterCall("CheateBtnOnClick", [this] { CheateBtnOnClick(); });
    RegisterCall("HideDailyReward7Window", [this] { HideDailyReward7Window(); });
}

// Null when there is no root object. Callers check it and skip their profile work.
UserData* DailyReward7WindowUIController::Player() const {
    core::GameManager* gm = Root();
    return gm ? &gm->Player() : nullptr;
}

// Fills only the parts that are still empty, so parts assigned beforehand are kept and the method
// can run again, as it does from both Awake and Show.
void DailyReward7WindowUIController::BindParts() {
    eng::GameObject& root = gameObject();
    if (!Content) {
        Content = root.FindChild("Content");
    }
    if (!RewardWindowUIController) {
        eng::GameObject* o = root.FindChild("RewardPopup");
        RewardWindowUIController = o ? o->GetComponent<SlotsRewardWindowUIController>() : nullptr;
    }
    if (!RewardedAdUIController) {
        eng::GameObject* o = root.FindChild(SlotsRewardedAdUIController::TemplateName);
        RewardedAdUIController = o ? o->GetComponent<SlotsRewardedAdUIController>() : nullptr;
    }
    if (SlotsRewardedAdUIController* offer = RewardedAdUIController.Get()) {
        // Set on each call, even for an offer that was bound earlier, so the offer refers to this
        // window.
        offer->_controller = this;
    }
    if (!_bubbleMessageText) {
        eng::GameObject* o = root.FindChild("Content/Character/Bubble/Text");
        _bubbleMessageText = o ? o->GetComponent<eng::Text>() : nullptr;
    }
    if (!_infoTextObject) {
        _infoTextObject = root.FindChild("Content/InfoText");
    }
    if (!clicksCatcher) {
        clicksCatcher = root.FindChild("ClickCatcher");
    }
    if (!onClickCatcher) {
        eng::GameObject* catcher = clicksCatcher.Get();
        onClickCatcher = catcher ? catcher->GetComponent<eng::Button>() : nullptr;
    }
    if (_slots.empty()) {
        if (eng::GameObject* slots = root.FindChild("Content/Slots")) {
            // The order of the children decides the box ids: RefreshSlots passes the position in
            // _slots to InitSlot, and the profile stores those ids as opened boxes. Reordering the
            // layout changes which box a stored id means.
            for (eng::GameObject* child : slots->children()) {
                if (auto* slot = child->GetComponent<DailyRewards7Slot>()) {
                    _slots.emplace_back(slot);
                }
            }
        }
        // A wrong number of boxes is only logged. The loops over _slots use its real size, so the
        // window works with fewer or more.
        if (static_cast<int>(_slots.size()) != SLOTS_COUNT) {
            eng::Log::Warning(eng::Cat("Daily gift window: ", _slots.size(), " gift boxes in the layout, ",
                                       SLOTS_COUNT, " expected"));
        }
    }
}

void DailyReward7WindowUIController::Awake() {
    BaseUIController::Awake();
    BindParts();
    // Its own canvas, so the shop can be put in front of it and the window back on top.
    SetFormOrderUI(true, SORTING_ORDER);
    // The base gets the Content panel as its rect, not the window root, because the root has to
    // stay in place and active after hiding.
    if (eng::GameObject* content = Content.Get()) {
        SetCurrentRectTransform(eng::RectTransform::Of(*content));
    }
}

void DailyReward7WindowUIController::OnEnable() {
    // The root can be switched on and off repeatedly; the flag keeps each handler subscribed once
    // and pairs it with the removal in OnDisable.
    if (!_subscribed) {
        _subscribed = true;
        EventManager::OnDailyRewardWindowCanvasChangeNeeded +=
            core::MethodContainer(this, &DailyReward7WindowUIController::OnCanvasChangeNeeded);
        EventManager::OnOpenDailyRewards +=
            core::MethodContainer(this, &DailyReward7WindowUIController::OnOpenDailyRewards);
    }
    if (!_activated) {
        FirstActivation();
    }
}

void DailyReward7WindowUIController::OnDisable() {
    if (_subscribed) {
        _subscribed = false;
        EventManager::OnDailyRewardWindowCanvasChangeNeeded -=
            core::MethodContainer(this, &DailyReward7WindowUIController::OnCanvasChangeNeeded);
        EventManager::OnOpenDailyRewards -=
            core::MethodContainer(this, &DailyReward7WindowUIController::OnOpenDailyRewards);
    }
}

void DailyReward7WindowUIController::FirstActivation() {
    _activated = true;
    TryRescale();
    // When Show has already run before the first activation, the panel and catcher are in use and
    // must not be switched off here.
    if (!isShowing) {
        if (eng::GameObject* content = Content.Get()) {
            content->SetActive(false);
        }
        if (eng::GameObject* catcher = clicksCatcher.Get()) {
            catcher->SetActive(false);
        }
    }
    if (SlotsRewardWindowUIController* popup = RewardWindowUIController.Get()) {
        popup->gameObject().SetActive(false);
    }
    if (SlotsRewardedAdUIController* offer = RewardedAdUIController.Get()) {
        // An offer that is already open is left alone for the same reason.
        if (!offer->IsOpen()) {
            offer->gameObject().SetActive(false);
        }
    }
    SetInfoText(DailyRewardIsAvailable());
}

void DailyReward7WindowUIController::Start() {
    ReInit();
    // Made on the first frame, once whoever built the window has set its template registry.
    AddCheatButton();
}


void DailyReward7WindowUIController::AddCheatButton() {
    // Without cheats the button is never created; CheateBtnOnClick checks the same condition
    // again, as it can also be called by its registered name.
    if (core::KorvaneAnalyticsWrapper::IsCheatEnabled()) {
        eng::GameObject* content = Content.Get();
        eng::GameObject* cheat =
            content ? eng::Templates::Instantiate(CheatButtonTemplate, content,
                                                  templateRegistry ? *templateRegistry
                                                                   : eng::ComponentTypeRegistry::Global())
                    : nullptr;
        if (cheat) {
            cheat->SetName(CheatButtonName);
            eng::RectTransform::Of(*cheat)->SetAnchoredPosition({350, 320});
            if (eng::GameObject* text = cheat->FindChild("Text")) {
                if (auto* label = text->GetComponent<eng::Text>()) {
                    label->text = SkipDayText;
                }
            }
            if (auto* b = cheat->GetComponent<eng::Button>()) {
                // The listener holds a weak handle, so a click that outlives the window does
                // nothing.
                eng::Handle<DailyReward7WindowUIController> self(this);
                b->onClick.AddListener([self] {
                    if (DailyReward7WindowUIController* window = self.Get()) {
                        window->CheateBtnOnClick();
                    }
                });
            }
        }
    }
}

// ---------------------------------------------------------------- the chain

void DailyReward7WindowUIController::Handle() {
    // Must come before CheckToShow, which sets the flag to true at once when there is nothing to
    // show. Clearing it afterwards would lose that and hold up the chain.
    link.runNextChain = false;
    CheckToShow();
    eng::Log::Info(HandlingText);
    StartCoroutine(core::WaitAndRunNextChain(link));
}

// Either shows the window or releases the chain at once. Every path without a window must set
// runNextChain, since otherwise only ButtonCloseOnClick does so.
void DailyReward7WindowUIController::CheckToShow() {
    core::GameManager* gm = Root();
    DailyRewardMechanics* rules = gm ? gm->dailyRewardMechanics.Get() : nullptr;
    bool show = false;
    if (rules) {
        show = rules->CheckToShow();
    } else if (UserData* player = Player()) {
        // Without the root object's rules component the same rules apply.
        show = DailyRewardMechanics::DailyRewardIsAvailable(*player) &&
               player->CurrentLevelNumber >= DailyRewardMechanics::FirstGiftLevel &&
               core::KorvaneAdsManager::CheckNetworkConection();
    }
    if (!show) {
        link.runNextChain = true;
        return;
    }
    // The object is activated first, so that OnEnable and its first-time setup come before Show
    // switches the panel and catcher on.
    gameObject().SetActive(true);
    OpenForm(nullptr);
    Show();
    if (UserData* player = Player()) {
        // Recorded only after the window was really shown; the early return above leaves the
        // profile untouched.
        player->DailyRewardWindowShowed = true;
    }
}

// ---------------------------------------------------------------- showing and closing

bool DailyReward7WindowUIController::OpenForm(const core::EventDataPtr& data) {
    BaseUIController::OpenForm(data);
    return true;
}

void DailyReward7WindowUIController::Show() {
    BindParts();
    // Closing leaves this flag true, so without the reset a window shown a second time could not
    // be closed and its boxes could not be opened.
    blockMulticlick = false;
    _claimInProgress = false;
    _awaitingClaim = false;
    lastOpenedSlotID = -1;
    if (eng::GameObject* catcher = clicksCatcher.Get()) {
        catcher->SetActive(true);
    }
    if (eng::GameObject* content = Content.Get()) {
        SetCurrentRectTransform(eng::RectTransform::Of(*content));
        // The panel is moved to its start position while still being prepared, so that it doesn't
        // first appear where the last showing left it.
        eng::RectTransform::Of(*content)->SetAnchoredPosition3D(core::UIConsts::START_POSITION);
        content->SetActive(true);
    }
    if (SlotsRewardedAdUIController* offer = RewardedAdUIController.Get()) {
        offer->gameObject().SetActive(false);
    }
    SetCanvasSortingOrder(SORTING_ORDER);
    isShowing = true;
    // The reward has to exist before RefreshSlots, which hands currentDailyReward to each box.
    GenerateReward();
    UpdateBubbleMessage();
    RefreshSlots();
    UserData* player = Player();
    // While a gift may still be opened, this holds back the countdown in Update. It stays set
    // through the claim and the ad offer, until AfterOffer clears it.
    waitForAdOffer = player && player->IsAllowedGiftOpening;
    SetInfoText(DailyRewardIsAvailable());
    BaseUIController::Show();
}

void DailyReward7WindowUIController::OnShowed() {
    BaseUIController::OnShowed();
    if (core::GameManager* gm = Root(); gm && gm->GameFlow) {
        gm->GameFlow->TryToChangeActiveForm(this);
    }
}

void DailyReward7WindowUIController::ButtonCloseOnClick() {
    // The close button, the catcher, the back key and HideDailyReward7Window all end here, and the
    // guard lets one of them through per showing. blockMulticlick stays true until the next Show.
    if (blockMulticlick || !isShowing) {
        return;
    }
    blockMulticlick = true;
    // The chain is released as closing begins, not when the slide has ended.
    link.runNextChain = true;
    core::GameManager* gm = Root();
    if (gm && gm->GameFlow) {
        gm->GameFlow->RemoveWindowFromOpenedList(gameObject().name());
    }
    auto hide = std::make_shared<core::EventData>(HideEventId);
    hide->Set(core::EventKeys::form, FormID).Set(core::EventKeys::activeClicksCatcher, true);
    EventManager::Current().CallOnHideWindowEvent(hide);
    ui::PlayUiSound(SlideSound);
    // This event is raised at each closing. The bingoTickets key is added only if
    // OnOpenDailyRewards has seen that key before.
    auto donkey = std::make_shared<core::EventData>("OnShowBuyDonkeyItemPopupNeeded");
    if (needOpenDonkeyPopup) {
        donkey->Set(core::EventKeys::bingoTickets, true);
    }
    EventManager::Current().CallOnShowBuyDonkeyItemPopupNeeded(donkey);
    // The hide event and the sound are raised above, with the key that keeps the flow's click
    // catcher; only the slide of the window base is left.
    if (ui::IWindowFlow* flow = ui::CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

void DailyReward7WindowUIController::OnHided() {
    if (core::GameManager* gm = Root(); gm && gm->GameFlow) {
        gm->GameFlow->RemoveWindowFromOpenedList(gameObject().name());
    }
    // The window root stays active (it is the chain's link and listens to the shop); only
    // its panel and catcher go.
    gameObject().SetActive(true);
    if (eng::GameObject* content = Content.Get()) {
        content->SetActive(false);
    }
    if (eng::GameObject* catcher = clicksCatcher.Get()) {
        catcher->SetActive(false);
    }
    // Until this point isShowing stays true during the slide-out, and blockMulticlick alone keeps
    // further clicks out. From here on Update does nothing either.
    isShowing = false;
    BaseUIController::OnHided();
}

bool DailyReward7WindowUIController::OnBackKey() {
    // The key counts as handled even when an open pop-up keeps the window from closing.
    if (!PopUpsActive()) {
        ButtonCloseOnClick();
    }
    return true;
}

void DailyReward7WindowUIController::OnClickCatcher() {
    // (blockMulticlick is also the closing flag: the window base counts its show slide as
    // hiding, and a tap during the slide-in is a tap like any other.)
    if (PopUpsActive() || blockMulticlick) {
        return;
    }
    ButtonCloseOnClick();
}

// Looks at the pop-ups' own active flags. A pop-up left active would therefore keep the catcher
// and the back key from closing the window, which is why Show, FirstActivation and AfterClaim
// switch them off.
bool DailyReward7WindowUIController::PopUpsActive() const {
    SlotsRewardedAdUIController* offer = RewardedAdUIController.Get();
    SlotsRewardWindowUIController* popup = RewardWindowUIController.Get();
    return (offer && offer->gameObject().activeSelf()) || (popup && popup->gameObject().activeSelf());
}

void DailyReward7WindowUIController::HideDailyReward7Window() {
    UserData* player = Player();
    // Closes the window only once TWO_REWARDS boxes are recorded as opened; with fewer it stays
    // open.
    if (player && static_cast<int>(player->openedRewardIDs.size()) >= TWO_REWARDS) {
        ButtonCloseOnClick();
    }
}

// ---------------------------------------------------------------- the boxes

bool DailyReward7WindowUIController::DailyRewardIsAvailable() const {
    UserData* player = Player();
    return player && DailyRewardMechanics::DailyRewardIsAvailable(*player);
}

// Uses the root's rules component when there is one, otherwise the static rule with the profile.
// With neither, the previous reward stays in place.
void DailyReward7WindowUIController::GenerateReward() {
    core::GameManager* gm = Root();
    if (DailyRewardMechanics* rules = gm ? gm->dailyRewardMechanics.Get() : nullptr) {
        currentDailyReward = rules->GenerateNewDailyReward();
    } else if (UserData* player = Player()) {
        currentDailyReward = DailyRewardMechanics::GenerateNewDailyReward(*player, eng::Random::Rules(), 1);
    }
}

void DailyReward7WindowUIController::RefreshSlots() {
    UserData* player = Player();
    if (player) {
        const int64_t elapsed = eng::Clock::Now().ticks - player->lastLoginDateTicks;
        // A reward drawn for an unused gift is replaced after more than two full days: at exactly
        // 48 hours it is kept, at 49 hours a new one is drawn. This must happen before the loop
        // below passes the reward on.
        if (elapsed > 2 * eng::DateTime::TicksPerDay && player->IsAllowedGiftOpening) {
            GenerateReward();
        }
    }
    const bool fill = DailyRewardIsAvailable();
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (DailyRewards7Slot* slot = _slots[i].Get()) {
            slot->InitSlot(this, currentDailyReward, static_cast<int>(i), fill);
        }
    }
}

// Switches the boxes that are not opened yet. Opened ones are skipped so that turning the rest
// back on can't make them clickable again.
void DailyReward7WindowUIController::SetInteractable(bool interactable) {
    UserData* player = Player();
    for (const auto& handle : _slots) {
        DailyRewards7Slot* slot = handle.Get();
        if (!slot) {
            continue;
        }
        bool opened = false;
        if (player) {
            for (int id : player->openedRewardIDs) {
                // The comparison is evaluated first, so one match among the opened ids is enough
                // and later ids can't undo it.
                opened |= id == slot->SlotID();
            }
        }
        if (!opened) {
            if (eng::Button* b = slot->GetButton()) {
                b->SetInteractable(interactable);
            }
        }
    }
    // Greying covers all boxes, opened ones included. Turning the boxes on again does not restore
    // the colour; RestoreSlotsColor does that.
    if (!interactable) {
        GrayOutSlots();
    }
}

void DailyReward7WindowUIController::GrayOutSlots() {
    for (const auto& handle : _slots) {
        if (DailyRewards7Slot* slot = handle.Get()) {
            slot->GreyOut();
        }
    }
}

void DailyReward7WindowUIController::RestoreSlotsColor() {
    for (const auto& handle : _slots) {
        if (DailyRewards7Slot* slot = handle.Get()) {
            slot->RestoreColor();
        }
    }
}

void DailyReward7WindowUIController::DestroySunbursts() {
    for (const auto& handle : _slots) {
        if (DailyRewards7Slot* slot = handle.Get()) {
            slot->DestroySunburst();
        }
    }
}

// Gives the right to open to one caller at a time: the first gets true, and further calls get
// false until AfterOffer or a new Show clears _claimInProgress. Nothing can be opened while the
// window is closing or hidden.
bool DailyReward7WindowUIController::BeginOpening(int /*slotId*/) {
    if (_claimInProgress || blockMulticlick || !isShowing) {
        return false;
    }
    _claimInProgress = true;
    return true;
}

// AfterOffer uses the result as the close button, so the order of buttons under Content matters.
eng::Button* DailyReward7WindowUIController::FirstButton() const {
    eng::GameObject* content = Content.Get();
    return content ? content->GetComponentInChildren<eng::Button>(true) : nullptr;
}

void DailyReward7WindowUIController::OnSlotClicked(int slotId) {
    // Stored before the pop-up appears, because AddOpenedBox reads the id when the claim comes
    // back.
    lastOpenedSlotID = slotId;
    ShowRewards();
}

void DailyReward7WindowUIController::ShowRewards() {
    // One reward pop-up per opened box: the claim's callback records the box once.
    if (_awaitingClaim) {
        return;
    }
    SlotsRewardWindowUIController* popup = RewardWindowUIController.Get();
    if (!popup) {
        eng::Log::Warning("Daily gift window: no reward pop-up in the layout");
        return;
    }
    // Set before ShowPopUp, so that even a callback made during that call passes the check in
    // AfterClaim.
    _awaitingClaim = true;
    eng::Handle<DailyReward7WindowUIController> self(this);
    popup->gameObject().SetActive(true);
    popup->ShowPopUp(
        currentDailyReward,
        [self] {
            if (DailyReward7WindowUIController* window = self.Get()) {
                window->AfterClaim();
            }
        },
        false);
}

void DailyReward7WindowUIController::AfterClaim() {
    // A second callback for the same box ends here, so the box isn't recorded twice and no second
    // offer is scheduled.
    if (!_awaitingClaim) {
        return;
    }
    _awaitingClaim = false;
    // The box is recorded before the delay and the offer, so it counts as opened even if the
    // window goes away in between.
    AddOpenedBox();
    if (SlotsRewardWindowUIController* popup = RewardWindowUIController.Get()) {
        popup->gameObject().SetActive(false);
    }
    eng::Handle<DailyReward7WindowUIController> self(this);
    eng::Tweens::DelayedCall(OfferDelay, [self] {
        DailyReward7WindowUIController* window = self.Get();
        if (!window) {
            return;
        }
        // The offer may outlast the window, so its callback looks the window up again through the
        // handle instead of using the pointer above.
        auto afterOffer = [self] {
            if (DailyReward7WindowUIController* w = self.Get()) {
                w->AfterOffer();
            }
        };
        if (SlotsRewardedAdUIController* offer = window->RewardedAdUIController.Get()) {
            offer->ShowPopUp(afterOffer, SlotsRewardedAdUIController::CallingWindow::DailyReward);
        } else {
            // Without an offer in the layout the sequence goes straight on, so that AfterOffer
            // still frees the boxes.
            afterOffer();
        }
    }).SetTarget(&gameObject());
}

void DailyReward7WindowUIController::AfterOffer() {
    if (eng::Button* close = FirstButton()) {
        close->SetInteractable(true);
    }
    if (UserData* player = Player()) {
        // Starts the 24 hours that Update counts down, measured from the end of the offer rather
        // than from the click.
        player->lastLoginDateTicks = eng::Clock::Now().ticks;
    }
    _claimInProgress = false;
    RefreshSlots();
    SetInfoText(DailyRewardIsAvailable());
    // From now on Update may show the time left in the bubble.
    waitForAdOffer = false;
    // Comes last because it may start closing, and the boxes and hint should already show their
    // new state by then.
    HideDailyReward7Window();
}

void DailyReward7WindowUIController::AddOpenedBox() {
    UserData* player = Player();
    if (!player) {
        return;
    }
    player->IsAllowedGiftOpening = false;
    if (lastOpenedSlotID >= 0) {
        player->openedRewardIDs.push_back(lastOpenedSlotID);
    }
    // With -1 a repeated call adds no id; slot ids start at 0.
    lastOpenedSlotID = -1;
}

// ---------------------------------------------------------------- the bubble, hint and countdown

void DailyReward7WindowUIController::UpdateBubbleMessage() {
    UserData* player = Player();
    if (!player) {
        return;
    }
    using Names = profile::Consts::DialoguesNames;
    auto* dialogues = eng::Engine::Current().FindObjectOfType<meta::DialoguesController>(true);
    // The first message is tied to the dialogue records: it is shown and marked there once, and
    // later calls go on to the numbered messages below.
    if (dialogues && !meta::DialoguesController::IsShown(*player, Names::UI_DR_Message1, true)) {
        SetBubble(core::Localer::GetText("UI.DR_Message1"));
        dialogues->SetStateOfDialoguesData("UI_DR_Message1");
        player->bubbleMessagesShow += 1;
        return;
    }
    const int n = player->bubbleMessagesShow;
    // The counter holds the number of the next message. Outside 1 to _bubbleMessagesCount it
    // starts over: 0 shows UI.DR_Message1 and stores 2, the number after the one just shown.
    if (n > _bubbleMessagesCount || n < 1) {
        SetBubble(core::Localer::GetText("UI.DR_Message1"));
        player->bubbleMessagesShow = 2;
        return;
    }
    SetBubble(core::Localer::GetText("UI.DR_Message" + std::to_string(n)));
    player->bubbleMessagesShow += 1;
}

void DailyReward7WindowUIController::UpdateContent() {
    UpdateBubbleMessage();
    RefreshSlots();
}

void DailyReward7WindowUIController::SetBubble(const std::string& text) {
    if (eng::Text* bubble = _bubbleMessageText.Get()) {
        bubble->text = text;
    }
}

std::string DailyReward7WindowUIController::BubbleText() const {
    eng::Text* bubble = _bubbleMessageText.Get();
    return bubble ? bubble->text : std::string();
}

void DailyReward7WindowUIController::SetInfoText(bool shown) {
    if (eng::GameObject* info = _infoTextObject.Get()) {
        info->SetActive(shown);
    }
}

bool DailyReward7WindowUIController::InfoTextShown() const {
    eng::GameObject* info = _infoTextObject.Get();
    return info && info->activeSelf();
}

void DailyReward7WindowUIController::TurnOffInfoText() {
    SetInfoText(false);
}

void DailyReward7WindowUIController::Update() {
    if (!isShowing) {
        return;
    }
    UserData* player = Player();
    if (player) {
        // Time until one day after the last gift. For a gift at 10:00 and a clock at 13:30, 73800
        // seconds remain, which gives 20 hours and 30 minutes; spare seconds are dropped.
        const int64_t left = player->lastLoginDateTicks - (eng::Clock::Now().ticks - eng::DateTime::TicksPerDay);
        const int64_t seconds = left / eng::DateTime::TicksPerSecond;
        // All three conditions are needed: time is left, no box may be opened, and no claim or
        // offer is under way.
        if (seconds > 0 && !player->IsAllowedGiftOpening && !waitForAdOffer) {
            char hours[24];
            char minutes[16];
            std::snprintf(hours, sizeof hours, "\n%02lld", static_cast<long long>(seconds / 3600));
            std::snprintf(minutes, sizeof minutes, "%02d", static_cast<int>((seconds / 60) % 60));
            SetBubble(core::FormatText(core::Localer::GetText("UI.DR_TimeLeft"), std::string(hours),
                                       std::string(minutes)));
        } else if (ticksUpdate) {
            SetBubble(core::Localer::GetText("UI.DR_ZizavoText_reward"));
            // Makes this text a one-time change. Without it the bubble would be overwritten on
            // every frame and messages from UpdateBubbleMessage would not stay.
            ticksUpdate = false;
        }
    }
    // The key is read here as well as in OnBackKey. If both see the same press, the guard in
    // ButtonCloseOnClick stops the second.
    if (!PopUpsActive() && !blockMulticlick && eng::Engine::Current().input().BackKeyDown()) {
        ButtonCloseOnClick();
    }
}

// ---------------------------------------------------------------- events and cheats

void DailyReward7WindowUIController::SetCanvasSortingOrder(int order) {
    // Has no effect on a window without its own canvas, for which CanvasSortingOrder reports 0.
    if (auto* canvas = gameObject().GetComponent<eng::Canvas>()) {
        canvas->sortingOrder = order;
    }
}

int DailyReward7WindowUIController::CanvasSortingOrder() const {
    auto* canvas = gameObject().GetComponent<eng::Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

void DailyReward7WindowUIController::OnCanvasChangeNeeded(const core::EventDataPtr& /*data*/) {
    // Brings the window back to its own order, whatever order it was given in the meantime.
    SetCanvasSortingOrder(SORTING_ORDER);
}

void DailyReward7WindowUIController::OnOpenDailyRewards(const core::EventDataPtr& data) {
    // Only the presence of the key counts; its value is not read.
    if (data && data->Has(core::EventKeys::bingoTickets)) {
        needOpenDonkeyPopup = true;
    }
}

void DailyReward7WindowUIController::TitleImageOnClick() {
    // The title can be clicked by any player, so the cheat check has to stand before the new
    // reward and the new quest.
    if (!core::KorvaneAnalyticsWrapper::IsCheatEnabled()) {
        return;
    }
    GenerateReward();
    if (UserData* player = Player()) {
        meta::DailyQuestManager::SetNewDailyQuest(*player);
    }
}

void DailyReward7WindowUIController::CheateBtnOnClick() {
    if (!core::KorvaneAnalyticsWrapper::IsCheatEnabled()) {
        return;
    }
    for (const auto& handle : _slots) {
        if (DailyRewards7Slot* slot = handle.Get()) {
            slot->GoToNormalState();
        }
    }
    UserData* player = Player();
    if (!player) {
        return;
    }
    // Puts the last gift SkipDayHours into the past, so the rules and the countdown see that time
    // as elapsed. The permission and the list of opened boxes are reset too, as the time alone
    // would not free them.
    player->lastLoginDateTicks =
        eng::Clock::Now().ticks - static_cast<int64_t>(SkipDayHours) * eng::DateTime::TicksPerHour;
    player->IsAllowedGiftOpening = true;
    player->openedRewardIDs.clear();
    GenerateReward();
    // Runs after the profile changes and the new reward, since it reads both to fill the boxes.
    RefreshSlots();
    // Same state as after Show with a gift waiting: no countdown until the next AfterOffer.
    waitForAdOffer = true;
}

} // namespace rw::economy
