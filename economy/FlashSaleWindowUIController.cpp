#include "economy/FlashSaleWindowUIController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIPrefabCache.h"
#include "economy/FlashSale.h"
#include "economy/FlashSaleButtonScript.h"
#include "economy/ShopPurchase.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/services/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/ChainController.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/FrameworkTemplates.h"

// The shop's pop-up that lists a bought pack comes with the shop; a build without it shows no
// pop-up and goes straight on to the fly effect.
#if __has_include("economy/ShopRewardScript.h")
#include "economy/ShopRewardScript.h"
#define RW_HAS_SHOP_REWARD 1
#else
#define RW_HAS_SHOP_REWARD 0
#endif

namespace rw::economy {

using rw::core::GameManager;
using rw::profile::ShopItemType;

namespace {

constexpr float kFlyTime = 0.9f;
constexpr float kFlyMinScale = 0.3f;

int64_t NowUtc() {
    return eng::Clock::UtcNow().ticks;
}

rw::core::UIPrefabCache* Cache() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void SetText(eng::Text* label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

void SetShown(eng::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

std::string TimedSaleKey(const rw::profile::GameData::TimedSaleItem& sale) {
    return rw::profile::EnumName(sale.ShopItemType) + std::to_string(sale.StartTimestamp);
}

// The profile's side of a confirmed sale: the flash sale ends (a timed sale's purchase ends it
// too), the profile is saved and the counters learn of the new gems and gold. Runs whether or
// not the window is still there when the store answers.
void EndSaleAndRefresh() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Settings) {
        return;
    }
    gm->Player().FlashSaleEndTime = 0;
    gm->Settings->Save();
}

void RefreshCounters() {
    rw::core::EventManager& events = rw::core::EventManager::Current();
    events.CallOnGemsCountChangedEvent(nullptr);
    auto gold = std::make_shared<rw::core::EventData>("OnResourceCollectedGlobalEvent");
    gold->Set(rw::core::EventKeys::type, "Gold");
    events.CallOnResourceCollectedGlobalEvent(gold);
}

// Binds a part found by its path below root once; a part already bound or missing stays as it is.
template <typename T> void BindPart(eng::GameObject& root, eng::Handle<T>& field, const char* path) {
    if (!field) {
        if (eng::GameObject* child = root.FindChild(path)) {
            field = child->template GetComponent<T>();
        }
    }
}

void BindPart(eng::GameObject& root, eng::Handle<eng::GameObject>& field, const char* path) {
    if (!field) {
        field = root.FindChild(path);
    }
}

} // namespace

// ---------------------------------------------------------------- the offer widget

void FlashSale::BindParts() {
    eng::GameObject& root = gameObject();
    auto text = [&root](eng::Handle<eng::Text>& field, const char* path) { BindPart(root, field, path); };
    auto object = [&root](eng::Handle<eng::GameObject>& field, const char* path) { BindPart(root, field, path); };
    auto image = [&root](eng::Handle<eng::UiImage>& field, const char* path) { BindPart(root, field, path); };
    text(NameText, "NameText");
    text(Amount, "Amount");
    object(newPrice, "NewPrice");
    image(ItemImage, "DescriptionImage");
    object(NoBonuses, "NoBonuses");
    object(PackItems, "PackItems");
    text(GoldAmountText, "PackItems/GoldAmountText");
    text(BootsAmountText, "PackItems/BootsAmountText");
    text(LightningsAmountText, "PackItems/LightningsAmountText");
    text(BombsAmountText, "PackItems/BombsAmountText");
    image(GemIcon, "GemIcon");
}

eng::Text* FlashSale::PriceText() const {
    eng::GameObject* price = newPrice.Get();
    eng::GameObject* label = price ? price->FindChild("Label") : nullptr;
    return label ? label->GetComponent<eng::Text>() : nullptr;
}

// ---------------------------------------------------------------- the window

FlashSaleWindowUIController::FlashSaleWindowUIController() {
    FormID = rw::core::UIConsts::FORM_ID::FLASH_SALE_WINDOW;
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RegisterCall("RaycastBlockerOnClick", [this] { RaycastBlockerOnClick(); });
    RegisterCall("ButtonBuyOnClick", [this] { ButtonBuyOnClick(); });
}

void FlashSaleWindowUIController::BindParts() {
    eng::GameObject& root = gameObject();
    if (!_slot) {
        if (eng::GameObject* buy = root.FindChild("ButtonBuy")) {
            _slot = buy->GetComponent<FlashSale>();
        }
    }
    if (FlashSale* slot = _slot.Get()) {
        slot->BindParts();
    }
    if (!fon) {
        fon = root.FindChild("ShopFon");
    }
    auto text = [&root](eng::Handle<eng::Text>& field, const char* path) { BindPart(root, field, path); };
    auto object = [&root](eng::Handle<eng::GameObject>& field, const char* path) { BindPart(root, field, path); };
    text(_couterText, "CounterText");
    if (!_raycastBlocker) {
        eng::GameObject* blocker = root.FindChild("RaycastBlocker");
        _raycastBlocker = blocker ? blocker->GetComponent<eng::Button>() : nullptr;
    }
    object(_additionalBonuses, "AdditionalBonuses");
    object(_additionalBomb, "AdditionalBonuses/Bomb");
    object(_additionalLightning, "AdditionalBonuses/Lightning");
    object(_additionalBoots, "AdditionalBonuses/Boots");
    text(_bombText, "AdditionalBonuses/Bomb/Text");
    text(_lightningText, "AdditionalBonuses/Lightning/Text");
    text(_bootsText, "AdditionalBonuses/Boots/Text");
    text(_goldText, "AdditionalBonuses/Gold/Text");
}

void FlashSaleWindowUIController::Awake() {
    BaseUIController::Awake();
    BindParts();
    if (!ChooseOffer()) {
        eng::Log::Info("Sale window: no sale runs, nothing to offer");
        if (GameManager* gm = GameManager::Instance(); gm && gm->GameFlow) {
            gm->GameFlow->OnDestroyWindow(FormID);
        }
        eng::Engine::Current().Destroy(&gameObject());
        return;
    }
    FillOffer();
}

bool FlashSaleWindowUIController::ChooseOffer() {
    GameManager* gm = GameManager::Instance();
    hasOffer = false;
    if (!gm || !gm->Settings || !gm->GameData) {
        return false;
    }
    rw::profile::UserData& player = gm->Player();
    const rw::profile::GameData& data = *gm->GameData;
    const int64_t now = NowUtc();
    hasBonus = false;
    if (now < player.FlashSaleEndTime && data.FlashSaleData.ContainsKey(ShopItemType::flash_sale)) {
        sData = data.FlashSaleData[ShopItemType::flash_sale];
        const int multiplier = gm->RemoteTuningVariables ? gm->RemoteTuningVariables->gems_get_sale : 1;
        sData.Gem *= multiplier;
        flashSaleItem = true;
        endTimeTicks = player.FlashSaleEndTime;
        discount = FlashSaleWindowDiscount;
        saleKey = "flash_sale" + std::to_string(player.FlashSaleEndTime);
        player.FlashSaleShown = true;
        hasOffer = true;
    } else if (FlashSaleButtonScript::TimedSalesUnlocked(player)) {
        const auto timed = data.GetActiveTimedSales(0);
        if (timed.empty() || !data.XMLshopItemsData.ContainsKey(timed.front().ShopItemType)) {
            return false;
        }
        const auto& sale = timed.front();
        sData = data.XMLshopItemsData[sale.ShopItemType];
        flashSaleItem = false;
        endTimeTicks = sale.EndTimestamp;
        discount = FlashSaleButtonScript::Discount(sale.CostNew, sData.Cost);
        sData.ReducedPrice = sale.CostNew;
        const bool bonusOn = gm->RemoteTuningVariables && gm->RemoteTuningVariables->TimedSalesBonus;
        if (!rw::profile::GameData::IsTreasurePack(sale.ShopItemType) && bonusOn && sData.Gem != 0) {
            sData.Boots = sale.Boots;
            sData.Bomb = sale.Bomb;
            sData.Lightning = sale.Lightning;
            sData.Gold = sale.Gold;
            hasBonus = true;
        }
        saleKey = TimedSaleKey(sale);
        player.SetTimedSaleShowed(saleKey);
        hasOffer = true;
    } else {
        return false;
    }
    // What was shown counts across restarts.
    gm->Settings->Save();
    ts = endTimeTicks - now;
    return true;
}

void FlashSaleWindowUIController::FillOffer() {
    FlashSale* slot = _slot.Get();
    const bool treasure = rw::profile::GameData::IsTreasurePack(sData.Id);
    if (slot) {
        if (sData.Gem > 0) {
            SetText(slot->Amount.Get(), std::to_string(sData.Gem));
        } else if (sData.Gold > 0) {
            SetText(slot->Amount.Get(), std::to_string(sData.Gold));
            if (eng::UiImage* icon = slot->GemIcon.Get()) {
                icon->sprite = eng::Sprite::FromTexture(slot->GoldSprite);
            }
        }
        const std::string picture = flashSaleItem ? "box_of_gems" : rw::profile::EnumName(sData.Id);
        if (eng::UiImage* image = slot->ItemImage.Get()) {
            image->sprite = GetDescripitionSprite(picture);
        }
        // The price as the store writes it in its purchase window.
        SetText(slot->PriceText(), eng::services::StoreService::PriceText(OfferPrice()));
        SetShown(slot->NoBonuses.Get(), !treasure);
        SetShown(slot->PackItems.Get(), treasure);
    }
    const bool bonusOn = GameManager::Instance() && GameManager::Instance()->RemoteTuningVariables &&
                         GameManager::Instance()->RemoteTuningVariables->TimedSalesBonus;
    const bool showBonuses = !treasure && bonusOn && hasBonus;
    SetShown(_additionalBonuses.Get(), showBonuses);
    if (showBonuses) {
        RefillAdditionalArt();
    }
    RefreshNameTexts();
    if (eng::GameObject* background = fon.Get()) {
        if (eng::GameObject* drop = background->FindChild("DiscountLabel/DropOff")) {
            char text[24];
            std::snprintf(text, sizeof text, "-%d%%", discount);
            SetText(drop->GetComponent<eng::Text>(), text);
        }
    }
    if (eng::Text* counter = _couterText.Get()) {
        counter->gameObject().SetActive(ts < eng::DateTime::TicksPerDay);
        UpdateCount(ts);
    }
    if (!_pulsing && slot && slot->newPrice) {
        _pulsing = true;
        eng::Tweens::Scale(slot->newPrice->transform(), scaled, 1.0f)
            .SetEase(eng::Ease::OutCubic)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    if (eng::Button* blocker = _raycastBlocker.Get()) {
        blocker->SetInteractable(true);
    }
}

void FlashSaleWindowUIController::RefreshNameTexts() {
    FlashSale* slot = _slot.Get();
    if (!slot) {
        return;
    }
    using rw::core::Localer;
    if (flashSaleItem) {
        SetText(slot->NameText.Get(), Localer::GetText("ShopItemNamebox_of_gems"));
        return;
    }
    SetText(slot->NameText.Get(), Localer::GetText("ShopItemName" + rw::profile::EnumName(sData.Id)));
    if (rw::profile::GameData::IsTreasurePack(sData.Id) || sData.Gold > 0 || sData.Bomb > 0 ||
        sData.Lightning > 0 || sData.Boots > 0) {
        SetText(slot->GoldAmountText.Get(), std::to_string(sData.Gold));
        SetText(slot->BombsAmountText.Get(),
                std::to_string(sData.Bomb) + " " + Localer::GetText("Bomb_plural"));
        SetText(slot->BootsAmountText.Get(), std::to_string(sData.Boots));
        SetText(slot->LightningsAmountText.Get(),
                std::to_string(sData.Lightning) + " " + Localer::GetText("Lightning_plural"));
    }
}

void FlashSaleWindowUIController::OnEnable() {
    if (!hasOffer) {
        return;
    }
    // A sale that ended or was bought since the last opening is not sold again: the window
    // takes the sale that runs now, or closes.
    const int64_t now = NowUtc();
    GameManager* gm = GameManager::Instance();
    const bool flashStillRuns = gm && gm->Settings && now < gm->Player().FlashSaleEndTime;
    if ((flashSaleItem && !flashStillRuns) || (!flashSaleItem && now >= endTimeTicks)) {
        if (ChooseOffer()) {
            FillOffer();
        }
    }
    RefreshNameTexts();
    if (eng::Button* blocker = _raycastBlocker.Get()) {
        blocker->SetInteractable(true);
    }
}

bool FlashSaleWindowUIController::OfferRuns() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Settings || !gm->GameData) {
        return false;
    }
    const rw::profile::UserData& player = gm->Player();
    const rw::profile::GameData& data = *gm->GameData;
    if (NowUtc() < player.FlashSaleEndTime && data.FlashSaleData.ContainsKey(ShopItemType::flash_sale)) {
        return true;
    }
    if (!FlashSaleButtonScript::TimedSalesUnlocked(player)) {
        return false;
    }
    const auto timed = data.GetActiveTimedSales(0);
    return !timed.empty() && data.XMLshopItemsData.ContainsKey(timed.front().ShopItemType);
}

