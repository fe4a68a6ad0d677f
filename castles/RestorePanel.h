#pragma once
// The restoration panel of the castle scene: the castle's elements four at a time, their
// preview on the castle and their purchase for gold. It is the first link of the purchase
// chain (restoration panel -> castle controller -> main menu).
//
// Build: when created (and on every castle switch, StartInit) the panel makes one tile per
// catalogue element of the castle on screen and opens on the current group: the leftmost tile
// is the first element that is available or bought-but-waiting. It needs the castle controller
// (GameManager::castlesUpgradesController) with its rules and the castle's catalogue before it
// is created; it registers itself as the controller's RestorePanel after building.
//
// Purchase: the buy button and a confirmed purchase (OnConfirmUpgradeEvent "buy") go through
// RestorePurchase::TryBuyItem, the same rule the button's checks use; nothing else changes
// gold or element states. After a purchase the menu's clicks stay blocked
// (GameManager::ButtonsClickBlock) until: 4 s later when the group is still open
// (CheckRestartQueueNeeded); the end of the unchaining scroll that OnUnchainUpgradesNeeded
// starts when the group was completed; 2 s later after the castle's final purchase
// (SetUnchainingStateToFalse). Then the chain link hands over.
//
// Time: delayed calls are Invokes of this component and the scrolls are its routines, so they
// end with the panel and never run after its scene is gone; the no-money fade is bound to the
// message object. Main thread only.
//
// Saved states and catalogue items pair by position up to the shorter list (RestorePurchase).

#include <memory>
#include <string>
#include <vector>

#include "castles/CastleUpgradesSO.h"
#include "castles/RestorePanelLinks.h"
#include "castles/RestorePurchase.h"
#include "castles/UpgradeScrollViewItem.h"
#include "core/EventData.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace rw::castles {

class RestorePanel : public eng::Component, public rw::core::IChainHandler {
public:
    static constexpr int ITEMS_ON_PANEL = 4;
    static constexpr float TIME_TO_SHOWPANEL = 0.3f;
    static constexpr float RESTART_QUEUE_DELAY = 4.0f;
    static constexpr float FINAL_RELEASE_DELAY = 2.0f;
    static constexpr float ITEMS_EFFECT_DELAY = 0.5f;
    static constexpr float NO_MONEY_SHOW_TIME = 5.0f;
    static constexpr float NO_MONEY_FADE_TIME = 1.0f;
    static constexpr float UNCHAIN_SCROLL_STEP = 0.26f;
    static constexpr float UNCHAIN_WAIT_BEFORE = 1.0f;
    static constexpr float UNCHAIN_WAIT_AFTER = 3.0f;
    static constexpr float POPUP_FADE_TIME = 0.5f;
    static constexpr float POPUP_SHOW_TIME = 3.0f;
    static constexpr const char* HandlingText = "RestorePanel is handling";

    // Layout.
    std::string UpgradeItemTemplate;
    std::vector<eng::Vec3> SlotsPoses; // [0] off left, [1]-[4] visible, [5] off right
    eng::Handle<eng::Button> ButtonLeft;
    eng::Handle<eng::Button> ButtonRight;
    eng::Handle<eng::GameObject> ItemsContainer;
    eng::Handle<eng::GameObject> BuyButton;
    eng::Handle<eng::GameObject> NoMoneyMessage;
    eng::Handle<eng::GameObject> ChainedPopUp;
    eng::Handle<eng::GameObject> ChainedPopUpText;
    eng::Handle<eng::Text> _updagesCountText;
    // The component that slides the panel (an IPanelSlide); empty: the panel does not move.
    eng::Handle<eng::Component> uISetsChangerReplayOutro;

    // Every tile built for the current castle, one per element.
    std::vector<eng::Handle<UpgradeScrollViewItem>> _itemsPool;

    void StartInit();

