/*
 * Holds one reward record, shows it in up to three slots and credits it to the player. The record
 * is handed in by a caller, drawn when a chest asks over the event bus, or drawn at the showing if
 * none is held. Both ShowPopUp forms fill the slots first and then meet in ShowPrepared; a tap
 * runs ClaimReward and Hide, and the caller's callback waits for OnHided. ClaimRewardSilent skips
 * the window but credits through the same GetReward. The flags saying which form is up
 * (_fromStatisticWindow, _goldChestReward, _donkeyItemsAnim) steer what a claim does besides
 * crediting.
 */
#include "economy/SlotsRewardWindowUIController.h"

#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "economy/DailyRewardMechanics.h"
#include "economy/RewardArt.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "meta/quests/DailyQuestManager.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

using core::EventManager;
namespace Keys = core::EventKeys;
using profile::DailyReward;
using profile::DailyRewardType;
using profile::UserData;

namespace {

// Null while there is no GameManager. Callers test the result and then leave the profile and the
// held record as they were.
UserData* RootPlayer() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

} // namespace

SlotsRewardWindowUIController::SlotsRewardWindowUIController() {
    // The template's button finds the click method by this string, so renaming it here alone would
    // leave the button without a target.
    RegisterCall("ButtonClaimOnClick", [this] { ButtonClaimOnClick(); });
    RootUIController = false;
    NeedRescale = false;
}

void SlotsRewardWindowUIController::Awake() {
    BaseUIController::Awake();
    EventManager::OnRewardTypeForStatisticWindowNeeded +=
        core::MethodContainer(this, &SlotsRewardWindowUIController::GenerateRewardForStatisticWindowNeeded);
    _isShowing = false;
    BindParts();
    // Out of sight until shown: the pop-up is built with its owner and waits hidden, still
    // answering the chest's reward request.
    if (eng::RectTransform* rect = CurrentRectTransform()) {
        rect->SetAnchoredPosition3D(core::UIConsts::START_POSITION);
    }
}

// Takes away the same object and method pair that Awake added. The subscription spans the object's
// whole life, not just its showings, so this is the one place that ends it.
void SlotsRewardWindowUIController::OnDestroy() {
    EventManager::OnRewardTypeForStatisticWindowNeeded -=
        core::MethodContainer(this, &SlotsRewardWindowUIController::GenerateRewardForStatisticWindowNeeded);
    BaseUIController::OnDestroy();
}

void SlotsRewardWindowUIController::Start() {
    ReInit();
    // A showing may be requested before Start runs, and _isShowing turns true only in OnShowed.
    // The held callback is what marks such a request here; without that test Start would switch
    // off a pop-up that is just sliding in.
    if (!_isShowing && !isHiding() && !_callback) {
        gameObject().SetActive(false);
    }
}

// Child names count from 1 and the arrays from 0, so "Panel/Icon1" lands in _icons[0]. A part the
// template lacks leaves its handle empty, which the users of the handles check. Running it again
// only looks the same parts up again, so SetSlot may call it ahead of Awake.
void SlotsRewardWindowUIController::BindParts() {
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        if (eng::GameObject* icon = gameObject().FindChild("Panel/Icon" + n)) {
            _icons[k] = icon->GetComponent<eng::UiImage>();
        }
        if (eng::GameObject* text = gameObject().FindChild("Panel/Text" + n)) {
            _texts[k] = text->GetComponent<eng::Text>();
        }
    }
    if (eng::GameObject* title = gameObject().FindChild("Panel/Title")) {
        _title = title->GetComponent<eng::Text>();
    }
    _claimButton = gameObject().FindChild("Panel/ButtonClaim");
}

// --- showing

void SlotsRewardWindowUIController::ShowPopUp(const DailyReward& reward, std::function<void()> callback,
                                              bool donkeyItemsAnim) {
    _reward = reward;
    _hasReward = true;
    _callback = std::move(callback);
    _donkeyItemsAnim = donkeyItemsAnim;
    // The slots are filled from _reward, so the record has to be stored before this call, and the
    // call has to come before the window is activated and shown.
    UpdateDailyRewardInfo();
    ShowPrepared();
}