float FlashSaleWindowUIController::OfferPrice() const {
    return flashSaleItem ? sData.Cost : sData.ReducedPrice;
}

void FlashSaleWindowUIController::RefillAdditionalArt() {
    using rw::core::Localer;
    if (sData.Gold > 0) {
        SetText(_goldText.Get(), std::to_string(sData.Gold) + " " + Localer::GetText("Gold"));
    }
    SetShown(_additionalBomb.Get(), sData.Bomb > 0);
    SetShown(_additionalLightning.Get(), sData.Lightning > 0);
    SetShown(_additionalBoots.Get(), sData.Boots > 0);
    SetText(_bombText.Get(), std::to_string(sData.Bomb));
    SetText(_lightningText.Get(), std::to_string(sData.Lightning));
    SetText(_bootsText.Get(), std::to_string(sData.Boots));
}

void FlashSaleWindowUIController::UpdateCount(int64_t timeLeftTicks) {
    SetText(_couterText.Get(), timeLeftTicks > 0 ? FlashSaleButtonScript::CountdownText(timeLeftTicks) : "");
}

void FlashSaleWindowUIController::FixedUpdate() {
    if (!hasOffer || isHiding() || !gameObject().activeInHierarchy()) {
        return;
    }
    const int64_t left = endTimeTicks - NowUtc();
    if (left == ts) {
        return;
    }
    ts = left;
    if (ts > 0) {
        UpdateCount(ts);
        return;
    }
    UpdateCount(ts);
    Hide();
}

