/*
 * Runs the shop window: builds its page of packs, lays them out in columns, scrolls them by drag
 * and refreshes them on events. Awake subscribes and instantiates the slots, with LayOutShopPage
 * giving each its place. OpenForm reads from the payload where the player came from and what they
 * wanted; Show then applies the flash-sale price and refreshes the slots. Hide and the close
 * button turn the remembered payload into a request for the next window. Slots and the scroll area
 * are held by handles, so a destroyed one is noticed before use.
 */
#include "economy/ShopUIController.h"

#include <algorithm>
#include <cmath>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "economy/ItemSlotUIController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/PowerUpsDock.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/AnalyticsEvent.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "ui/UICreator.h"

namespace rw::economy {

namespace Keys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;
using FORM_ID = core::UIConsts::FORM_ID;

namespace {

core::GameManager* Root() {
    return core::GameManager::Instance();
}

// Null until the game manager exists; callers test it, so the window can be built without a
// running game.
profile::UserData* Player() {
    core::GameManager* gm = Root();
    return gm ? &gm->Player() : nullptr;
}

// Without a player the level counts as 0.
int CurrentLevel() {
    const profile::UserData* player = Player();
    return player ? player->CurrentLevelNumber : 0;
}

// A payload value given as the enumeration or as its number.
template <typename E> std::optional<E> PayloadEnum(const core::EventDataPtr& data, std::string_view key) {
    // A null payload, an absent key and a value of another type all end as nullopt, so callers
    // need one test only.
    const core::EventValue* value = data ? data->Find(key) : nullptr;
    if (!value) {
        return std::nullopt;
    }
    if (auto e = value->TryAs<E>()) {
        return e;
    }
    if (auto number = value->TryAs<int32_t>()) {
        return static_cast<E>(*number);
    }
    return std::nullopt;
}

void SetLabel(eng::GameObject* object, const std::string& text) {
    if (auto* label = object ? object->GetComponent<eng::Text>() : nullptr) {
        label->text = text;
    }
}

} // namespace

// ---------------------------------------------------------------- the page's layout

ShopPageLayout LayOutShopPage(const std::vector<std::pair<bool, float>>& slots) {
    using S = ShopUIController;
    // Worked example, taking colPadding as 10: ordinary packs of width 100 and 100, then a
    // treasure of width 200. The first two share x = 0 + 50 + 10 = 60 in rows 0 and 1 and close
    // column 0 with run = 110. The treasure gets x = 110 + 100 + 10 = 220 in column 1, and run
    // becomes 320. The content width is 330, and the slot ids are 0, 1 and 2.
    ShopPageLayout layout;
    float run = 0;
    int row = 0;
    int column = 0;
    int slotsInEarlierColumns = 0;
    float lastWidth = 0;
    // Here row is still that of the last pack placed, so row + 1 is the number of packs in the
    // column: 2 after a pair, 1 after a treasure that opened its column. It must be added before
    // row is reset.
    auto closeColumn = [&] {
        run += lastWidth + S::colPadding;
        slotsInEarlierColumns += row + 1;
        column += 1;
        row = 0;
    };
    for (const auto& [treasure, width] : slots) {
        ShopSlotPlace place;
        place.position.x = run + width / 2 + S::colPadding;
        place.position.y = S::firstRowPos - (S::rowHeight + S::rowPadding) * static_cast<float>(row);
        if (treasure) {
            place.position.y += S::treasurePackOffset;
        }
        place.column = column;
        place.row = row;
        place.slotID = slotsInEarlierColumns + row;
        layout.places.push_back(place);
        lastWidth = width;
        // A treasure ends its column at once, while an ordinary pack ends it only from the second
        // row.
        if (treasure || row == 1) {
            closeColumn();
        } else {
            row = 1;
        }
    }
    if (row == 1) {
        // A column left with one ordinary pack still takes its width.
        run += lastWidth + S::colPadding;
    }
    // run ends at the right edge of the last column; this adds the same padding on the right as
    // the first column has on the left. An empty list gives just colPadding.
    layout.contentWidth = run + S::colPadding;
    return layout;
}

// ---------------------------------------------------------------- the page's drag

void ShopScrollRect::Init(ShopUIController* shop) {
    _shopUIController = shop;
}

void ShopScrollRect::SetContent(eng::RectTransform* content) {
    _content = content;
}

// The mask is the visible window onto the page; without one the component's own rectangle stands
// in for it.
float ShopScrollRect::ViewWidth() const {
    eng::GameObject* mask = ItemsMaskObject.Get();
    eng::RectTransform* rect = mask ? mask->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) {
        rect = gameObject().GetComponent<eng::RectTransform>();
    }
    return rect ? rect->rect().width : 0;
}

