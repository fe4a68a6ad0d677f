#pragma once
// The power-up buy window (form POWERUP_BUY) of the board scene: one power-up with its name,
// description and price in gems, bought one at a time. The dock's "+" opens it with
// "powerup", "fromScreen" "" and "gameObject" (the slot's button, where the "+1" rises from);
// a later opening without "gameObject" keeps the earlier button.
//
// Prices (GetPowerupPrice) come from the remote tuning values, times gems_use_buy_powerup:
// boots PowerupBootsCost; the bomb FirstBombCost until TUTORIAL_8 has been shown, then
// PowerupBombCost; the lightning FirstLightningCost until TUTORIAL_10, then
// PowerupLightningCost; anything else 0.
//
// The purchase asks the profile again at the tap (CanPayGems with the price of that moment),
// not what the window saw when it opened: gems spent elsewhere meanwhile (another window, a
// purchase from this one) are never spent twice, and the balance never goes below 0. A player
// who is short goes to the shop, which opens this window again for the same power-up when it
// closes; in a scene without a shop the window says so ("NotEnoughGemsText", shown with the
// button's caption changed), stays open and buys nothing.
//
// Layout parts, found by name when the window wakes: "PowerupBuyFon" with "NameText",
// "DescriptionText", "CostText", "GlobalGoldCount" (the player's gems), "Icon" and
// "NotEnoughGemsText"; "PowerupBuyButton" (its caption "Label"); "ResurrectPatch" (hidden).
// Buttons call "<object name>OnClick" on the window.
//
// Life cycle: a second opening while it is open is refused. The "+1" effect is an object that
// destroys itself, its tweens bound to it. Main thread only.

#include <string>

#include "core/EventData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/GameDataEnums.h"
#include "ui/BaseUIController.h"

namespace rw::hud {

class PowerupBuyWindowUIController : public ui::BaseUIController {
public:
    using PowerUpType = profile::PowerUpType;

    static constexpr eng::Vec3 BUY_POWERUP_EFFECT_DISTANCE{0, 70, 0};
    static constexpr const char* BuySound = "buy_item_from_shop";
    static constexpr const char* PlusOneTemplate = "Prefabs/UI/powerup_buy/PowerupBuyPlus1Anim";
    static constexpr const char* IconsFolder = "Sprites/UI/PowerUps/";
    static constexpr const char* BuyTextId = "PowerupBuy";
    static constexpr const char* NotEnoughGemsTextId = "PowerupNotEnoughGems";
    static constexpr const char* DescriptionSuffix = "_descr";
    static constexpr int DefaultBootsMoves = 30;

    PowerupBuyWindowUIController();

    bool OpenForm(const core::EventDataPtr& data) override;
    void Hide() override;

    int GetPowerupPrice() const;
    void UpdateBuyButton();
    void PowerupBuyButtonOnClick();
    void ButtonBuyGoldOnClick();
    void ButtonCloseOnClick();
    void SendAnalyticsBuyPowerUp();

    PowerUpType powerupType() const { return _powerupType; }
    int cost() const { return _cost; }
    bool canBuy() const { return _canBuy; }
    bool isShowing() const { return _isShowing; }
    const std::string& fromScreen() const { return _fromScreen; }
    bool gemsShortShown() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void FindParts();
    void ShowPlusOne();
    eng::Vec3 EffectStart() const;

    PowerUpType _powerupType = PowerUpType::None;
    int _cost = 0;
    bool _canBuy = false;
    bool _isShowing = false;
    std::string _fromScreen;
    eng::Handle<eng::GameObject> currentPowerupObject;
    eng::Handle<eng::GameObject> _fon;
    eng::Handle<eng::Text> _nameText, _descriptionText, _costText, _gemsText, _buttonLabel;
    eng::Handle<eng::UiImage> _icon;
    eng::Handle<eng::GameObject> _notEnoughGems;
    eng::Handle<eng::GameObject> _buyButton;
    eng::Handle<eng::GameObject> _resurrectPatch;
};

} // namespace rw::hud