void SlotsRewardWindowUIController::ShowPopUp(std::function<void()> callback, bool goldChestReward) {
    _fromStatisticWindow = true;
    _callback = std::move(callback);
    _goldChestReward = goldChestReward;
    _donkeyItemsAnim = false;
    UpdateStatisticWindowRewardInfo();
    // Comes after the slots are filled: when the pop-up has not woken yet, it is SetSlot that
    // binds the parts, the title among them.
    CheckTypeReward();
    ShowPrepared();
}

// Common end of both forms. Activation comes before Show because Start leaves an idle pop-up
// inactive. Clearing _claimed opens the new showing to one claim.
void SlotsRewardWindowUIController::ShowPrepared() {
    _claimed = false;
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    Show();
}

void SlotsRewardWindowUIController::SetSlot(int slot, DailyRewardType kind, int amount) {
    if (!_icons[slot]) {
        BindParts(); // filled before its first showing, while Awake has not run yet
    }
    // A slot needs both a kind and a positive amount. Gold with amount 0 hides the icon and the
    // text and empties the string, so nothing from an earlier record stays visible.
    const bool shown = kind != DailyRewardType::None && amount > 0;
    if (eng::UiImage* icon = _icons[slot].Get()) {
        icon->gameObject().SetActive(shown);
        if (shown) {
            SetRewardIcon(*icon, kind);
        }
    }
    if (eng::Text* text = _texts[slot].Get()) {
        text->gameObject().SetActive(shown);
        text->text = shown ? RewardText(kind, amount) : std::string();
    }
}

// Moves all slots by one shift that brings the mean x of the shown ones to 0, keeping their
// spacing. With layout places -100, 0 and 140 and the last two shown, the sum is 140, the shift
// -140 / 2 = -70, and the shown slots land at -70 and 70. Visibility is read from the icons, so
// SetSlot must have run for all three slots first.
void SlotsRewardWindowUIController::CentreShownSlots() {
    auto rectOf = [](auto& handle) -> eng::RectTransform* {
        auto* part = handle.Get();
        return part ? part->gameObject().template GetComponent<eng::RectTransform>() : nullptr;
    };
    // The layout places are read once, before the first shift, and each later call starts from
    // them, so shifts from successive showings do not add up.
    if (!_slotXRead) {
        for (int k = 0; k < 3; ++k) {
            if (eng::RectTransform* rect = rectOf(_icons[k])) {
                _slotX[k] = rect->anchoredPosition().x;
            }
        }
        _slotXRead = true;
    }
    float sum = 0;
    int shown = 0;
    for (int k = 0; k < 3; ++k) {
        if (_icons[k] && _icons[k]->gameObject().activeSelf()) {
            sum += _slotX[k];
            ++shown;
        }
    }
    // With no slot shown the shift is 0, which also avoids dividing by zero, and the slots return
    // to their layout places.
    const float shift = shown > 0 ? -sum / static_cast<float>(shown) : 0.0f;
    for (int k = 0; k < 3; ++k) {
        for (eng::RectTransform* rect : {rectOf(_icons[k]), rectOf(_texts[k])}) {
            if (rect) {
                // The text takes its icon's x and keeps its own height, so the pair stays aligned
                // whatever the shift.
                rect->SetAnchoredPosition({_slotX[k] + shift, rect->anchoredPosition().y});
            }
        }
    }
}

void SlotsRewardWindowUIController::UpdateDailyRewardInfo() {
    SetSlot(0, _reward.RewardType1, _reward.Amount1);
    SetSlot(1, _reward.RewardType2, _reward.Amount2);
    SetSlot(2, _reward.RewardType3, _reward.Amount3);
    CentreShownSlots();
    if (eng::Text* title = _title.Get()) {
        // The daily and donkey forms have no title; clearing it removes one left by a chest
        // showing.
        title->text.clear();
    }
}

void SlotsRewardWindowUIController::UpdateStatisticWindowRewardInfo() {
    // A record already drawn for the chest's request is kept, so the prize shown is the one whose
    // name was sent in the answer. A second draw here could give a different prize.
    if (!_hasReward) {
        if (UserData* player = RootPlayer()) {
            _reward = GenerateRewardForStatisticWindow(*player, _goldChestReward, eng::Random::Rules());
            _hasReward = true;
        }
    }
    // The main prize takes the larger middle slot, the second one the slot beside it; the two
    // are then centred as a group.
    SetSlot(0, DailyRewardType::None, 0);
    // For the first star chest slot 1 of the record is None and slot 2 is 1000 gold, so only the
    // middle icon shows and the centring puts it at 0.
    SetSlot(1, _reward.RewardType2, _reward.Amount2);
    SetSlot(2, _reward.RewardType1, _reward.Amount1);
    CentreShownSlots();
}

