/*
 * Sells one power-up for gems, from the opening of the window to the rising "+1". OpenForm takes
 * the kind from the event data, fills in texts and price, and sets _isShowing, without which a tap
 * on the buy button is ignored. A tap prices the item again, then either pays, grants, announces
 * the change and closes, or turns to the shop. These steps share _powerupType and _cost, so the
 * kind has to be known before the price, and the price before UpdateBuyButton. Parts are held
 * through handles tested at each use, so a layout may lack some of them.
 */
#include "hud/PowerupBuyWindowUIController.h"

#include <unordered_map>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "hud/PowerUpsDock.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "ui/OptionsWindowUIController.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventManager;
using profile::PowerUpType;
using Tutorials = profile::Consts::TutorialNames;

namespace {

core::GameManager* Root() {
    return core::GameManager::Instance();
}

// Null while there is no GameManager; the balance then shows as 0 and nothing can be bought.
profile::UserData* Player() {
    core::GameManager* gm = Root();
    return gm ? &gm->Player() : nullptr;
}

// Null without a GameManager or with an empty tuning reference, so callers need a fallback of
// their own.
const core::QRemoteTuningVariables* Tuning() {
    core::GameManager* gm = Root();
    return gm ? gm->RemoteTuningVariables.Get() : nullptr;
}

// Without a player the tutorial counts as not shown, which selects the first-purchase price.
bool Shown(Tutorials tutorial) {
    const profile::UserData* player = Player();
    return player && IsTutorialShown(*player, tutorial);
}

// Where the "+1" starts inside the window when the dock's button is gone.
eng::Vec3 EffectPosition(PowerUpType type) {
    switch (type) {
    case PowerUpType::Bomb:
        return {6, 57.5f, 0};
    case PowerUpType::Boots:
        return {17, -39.5f, 0};
    case PowerUpType::Lightning:
        return {17, -128.5f, 0};
    default:
        return {0, 0, 0};
    }
}

// Accepts a null parent, so FindParts can pass on a missing background without a test. A missing
// child or one without a Text gives null as well.
eng::Text* TextAt(eng::GameObject* parent, std::string_view path) {
    eng::GameObject* object = parent ? parent->FindChild(path) : nullptr;
    return object ? object->GetComponent<eng::Text>() : nullptr;
}

} // namespace

PowerupBuyWindowUIController::PowerupBuyWindowUIController() {
    RegisterCall("PowerupBuyButtonOnClick", [this] { PowerupBuyButtonOnClick(); });
    RegisterCall("ButtonBuyGoldOnClick", [this] { ButtonBuyGoldOnClick(); });
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
}

void PowerupBuyWindowUIController::Awake() {
    BaseUIController::Awake();
    FindParts();
}

// A window marked Dynamic skips the parking step and stays active after Start.
void PowerupBuyWindowUIController::Start() {
    _isShowing = false;
    if (eng::GameObject* patch = _resurrectPatch.Get()) {
        patch->SetActive(false);
    }
    // Built with the scene and parked until the flow opens it.
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
}

void PowerupBuyWindowUIController::FindParts() {
    eng::GameObject& self = gameObject();
    _fon = self.FindChild("PowerupBuyFon");
    // The background is looked up first because the texts, the icon and the shortage note are its
    // children. The buy button and the patch hang directly under the window.
    eng::GameObject* fon = _fon.Get();
    _nameText = TextAt(fon, "NameText");
    _descriptionText = TextAt(fon, "DescriptionText");
    _costText = TextAt(fon, "CostText");
    _gemsText = TextAt(fon, "GlobalGoldCount");
    if (eng::GameObject* icon = fon ? fon->FindChild("Icon") : nullptr) {
        _icon = icon->GetComponent<eng::UiImage>();
    }
    _notEnoughGems = fon ? fon->FindChild("NotEnoughGemsText") : nullptr;
    _buyButton = self.FindChild("PowerupBuyButton");
    _buttonLabel = TextAt(_buyButton.Get(), "Label");
    _resurrectPatch = self.FindChild("ResurrectPatch");
}