// ---------------------------------------------------------------- closing

void FlashSaleWindowUIController::ButtonCloseOnClick() {
    if (isHiding()) {
        return;
    }
    if (eng::Button* blocker = _raycastBlocker.Get()) {
        blocker->SetInteractable(false);
    }
    Hide();
}

void FlashSaleWindowUIController::RaycastBlockerOnClick() {
    ButtonCloseOnClick();
}

// ---------------------------------------------------------------- buying

void FlashSaleWindowUIController::ButtonBuyOnClick() {
    if (!hasOffer || isHiding() || _buying || ShopPurchase::IsBuying()) {
        return;
    }
    if (!(OfferPrice() > 0)) {
        // A free offer: handed over at once, and only once for this sale.
        if (!ShopPurchase::TakeFreeOffer(sData, saleKey)) {
            eng::Log::Info(eng::Cat(NotBoughtLogText, "free offer already taken (", saleKey, ")"));
            return;
        }
        EndSaleAndRefresh();
        OnCredited();
        return;
    }
    _buying = true;
    const eng::Handle<FlashSaleWindowUIController> self(this);
    const std::string key = saleKey;
    // Both kinds are sold under the sale product, so the store charges the sale's price (the
    // pack's own product would charge its list price for a timed sale).
    ShopPurchase::Buy(sData, /*sale=*/true, [self, key](PurchaseResult result) {
        FlashSaleWindowUIController* window = self.Get();
        if (window) {
            window->_buying = false;
        }
        if (result != PurchaseResult::Credited) {
            eng::Log::Info(eng::Cat(NotBoughtLogText,
                                    result == PurchaseResult::Cancelled ? "cancelled" : "failed", " (", key,
                                    ")"));
            return;
        }
        EndSaleAndRefresh();
        if (window) {
            window->OnCredited();
        } else {
            RefreshCounters();
        }
    });
}

