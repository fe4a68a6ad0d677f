/*
 * Fills the inventory window from the player's profile and drives its slots. Every showing goes
 * through Reset, which makes the slots if there are none and rebuilds the pages; FillSlots then
 * hands the current page to the slots one by one. The page buttons only move _currentPage and call
 * FillSlots again, so they page through the lists built at the last Reset. The pages hold item
 * kinds and counts, while each slot works out its own gold value, label and tooltip text when it
 * is refilled.
 */
#include "hud/InventoryUIController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/ItemIcon.h"
#include "hud/PopupTrigger.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::hud {

using profile::ItemType;

namespace {

const eng::ComponentTypeRegistry& RegistryOr(const eng::ComponentTypeRegistry* registry) {
    return registry ? *registry : eng::ComponentTypeRegistry::Global();
}

// Null is accepted, so callers can pass the result of a lookup straight in, and SetActive is
// called only when the state really changes.
void SetShown(eng::GameObject* object, bool show) {
    if (object && object->activeSelf() != show) {
        object->SetActive(show);
    }
}

void SetShown(const eng::Handle<eng::GameObject>& object, bool show) {
    SetShown(object.Get(), show);
}

// Switches the whole object the component sits on, not the component alone.
template <typename T> void SetShown(const eng::Handle<T>& component, bool show) {
    if (component) {
        SetShown(&component->gameObject(), show);
    }
}

// Without the manager, its game data or an entry for the kind the cost is 0, so the slot shows a
// price of 0.
int CostOf(ItemType type) {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm || !gm->GameData) {
        return 0;
    }
    const profile::CollectibleItemData* item = gm->GameData->XMLItemsData.Find(type);
    return item ? item->Cost : 0;
}

using Requirement = profile::QuestsSO::QuestRequirement;

} // namespace

// --- slot

void InventorySlot::InitSlot() {
    eng::GameObject* parent = gameObject().parent();
    // Both this guard and the one on the trigger let InitSlot run again without making a second
    // tooltip or second listeners. A popup given through SetPopup beforehand is kept as well.
    if (!_popup && !TooltipTemplate.empty() && eng::Templates::Load(TooltipTemplate)) {
        if (eng::GameObject* tip =
                eng::Templates::Instantiate(TooltipTemplate, parent ? parent : &gameObject(), RegistryOr(templateRegistry))) {
            // Beside the slots rather than inside one, so that raised last it draws over them
            // all; the template's own position is its offset from the slot.
            eng::RectTransform* rect = eng::RectTransform::Of(*tip);
            // A template placed at (0, 80), for the slot at (190, -250), puts the tooltip at (190,
            // -170). The sum is taken once, so the slot must already stand in its final place.
            const eng::Vec3 offset = rect->anchoredPosition3D();
            rect->SetAnchoredPosition3D(eng::RectTransform::Of(gameObject())->anchoredPosition3D() + offset);
            auto* popup = tip->GetComponent<AutosizedPopup>();
            _popup = popup ? popup : tip->AddComponent<AutosizedPopup>();
            _popup->HidePopupForce();
        }
    }
    if (!_trigger) {
        auto* trigger = gameObject().GetComponent<eng::EventTrigger>();
        _trigger = trigger ? trigger : gameObject().AddComponent<eng::EventTrigger>();
        // The listeners are added only together with the trigger's first lookup; adding them on
        // each InitSlot would run the hover handlers several times per pointer move.
        _trigger->AddListener(eng::EventTriggerType::PointerEnter, [this](eng::PointerEventData&) { OnEnterSlot(); });
        _trigger->AddListener(eng::EventTriggerType::PointerExit, [this](eng::PointerEventData&) { OnExitSlot(); });
    }
    // Hovering stays off until RefillSlot puts an item into the slot.
    _trigger->SetEnabled(false);
    _isOver = false;
}

bool InventorySlot::triggerEnabled() const {
    return _trigger && _trigger->enabled();
}

AutosizedPopup* InventorySlot::Popup() const {
    return _popup.Get();
}

