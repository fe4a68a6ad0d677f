#pragma once
// The shop (form SHOP), in the main-menu scene and in the board scene: the catalogue's packs as
// slots on one horizontally dragged page, the player's gems and gold, a close button and a
// daily-gift button. Windows that send a short player here raise the open request for form 0;
// those that want to come back name themselves with "fromScreen" ("resurrect",
// "buyDonkeyItemPopup" with "donkeyItem", "phoenixFeather" or "bingoTickets") or "powerup",
// and the shop reopens them when it closes:
//   - "resurrect": the extra-moves window, as soon as the shop starts to hide, however closed;
//   - "powerup": the power-up buy window for that power-up, however closed;
//   - "buyDonkeyItemPopup": the donkey-item buy pop-up, 0.35 s after the close button only
//     (the back key and the daily-gift button do not reopen it).
// "tab" is accepted and ignored: the shop has a single page.
//
// The page is built once, when the window is created: one slot per catalogue entry, in
// catalogue order, laid out in columns (LayOutShopPage). Each slot sells through
// ShopPurchase (economy/ItemSlotUIController.h). On every Show the flash sale's price goes on
// the box-of-gems slot while the flash sale runs, and every slot re-reads its sales.
//
// The daily-gift button opens form DAILY_REWARDS through the template cache; it is pressable
// from level 6 on, and only when the scene has that window (in the board scene the shop
// builds it from the cache's static window on its first opening). At level 16 the page
// cannot be dragged while TUTORIAL_33 runs, and can again once TUTORIAL_35 has been shown.
//
// Layout parts, found by name when the window wakes: "ShopFon" with "Title";
// "DailyRewardsButton" (with "Label"); "ButtonClose"; the currency panels. The page is the
// template ShopScrollRect placed under the window, its "Viewport/Content" holding the slots.
//
// Lifetime: subscriptions from Awake to OnDestroy; the slots are children of the page and
// live as long as the window; the delayed donkey-item return is a call bound to the window
// object. Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "profile/Consts.h"
#include "profile/GameDataEnums.h"
#include "ui/BaseUIController.h"

namespace rw::economy {

class ItemSlotUIController;
class ShopUIController;

// Where one slot of the page goes (anchored position in the content, before the content is
// centred), its column and row, and its slotID.
struct ShopSlotPlace {
    eng::Vec2 position;
    int column = 0;
    int row = 0;
    int slotID = 0;
};

struct ShopPageLayout {
    std::vector<ShopSlotPlace> places;
    // The content's width: every column and its gaps.
    float contentWidth = 0;
};

// Columns from left to right: a column holds up to two ordinary packs one above the other, or
// one treasure pack (which may also take the second row of a column begun by an ordinary
// pack, and closes it). Each entry is (treasure pack, slot width).
ShopPageLayout LayOutShopPage(const std::vector<std::pair<bool, float>>& slots);

// The page's drag: moves the content sideways between its ends while enabled. The end of a
// drag asks the shop to settle the page; the page stays where the drag left it.
class ShopScrollRect : public eng::Component,
                       public eng::IBeginDragHandler,
                       public eng::IDragHandler,
                       public eng::IEndDragHandler {
public:
    eng::Handle<eng::GameObject> ItemsMaskObject;
    // Stands for the engine scroll view's enabled flag: false while a tutorial holds the page.
    bool scrollEnabled = true;

    void Init(ShopUIController* shop);
    void SetContent(eng::RectTransform* content);
    eng::RectTransform* Content() const { return _content.Get(); }
    // 0 shows the left end of the content, 1 the right end.
    void SetHorizontalNormalizedPosition(float position);
    float HorizontalNormalizedPosition() const;
    // Moves the content by dx canvas units, kept between its ends.
    void ScrollBy(float dx);

    void OnBeginDrag(eng::PointerEventData& data) override;
    void OnDrag(eng::PointerEventData& data) override;
    void OnEndDrag(eng::PointerEventData& data) override;

private:
    float ViewWidth() const;
    float Slack() const;

    eng::Handle<ShopUIController> _shopUIController;
    eng::Handle<eng::RectTransform> _content;
};

class ShopUIController : public ui::BaseUIController {
public:
    using PowerUpType = profile::PowerUpType;
    using DonkeyItems = profile::DonkeyItems;
    using TutorialNames = profile::Consts::TutorialNames;