// How far the content may move either way from its centred position. Content of 1000 in a view of
// 600 gives 200; content narrower than the view gives 0, never a negative, which ScrollBy relies
// on for its clamp range.
float ShopScrollRect::Slack() const {
    eng::RectTransform* content = _content.Get();
    if (!content) {
        return 0;
    }
    return std::max(0.0f, content->rect().width - ViewWidth()) / 2;
}

// Maps 0 to the page's left end and 1 to its right end. With a slack of 200, position 0 puts the
// content at x = 200, 0.25 at 100 and 1 at -200. Unlike ScrollBy it ignores scrollEnabled, so code
// can still place a page the player may not drag.
void ShopScrollRect::SetHorizontalNormalizedPosition(float position) {
    eng::RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    const float slack = Slack();
    const float t = std::clamp(position, 0.0f, 1.0f);
    eng::Vec2 at = content->anchoredPosition();
    at.x = slack - 2 * slack * t;
    content->SetAnchoredPosition(at);
}

float ShopScrollRect::HorizontalNormalizedPosition() const {
    eng::RectTransform* content = _content.Get();
    const float slack = Slack();
    // A page that fits its view has no range to measure; returning 0 also avoids dividing by zero.
    if (!content || slack <= 0) {
        return 0;
    }
    return (slack - content->anchoredPosition().x) / (2 * slack);
}

// The path of the player's drag, and the one place where scrollEnabled is tested. The page stops
// dead at either end, with no overshoot.
void ShopScrollRect::ScrollBy(float dx) {
    eng::RectTransform* content = _content.Get();
    if (!content || !scrollEnabled) {
        return;
    }
    const float slack = Slack();
    eng::Vec2 at = content->anchoredPosition();
    at.x = std::clamp(at.x + dx, -slack, slack);
    content->SetAnchoredPosition(at);
}

void ShopScrollRect::OnBeginDrag(eng::PointerEventData&) {}

void ShopScrollRect::OnDrag(eng::PointerEventData& data) {
    // Screen pixels to canvas units.
    eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>();
    eng::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // A drag of 30 pixels at a scale factor of 1.5 moves the page 20 units, so it keeps up with
    // the finger. Without a canvas, or with a factor that is not positive, pixels are used as they
    // are.
    const float scale = root && root->scaleFactor() > 0 ? root->scaleFactor() : 1.0f;
    ScrollBy(data.delta.x / scale);
}

void ShopScrollRect::OnEndDrag(eng::PointerEventData&) {
    if (ShopUIController* shop = _shopUIController.Get()) {
        shop->ScrollToNearest();
    }
}

// ---------------------------------------------------------------- the window

ShopUIController::ShopUIController() {
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RegisterCall("DailyRewardsButtonOnClick", [this] { DailyRewardsButtonOnClick(); });
    RegisterCall("CallDonkeyItemPopup", [this] { CallDonkeyItemPopup(); });
    RegisterCall("CallBuyDonkeyItemPopup", [this] { CallBuyDonkeyItemPopup(); });
    RegisterCall("CallResurrectWindow", [this] { CallResurrectWindow(); });
}