void InventorySlot::SetPopup(AutosizedPopup* popup) {
    _popup = popup;
}

// Forgets the hover too: with the pointer still resting on the slot, isOver stays false until the
// next enter event.
void InventorySlot::HidePopupForce() {
    if (AutosizedPopup* popup = _popup.Get()) {
        popup->HidePopupForce();
    }
    _isOver = false;
}

void InventorySlot::ReInit() {
    HidePopupForce();
}

void InventorySlot::RefillSlot(ItemType type, int count, const eng::Sprite& sprite) {
    _type = type;
    // The tooltip goes first, so that one left open by the previous item does not stay up over the
    // new content.
    HidePopupForce();
    const std::string name = profile::GameData::GetStringFromInventoryItem(type);
    if (type == ItemType::None) {
        SetShown(ImageGold, false);
        SetShown(Icon, false);
        SetShown(Text, false);
        SetShown(PriceText, false);
        if (_trigger) {
            _trigger->SetEnabled(false);
        }
        if (AutosizedPopup* popup = _popup.Get()) {
            popup->SetText("");
        }
        return;
    }
    SetShown(ImageGold, true);
    if (eng::UiImage* icon = Icon.Get()) {
        SetShown(Icon, true);
        icon->sprite = sprite;
        // The native size has to be set before the width is read, or the test would see the size
        // left by the previous sprite. A 200 x 200 sprite comes down to 125 x 125; one 90 wide
        // keeps its own size.
        icon->SetNativeSize();
        eng::RectTransform* rect = eng::RectTransform::Of(icon->gameObject());
        if (rect->sizeDelta().x > MAX_ICON_SIZE) {
            rect->SetSizeDelta({MAX_ICON_SIZE, MAX_ICON_SIZE});
        }
    }
    if (eng::Text* label = Text.Get()) {
        label->text = std::to_string(count);
        SetShown(Text, count >= 2);
    }
    const int cost = CostOf(type);
    int value = count * cost;
    if (core::GameManager* gm = core::GameManager::Instance()) {
        for (const profile::Quest& quest : gm->Player().CurrentQuests) {
            const auto& tasks = quest.QuestData.Requirements;
            // Only the first matching task of a quest is used. With a cost of 50, 5 copies and a
            // task for 3, the value is 50 x (5 - 3) = 100; with 2 copies the product is -50 and
            // the slot shows 0.
            auto task = std::find_if(tasks.begin(), tasks.end(), [type](const auto& t) {
                return t.RequirementType == Requirement::CollectItems && t.ItemType == type;
            });
            if (task != tasks.end()) {
                value = std::max(0, cost * (count - task->Amount));
            }
        }
    }
    if (eng::Text* price = PriceText.Get()) {
        price->text = std::to_string(value);
        SetShown(PriceText, true);
    }
    if (_trigger) {
        _trigger->SetEnabled(true);
    }
    if (AutosizedPopup* popup = _popup.Get()) {
        // The name is translated at this moment, so a change of language reaches the tooltip with
        // the next refill.
        popup->SetText(core::Localer::GetText(name));
    }
}

void InventorySlot::OnEnterSlot() {
    _isOver = true;
    if (AutosizedPopup* popup = _popup.Get()) {
        // The tooltips are siblings of the slots, and a slot made later would otherwise be drawn
        // over this one.
        popup->transform().SetAsLastSibling();
        popup->ShowPopup();
    }
}

void InventorySlot::OnExitSlot() {
    _isOver = false;
    if (AutosizedPopup* popup = _popup.Get()) {
        popup->HidePopup();
    }
}

// --- window

InventoryUIController::InventoryUIController() {
    RegisterCall("InventoryButtonCloseOnClick", [this] { InventoryButtonCloseOnClick(); });
    // Both close names lead to the same handler, so a layout may use either.
    RegisterCall("ButtonCloseOnClick", [this] { InventoryButtonCloseOnClick(); });
    RegisterCall("InventoryButtonLeftOnClick", [this] { InventoryButtonLeftOnClick(); });
    RegisterCall("InventoryButtonRightOnClick", [this] { InventoryButtonRightOnClick(); });
}

