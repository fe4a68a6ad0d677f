#pragma once
// One slot of the shop's page: a pack's name, picture, contents and labels, and its tap.
//
// The record is the catalogue's own (GameData::XMLshopItemsData, looked up by type each time,
// so a reloaded catalogue is read afresh); the reduced offer is written into it.
//
// ReInit applies the running timed sales of the slot's type (their new price and, for an
// ordinary pack with the remote TimedSalesBonus on and a sale with gems, the sale's gold and
// power-ups). The bonus lasts only while its sale runs: the slot keeps the pack's own figures
// and puts them back once no sale applies, so a pack never keeps a finished sale's contents
// at its ordinary price. A reduced offer that is no timed sale stays only while the flash
// sale runs.
//
// The tap (ButtonBuyOnClick), recognised on pointer up when the pointer moved less than
// minDragDistance since it went down and the UI lock lets the slot through:
//   - a genuinely free offer (reduced price 0, or a slot a tutorial drives) is handed over at
//     once through ShopPurchase::TakeFreeOffer: a free timed sale is keyed by its type and
//     start, so it is taken once per profile and never re-applied by a later ReInit; the fly
//     effect and the counters follow at once;
//   - any other pack is paid through ShopPurchase::Buy (the sale product while a reduced
//     offer runs). Only a Credited answer plays "buy_item_from_shop", shows the ShopReward
//     pop-up (the fly effect and the counters follow when it has hidden), saves and, for the
//     box of gems during the flash sale, ends the flash sale. A cancel or a failure changes
//     nothing but a log line. While a purchase waits for its answer the slot takes no tap.
// OnShopItemPurchased is raised on every tap that starts a hand-over or a purchase, at once:
// the shop tutorial waits for it and must not depend on a payment.
//
// Template parts, by child name: "Description" (pack picture), "NameText", "Label" with
// "Label/Text", "RemoveAds", "GemsText", "GemIcon", "GoldText", "BombText", "BootsText",
// "LightningText"; missing ones are skipped. Pack pictures are "<DescrIconsFolder><type
// name>". Store answers reach the slot through a weak handle. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/GameDataEnums.h"
#include "profile/ShopItemData.h"

namespace rw::economy {

class ShopUIController;
class ShopRewardScript;

class ItemSlotUIController : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    enum class SlotSaleType { none = 0, bestDeal = 1, free = 2 };

    static constexpr const char* ClickSound = "button_click";
    static constexpr const char* BuySound = "buy_item_from_shop";
    static constexpr const char* RewardTemplateName = "ShopReward";
    static constexpr const char* PurchasedPayloadId = "ItemSloutUIController:ButtonBuyOnClick";
    static constexpr const char* BoardGemsTarget = "match_3_main_menu/GemDock/Image";
    static constexpr const char* MenuGemsTarget = "main_menu/CurrencyBar/Gems/Image";
    static constexpr const char* FlyingIconName = "_iconTreasure";
    static constexpr float PressedScale = 1.01f;
    static constexpr float MinFlyScale = 0.3f;

    ItemSlotUIController();

    // --- fields
    eng::Handle<eng::RectTransform> SlotRectTransform;
    std::string DescrIconsFolder = "Sprites/UI/Shop/Packs/";
    std::string GoldIconSprite = "Sprites/UI/Shop/icon_gold";
    float minDragDistance = 20;
    bool usingByTutorial = false;
    int slotID = 0;
    eng::Handle<ShopRewardScript> shopReward;
    // Where the pop-up finds its component types; global when null.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // --- operations
    void InitItemSlot(profile::ShopItemType type, ShopUIController* shop, int columnIndex);
    void ReInit();
    void UpdateAmounts();
    void SetRedusedPrice(float price);
    void SetStateOfBestDealImitation(SlotSaleType type, bool on);
    // The price a tap would pay, as the slot shows it: the text of "free" for a free offer,
    // else what the store charges (the reduced price while an offer runs).
    std::string PriceLabel() const;
    void ButtonBuyOnClick();
    void ShowReward(bool free);
    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerUp(eng::PointerEventData& data) override;
    void ScaleButton(bool pressed);
    profile::ShopItemType GetItemType() const { return _shopItemType; }
    eng::Sprite GetDescrSprite(std::string_view name) const;
    static void SetText(eng::Text* text, const std::string& value);
    void Show();
    void Hide();
    void HideShop();

    int ColumnIndex() const { return _columnIndex; }
    bool IsTreasurePack() const { return _isTreasurePack; }
    bool TimedSaleApplies() const { return _timedSale; }
    bool WaitingForStore() const { return _waitingForStore; }
    // The catalogue's record of the slot's type, or nullptr.
    profile::ShopItemData* Record() const;
    // The one-shot key of the free offer on the slot now; empty for a free offer that has none.
    std::string FreeOfferKey() const;
    // What the texts show, for the tests of the slot's look.
    std::string TextOf(std::string_view child) const;
    bool LabelShown() const;

protected:
    void Awake() override;

private:
    void FindParts();
    void OnPurchaseAnswer(int result);
    void EndFlashSaleIfRunning();
    void AfterHandOver();
    void CollectRewardAnim();
    static void AddingGoldAndGem();
    void RaisePurchased();
    void WritePrice();
    eng::Text* TextAt(std::string_view child) const;

    profile::ShopItemType _shopItemType = profile::ShopItemType::None;
    eng::Handle<ShopUIController> _shopController;
    bool _isTreasurePack = false;
    int _columnIndex = 0;
    bool _timedSale = false;
    std::string _timedSaleKey;
    // The pack's own gold and power-ups while a timed sale's bonus stands in for them.
    std::optional<profile::ShopItemData> _ownContents;
    bool _waitingForStore = false;
    eng::Vec2 startClickPosition;
    eng::Handle<eng::UiImage> _descriptionImage;
    eng::Handle<eng::UiImage> _gemIcon;
    eng::Handle<eng::GameObject> _label;
};

} // namespace rw::economy