// Used for each template this window instantiates, and the override is handed on to the slots, so
// a registry set on the shop reaches the whole page.
const eng::ComponentTypeRegistry& ShopUIController::Registry() const {
    return templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
}

void ShopUIController::Awake() {
    BaseUIController::Awake();
    if (core::GameManager* gm = Root(); gm && gm->projectHelper) {
        gm->projectHelper->shopUIController = this;
    }
    _powerupType = PowerUpType::None;
    EventManager::OnResourceCollectedGlobalEvent +=
        MethodContainer(this, &ShopUIController::OnResourceCollectedGlobal);
    EventManager::OnGemsCountChangedEvent += MethodContainer(this, &ShopUIController::OnGemsCountChanged);
    EventManager::OnTutorialIsShown += MethodContainer(this, &ShopUIController::OnTutorialIsShown);
    // Tells OnDestroy that there are handlers to remove; a shop destroyed before Awake has none.
    _subscribed = true;
    CreateItemSlotsContainer();
    RefreshTexts();
}

// FirstActivation raises the flag from OpenForm, so a shop opened before its Start runs is not
// switched off again.
void ShopUIController::Start() {
    // Built with the scene and parked until the flow opens it.
    if (!Dynamic && !_firstActivationDone) {
        gameObject().SetActive(false);
    }
}

void ShopUIController::OnDestroy() {
    if (_subscribed) {
        // Each removal names the same object and method as the subscription in Awake. A handler
        // added there needs its counterpart here, or the event would keep calling a destroyed
        // window.
        EventManager::OnResourceCollectedGlobalEvent -=
            MethodContainer(this, &ShopUIController::OnResourceCollectedGlobal);
        EventManager::OnGemsCountChangedEvent -= MethodContainer(this, &ShopUIController::OnGemsCountChanged);
        EventManager::OnTutorialIsShown -= MethodContainer(this, &ShopUIController::OnTutorialIsShown);
        _subscribed = false;
    }
    BaseUIController::OnDestroy();
}

// Works in two passes: the first instantiates the slots and collects their widths, the second
// places them. Centring needs the full content width, which is known only after the last slot. If
// the page template or the game data is missing, the shop simply has no slots.
void ShopUIController::CreateItemSlotsContainer() {
    eng::GameObject* page = eng::Templates::Instantiate(ScrollRectTemplate, &gameObject(), Registry());
    if (!page) {
        return;
    }
    if (auto* rect = page->GetComponent<eng::RectTransform>()) {
        rect->SetAnchoredPosition3D(ScrollRectPosition);
    }
    _shopScrollRect = page->GetComponent<ShopScrollRect>();
    ShopScrollRect* scroll = _shopScrollRect.Get();
    // A page template without the component gets one here, with ItemsMaskObject unset, so
    // ViewWidth uses the page's own rectangle.
    if (!scroll) {
        scroll = page->AddComponent<ShopScrollRect>();
        _shopScrollRect = scroll;
    }
    scroll->Init(this);
    eng::GameObject* contentObject = page->FindChild("Viewport/Content");
    if (!contentObject) {
        contentObject = page;
    }
    eng::RectTransform* content = eng::RectTransform::Of(*contentObject);
    scroll->SetContent(content);

    core::GameManager* gm = Root();
    const profile::GameData* data = gm ? gm->GameData.get() : nullptr;
    if (!data) {
        return;
    }
    struct Built {
        ItemSlotUIController* slot;
        profile::ShopItemType type;
    };
    std::vector<Built> built;
    std::vector<std::pair<bool, float>> shapes;
    const auto& catalogue = data->XMLshopItemsData;
    // Catalogue order is page order: it decides which packs share a column and the slot ids.
    for (int i = 0; i < catalogue.Count(); ++i) {
        const profile::ShopItemType type = catalogue.GetKeyAt(i);
        const bool treasure = profile::GameData::IsTreasurePack(type);
        const std::string path = std::string(SlotTemplatePrefix) + (treasure ? "Big" : "Small");
        eng::GameObject* object = eng::Templates::Instantiate(path, contentObject, Registry());
        ItemSlotUIController* slot = object ? object->GetComponent<ItemSlotUIController>() : nullptr;
        // A failed slot enters neither built nor shapes, which keeps the two lists in step, and
        // the packs after it close the gap.
        if (!slot) {
            if (object) {
                eng::Engine::Current().Destroy(object);
            }
            eng::Log::Error(std::string(SlotIsNullText));
            continue;
        }
        object->SetName(profile::EnumName(type));
        slot->templateRegistry = templateRegistry;
        eng::RectTransform* rect = slot->SlotRectTransform.Get();
        // A slot without a rectangle counts as width 0 but still takes its place in the layout, so
        // indexes go on matching.
        shapes.emplace_back(treasure, rect ? rect->sizeDelta().x : 0.0f);
        built.push_back({slot, type});
    }
    const ShopPageLayout layout = LayOutShopPage(shapes);
    for (size_t i = 0; i < built.size(); ++i) {
        ItemSlotUIController* slot = built[i].slot;
        const ShopSlotPlace& place = layout.places[i];
        if (eng::RectTransform* rect = slot->SlotRectTransform.Get()) {
            // Centred on the content's origin.
            rect->SetAnchoredPosition({place.position.x - layout.contentWidth / 2, place.position.y});
        }
        slot->InitItemSlot(built[i].type, this, place.column);
        slot->slotID = place.slotID;
        _tabsSlots.emplace_back(slot);
    }
    // The width must be set before the scroll position, since Slack measures the content; the page
    // then starts at its left end.
    content->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, layout.contentWidth);
    scroll->SetHorizontalNormalizedPosition(0);
}

