#pragma once
// The treasure chest pop-up (board pop-up 1, layout "treasure_chest_pop-up"): shown by the chest
// strategy over a closed chest under the pointer, with the key the chest needs (gold for a
// gold chest, silver for a silver one), the number of such keys the player owns, and a use
// button that is clickable only while at least one is owned. Using it hides the pop-up, raises
// OnChestKeyUsedEvent {"chestId", "itemType"} (the chest strategy opens the chest and takes the
// key) and flies the key from the board window's bag button to the chest, where it turns and
// is removed KeyRemoveDelay seconds after landing; OnNeedAddItemToBagEvent {"time"} lets the
// board window animate its bag.
//
// Events: OnShowTreasureChestPopupEvent {"chestId", "x", "y" (where the pop-up goes), "finalX",
// "finalY" (the chest's anchor cell, the end of the key's flight), "flipped"} shows it, kept
// inside the canvas by UiCorrect; OnHideTreasureChestPopupEvent and the back key hide it.
//
// Template parts, found by name: the background "TreasureChestPopUpFon" (the pop-up takes its
// size) and "TCButtonOk" with its caption "Label" and its "KeyImage". The icon "iconItem" and the
// count "labrlItem" are made on first use; every show rebuilds them from the count of that
// moment. The flying key "_iconTreasure" is made under the pop-up's parent and held by weak
// handle; its tweens are bound to it.
//
// Life cycle: events subscribed in Awake and removed in OnDestroy; Start re-initialises, hides
// and parks the pop-up at START_POSITION. Main thread only.

#include <string>

#include "core/EventData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/GameDataEnums.h"
#include "ui/BasePopUpController.h"

namespace rw::hud {

class TreasureChestPopUpUIController : public ui::BasePopUpController {
public:
    static constexpr const char* FonName = "TreasureChestPopUpFon";
    static constexpr const char* ButtonOkName = "TCButtonOk";
    static constexpr const char* KeyImageName = "KeyImage";
    static constexpr const char* IconName = "iconItem";
    static constexpr const char* LabelName = "labrlItem";
    static constexpr const char* FlyingKeyName = "_iconTreasure";
    static constexpr const char* MainMenuName = "match_3_main_menu";
    static constexpr const char* InventoryButtonPath = "RightUIPanel/Top/ButtonInventory/ButtonInventory";
    static constexpr const char* UseButtonTextId = "ObstaclePopupUseButton";
    static constexpr const char* CountTextPrefix = "popup_";
    static constexpr const char* GoldKeySprite = "TC_Gold_Key";
    static constexpr const char* SilverKeySprite = "TC_Silver_Key";
    static constexpr eng::Vec3 ICON_ITEM_POS{-100, 0, 0};
    static constexpr eng::Vec3 ICON_LABEL_POS{50, 28, 0};
    static constexpr eng::Vec2 LABEL_SIZE{200, 50};
    static constexpr float LABEL_FONT_SIZE = 26;
    static constexpr float DISABLED_ALPHA = 0.5f;
    // Where the key lands beside the chest's anchor cell (mirrored for a mirrored chest).
    static constexpr float KeyTargetDx = 58.3f;
    static constexpr float KeyTargetDy = -30.8f;
    static constexpr float KeyTurnTime = 0.5f;
    static constexpr float KeyRemoveDelay = 3.0f;

    TreasureChestPopUpUIController();

    void Show(eng::Vec3 position) override;
    void Hide() override;
    void ReInit() override;

    void TCButtonOkOnClick();
    static eng::Vec3 LocalToFixed(eng::Vec3 position) { return position; }

    void OnShowTreasureChestPopupEvent(const core::EventDataPtr& ob);
    void OnHideTreasureChestPopupEvent(const core::EventDataPtr& ob);

    // --- what the tests read
    int chestId() const { return _chestId; }
    int keysCount() const { return _keysCount; }
    profile::ItemType itemType() const { return _itemType; }
    bool shown() const { return _shown; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildIcon();
    void BuildLabel();
    void SetButtonState(bool usable);
    void FlyKey();

    int _chestId = -1;
    int _keysCount = 0;
    std::string _itemName;
    profile::ItemType _itemType = profile::ItemType::None;
    eng::Handle<eng::UiImage> _iconItem;
    eng::Handle<eng::Text> _labelItem;
    eng::Vec3 _iconItemPos = ICON_ITEM_POS;
    eng::Vec3 _iconLabelPos = ICON_LABEL_POS;
    eng::Handle<eng::GameObject> _buttonOk;
    eng::Vec3 _finalPos;
    bool _flipped = false;
    eng::Handle<eng::GameObject> _match3MainMenu;
    eng::Handle<eng::GameObject> _inventoryBag;
    bool _shown = false;
    bool _subscribed = false;
};

} // namespace rw::hud