// Returns true only when the window has really been filled and marked as showing. A refused call
// leaves the kind, price and texts of the current opening untouched, because both checks come
// before any of them is written.
bool PowerupBuyWindowUIController::OpenForm(const core::EventDataPtr& data) {
    TryRescale();
    if (_isShowing) {
        return false;
    }
    if (!data || !data->Has(Keys::powerup)) {
        eng::Log::Error("PowerupBuyWindowUIController: opened without a power-up");
        return false;
    }
    BaseUIController::OpenForm(data);
    // The dock sends the kind as the enumeration; a caller that sends its number is read too.
    const core::EventValue* kind = data->Find(Keys::powerup);
    // The two reads are tried in turn, and a value of neither type leaves the kind of the previous
    // opening in place. The number is cast without a range check.
    if (auto type = kind->TryAs<PowerUpType>()) {
        _powerupType = *type;
    } else if (auto number = kind->TryAs<int32_t>()) {
        _powerupType = static_cast<PowerUpType>(*number);
    }
    if (eng::GameObject* patch = _resurrectPatch.Get()) {
        patch->SetActive(false);
    }
    if (data->Has(Keys::fromScreen)) {
        _fromScreen = data->Get<std::string>(Keys::fromScreen);
    }
    // One name serves three lookups: the icon file under IconsFolder, the title text, and the
    // description text with DescriptionSuffix added. A new kind therefore needs all three
    // resources under its enumeration name.
    const std::string typeName(profile::EnumName(_powerupType));
    if (eng::UiImage* icon = _icon.Get()) {
        icon->sprite = eng::Sprite::FromTexture(IconsFolder + typeName);
    }
    if (eng::Text* name = _nameText.Get()) {
        name->text = core::Localer::GetText(typeName);
    }
    if (eng::Text* description = _descriptionText.Get()) {
        std::string text = core::Localer::GetText(typeName + DescriptionSuffix);
        if (_powerupType == PowerUpType::Boots) {
            const core::QRemoteTuningVariables* t = Tuning();
            const std::string moves = std::to_string(t ? t->OutOfMoves02Boots : DefaultBootsMoves);
            // Replaces each "{0}" and resumes behind the inserted number, so inserted text is not
            // scanned again. With 30 moves, "{0} steps, {0} in all" becomes "30 steps, {0} in
            // all", and the search goes on from index 2 to the second mark.
            for (size_t at = text.find("{0}"); at != std::string::npos;
                 at = text.find("{0}", at + moves.size())) {
                text.replace(at, 3, moves);
            }
        }
        description->text = text;
    }
    // Has to follow the choice of kind and precede UpdateBuyButton, which compares the balance
    // with _cost.
    _cost = GetPowerupPrice();
    if (eng::Text* costText = _costText.Get()) {
        costText->text = std::to_string(_cost);
    }
    UpdateBuyButton();
    if (data->Has(Keys::gameObject)) {
        if (auto* button = data->Get<eng::GameObject*>(Keys::gameObject)) {
            currentPowerupObject = button;
        }
    }
    _isShowing = true;
    return true;
}

// Picks the base cost by kind and multiplies it by gems_use_buy_powerup. With a base of 5 and a
// multiplier of 2 the price is 10; a multiplier of 0 makes every kind cost 0. The result is not
// stored, so callers assign _cost themselves.
int PowerupBuyWindowUIController::GetPowerupPrice() const {
    // A default-constructed set of values stands in when there is no remote tuning, so the
    // reference below is bound to a live object either way.
    const core::QRemoteTuningVariables defaults;
    const core::QRemoteTuningVariables& t = Tuning() ? *Tuning() : defaults;
    const int m = t.gems_use_buy_powerup;
    switch (_powerupType) {
    case PowerUpType::Boots:
        return t.PowerupBootsCost * m;
    case PowerUpType::Bomb:
        return (Shown(Tutorials::TUTORIAL_8) ? t.PowerupBombCost : t.FirstBombCost) * m;
    case PowerUpType::Lightning:
        return (Shown(Tutorials::TUTORIAL_10) ? t.PowerupLightningCost : t.FirstLightningCost) * m;
    default:
        return 0;
    }
}

