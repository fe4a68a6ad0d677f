#include "economy/ItemSlotUIController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "economy/ShopPurchase.h"
#include "economy/ShopRewardScript.h"
#include "economy/ShopUIController.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/services/StoreService.h"
#include "engine/ui/Canvas.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/AnalyticsEvent.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

namespace Keys = core::EventKeys;
using core::EventManager;
using profile::ShopItemData;
using profile::ShopItemType;

namespace {

core::GameManager* Root() {
    return core::GameManager::Instance();
}

bool FlashSaleRuns() {
    core::GameManager* gm = Root();
    return gm && gm->Player().FlashSaleEndTime > eng::Clock::UtcNow().ticks;
}

void SaveProfile() {
    core::GameManager* gm = Root();
    if (gm && gm->Settings) {
        gm->Settings->Save([](bool success) {
            if (!success) {
                eng::Log::Error(std::string(profile::PlayerSettings::SaveFailedCallbackText));
            }
        });
    }
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A timed sale is known by its pack and its start.
std::string TimedSaleKey(ShopItemType type, int64_t start) {
    return profile::EnumName(type) + "." + std::to_string(start);
}

eng::GameObject* UiCanvas() {
    core::GameManager* gm = Root();
    if (gm && gm->GameFlow) {
        if (eng::GameObject* canvas = gm->GameFlow->GetUICanvas()) {
            return canvas;
        }
    }
    return eng::Engine::Current().Find("UICanvas");
}

} // namespace

ItemSlotUIController::ItemSlotUIController() {
    RegisterCall("ButtonBuyOnClick", [this] { ButtonBuyOnClick(); });
}

void ItemSlotUIController::Awake() {
    FindParts();
}

void ItemSlotUIController::FindParts() {
    eng::GameObject& self = gameObject();
    SlotRectTransform = eng::RectTransform::Of(self);
    if (eng::GameObject* picture = self.FindChild("Description")) {
        _descriptionImage = picture->GetComponent<eng::UiImage>();
    }
    if (eng::GameObject* icon = self.FindChild("GemIcon")) {
        _gemIcon = icon->GetComponent<eng::UiImage>();
    }
    _label = self.FindChild("Label");
}

eng::Text* ItemSlotUIController::TextAt(std::string_view child) const {
    eng::GameObject* object = gameObject().FindChild(child);
    return object ? object->GetComponent<eng::Text>() : nullptr;
}

std::string ItemSlotUIController::TextOf(std::string_view child) const {
    eng::Text* text = TextAt(child);
    return text ? text->text : std::string();
}

bool ItemSlotUIController::LabelShown() const {
    const eng::GameObject* label = _label.Get();
    return label && label->activeSelf();
}

void ItemSlotUIController::SetText(eng::Text* text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

ShopItemData* ItemSlotUIController::Record() const {
    core::GameManager* gm = Root();
    profile::GameData* data = gm ? gm->GameData.get() : nullptr;
    if (!data || !data->XMLshopItemsData.ContainsKey(_shopItemType)) {
        return nullptr;
    }
    return &data->XMLshopItemsData[_shopItemType];
}

eng::Sprite ItemSlotUIController::GetDescrSprite(std::string_view name) const {
    const std::string path = DescrIconsFolder + Lower(name);
    if (!eng::Assets::Exists(path + ".png")) {
        return {};
    }
    return eng::Sprite::FromTexture(path);
}

void ItemSlotUIController::InitItemSlot(ShopItemType type, ShopUIController* shop, int columnIndex) {
    _shopItemType = type;
    _shopController = shop;
    _isTreasurePack = profile::GameData::IsTreasurePack(type);
    _columnIndex = columnIndex;
    const std::string typeName = profile::EnumName(type);
    if (eng::UiImage* picture = _descriptionImage.Get()) {
        picture->sprite = GetDescrSprite(typeName);
    }
    SetText(TextAt("NameText"), core::Localer::GetText("ShopItemName" + typeName));
    const ShopItemData* record = Record();
    if (record && !_isTreasurePack && record->Gem == 0 && record->Gold > 0 && !GoldIconSprite.empty()) {
        if (eng::UiImage* icon = _gemIcon.Get()) {
            icon->sprite = eng::Sprite::FromTexture(GoldIconSprite);
        }
    }
    ReInit();
}

void ItemSlotUIController::ReInit() {
    ShopItemData* record = Record();
    if (!record) {
        return;
    }
    core::GameManager* gm = Root();
    const int64_t now = eng::Clock::UtcNow().ticks;
    _timedSale = false;
    _timedSaleKey.clear();
    const profile::GameData* data = gm ? gm->GameData.get() : nullptr;
    const bool bonusOn = gm && gm->RemoteTuningVariables && gm->RemoteTuningVariables->TimedSalesBonus;
    bool bonusApplied = false;
    if (data) {
        for (const auto& sale : data->TimedSaleItems) {
            if (sale.ShopItemType != _shopItemType || !(sale.StartTimestamp < now && now < sale.EndTimestamp)) {
                continue;
            }
            const std::string key = TimedSaleKey(_shopItemType, sale.StartTimestamp);
            // A free sale already taken is over for this profile.
            if (sale.CostNew == 0 && ShopPurchase::IsFreeOfferTaken(key)) {
                continue;
            }
            record->ReducedPrice = sale.CostNew;
            _timedSale = true;
            _timedSaleKey = key;
            if (!_isTreasurePack && bonusOn && sale.Gem != 0) {
                if (!_ownContents) {
                    _ownContents = *record;
                }
                record->Gold = sale.Gold;
                record->Boots = sale.Boots;
                record->Bomb = sale.Bomb;
                record->Lightning = sale.Lightning;
                bonusApplied = true;
            }
        }
    }
    if (!bonusApplied && _ownContents) {
        record->Gold = _ownContents->Gold;
        record->Boots = _ownContents->Boots;
        record->Bomb = _ownContents->Bomb;
        record->Lightning = _ownContents->Lightning;
        _ownContents.reset();
    }
    const std::string typeName = profile::EnumName(_shopItemType);
    SetText(TextAt("NameText"), core::Localer::GetText("ShopItemName" + typeName));
    SetText(TextAt("RemoveAds"), core::Localer::GetText("RemovesAds"));
    if (eng::GameObject* label = _label.Get()) {
        label->SetActive(record->BestDeal || record->MostPopular || record->ReducedPrice != -1);
        if (record->MostPopular) {
            SetText(TextAt("Label/Text"), core::Localer::GetText("MostPopular"));
        } else if (record->BestDeal) {
            SetText(TextAt("Label/Text"), core::Localer::GetText("BestDeal"));
        }
    }
    if (record->ReducedPrice >= 0) {
        if (!_timedSale && !(now < (gm ? gm->Player().FlashSaleEndTime : 0))) {
            SetRedusedPrice(-1);
            return;
        }
        if (record->ReducedPrice == 0) {
            SetText(TextAt("Label/Text"), core::Localer::GetText("free"));
        }
    }
    if (eng::Text* name = TextAt("NameText"); name && !_isTreasurePack) {
        name->horizontalOverflow =
            record->RemoveAds ? eng::Text::HorizontalWrapMode::Overflow : eng::Text::HorizontalWrapMode::Wrap;
    }
    if (eng::GameObject* removeAds = gameObject().FindChild("RemoveAds")) {
        removeAds->SetActive(record->RemoveAds);
    }
    UpdateAmounts();
}

void ItemSlotUIController::UpdateAmounts() {
    const ShopItemData* record = Record();
    if (!record) {
        return;
    }
    SetText(TextAt("GoldText"), std::to_string(record->Gold));
    if (_isTreasurePack) {
        SetText(TextAt("GemsText"), std::to_string(record->Gem));
    } else if (record->Gem == 0 && record->Gold > 0) {
        SetText(TextAt("GemsText"), "+" + std::to_string(record->Gold));
    } else {
        SetText(TextAt("GemsText"), "+" + std::to_string(record->Gem));
    }
    auto counted = [](int count, const char* one, const char* many) {
        return std::to_string(count) + " " + core::Localer::GetText(count > 1 ? many : one);
    };
    SetText(TextAt("BombText"), counted(record->Bomb, "Bomb", "Bomb_plural"));
    SetText(TextAt("BootsText"), counted(record->Boots, "Boots", "Boots"));
    SetText(TextAt("LightningText"), counted(record->Lightning, "Lightning", "Lightning_plural"));
    WritePrice();
}

std::string ItemSlotUIController::PriceLabel() const {
    const ShopItemData* record = Record();
    if (!record) {
        return {};
    }
    if (record->ReducedPrice == 0 || usingByTutorial) {
        return core::Localer::GetText("free");
    }
    return eng::services::StoreService::PriceText(ShopPurchase::PriceOf(*record, record->ReducedPrice > 0));
}

void ItemSlotUIController::WritePrice() {
    SetText(TextAt("PriceText"), PriceLabel());
}

void ItemSlotUIController::SetRedusedPrice(float price) {
    if (ShopItemData* record = Record()) {
        record->ReducedPrice = price;
    }
    ReInit();
}

void ItemSlotUIController::SetStateOfBestDealImitation(SlotSaleType type, bool on) {
    // A tutorial's free slot is priced "free" for as long as it drives the slot.
    WritePrice();
    eng::GameObject* label = _label.Get();
    if (!label) {
        return;
    }
    if (!on) {
        label->SetActive(false);
        return;
    }
    if (type == SlotSaleType::free) {
        label->SetActive(true);
        SetText(TextAt("Label/Text"), core::Localer::GetText("free"));
    }
}

std::string ItemSlotUIController::FreeOfferKey() const {
    if (_timedSale) {
        return _timedSaleKey;
    }
    return {};
}

void ItemSlotUIController::OnPointerDown(eng::PointerEventData& data) {
    startClickPosition = data.position;
    ScaleButton(true);
}

void ItemSlotUIController::OnPointerUp(eng::PointerEventData& data) {
    const eng::Vec2 moved{data.position.x - startClickPosition.x, data.position.y - startClickPosition.y};
    const bool tap = std::sqrt(moved.x * moved.x + moved.y * moved.y) < minDragDistance;
    ScaleButton(false);
    core::GameManager* gm = Root();
    const bool allowed = !gm || !gm->GameFlow || gm->GameFlow->IsClickAllowed(gameObject().name());
    if (tap && allowed) {
        ButtonBuyOnClick();
    }
}

void ItemSlotUIController::ScaleButton(bool pressed) {
    transform().localScale = pressed ? eng::Vec3{PressedScale, PressedScale, 1} : eng::Vec3{1, 1, 1};
}

void ItemSlotUIController::RaisePurchased() {
    auto data = std::make_shared<core::EventData>(PurchasedPayloadId);
    data->Set(Keys::itemName, _shopItemType);
    EventManager::Current().CallOnShopItemPurchased(data);
}

void ItemSlotUIController::EndFlashSaleIfRunning() {
    if (_shopItemType != ShopItemType::box_of_gems || !FlashSaleRuns()) {
        return;
    }
    if (core::GameManager* gm = Root()) {
        gm->Player().FlashSaleEndTime = 0;
    }
    SetRedusedPrice(-1);
}

void ItemSlotUIController::ButtonBuyOnClick() {
    // One purchase at a time: a tap while the store has not answered does nothing.
    if (_waitingForStore || ShopPurchase::IsBuying()) {
        return;
    }
    ShopItemData* record = Record();
    if (!record) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    if (record->ReducedPrice == 0 || usingByTutorial) {
        const ShopItemData pack = *record;
        const std::string key = FreeOfferKey();
        if (!ShopPurchase::TakeFreeOffer(pack, key)) {
            eng::Log::Info("Shop: the free " + profile::EnumName(_shopItemType) + " was taken already");
            SetRedusedPrice(-1);
            RaisePurchased();
            return;
        }
        EndFlashSaleIfRunning();
        const ShopItemData* now = Record();
        const bool free = usingByTutorial || (now && now->ReducedPrice == 0);
        // A free timed sale is taken: the slot returns to its ordinary offer.
        if (!key.empty() && !usingByTutorial) {
            _timedSale = false;
            SetRedusedPrice(-1);
        }
        ShowReward(free);
        SaveProfile();
        if (_shopItemType == ShopItemType::bag_of_gems) {
            core::KorvaneAnalyticsWrapper::SimpleProgression("store_tutorial_bag_of_gems_collected");
            core::GameManager* gm = Root();
            if (gm && gm->Player().CurrentLevelNumber == 16) {
                gm->Player().AddAnalyticsEvent(profile::AnalyticsEvent::yy_0015_a020_tap_bagofgems);
            }
        }
        RaisePurchased();
        return;
    }
    _waitingForStore = true;
    const eng::Handle<ItemSlotUIController> self(this);
    ShopPurchase::Buy(*record, record->ReducedPrice > 0, [self](PurchaseResult result) {
        if (ItemSlotUIController* slot = self.Get()) {
            slot->OnPurchaseAnswer(static_cast<int>(result));
            return;
        }
        if (result == PurchaseResult::Credited) {
            // The shop went with its scene: the pack is in the wallet; the counters catch up.
            AddingGoldAndGem();
        }
    });
    RaisePurchased();
}

void ItemSlotUIController::OnPurchaseAnswer(int answer) {
    _waitingForStore = false;
    const auto result = static_cast<PurchaseResult>(answer);
    if (result != PurchaseResult::Credited) {
        eng::Log::Info(std::string("Shop: ") + profile::EnumName(_shopItemType) +
                       (result == PurchaseResult::Cancelled ? " not bought (cancelled)" : " not bought (failed)"));
        return;
    }
    ui::PlayUiSound(BuySound);
    ShowReward(false);
    SaveProfile();
    EndFlashSaleIfRunning();
}

void ItemSlotUIController::AfterHandOver() {
    CollectRewardAnim();
    AddingGoldAndGem();
    EventManager::Current().CallOnPowerUpChangedEvent(std::make_shared<core::EventData>("OnPowerUpChangedEvent"));
}

void ItemSlotUIController::ShowReward(bool free) {
    if (free) {
        AfterHandOver();
        return;
    }
    const ShopItemData* record = Record();
    core::GameManager* gm = Root();
    core::UIPrefabCache* cache = gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    auto tmpl = cache ? cache->Load(RewardTemplateName) : nullptr;
    eng::GameObject* canvas = UiCanvas();
    eng::GameObject* popup =
        tmpl && canvas ? eng::Templates::Instantiate(
                             *tmpl, canvas, templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global())
                       : nullptr;
    ShopRewardScript* reward = popup ? popup->GetComponent<ShopRewardScript>() : nullptr;
    if (!reward || !record) {
        eng::Log::Warning("Shop: no ShopReward pop-up in the scene's templates");
        if (popup) {
            eng::Engine::Current().Destroy(popup);
        }
        AfterHandOver();
        return;
    }
    popup->transform().SetAsLastSibling();
    shopReward = reward;
    const eng::Handle<ItemSlotUIController> self(this);
    reward->ShowReward(*record, [self] {
        if (ItemSlotUIController* slot = self.Get()) {
            slot->AfterHandOver();
        } else {
            AddingGoldAndGem();
        }
    });
}

void ItemSlotUIController::AddingGoldAndGem() {
    EventManager::Current().CallOnGemsCountChangedEvent(std::make_shared<core::EventData>("OnGemsCountChangedEvent"));
    auto gold = std::make_shared<core::EventData>("OnGoldCountChangedEvent");
    gold->Set(Keys::type, std::string("Gold"));
    EventManager::Current().CallOnResourceCollectedGlobalEvent(gold);
}

void ItemSlotUIController::CollectRewardAnim() {
    eng::GameObject* canvas = UiCanvas();
    eng::UiImage* picture = _descriptionImage.Get();
    if (!canvas || !picture) {
        return;
    }
    eng::GameObject* target = canvas->FindChild(BoardGemsTarget);
    if (!target) {
        target = canvas->FindChild(MenuGemsTarget);
    }
    if (!target) {
        return;
    }
    eng::RectTransform* from = eng::RectTransform::Of(picture->gameObject());
    from->SyncUpward();
    eng::RectTransform::Of(*target)->SyncUpward();
    const eng::Vec3 start = picture->transform().position();
    const eng::Vec3 end = target->transform().position();
    eng::GameObject* icon = eng::Engine::Current().CreateGameObject(FlyingIconName);
    icon->layer = picture->gameObject().layer;
    icon->transform().SetParent(&canvas->transform(), false);
    eng::RectTransform* rect = eng::RectTransform::Of(*icon);
    rect->SetAnchors(from->anchorMin(), from->anchorMax());
    rect->SetSizeDelta(from->sizeDelta());
    auto* image = icon->AddComponent<eng::UiImage>();
    image->sprite = picture->sprite;
    image->raycastTarget = false;
    icon->transform().SetAsLastSibling();
    ShopUIController* shop = _shopController.Get();
    const float shopScale = shop ? shop->transform().localScale.x : 1.0f;
    icon->transform().localScale = {shopScale, shopScale, 1};
    icon->transform().SetPosition(start);
    const float total = std::max((end - start).Length(), 0.001f);
    const eng::Handle<eng::GameObject> iconHandle(icon);
    const eng::Handle<ShopUIController> shopHandle(shop);
    eng::Tweens::Move(icon->transform(), end, core::UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME)
        .SetEase(core::UIConsts::EFFECTS_FLY_OBSTACLE_EASE)
        .SetDelay(core::UIConsts::EFFECTS_FLY_OBSTACLE_DELAY_TIME)
        .OnUpdate([iconHandle, shopHandle, end, total] {
            eng::GameObject* flying = iconHandle.Get();
            ShopUIController* owner = shopHandle.Get();
            if (!flying || !owner) {
                return;
            }
            const float left = (end - flying->transform().position()).Length();
            const float s = std::max(left / total, MinFlyScale) * owner->transform().localScale.x;
            flying->transform().localScale = {s, s, 1};
        })
        .OnComplete([iconHandle] {
            if (iconHandle) {
                eng::Engine::Current().Destroy(iconHandle.Get());
            }
        });
}

void ItemSlotUIController::Show() {
    gameObject().SetActive(true);
}

void ItemSlotUIController::Hide() {
    gameObject().SetActive(false);
}

void ItemSlotUIController::HideShop() {
    core::GameManager* gm = Root();
    ShopUIController* shop = gm && gm->projectHelper ? gm->projectHelper->shopUIController.Get() : nullptr;
    if (!shop) {
        eng::Log::Info("ShopNotFound");
        return;
    }
    shop->Hide();
}

} // namespace rw::economy