void ShopUIController::RefreshTexts() {
    SetLabel(gameObject().FindChild("ShopFon/Title"), core::Localer::GetText(TitleTextId));
    SetLabel(gameObject().FindChild("DailyRewardsButton/Label"), core::Localer::GetText(DailyRewardsTextId));
}

// Called on each opening, but the work is done on the first one only.
void ShopUIController::FirstActivation() {
    if (_firstActivationDone) {
        return;
    }
    _firstActivationDone = true;
    core::GameManager* gm = Root();
    core::GameFlow* flow = gm ? gm->GameFlow.get() : nullptr;
    // On the board the daily-gift window is not built with the scene: the shop brings it
    // from the scene's template cache so that its button can open it there too.
    if (flow && flow->CurrentScene() == UIConsts::SCENE_ID::MATCH3 && !flow->GetFormFromID(FORM_ID::DAILY_REWARDS)) {
        core::UIPrefabCache* cache = gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
        auto tmpl = cache ? cache->GetStaticWindowPrefab(FORM_ID::DAILY_REWARDS) : nullptr;
        if (!tmpl && cache) {
            // The board scene keeps the gift window as a plain template, not as a window built
            // with the scene (the board builds those with the level's own components).
            tmpl = cache->Load(DailyGiftTemplate);
        }
        // Needed to hand the new window over to the creator's form list; with another kind of
        // creator no window is instantiated, so none is left unowned.
        auto* creator = dynamic_cast<ui::UICreator*>(flow->UiCreator());
        if (tmpl && creator) {
            eng::GameObject* parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
            if (eng::GameObject* window = eng::Templates::Instantiate(*tmpl, parent, Registry())) {
                creator->AddFormToUIPrefabCacheList(FORM_ID::DAILY_REWARDS, window);
            }
        }
    }
    // Comes after the window may have been added, because the button's state depends on the flow
    // finding that window.
    UpdateDailyGiftButton();
}

// If the level were 10, "From level {0}" would become "From level 10", and a translation without
// the placeholder gets " 10" appended, so the number is never lost. Only the first placeholder is
// replaced.
std::string ShopUIController::DailyGiftLockedText() {
    std::string text = core::Localer::GetText(DailyRewardsLockedTextId);
    const std::string level = std::to_string(DailyRewardsFromLevel);
    const size_t at = text.find("{0}");
    return at == std::string::npos ? text + " " + level : text.replace(at, 3, level);
}