// Brings the balance, the button and _canBuy in line with the profile, and clears an earlier
// shortage note. It reads _cost but does not compute it.
void PowerupBuyWindowUIController::UpdateBuyButton() {
    const profile::UserData* player = Player();
    const int gems = player ? player->Gem : 0;
    if (eng::Text* text = _gemsText.Get()) {
        text->text = std::to_string(gems);
    }
    if (eng::GameObject* button = _buyButton.Get()) {
        if (auto* control = button->GetComponent<eng::Button>()) {
            // The button stays clickable even when _canBuy is false, since a tap by a player who
            // is short is what leads to the shop.
            control->SetInteractable(true);
        }
        if (auto* group = button->GetComponent<eng::CanvasGroup>()) {
            group->alpha = 1;
            group->interactable = true;
        }
    }
    _canBuy = player && player->CanPayGems(_cost);
    if (eng::GameObject* note = _notEnoughGems.Get()) {
        note->SetActive(false);
    }
    if (eng::Text* label = _buttonLabel.Get()) {
        label->text = core::Localer::GetText(BuyTextId);
    }
}

bool PowerupBuyWindowUIController::gemsShortShown() const {
    const eng::GameObject* note = _notEnoughGems.Get();
    return note && note->activeSelf();
}

void PowerupBuyWindowUIController::PowerupBuyButtonOnClick() {
    // The first successful purchase closes the window and clears _isShowing, so a second tap
    // during the hide animation cannot buy again.
    if (!_isShowing || isHiding()) {
        return;
    }
    profile::UserData* player = Player();
    // The balance of this moment decides, with this moment's price: the window may have been
    // open while gems went elsewhere.
    _cost = GetPowerupPrice();
    _canBuy = player && player->CanPayGems(_cost);
    // A missing player also ends here, because _canBuy is then false; below this point player is
    // not null.
    if (!_canBuy) {
        ButtonBuyGoldOnClick();
        return;
    }
    // Payment comes before the grant: if the profile refuses to remove the gems, no power-up is
    // added and the window stays open.
    if (!player->RemoveGems(_cost)) {
        return;
    }
    ui::PlayUiSound(BuySound);
    ShowPlusOne();
    player->AddPowerup(_powerupType, 1);
    // Sent after AddPowerup, so listeners that read the profile find the new count.
    EventManager::Current().CallOnPowerUpChangedEvent(
        std::make_shared<core::EventData>("OnPowerUpChangedEvent"));
    UpdateBuyButton();
    ButtonCloseOnClick();
    SendAnalyticsBuyPowerUp();
}

void PowerupBuyWindowUIController::ButtonBuyGoldOnClick() {
    // The shop sells the gems and opens this window again for the same power-up when it
    // closes.
    if (ui::OptionsWindowUIController::IsFormAvailable(core::UIConsts::FORM_ID::SHOP)) {
        // Hidden before the shop is asked for, because OpenForm refuses while _isShowing is set
        // and the later return to this window would fail.
        _isShowing = false;
        Hide();
        auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
        // The kind travels with the request so that the shop knows which power-up to come back to.
        data->Set(Keys::form, core::UIConsts::FORM_ID::SHOP).Set(Keys::powerup, _powerupType);
        EventManager::Current().CallOnOpenFormNeededEvent(data);
        return;
    }
    // A scene without a shop: the window says the gems are short and stays open, so the player
    // can close it or come back with more.
    if (eng::GameObject* note = _notEnoughGems.Get()) {
        note->SetActive(true);
        if (eng::Text* text = note->GetComponent<eng::Text>()) {
            text->text = core::Localer::GetText(NotEnoughGemsTextId);
        }
    }
    if (eng::Text* costText = _gemsText.Get()) {
        const profile::UserData* player = Player();
        costText->text = std::to_string(player ? player->Gem : 0);
    }
    eng::Log::Info(eng::Cat("PowerupBuyWindowUIController: ", _cost, " gems needed for ",
                            profile::EnumName(_powerupType), ", the player has ",
                            Player() ? Player()->Gem : 0));
}

void PowerupBuyWindowUIController::ButtonCloseOnClick() {
    _isShowing = false;
    Hide();
}

// Clears the flag for closings that do not come through ButtonCloseOnClick too, so whoever hides
// the window leaves it ready to be opened again.
void PowerupBuyWindowUIController::Hide() {
    _isShowing = false;
    BaseUIController::Hide();
}