bool InventoryUIController::IsShownKind(ItemType type) {
    const int value = static_cast<int>(type);
    // Both ranges include their ends and rest on the order of the enum: a kind inserted between
    // the ends is shown, one added outside them is not.
    return (value >= static_cast<int>(ItemType::gold_nugget) && value <= static_cast<int>(ItemType::RuneOfArcadia)) ||
           (value >= static_cast<int>(ItemType::Quest_Bandage) && value <= static_cast<int>(ItemType::Quest_String));
}

// Only finds the parts. The slots are made by Start or Reset, whichever comes first.
void InventoryUIController::Awake() {
    BaseUIController::Awake();
    _currentPage = 0;
    _pages.clear();
    _leftButton = gameObject().FindChild("InventoryButtonLeft");
    _rightButton = gameObject().FindChild("InventoryButtonRight");
    _inventoryFon = gameObject().FindChild("InventoryFon");
}

void InventoryUIController::Start() {
    if (Slots.empty()) {
        CreateSlots();
    }
    // Built with the scene and parked until the flow opens it.
    if (!Dynamic && !Active && !isHiding() && _pages.empty()) {
        gameObject().SetActive(false);
    }
}

void InventoryUIController::CreateSlots() {
    eng::GameObject* container = eng::Engine::Current().CreateGameObject("SlotsContainer", &gameObject());
    eng::RectTransform* rect = eng::RectTransform::Of(*container);
    rect->SetAnchoredPosition3D({SLOTS_START_X, SLOTS_START_Y, 0});
    container->transform().localScale = {1, 1, 1};
    _slotsContainer = container;
    const eng::ComponentTypeRegistry& registry = RegistryOr(templateRegistry);
    // Slots are made row by row, and FillSlots relies on that order. Entry 5 is row 1, column 1,
    // at (190, -250) in the container; with the container at x -285 the columns stand at -285,
    // -95, 95 and 285.
    for (int row = 0; row < SLOTS_ROWS; ++row) {
        for (int column = 0; column < SLOTS_COLS; ++column) {
            eng::GameObject* slot = eng::Templates::Instantiate(SlotTemplatePath, container, registry);
            if (!slot) {
                return; // logged by the template loader
            }
            slot->SetName("InventorySlot");
            eng::RectTransform::Of(*slot)->SetAnchoredPosition3D(
                {static_cast<float>(column) * SLOTS_DX, static_cast<float>(row) * -SLOTS_DY, 0});
            auto* controller = slot->GetComponent<InventorySlot>();
            if (!controller) {
                controller = slot->AddComponent<InventorySlot>();
            }
            // The registry and the position are set before InitSlot, which uses the first to build
            // the tooltip and the second to place it.
            controller->templateRegistry = templateRegistry;
            controller->InitSlot();
            Slots.emplace_back(controller);
        }
    }
}

void InventoryUIController::Reset() {
    if (Slots.empty()) {
        CreateSlots();
    }
    _currentPage = 0;
    RebuildPages();
}

