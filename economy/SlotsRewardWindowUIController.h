#pragma once
// The shared reward pop-up: up to three reward icons with their texts and a pulsing claim
// button. Each caller owns an instance (the level summary holds one as its child
// "RewardPopup") and shows it with one of its forms:
//   record form  ShowPopUp(record, callback, donkeyItemsAnim): a daily gift or bought donkey
//                items (donkeyItemsAnim: the caller has credited them; only shown).
//   chest form   ShowPopUp(callback, goldChestReward): a summary chest (true: the star chest,
//                false: the badge chest); the record comes from GenerateRewardForStatisticWindow.
// The claim credits the record, raises the summary's chest-counter update, hides the pop-up
// and runs the callback once the hide has finished (once per showing).
//
// A claim counts once per showing: the claim button is inert from its first tap until the
// pop-up shows again, so a double tap can never credit twice. The first-chest flags of the
// profile (FirstStarsRewardClaimed, FirstBadgesRewardClaimed) are set by the claim, not by the
// showing, so a game that ends with the pop-up up still owes the first chest (the summary
// settles it silently at its next opening).
//
// Template parts, by child name: "Icon1".."Icon3" (images), "Text1".."Text3", "Title" (texts)
// and the button "ButtonClaim" (its UIButton calls ButtonClaimOnClick here). Main thread only.

#include <functional>

#include "core/EventData.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/QuestRecords.h"
#include "ui/BaseUIController.h"

namespace rw::profile {
class UserData;
}

namespace rw::economy {

class SlotsRewardWindowUIController : public ui::BaseUIController {
public:
    using DailyRewardType = profile::DailyRewardType;

    static constexpr int STARS_FOR_REWARD = 35;
    static constexpr int BADGES_FOR_REWARD = 20;
    static constexpr int STARS_FOR_FIRST_REWARD = 9;
    static constexpr int BADGES_FOR_FIRST_REWARD = 7;
    static constexpr int FirstStarChestGold = 1000;
    static constexpr const char* ChimeSound = "rewarding chime 33";
    static constexpr const char* ClickSound = "button_click";
    static constexpr const char* ZeroAmountText = "Reward amount equal 0!";
    static constexpr const char* NoneRewardText = "Reward type is None!";
    static constexpr const char* UnknownRewardText = "Unknown reward type!";

    SlotsRewardWindowUIController();

    // --- the three forms the callers use
    void ShowPopUp(const profile::DailyReward& reward, std::function<void()> callback, bool donkeyItemsAnim);
    void ShowPopUp(std::function<void()> callback, bool goldChestReward);
    void ButtonClaimOnClick();
    // Credits a summary chest at once, without showing anything: a record is drawn for that
    // chest kind now (the first star chest while its flag is unset: 1000 gold), whatever
    // record the pop-up held. Without statisticWindow: the held record, as a daily gift.
    void ClaimRewardSilent(bool statisticWindow, bool goldChestReward = true);

    // --- crediting, usable without a pop-up
    // The summary chest's record for the player: the first star chest (flag unset) is 1000
    // gold in slot 2; any other a drawn gift with chest amounts.
    static profile::DailyReward GenerateRewardForStatisticWindow(const profile::UserData& player,
                                                                 bool goldChestReward, eng::Random& random);
    static int GetRewardAmountByType(DailyRewardType kind, bool goldChestReward, eng::Random& random);
    // Credits one slot; logs and credits nothing for a zero amount or an unknown kind.
    static void GetReward(profile::UserData& player, DailyRewardType kind, int amount, bool withSound);
    static void GetRewardSilent(profile::UserData& player, DailyRewardType kind, int amount) {
        GetReward(player, kind, amount, false);
    }

    const profile::DailyReward& Reward() const { return _reward; }
    bool HasReward() const { return _hasReward; }
    bool IsShowing() const { return _isShowing; }
    bool Claimed() const { return _claimed; }

    void OnShowed() override;
    void OnHided() override;
    void Hide() override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

private:
    void GenerateRewardForStatisticWindowNeeded(const core::EventDataPtr& data);
    void UpdateDailyRewardInfo();
    void UpdateStatisticWindowRewardInfo();
    void CheckTypeReward();
    void ClaimReward();
    void SetSlot(int slot, DailyRewardType kind, int amount);
    void CentreShownSlots();
    void ShowPrepared();
    void BindParts();

    eng::Handle<eng::UiImage> _icons[3];
    eng::Handle<eng::Text> _texts[3];
    // The slots' places in the layout; the shown ones are centred as a group around them.
    float _slotX[3] = {0, 0, 0};
    bool _slotXRead = false;
    eng::Handle<eng::Text> _title;
    eng::Handle<eng::GameObject> _claimButton;

    profile::DailyReward _reward;
    bool _hasReward = false;
    std::function<void()> _callback;
    bool _fromStatisticWindow = false;
    bool _goldChestReward = false;
    bool _donkeyItemsAnim = false;
    bool _isShowing = false;
    bool _claimed = false;
};

} // namespace rw::economy