void ShopUIController::UpdateDailyGiftButton() {
    eng::GameObject* button = gameObject().FindChild("DailyRewardsButton");
    if (!button) {
        return;
    }
    const bool pressable = dailyRewardsInteractable();
    if (auto* selectable = button->GetComponent<eng::Selectable>()) {
        selectable->SetInteractable(pressable);
    }
    // A greyed button says why: the gifts come with a level still ahead.
    if (eng::GameObject* reason = button->FindChild("Reason")) {
        // The reason speaks of the level only. A button greyed because the gift window is absent,
        // with the level already reached, shows no reason.
        const bool levelAhead = CurrentLevel() < DailyRewardsFromLevel;
        reason->SetActive(!pressable && levelAhead);
        SetLabel(reason, DailyGiftLockedText());
    }
}

bool ShopUIController::dailyRewardsInteractable() const {
    core::GameManager* gm = Root();
    const bool windowThere = gm && gm->GameFlow && gm->GameFlow->GetFormFromID(FORM_ID::DAILY_REWARDS);
    return windowThere && CurrentLevel() >= DailyRewardsFromLevel;
}

// Takes over the payload of this opening. Flags, power-up and source screen are reset first, so an
// opening without them does not send the player back to where an earlier one came from.
bool ShopUIController::OpenForm(const core::EventDataPtr& data) {
    profile::UserData* player = Player();
    if (player && player->CurrentLevelNumber == TutorialLevel) {
        player->AddAnalyticsEvent(profile::AnalyticsEvent::yy_0015_a010_tap_shop);
    }
    FirstActivation();
    // The level may have moved on since the shop was last open.
    UpdateDailyGiftButton();
    // Brings the tutorial's scroll lock up to date, since the level may have changed while the
    // shop was closed.
    BlockingScroll(nullptr);
    TryRescale();
    phoenixFeather = false;
    bingoTickets = false;
    _fromScreen.clear();
    if (data && data->Has(Keys::fromScreen)) {
        if (auto text = data->Find(Keys::fromScreen)->TryAs<std::string>()) {
            _fromScreen = *text;
        }
        if (_fromScreen == "buyDonkeyItemPopup") {
            // One key is taken, in this order: item, feather, tickets. Thus at most one flag is
            // raised, which SetDonkeyItemKey builds on.
            if (auto item = PayloadEnum<DonkeyItems>(data, Keys::donkeyItem)) {
                _donkeyItem = *item;
            } else if (data->Has(Keys::phoenixFeather)) {
                phoenixFeather = true;
            } else if (data->Has(Keys::bingoTickets)) {
                bingoTickets = true;
            }
        }
    }
    _powerupType = PowerUpType::None;
    buyPowerUp = false;
    // Read whatever the source screen is; buyPowerUp later makes Hide ask for the power-up window
    // again.
    if (auto powerup = PayloadEnum<PowerUpType>(data, Keys::powerup)) {
        _powerupType = *powerup;
        buyPowerUp = true;
    }
    core::KorvaneAnalyticsWrapper::SimpleProgression("store_open");
    OnGemsCountChanged(nullptr);
    return true;
}

// Puts the flash sale's price on the box of gems while the sale lasts. Both times are UTC ticks,
// and a sale ending at this very tick is already over.
void ShopUIController::ApplyFlashSale() {
    ItemSlotUIController* box = GetStoreSlotGameObjectByType("box_of_gems");
    if (!box) {
        return;
    }
    core::GameManager* gm = Root();
    const profile::UserData* player = Player();
    const profile::GameData* data = gm ? gm->GameData.get() : nullptr;
    const bool running = player && player->FlashSaleEndTime > eng::Clock::UtcNow().ticks;
    if (running && data && data->FlashSaleData.ContainsKey(profile::ShopItemType::flash_sale)) {
        box->SetRedusedPrice(data->FlashSaleData[profile::ShopItemType::flash_sale].Cost);
    } else {
        // Takes off a price left from an earlier opening. It is negative rather than 0 because a
        // reduced price of 0 means a free offer.
        box->SetRedusedPrice(-1);
    }
}