void InventoryUIController::RebuildPages() {
    core::GameManager* gm = core::GameManager::Instance();
    if (eng::GameObject* fon = _inventoryFon.Get()) {
        if (eng::GameObject* title = fon->FindChild("Title")) {
            if (auto* text = title->GetComponent<eng::Text>()) {
                text->text = core::Localer::GetText(TitleTextId);
            }
        }
        for (const char* hidden : {"SStars", "SBadges", "STickets"}) {
            SetShown(fon->FindChild(hidden), false);
        }
        if (eng::GameObject* keys = fon->FindChild("SSilverKeys")) {
            if (eng::GameObject* label = keys->FindChild("Text")) {
                if (auto* text = label->GetComponent<eng::Text>()) {
                    text->text = std::to_string(gm ? gm->Player().GetItemsCount(ItemType::silver_treasure_chest_key) : 0);
                }
            }
            if (auto* trigger = keys->GetComponent<PopupTrigger>()) {
                if (AutosizedPopup* popup = trigger->GetPopupScript()) {
                    popup->HidePopupForce();
                }
            }
        }
    }
    _pages.clear();
    Page merged;
    if (gm) {
        const auto& items = gm->Player().InventoryItems;
        // Keys and values are read as parallel lists, and their order becomes the order of the
        // slots.
        for (int i = 0; i < items.Count(); ++i) {
            merged.emplace_back(items.Keys()[static_cast<size_t>(i)], items.Values()[static_cast<size_t>(i)]);
        }
        // Copies already handed to a quest still belong to the player's collection.
        for (const profile::Quest& quest : gm->Player().CurrentQuests) {
            for (const auto& task : quest.QuestData.Requirements) {
                if (task.RequirementType != Requirement::CollectItems || task.CurrentAmount <= 0) {
                    continue;
                }
                auto it = std::find_if(merged.begin(), merged.end(),
                                       [&task](const auto& entry) { return entry.first == task.ItemType; });
                // A kind whose copies were all handed over has no entry yet and gets one at the
                // end. With 2 copies held and 3 handed over the count is 5, and a quest amount of
                // 4 then leaves RefillSlot one copy to price.
                if (it == merged.end()) {
                    merged.emplace_back(task.ItemType, task.CurrentAmount);
                } else {
                    it->second += task.CurrentAmount;
                }
            }
        }
    }
    const size_t perPage = static_cast<size_t>(SLOTS_ROWS * SLOTS_COLS);
    // Unshown kinds and empty counts are dropped before paging, so they leave no gaps. Nineteen
    // shown kinds make pages of 8, 8 and 3.
    for (const auto& [type, count] : merged) {
        if (!IsShownKind(type) || count < 1) {
            continue;
        }
        if (_pages.empty() || _pages.back().size() >= perPage) {
            _pages.emplace_back();
        }
        _pages.back().emplace_back(type, count);
    }
    // There is always at least one page: FillSlots reads its page with at(), which throws on an
    // empty list.
    if (_pages.empty()) {
        _pages.emplace_back();
    }
    FillSlots();
}

void InventoryUIController::ShowPageButton(eng::GameObject* button, bool show) {
    if (!button) {
        return;
    }
    SetShown(button, show);
    if (auto* selectable = button->GetComponent<eng::Button>()) {
        selectable->SetInteractable(show);
    }
}

void InventoryUIController::FillSlots() {
    // _currentPage must be a valid index here; Reset sets it to 0 before rebuilding for that
    // reason.
    const Page& page = _pages.at(static_cast<size_t>(_currentPage));
    for (size_t i = 0; i < Slots.size(); ++i) {
        InventorySlot* slot = Slots[i].Get();
        if (!slot) {
            continue;
        }
        if (i < page.size()) {
            slot->RefillSlot(page[i].first, page[i].second, ItemSprite(page[i].first));
        } else {
            // Slots past the end of the page are emptied, or they would keep the items of the page
            // shown before. A last page of 3 clears 5 slots.
            slot->RefillSlot(ItemType::None, 0, {});
        }
    }
    ShowPageButton(_leftButton.Get(), _currentPage > 0);
    ShowPageButton(_rightButton.Get(), _currentPage + 1 < static_cast<int>(_pages.size()));
}

void InventoryUIController::InventoryButtonCloseOnClick() {
    Hide();
}

void InventoryUIController::InventoryButtonLeftOnClick() {
    if (_currentPage > 0) {
        --_currentPage;
        FillSlots();
    }
}

void InventoryUIController::InventoryButtonRightOnClick() {
    // The range is tested here as well as in the button's state, because a step past the last page
    // would make FillSlots throw.
    if (_currentPage + 1 < static_cast<int>(_pages.size())) {
        ++_currentPage;
        FillSlots();
    }
}

} // namespace rw::hud