// Bomb and lightning send two events, a general one and one that tells whether the tutorial had
// been shown; boots send one. The tutorial state is read at this moment, after the purchase.
void PowerupBuyWindowUIController::SendAnalyticsBuyPowerUp() {
    using core::KorvaneAnalyticsWrapper;
    switch (_powerupType) {
    case PowerUpType::Bomb:
        KorvaneAnalyticsWrapper::SimpleProgression("gems_buy_powerup_bomb");
        KorvaneAnalyticsWrapper::SimpleProgression(Shown(Tutorials::TUTORIAL_8)
                                                       ? "gems_buy_power_up_bomb_notutorial"
                                                       : "gems_buy_power_up_bomb_tutorial");
        break;
    case PowerUpType::Lightning:
        KorvaneAnalyticsWrapper::SimpleProgression("gems_buy_powerup_lightning");
        KorvaneAnalyticsWrapper::SimpleProgression(Shown(Tutorials::TUTORIAL_10)
                                                       ? "gems_buy_power_up_lightning_notutorial"
                                                       : "gems_buy_power_up_lightning_tutorial");
        break;
    case PowerUpType::Boots:
        KorvaneAnalyticsWrapper::SimpleProgression("gems_buy_powerup_boots");
        break;
    default:
        break;
    }
}

// Starts the effect at the dock's button if that still exists, otherwise at a fixed place inside
// the window. It uses _powerupType, so the kind must still be that of the purchase.
void PowerupBuyWindowUIController::ShowPlusOne() {
    eng::GameObject* button = currentPowerupObject.Get();
    eng::GameObject* effect = nullptr;
    if (button) {
        effect = eng::Templates::Instantiate(PlusOneTemplate, button);
        if (effect) {
            effect->transform().localPosition = {0, 0, 0};
            // Above every window: under the canvas, where it stands on screen.
            eng::Canvas* canvas = button->GetComponentInParent<eng::Canvas>();
            if (eng::Canvas* top = canvas ? canvas->rootCanvas() : nullptr) {
                // The true argument keeps the place on screen while the parent changes, so the
                // local position is a different one afterwards.
                effect->transform().SetParent(&top->transform(), true);
            }
        }
    } else {
        effect = eng::Templates::Instantiate(PlusOneTemplate, &gameObject());
        if (effect) {
            effect->transform().localPosition = EffectPosition(_powerupType);
        }
    }
    if (!effect) {
        return;
    }
    // Read only now, after any change of parent, since the move works in local coordinates. For a
    // bomb without a dock button it runs from (6, 57.5, 0) to (6, 127.5, 0).
    const eng::Vec3 start = effect->transform().localPosition;
    eng::Tweens::MoveLocal(effect->transform(), start + BUY_POWERUP_EFFECT_DISTANCE, 1.0f)
        .SetEase(eng::Ease::OutQuad)
        .SetTarget(effect);
    if (eng::GameObject* text = effect->FindChild("Text")) {
        eng::CanvasGroup* group = text->GetComponent<eng::CanvasGroup>();
        if (!group) {
            group = text->AddComponent<eng::CanvasGroup>();
        }
        group->alpha = 0;
        // The fades outlive this call, so they hold a handle and skip the write once the group is
        // gone.
        const eng::Handle<eng::CanvasGroup> handle(group);
        auto fade = [handle](float from, float to, float delay) {
            eng::Tweens::Value(from, to, 0.2f,
                               [handle](float a) {
                                   if (handle) {
                                       handle->alpha = a;
                                   }
                               })
                .SetDelay(delay)
                .SetTarget(&handle->gameObject());
        };
        // The text fades in from 0 to 0.2 and out from 0.75 to 0.95, so it is invisible before the
        // move ends at 1.0 and the object is destroyed at 1.1. Changing one of these times means
        // checking the others.
        fade(0, 1, 0);
        fade(1, 0, 0.75f);
    }
    const eng::Handle<eng::GameObject> handle(effect);
    eng::Tweens::DelayedCall(1.1f, [handle] {
        if (handle) {
            eng::Engine::Current().Destroy(handle.Get());
        }
    }).SetTarget(effect);
}

} // namespace rw::hud
