#pragma once
// The inventory window (form INVENTORY, layout "inventory"), opened by the board HUD's bag. It
// shows the player's collectibles (the treasures and runes, and the quest items) in pages of
// eight slots, two rows of four: the icon, the count from two up, and the gold the copies are
// worth beyond what the current quests still need, with the item's name as a tooltip on hover.
// A side panel counts the silver chest keys. The window only displays; it changes nothing.
//
// Counts: the profile's InventoryItems plus what the player has already handed to a current
// quest that collects items, so those copies still show. A slot's value is count x the item's
// Cost; a current quest collecting that item sets it to Cost x (count - the quest's amount), at
// least 0 (a later quest's task overwrites an earlier one's).
//
// Layout parts, found by name: "InventoryFon" (the background, holding the side panel entries
// "SSilverKeys" with its "Text"; "SStars", "SBadges" and "STickets" are hidden when present),
// "InventoryButtonLeft" and "InventoryButtonRight" (the page buttons), "InventoryButtonClose".
// The eight slots are made from "Prefabs/UI/inventory/InventorySlot" under "SlotsContainer".
//
// Life cycle: Awake finds the parts and makes the slots; Start hides the window until the flow
// opens it. Every showing starts again at page 0 with pages rebuilt from the profile. The
// tooltips' fades are tweens bound to the tooltip objects. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/GameDataEnums.h"
#include "ui/BaseUIController.h"

namespace rw::hud {

class AutosizedPopup;

// One slot of the inventory: icon, count, gold value and a tooltip with the item's name.
class InventorySlot : public eng::Component {
public:
    static constexpr float SHOW_HIDE_SPEED = 0.2f;
    static constexpr float MAX_ICON_SIZE = 125;
    static constexpr const char* DefaultTooltip = "Prefabs/UI/inventory/InventorySlotTooltip";

    eng::Handle<eng::Text> Text;
    eng::Handle<eng::Text> PriceText;
    eng::Handle<eng::UiImage> Icon;
    eng::Handle<eng::GameObject> ImageGold;
    std::string TooltipTemplate = DefaultTooltip;
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    void InitSlot();
    // An empty slot for ItemType::None.
    void RefillSlot(profile::ItemType type, int count, const eng::Sprite& sprite);
    void HidePopupForce();
    void ReInit();
    void OnEnterSlot();
    void OnExitSlot();
    AutosizedPopup* Popup() const;
    void SetPopup(AutosizedPopup* popup);

    profile::ItemType type() const { return _type; }
    bool isOver() const { return _isOver; }
    bool triggerEnabled() const;

private:
    eng::Handle<AutosizedPopup> _popup;
    eng::Handle<eng::EventTrigger> _trigger;
    profile::ItemType _type = profile::ItemType::None;
    bool _isOver = false;
};

class InventoryUIController : public ui::BaseUIController {
public:
    using Page = std::vector<std::pair<profile::ItemType, int>>;

    static constexpr int SLOTS_ROWS = 2;
    static constexpr int SLOTS_COLS = 4;
    static constexpr float SLOTS_DX = 190.0f;
    static constexpr float SLOTS_DY = 250.0f;
    static constexpr float SLOTS_START_X = -285.0f;
    static constexpr float SLOTS_START_Y = 107.0f;
    static constexpr const char* SlotTemplatePath = "Prefabs/UI/inventory/InventorySlot";
    static constexpr const char* TitleTextId = "UI.Inventory.Title";

    // Where the slot templates find their component types; the global registry when unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;
    std::vector<eng::Handle<InventorySlot>> Slots;

    InventoryUIController();

    void Reset() override;

    void InventoryButtonCloseOnClick();
    void InventoryButtonLeftOnClick();
    void InventoryButtonRightOnClick();

    int currentPage() const { return _currentPage; }
    const std::vector<Page>& pages() const { return _pages; }
    // Whether an item kind is shown in the slots: the treasures and runes, and the quest items.
    static bool IsShownKind(profile::ItemType type);

protected:
    void Awake() override;
    void Start() override;

private:
    void CreateSlots();
    void RebuildPages();
    void FillSlots();
    void ShowPageButton(eng::GameObject* button, bool show);

    eng::Handle<eng::GameObject> _slotsContainer;
    int _currentPage = 0;
    std::vector<Page> _pages;
    eng::Handle<eng::GameObject> _leftButton;
    eng::Handle<eng::GameObject> _rightButton;
    eng::Handle<eng::GameObject> _inventoryFon;
};

} // namespace rw::hud