// The star chest's title gets 9 until FirstStarsRewardClaimed is set and 35 afterwards; the badge
// chest's gets 7 and then 20. Without a player the title stays as it was.
void SlotsRewardWindowUIController::CheckTypeReward() {
    UserData* player = RootPlayer();
    if (!player) {
        return;
    }
    // The title names the threshold that applied; the first-chest flag itself changes only
    // when the chest is claimed.
    std::string text;
    if (_goldChestReward) {
        text = core::FormatText(core::Localer::GetText("UI.StarsGathered"),
                                player->FirstStarsRewardClaimed ? STARS_FOR_REWARD : STARS_FOR_FIRST_REWARD);
    } else {
        text =
            core::FormatText(core::Localer::GetText("UI.BadgesGathered"),
                             player->FirstBadgesRewardClaimed ? BADGES_FOR_REWARD : BADGES_FOR_FIRST_REWARD);
    }
    if (eng::Text* title = _title.Get()) {
        title->text = text;
    }
}

// Draws the chest's record ahead of the showing and answers with its main prize. needRewardType
// only has to be present, while starsReward must hold a bool, which picks the chest. Each valid
// request draws afresh and replaces the held record.
void SlotsRewardWindowUIController::GenerateRewardForStatisticWindowNeeded(const core::EventDataPtr& data) {
    if (!data || !data->Has(Keys::needRewardType) || !data->Has(Keys::starsReward)) {
        return;
    }
    const auto stars = data->Find(Keys::starsReward)->TryAs<bool>();
    if (!stars) {
        return;
    }
    UserData* player = RootPlayer();
    if (!player) {
        return;
    }
    _goldChestReward = *stars;
    _reward = GenerateRewardForStatisticWindow(*player, _goldChestReward, eng::Random::Rules());
    _hasReward = true;
    auto answer = std::make_shared<core::EventData>("OnRewardTypeForStatisticWindowGenerated");
    // The second slot holds the main prize, and it is the one filled in the first star chest's
    // fixed record, so its name is the one sent.
    answer->Set(Keys::sprite, profile::EnumName(_reward.RewardType2));
    answer->Set(Keys::starsReward, _goldChestReward);
    EventManager::Current().CallOnRewardTypeForStatisticWindowGenerated(answer);
}

// --- records

int SlotsRewardWindowUIController::GetRewardAmountByType(DailyRewardType kind, bool goldChestReward,
                                                         eng::Random& random) {
    // The upper bound goes to Range as high + 1: between(2, 3) calls Range(2, 4).
    auto between = [&random](int low, int high) { return random.Range(low, high + 1); };
    switch (kind) {
    case DailyRewardType::DRT_Gem: {
        int multiplier = 1;
        core::GameManager* gm = core::GameManager::Instance();
        if (gm && gm->RemoteTuningVariables) {
            multiplier = goldChestReward ? gm->RemoteTuningVariables->gems_get_gathered_stars
                                         : gm->RemoteTuningVariables->gems_get_achieved_badges;
        }
        // The multiplier is applied after the draw, so a draw of 3 with a multiplier of 2 gives 6
        // gems. Without tuning variables the multiplier stays 1.
        return between(2, 3) * multiplier;
    }
    case DailyRewardType::DRT_Gold:
        return between(2000, 4000);
    case DailyRewardType::DRT_Boots_PowerUp:
        return between(2, 3);
    case DailyRewardType::DRT_Carrot:
    case DailyRewardType::DRT_Brush:
        return between(2, 4);
    case DailyRewardType::DRT_Apple:
    case DailyRewardType::DRT_Horseshoe:
        return between(1, 3);
    case DailyRewardType::DRT_Bomb_PowerUp:
    case DailyRewardType::DRT_Lightning_PowerUp:
    case DailyRewardType::DRT_Hay:
    case DailyRewardType::DRT_BucketOfWater:
        return between(1, 2);
    default:
        // None and kinds without a chest amount get 0, which SetSlot hides and GetReward does not
        // credit.
        return 0;
    }
}