void ShopUIController::Show() {
    BaseUIController::Show();
    // Before ReInit, so the slots refresh with the sale price already set.
    ApplyFlashSale();
    ReInit();
}

void ShopUIController::ReInit() {
    BaseUIController::ReInit();
    RefreshTexts();
    for (const auto& handle : _tabsSlots) {
        if (ItemSlotUIController* slot = handle.Get()) {
            slot->ReInit();
        } else {
            eng::Log::Error(std::string(SlotIsNullText));
        }
    }
}

// Writes the form into the caller's own payload, so data must not be null and should be made fresh
// for each request.
void ShopUIController::RequestForm(FORM_ID form, const core::EventDataPtr& data) {
    data->Set(Keys::form, form);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// The guard lets one closing send its requests once; a repeated call during the slide-out would
// ask for the next window again. The two follow-ups are independent tests, so an opening from
// "resurrect" that also carried a power-up requests both.
void ShopUIController::Hide() {
    if (isHiding() || !gameObject().activeSelf()) {
        return;
    }
    auto reverse = std::make_shared<core::EventData>("OnHideTreasureChestPopupEvent");
    reverse->Set(Keys::reverse, true);
    EventManager::Current().CallOnHideTreasureChestPopupEvent(reverse);
    BaseUIController::Hide();
    if (_fromScreen == "resurrect") {
        CallResurrectWindow();
    }
    if (buyPowerUp) {
        auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::powerup, _powerupType);
        RequestForm(FORM_ID::POWERUP_BUY, data);
    }
}

bool ShopUIController::OnBackKey() {
    Hide();
    return true;
}

void ShopUIController::ButtonCloseOnClick() {
    // Hide has the same guard but does not report whether it acted, so it is repeated here;
    // otherwise a second click would schedule the pop-up and log the closing again.
    if (isHiding() || !gameObject().activeSelf()) {
        return;
    }
    Hide();
    if (_fromScreen == "buyDonkeyItemPopup") {
        // The pop-up waits for SHOW_TWEEN_TIME after the hide starts. The shop may be destroyed in
        // that time, so the call holds a handle and does nothing if it no longer resolves.
        const eng::Handle<ShopUIController> self(this);
        eng::Tweens::DelayedCall(UIConsts::SHOW_TWEEN_TIME,
                                 [self] {
                                     if (ShopUIController* shop = self.Get()) {
                                         shop->CallBuyDonkeyItemPopup();
                                     }
                                 })
            .SetTarget(&gameObject());
    }
    profile::UserData* player = Player();
    if (player && player->CurrentLevelNumber == TutorialLevel) {
        player->AddAnalyticsEvent(profile::AnalyticsEvent::yy_0015_a030_close_shop);
    }
}

void ShopUIController::CallResurrectWindow() {
    RequestForm(FORM_ID::RESURRECT_WINDOW, std::make_shared<core::EventData>("OnOpenFormNeededEvent"));
}

void ShopUIController::SetDonkeyItemKey(core::EventData& data) const {
    // Exactly one key: what the donkey-item buy pop-up was offering when it sent the player here.
    if (phoenixFeather) {
        data.Set(Keys::phoenixFeather, true);
    } else if (bingoTickets) {
        data.Set(Keys::bingoTickets, true);
    } else {
        data.Set(Keys::donkeyItem, _donkeyItem);
    }
}

void ShopUIController::CallBuyDonkeyItemPopup() {
    auto data = std::make_shared<core::EventData>("OnShowBuyDonkeyItemPopupNeeded");
    SetDonkeyItemKey(*data);
    EventManager::Current().CallOnShowBuyDonkeyItemPopupNeeded(data);
}

