#pragma once
// The sale window (form FLASH_SALE_WINDOW): the running sale's pack, its contents, its discount
// and the time left. Built by the menu's sale button from the template cache ("FlashSaleWindow")
// and opened through the flow; it chooses its offer when first opened:
//   flash sale   a copy of the flash-sale record with its gems times the remote "gems_get_sale",
//                shown as the box of gems, discount 80; the flash sale counts as shown.
//   timed sale   a copy of the catalogue record of the sale's pack at the sale's price; with the
//                remote "TimedSalesBonus" on, a non-treasure gem pack takes the sale's gold and
//                power-ups as a bonus; the sale's key (type name + start ticks) counts as shown.
//   none         the window object destroys itself.
// The countdown runs at the fixed steps against universal time; at the end the window hides.
//
// The offer button pays through the store (ShopPurchase::Buy with the sale product, so the store
// charges the sale's price, not the pack's list price). Only a confirmed purchase ends the flash sale, shows what was bought (the shop's
// "ShopReward" pop-up when the scene has it), flies the pack to the gem counter, refreshes the
// counters and runs the chain's sale queue; a cancel or a failure leaves the sale as it was. An
// offer whose price is 0 is a free one, taken once per sale key. The button is inert while a
// purchase waits for its answer.
//
// Template parts, by child name: "ShopFon" (with "ShopFon/DiscountLabel/DropOff"),
// "ButtonBuy" (FlashSale), "CounterText", "RaycastBlocker" (a full-screen button behind the
// panel: a tap closes), "AdditionalBonuses" with "Gold/Text", "Bomb", "Lightning", "Boots" (each
// with "Text"), "ButtonClose". The buttons reach the window by their names (ui/UIButton.h).
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "profile/ShopItemData.h"
#include "ui/BaseUIController.h"

namespace rw::economy {

class FlashSale;

class FlashSaleWindowUIController : public rw::ui::BaseUIController {
public:
    // The window always shows this discount for the flash sale.
    static constexpr int FlashSaleWindowDiscount = 80;
    static constexpr const char* RewardTemplateName = "ShopReward";
    // The main menu's gem icon, under the UI canvas: where a bought pack flies to.
    static constexpr const char* GemIconPath = "main_menu/CurrencyBar/Gems/Image";
    static constexpr const char* NotBoughtLogText = "Sale offer not bought: ";

    FlashSaleWindowUIController();

    eng::Handle<FlashSale> _slot;
    eng::Handle<eng::GameObject> fon;
    eng::Vec3 scaled{1.15f, 1.15f, 1.15f};
    eng::Handle<eng::Text> _couterText;
    eng::Handle<eng::Button> _raycastBlocker;
    eng::Handle<eng::GameObject> _additionalBonuses;
    eng::Handle<eng::GameObject> _additionalBomb;
    eng::Handle<eng::GameObject> _additionalLightning;
    eng::Handle<eng::GameObject> _additionalBoots;
    eng::Handle<eng::Text> _bombText;
    eng::Handle<eng::Text> _lightningText;
    eng::Handle<eng::Text> _bootsText;
    eng::Handle<eng::Text> _goldText;

    profile::ShopItemData sData;
    bool flashSaleItem = false;
    int64_t endTimeTicks = 0; // UTC ticks
    int64_t ts = 0;
    // The offer carries the timed sale's bonus contents.
    bool hasBonus = false;
    int discount = 0;
    // The key of the sale shown (flash sale: its end; timed sale: type name + start).
    std::string saleKey;
    bool hasOffer = false;

    void ButtonCloseOnClick();
    void RaycastBlockerOnClick();
    void ButtonBuyOnClick();
    void UpdateCount(int64_t timeLeftTicks);
    void RefillAdditionalArt();
    void ShowReward();
    void CollectRewardAnim();
    // A pack picture by name, ignoring case: the shop's picture of that name, else the sale's own.
    static eng::Sprite GetDescripitionSprite(const std::string& name);
    bool Buying() const { return _buying; }

    // True when a sale runs that the window can offer now (its openers ask first: a window
    // opened without one would close at once).
    static bool OfferRuns();

    // The price the offer is sold at.
    float OfferPrice() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void BindParts();
    bool ChooseOffer();
    void FillOffer();
    void RefreshNameTexts();
    void OnCredited();

    bool _buying = false;
    bool _pulsing = false;
};

// "FlashSaleButtonScript", "FlashSaleWindowUIController" and "FlashSale" for templates.
void RegisterFlashSaleComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::economy