DailyReward SlotsRewardWindowUIController::GenerateRewardForStatisticWindow(const UserData& player,
                                                                            bool goldChestReward,
                                                                            eng::Random& random) {
    DailyReward reward;
    // Only the star chest has a fixed first record; the first badge chest goes through the draw
    // like later ones.
    if (goldChestReward && !player.FirstStarsRewardClaimed) {
        reward.RewardType1 = DailyRewardType::None;
        reward.Amount1 = 0;
        reward.RewardType2 = DailyRewardType::DRT_Gold;
        reward.Amount2 = FirstStarChestGold;
        reward.Amount3 = 0;
        return reward;
    }
    reward = DailyRewardMechanics::GenerateNewDailyReward(player, random, 1);
    // The two main slots get chest amounts in place of the daily gift's. Both draws use the same
    // generator, so changing their order changes the result for a given random sequence.
    reward.Amount1 = GetRewardAmountByType(reward.RewardType1, goldChestReward, random);
    reward.Amount2 = GetRewardAmountByType(reward.RewardType2, goldChestReward, random);
    return reward;
}

// --- claiming

void SlotsRewardWindowUIController::ButtonClaimOnClick() {
    // One claim per showing, whatever taps follow before the pop-up has gone.
    if (_claimed) {
        return;
    }
    // Set before any crediting, so a click that arrives while the claim is still running returns
    // at once.
    _claimed = true;
    ui::PlayUiSound(ClickSound);
    if (eng::GameObject* button = _claimButton.Get()) {
        if (auto* selectable = button->GetComponent<eng::Selectable>()) {
            selectable->SetInteractable(false);
        }
    }
    // Credits before hiding, because the caller's callback runs at the end of the hide and should
    // find the profile already updated.
    ClaimReward();
    Hide();
    UserData* player = RootPlayer();
    if (player && player->CurrentLevelNumber == 11) {
        player->AddAnalyticsEvent(profile::AnalyticsEvent::yy_0010_a030_claim_gems);
    }
}

void SlotsRewardWindowUIController::ClaimReward() {
    UserData* player = RootPlayer();
    if (!player) {
        return;
    }
    if (_fromStatisticWindow) {
        auto data = std::make_shared<core::EventData>("OnStatisticWindowChestCountersUpdateNeeded");
        data->Set(Keys::goldChestReward, _goldChestReward);
        // Raised before the first-chest flag changes, so a handler run by this call still reads
        // the flag as it was when the chest was shown.
        EventManager::Current().CallOnStatisticWindowChestCountersUpdateNeeded(data);
        // The first chest is done once it is claimed, not when it was shown.
        if (_goldChestReward) {
            player->FirstStarsRewardClaimed = true;
        } else {
            player->FirstBadgesRewardClaimed = true;
        }
    } else if (!_donkeyItemsAnim) {
        // Only a daily gift stamps the login time; bought donkey items reach neither this nor the
        // crediting below, since their caller has already credited them.
        player->lastLoginDateTicks = eng::Clock::Now().ticks;
    }
    if (_donkeyItemsAnim) {
        return;
    }
    // Kinds and amounts are copied first: crediting raises events, and a handler that asked for a
    // new chest record would replace _reward in the middle of the loop.
    const DailyRewardType kinds[3] = {_reward.RewardType1, _reward.RewardType2, _reward.RewardType3};
    const int amounts[3] = {_reward.Amount1, _reward.Amount2, _reward.Amount3};
    for (int k = 0; k < 3; ++k) {
        if (kinds[k] != DailyRewardType::None) {
            GetReward(*player, kinds[k], amounts[k], true);
        }
    }
}

// Credits at once with no sound, claim button or callback. Unlike ClaimReward it raises no counter
// event and sets no first-chest flag. The daily path draws nothing, so it depends on the record
// already held.
void SlotsRewardWindowUIController::ClaimRewardSilent(bool statisticWindow, bool goldChestReward) {
    UserData* player = RootPlayer();
    if (!player) {
        return;
    }
    if (statisticWindow) {
        // One record per chest: a record held from another chest (or drawn before the first
        // star chest was settled) must not stand in for this one.
        _fromStatisticWindow = true;
        _goldChestReward = goldChestReward;
        _reward = GenerateRewardForStatisticWindow(*player, goldChestReward, eng::Random::Rules());
        _hasReward = true;
    } else {
        player->lastLoginDateTicks = eng::Clock::Now().ticks;
        UpdateDailyRewardInfo();
    }
    const DailyRewardType kinds[3] = {_reward.RewardType1, _reward.RewardType2, _reward.RewardType3};
    const int amounts[3] = {_reward.Amount1, _reward.Amount2, _reward.Amount3};
    for (int k = 0; k < 3; ++k) {
        if (kinds[k] != DailyRewardType::None) {
            GetRewardSilent(*player, kinds[k], amounts[k]);
        }
    }
}