    static constexpr float firstRowPos = 112;
    static constexpr float rowHeight = 220;
    static constexpr float rowPadding = 6;
    static constexpr float colPadding = 8;
    static constexpr float treasurePackOffset = -114;
    static constexpr int TABS_COUNT = 1;

    static constexpr const char* ScrollRectTemplate = "Prefabs/UI/shop/ShopScrollRect";
    static constexpr const char* SlotTemplatePrefix = "Prefabs/UI/shop/ItemSlot";
    static constexpr eng::Vec3 ScrollRectPosition{-2, -14, 0};
    static constexpr const char* SlotIsNullText = "item slot is null";
    static constexpr const char* DailyGiftTemplate = "Prefabs/UI/daily_rewards/DailyReward7Window";
    static constexpr const char* TitleTextId = "ShopTitle";
    static constexpr const char* DailyRewardsTextId = "ShopDailyRewards";
    static constexpr int DailyRewardsFromLevel = 6;
    static constexpr const char* DailyRewardsLockedTextId = "ShopDailyRewardsLocked";
    static constexpr int TutorialLevel = 16;

    ShopUIController();

    bool OpenForm(const core::EventDataPtr& data) override;
    void Show() override;
    void Hide() override;
    void OnHided() override;
    void ReInit() override;
    // The back key closes the shop and nothing more.
    bool OnBackKey() override;

    void ButtonCloseOnClick();
    void DailyRewardsButtonOnClick();
    ItemSlotUIController* GetStoreSlotGameObjectByType(std::string_view typeName) const;
    void OnGemsCountChanged(const core::EventDataPtr& ob);
    void OnResourceCollectedGlobal(const core::EventDataPtr& ob);
    void BlockingScroll(const core::EventDataPtr& ob);
    void OnTutorialIsShown(const core::EventDataPtr& ob);
    void CallDonkeyItemPopup();
    void CallBuyDonkeyItemPopup();
    void CallResurrectWindow();
    void ScrollToNearest() {}

    const std::vector<eng::Handle<ItemSlotUIController>>& tabsSlots() const { return _tabsSlots; }
    ShopScrollRect* shopScrollRect() const { return _shopScrollRect.Get(); }
    const std::string& fromScreen() const { return _fromScreen; }
    PowerUpType powerupType() const { return _powerupType; }
    DonkeyItems donkeyItem() const { return _donkeyItem; }
    bool dailyRewardsInteractable() const;
    // The line beside a daily-gift button that is not pressable yet ("from level 6").
    static std::string DailyGiftLockedText();

    bool buyPowerUp = false;
    bool phoenixFeather = false;
    bool bingoTickets = false;
    // Where the page's templates find their component types; global when null. Read when
    // the window wakes.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Puts the one donkey-item key of the last opening (phoenixFeather, bingoTickets or donkeyItem).
    void SetDonkeyItemKey(core::EventData& data) const;
    const eng::ComponentTypeRegistry& Registry() const;
    void CreateItemSlotsContainer();
    void FirstActivation();
    void UpdateDailyGiftButton();
    void RefreshTexts();
    void ApplyFlashSale();
    void RequestForm(core::UIConsts::FORM_ID form, const core::EventDataPtr& data);

    std::vector<eng::Handle<ItemSlotUIController>> _tabsSlots;
    eng::Handle<ShopScrollRect> _shopScrollRect;
    std::string _fromScreen;
    PowerUpType _powerupType = PowerUpType::None;
    DonkeyItems _donkeyItem = DonkeyItems::Carrots;
    TutorialNames _runningTutorial = TutorialNames::none;
    bool _firstActivationDone = false;
    bool _subscribed = false;
};

} // namespace rw::economy
