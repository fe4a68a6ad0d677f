#pragma once
// The daily-gift window (form DAILY_REWARDS): a grid of gift boxes and the wizard with his
// speech bubble. While a gift cycle is open (economy/DailyRewardMechanics.h) the boxes glow
// and the player opens one; the shared reward pop-up pays the gift and the one-more offer
// proposes a second box for an ad or gems. After two boxes, or a declined offer, the window
// closes; otherwise the bubble counts down to the next cycle.
//
// It is the first link of the main menu's start-up chain: the scene's template cache builds
// it (static window of form 24), the main menu registers it as the chain's daily-gift link,
// and Handle shows it when the rules offer the gift (a cycle open, past level 5, a rewarded
// ad ready) or hands over at once. The chain goes on when the window closes. The shop opens
// one of its own in the board scene from the same template.
//
// Every box of one showing holds the same gift, drawn when the window shows. A claim is one
// sequence from its first tap: the tap switches every box and the close button off, 3 s
// later the reward pop-up shows (its claim counts once), its hide records the box, and 1 s
// later the offer shows; taps in between, on any box, do nothing.
//
// Template parts, by child name: "ClickCatcher" (full-screen button behind the panel),
// "Content" (the panel that slides; its first button, "Content/ButtonClose", is the close
// button), "Content/Slots" (the boxes, DailyRewards7Slot, in order: slot id = index),
// "Content/Character/Bubble/Text", "Content/InfoText", "Content/TitleImage" (cheat: a new
// gift and daily quest), the reward pop-up "RewardPopup" and the offer "MoreRewards". In cheat
// mode a "Skip day" button ("Content/CheateBtn") is added. Main thread only.

#include <string>
#include <vector>

#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "profile/QuestRecords.h"
#include "ui/BaseUIController.h"

namespace rw::profile {
class UserData;
}

namespace rw::economy {

class DailyRewards7Slot;
class SlotsRewardWindowUIController;
class SlotsRewardedAdUIController;

class DailyReward7WindowUIController : public ui::BaseUIController, public core::IChainHandler {
public:
    static inline int SLOTS_COUNT = 9;
    static inline int SORTING_ORDER = 3;
    static constexpr int TWO_REWARDS = 2;
    static constexpr float OfferDelay = 1.0f;
    static constexpr const char* HandlingText = "DailyReward7WindowUIController is handling";
    static constexpr const char* CheatButtonName = "CheateBtn";
    static constexpr const char* CheatButtonTemplate = "Prefabs/UI/Common/Button";
    static constexpr const char* SkipDayText = "Skip day";
    static constexpr float SkipDayHours = 49.0f;

    DailyReward7WindowUIController();

    // --- fields
    eng::Handle<eng::GameObject> Content;
    eng::Handle<SlotsRewardWindowUIController> RewardWindowUIController;
    eng::Handle<SlotsRewardedAdUIController> RewardedAdUIController;
    core::ChainLinkState link;
    int _bubbleMessagesCount = 18;
    bool blockMulticlick = false;
    bool isShowing = false;
    bool ticksUpdate = false;
    profile::DailyReward currentDailyReward;
    bool needOpenDonkeyPopup = false;
    int lastOpenedSlotID = -1;
    bool waitForAdOffer = false;
    // Where the glow and confetti templates find their component types; global when null.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // --- the chain
    core::IChainHandler* SetNext(core::IChainHandler* handler) override { return link.SetNext(handler); }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }
    void CheckToShow();

    // --- the window
    bool OpenForm(const core::EventDataPtr& data) override;
    void Show() override;
    void OnShowed() override;
    void OnHided() override;
    // The reward pop-up and the offer answer the back key themselves while they are up.
    bool OnBackKey() override;
    void ButtonCloseOnClick();
    void GenerateReward();
    void RefreshSlots();
    void UpdateBubbleMessage();
    void UpdateContent();
    void SetInteractable(bool interactable);
    void GrayOutSlots();
    void RestoreSlotsColor();
    void DestroySunbursts();
    void ShowRewards();
    void OnSlotClicked(int slotId);
    void AddOpenedBox();
    void HideDailyReward7Window();
    void TurnOffInfoText();
    void SetTicksValue(bool value) { ticksUpdate = value; }
    void TitleImageOnClick();
    void CheateBtnOnClick();
    // The canvas's sorting order (the offer sends the window behind the shop with -1).
    void SetCanvasSortingOrder(int order);
    int CanvasSortingOrder() const;

    // A box asks before it opens: true for the first tap of a claim, false while one runs.
    bool BeginOpening(int slotId);
    // The close button: the first button under Content.
    eng::Button* FirstButton() const;
    profile::UserData* Player() const;
    const std::vector<eng::Handle<DailyRewards7Slot>>& Slots() const { return _slots; }
    std::string BubbleText() const;
    bool InfoTextShown() const;
    bool ClaimInProgress() const { return _claimInProgress; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FirstActivation();
    void AddCheatButton();
    void BindParts();
    void OnClickCatcher();
    void AfterClaim();
    void AfterOffer();
    void OnCanvasChangeNeeded(const core::EventDataPtr& data);
    void OnOpenDailyRewards(const core::EventDataPtr& data);
    void SetBubble(const std::string& text);
    void SetInfoText(bool shown);
    bool DailyRewardIsAvailable() const;
    bool PopUpsActive() const;

    eng::Handle<eng::Text> _bubbleMessageText;
    std::vector<eng::Handle<DailyRewards7Slot>> _slots;
    eng::Handle<eng::GameObject> _infoTextObject;
    eng::Handle<eng::GameObject> clicksCatcher;
    eng::Handle<eng::Button> onClickCatcher;
    bool _activated = false;
    bool _subscribed = false;
    // From a box's first tap to the offer's answer: one claim at a time.
    bool _claimInProgress = false;
    bool _awaitingClaim = false;
};

} // namespace rw::economy