// Credits one slot and announces the change. Each kind that credits leaves the switch by break to
// reach the shared event at the end; None and unknown kinds return early and skip it.
void SlotsRewardWindowUIController::GetReward(UserData& player, DailyRewardType kind, int amount,
                                              bool withSound) {
    if (withSound) {
        ui::PlayUiSound(ChimeSound);
    }
    if (amount <= 0) {
        eng::Log::Info(ZeroAmountText);
        return;
    }
    switch (kind) {
    case DailyRewardType::DRT_Gem:
        player.AddGems(amount, true);
        break;
    case DailyRewardType::DRT_Gold: {
        // Gold counts towards the daily quests as well as the balance, and raises its own
        // collected event besides the shared one below.
        meta::DailyQuestManager::OnCollectResource(amount, player);
        player.AddGold(amount, UserData::CurrencyBelongingType::Global, false, true);
        auto data = std::make_shared<core::EventData>("OnGoldCountChangedEvent");
        data->Set(Keys::type, "Gold");
        EventManager::Current().CallOnResourceCollectedGlobalEvent(data);
        break;
    }
    case DailyRewardType::DRT_Bomb_PowerUp:
    case DailyRewardType::DRT_Boots_PowerUp:
    case DailyRewardType::DRT_Lightning_PowerUp:
        // The lookup result is dereferenced unchecked, so a kind added to these labels must also
        // be known to PowerUpOfReward. The same holds for the donkey items and DonkeyItemOfReward.
        player.AddPowerup(*profile::PowerUpOfReward(kind), amount);
        break;
    // Donkey items are credited silently too: a chest settled at the next opening must not
    // lose them.
    case DailyRewardType::DRT_Carrot:
    case DailyRewardType::DRT_Apple:
    case DailyRewardType::DRT_Hay:
    case DailyRewardType::DRT_Brush:
    case DailyRewardType::DRT_Horseshoe:
    case DailyRewardType::DRT_BucketOfWater:
        player.AddDonkeyItem(*profile::DonkeyItemOfReward(kind), amount);
        break;
    case DailyRewardType::None:
        eng::Log::Info(NoneRewardText);
        return;
    default:
        eng::Log::Warning(eng::Cat(UnknownRewardText, " ", static_cast<int>(kind)));
        return;
    }
    // Raised for gems and gold too, once per credited slot: a record with two filled slots raises
    // it twice.
    EventManager::Current().CallOnPowerUpChangedEvent(
        std::make_shared<core::EventData>("OnPowerUpChangedEvent"));
}

// --- hiding

void SlotsRewardWindowUIController::OnShowed() {
    BaseUIController::OnShowed();
    _isShowing = true;
    // Undoes the lock set by the previous claim. ShowPrepared does not do this, so on a repeated
    // showing the button stays inert until OnShowed.
    if (eng::GameObject* button = _claimButton.Get()) {
        if (auto* selectable = button->GetComponent<eng::Selectable>()) {
            selectable->SetInteractable(true);
        }
    }
}

void SlotsRewardWindowUIController::Hide() {
    // A second call during the slide would replay the sound and remove the pop-up from the active
    // list again.
    if (isHiding()) {
        return;
    }
    ui::PlayUiSound(SlideSound);
    if (ui::IWindowFlow* flow = ui::CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

void SlotsRewardWindowUIController::OnHided() {
    BaseUIController::OnHided();
    _isShowing = false;
    // Taken first: the callback may show the pop-up again with a callback of its own.
    std::function<void()> callback = std::move(_callback);
    // A moved-from std::function may still hold something, so it is emptied explicitly. This
    // happens before the call, so a callback stored by a new showing is not wiped afterwards.
    _callback = nullptr;
    if (callback) {
        callback();
    }
}

} // namespace rw::economy