void FlashSaleWindowUIController::OnCredited() {
    ShowReward();
    CollectRewardAnim();
    if (GameManager* gm = GameManager::Instance(); gm && gm->ChainController) {
        gm->ChainController->BuySaleItemQueue();
    }
    Hide();
}

void FlashSaleWindowUIController::ShowReward() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->Settings) {
        gm->Player().FlashSaleEndTime = 0;
    }
    const eng::Handle<FlashSaleWindowUIController> self(this);
    auto afterPopUp = [self] {
        if (FlashSaleWindowUIController* window = self.Get()) {
            window->CollectRewardAnim();
        }
        RefreshCounters();
    };
#if RW_HAS_SHOP_REWARD
    rw::core::UIPrefabCache* cache = Cache();
    std::shared_ptr<const eng::Template> tmpl = cache ? cache->Load(RewardTemplateName) : nullptr;
    GameManager* gm = GameManager::Instance();
    eng::GameObject* canvas = gm && gm->GameFlow ? gm->GameFlow->GetUICanvas() : nullptr;
    eng::GameObject* popUp = tmpl && canvas ? eng::Templates::Instantiate(*tmpl, canvas) : nullptr;
    if (auto* reward = popUp ? popUp->GetComponent<ShopRewardScript>() : nullptr) {
        popUp->transform().SetAsLastSibling();
        reward->ShowReward(sData, afterPopUp);
        return;
    }