void ShopUIController::CallDonkeyItemPopup() {
    CallBuyDonkeyItemPopup();
}

void ShopUIController::DailyRewardsButtonOnClick() {
    if (!dailyRewardsInteractable() || isHiding()) {
        return;
    }
    Hide();
    core::GameManager* gm = Root();
    core::GameFlow* flow = gm ? gm->GameFlow.get() : nullptr;
    // Hide may just have requested the resurrect or power-up window; if a window is up, the gifts
    // are not opened over it.
    if (!flow || flow->IsSomeWindow()) {
        return;
    }
    flow->OpenPrefabCacheForm(FORM_ID::DAILY_REWARDS, false);
    auto data = std::make_shared<core::EventData>("OnOpenDailyRewards");
    // The gift window receives the same key the buy pop-up would, so the item the player was after
    // is passed along.
    SetDonkeyItemKey(*data);
    EventManager::Current().CallOnOpenDailyRewards(data);
}

void ShopUIController::OnHided() {
    BaseUIController::OnHided();
    EventManager::Current().CallOnDailyRewardWindowCanvasChangeNeeded(
        std::make_shared<core::EventData>("OnDailyRewardWindowCanvasChangeNeeded"));
}

// Matches by the enumeration's name, as in "box_of_gems", and skips destroyed slots. The result is
// null when the catalogue has no such pack or its slot was not built.
ItemSlotUIController* ShopUIController::GetStoreSlotGameObjectByType(std::string_view typeName) const {
    for (const auto& handle : _tabsSlots) {
        ItemSlotUIController* slot = handle.Get();
        if (slot && profile::EnumName(slot->GetItemType()) == typeName) {
            return slot;
        }
    }
    return nullptr;
}

// Ignores the payload, which is why OpenForm can call it with nullptr and the gold handler can
// pass its own event on.
void ShopUIController::OnGemsCountChanged(const core::EventDataPtr&) {
    for (const auto& handle : _tabsSlots) {
        if (ItemSlotUIController* slot = handle.Get()) {
            slot->UpdateAmounts();
        } else {
            eng::Log::Error(std::string(SlotIsNullText));
        }
    }
}

// Gems have an event of their own, so only a "Gold" collection refreshes the amounts here; a
// missing or non-text type is ignored.
void ShopUIController::OnResourceCollectedGlobal(const core::EventDataPtr& ob) {
    const core::EventValue* type = ob ? ob->Find(Keys::type) : nullptr;
    const auto text = type ? type->TryAs<std::string>() : std::nullopt;
    if (text && *text == "Gold") {
        OnGemsCountChanged(ob);
    }
}

void ShopUIController::OnTutorialIsShown(const core::EventDataPtr& ob) {
    if (auto tutorial = PayloadEnum<TutorialNames>(ob, Keys::tutorial)) {
        // Stored before BlockingScroll, which reads it; an event without a tutorial keeps the
        // previous one.
        _runningTutorial = *tutorial;
    }
    BlockingScroll(ob);
}

// Acts on the tutorial level only; elsewhere scrollEnabled stays as it is. A running TUTORIAL_33
// is tested first and so locks the page even if TUTORIAL_35 has been shown. With neither condition
// met, the last state holds.
void ShopUIController::BlockingScroll(const core::EventDataPtr&) {
    ShopScrollRect* scroll = _shopScrollRect.Get();
    const profile::UserData* player = Player();
    if (!scroll || !player || player->CurrentLevelNumber != TutorialLevel) {
        return;
    }
    if (_runningTutorial == TutorialNames::TUTORIAL_33) {
        scroll->scrollEnabled = false;
    } else if (hud::IsTutorialShown(*player, TutorialNames::TUTORIAL_35)) {
        scroll->scrollEnabled = true;
    }
}

} // namespace rw::economy