    // IChainHandler
    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* handler) override { return link.SetNext(handler); }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }

    void ButtonLeftOnClick();
    void ButtonRightOnClick();
    void ButtonBuyOnClick();
    void PopUpButtonOnClick();
    void PopUpCloseButtonOnClick();
    void OnNormalItemClicked(UpgradeScrollViewItem* item);
    void TriggerUpgradePanelItemByName(const std::string& upgradeName);
    bool ScrollRight();
    bool ScrollLeft();
    // Ends the selection: no preview, no buy button, no message.
    void HideItem();
    // Selects an item: preview on the castle, then the buy button or the no-money message.
    void ShowItem(UpgradeScrollViewItem* item);
    void TryBuyItem(UpgradeScrollViewItem* item);
    void TryUnchainNextUpgrades();
    void UnsetPauseAndCatcher() { TryUnchainNextUpgrades(); }
    // The panel may show its embers and hint arrow (not once the early castles are done).
    bool BlockParticles() const;
    void DestroyArrow();

    // State, read by the castle and tests.
    int currentItem() const { return _currentItem; }
    const std::vector<UpgradeScrollViewItem*> orderedItems() const;
    UpgradeScrollViewItem* upgradeClicked() const { return _upgradeClicked.Get(); }
    UpgradeScrollViewItem* upgradeOver() const { return _upgradeOver.Get(); }
    const std::vector<int>& currentUpgradesQueue() const;
    int startIndexOfUpgradeElementQueue() const;
    bool startedUnchaining = false;
    rw::core::ChainLinkState link;
    CastleUpgradesSO currentData;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class Slide { None, In, Out };
    void SlidePanel(Slide slide, float time);
    RestorePurchase* Purchase();
    IPurchaseChain* Chain() const;
    IPanelSlide* Slider() const;
    void InitRestorePanel();
    void UpdateButtons();
    void UpdateUpgradesCounter();
    void BuyUpgrade(UpgradeScrollViewItem* item);
    void CheckRestartQueueNeeded();
    void SetUnchainingStateToFalse();
    void StopUnchaining();
    void RunQuestTest();
    eng::Routine ScrollToItem();
    UpgradeScrollViewItem* GetFreeItem() const;
    UpgradeScrollViewItem* PoolItem(int number) const;
    void SendPreview(const UpgradeScrollViewItem* item, const char* state) const;
    void RaiseDisableOutline() const;
    void ShowNoMoneyMessage(UpgradeScrollViewItem* item);
    void ShowBuyButton(UpgradeScrollViewItem* item);
    void ShowChainedPopUp(UpgradeScrollViewItem* item);
    void PlayLockAnimation(UpgradeScrollViewItem* item);
    void FadePopUp(float to);
    void UpdateItemsEffect();
    void ForVisibleItems(bool state, float delay);
    int CatalogueCount() const;

    void OnConfirmUpgrade(const rw::core::EventDataPtr& e);
    void OnResourceCollectedGlobal(const rw::core::EventDataPtr& e);
    void OnHideWindow(const rw::core::EventDataPtr& e);
    void OnParticlesDisableNeeded(const rw::core::EventDataPtr& e);
    void OnParticlesEnableNeeded(const rw::core::EventDataPtr& e);
    void OnArrowShowNeeded(const rw::core::EventDataPtr& e);
    void OnUnchainUpgradesNeeded(const rw::core::EventDataPtr& e);

    std::unique_ptr<RestorePurchase> _purchase;
    CastleProgress* _purchaseProgress = nullptr;
    int _currentCastle = -1;
    std::vector<std::string> _upgradesOrder;
    int _currentItem = -1;
    std::vector<eng::Handle<UpgradeScrollViewItem>> _orderedItems;
    int _scrollToItem = 0;
    eng::Handle<UpgradeScrollViewItem> _upgradeOver;
    eng::Handle<UpgradeScrollViewItem> _upgradeClicked;
    eng::Handle<eng::Text> buyButtonText;
    eng::RoutineHandle _handOver;
    // The slide asked for by the build in Awake: the layout places the panel after it wakes,
    // and the changer takes its shown place from where the panel stands at its first slide.
    Slide _pendingSlide = Slide::None;
    bool _started = false;
};

} // namespace rw::castles