#endif
    afterPopUp();
}

eng::Sprite FlashSaleWindowUIController::GetDescripitionSprite(const std::string& name) {
    rw::core::UIPrefabCache* cache = Cache();
    if (!cache || !cache->prefabsCache) {
        return {};
    }
    const std::string wanted = Lower(name);
    const std::string own = "sale_" + wanted;
    const rw::core::CachedAsset* fallback = nullptr;
    for (const rw::core::CachedAsset& sprite : cache->prefabsCache->sprites) {
        const std::string lower = Lower(sprite.name);
        if (lower == wanted) {
            return eng::Sprite::FromTexture(sprite.path);
        }
        if (lower == own && !fallback) {
            fallback = &sprite;
        }
    }
    return fallback ? eng::Sprite::FromTexture(fallback->path) : eng::Sprite{};
}

void FlashSaleWindowUIController::CollectRewardAnim() {
    eng::Engine& engine = eng::Engine::Current();
    eng::GameObject* canvas = engine.Find("/UICanvas");
    eng::GameObject* target = canvas ? canvas->FindChild(GemIconPath) : nullptr;
    eng::GameObject* source = gameObject().FindChild("ButtonBuy/DescriptionImage");
    auto* picture = source ? source->GetComponent<eng::UiImage>() : nullptr;
    if (!target || !picture) {
        return;
    }
    eng::RectTransform::Of(*source)->SyncUpward();
    eng::RectTransform::Of(*target)->SyncUpward();
    eng::GameObject* icon = engine.CreateGameObject("_iconTreasure", canvas);
    icon->layer = source->layer;
    auto* image = icon->AddComponent<eng::UiImage>();
    image->sprite = picture->sprite;
    image->raycastTarget = false;
    image->SetNativeSize();
    icon->transform().localScale = eng::Vec3::One();
    icon->transform().SetPosition(source->transform().position());
    const eng::Vec3 from = source->transform().position();
    const eng::Vec3 to = target->transform().position();
    const float total = std::hypot(to.x - from.x, to.y - from.y);
    const eng::Handle<eng::GameObject> flying(icon);
    eng::Tweens::Move(icon->transform(), to, kFlyTime)
        .SetEase(eng::Ease::InCubic)
        .OnUpdate([flying, to, total] {
            eng::GameObject* object = flying.Get();
            if (!object || !(total > 0)) {
                return;
            }
            const eng::Vec3 at = object->transform().position();
            const float scale = std::max(std::hypot(to.x - at.x, to.y - at.y) / total, kFlyMinScale);
            object->transform().localScale = {scale, scale, 1};
        })
        .OnComplete([flying] {
            if (eng::GameObject* object = flying.Get()) {
                object->transform().SetParent(nullptr);
                eng::Engine::Current().Destroy(object);
            }
        });
}

// ---------------------------------------------------------------- registration

void RegisterFlashSaleComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<FlashSaleButtonScript>("FlashSaleButtonScript");
    auto window = registry.Register<FlashSaleWindowUIController>("FlashSaleWindowUIController");
    rw::ui::WindowProperties(window);
    registry.Register<FlashSale>("FlashSale").Property("GoldSprite", &FlashSale::GoldSprite);
}

} // namespace rw::economy
