#pragma once
// The obstacle pop-up (board pop-up 0, layout "obstacle_pop-up"): shown by the obstacles
// strategy next to a locked obstacle under the pointer, with the icon of the item that opens it,
// "requires" and the item's name, and a use button that is clickable only while the player
// holds that item in this level (the profile's ObstacleItems). Using it hides the pop-up and
// raises OnObstacleItemUsedEvent {"itemName", "obstacleId", "handled_by_obstacle"}: the item
// dock flies the item out and its flight ends in the obstacle's unlock animation.
//
// Events: OnShowObstaclePopupEvent {"obstacleId", "x", "y" (canvas units from the centre)} shows
// it, kept inside the canvas by UiCorrect; OnHideObstaclePopupEvent, any window request
// (OnOpenFormNeededEvent) and the back key hide it. Hiding raises OnHidePopUpEvent {"popUpId"}.
// IsOver tells the obstacles strategy that the pointer is on the pop-up, so it stays open.
//
// Template parts, found by name: the background "ObstaclePopUpFon" (the pop-up takes its size)
// and "ButtonOk" with its caption "Label". The icon "iconItem" and the text "labrlItem" are made
// on first use. Every show rebuilds them from the obstacle and the count of that moment.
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

class ObstaclePopUpUIController : public ui::BasePopUpController {
public:
    static constexpr const char* FonName = "ObstaclePopUpFon";
    static constexpr const char* ButtonOkName = "ButtonOk";
    static constexpr const char* IconName = "iconItem";
    static constexpr const char* LabelName = "labrlItem";
    static constexpr const char* UseButtonTextId = "ObstaclePopupUseButton";
    static constexpr const char* RequiresTextId = "ObstaclePopupRequiresText";
    static constexpr eng::Vec3 ICON_ITEM_POS{-100, 0, 0};
    static constexpr eng::Vec3 ICON_LABEL_POS{50, 30, 0};
    static constexpr eng::Vec2 LABEL_SIZE{175, 70};
    static constexpr float LABEL_FONT_SIZE = 26;
    static constexpr float DISABLED_ALPHA = 0.5f;

    static inline bool IsOver = false;

    ObstaclePopUpUIController();

    void Show(eng::Vec3 position) override;
    void Hide() override;
    void ReInit() override;

    void ButtonOkOnClick();
    void OnPointerEnter() { IsOver = true; }
    void OnPointerExit() { IsOver = false; }
    static eng::Vec3 LocalToFixed(float x, float y, float depth) { return {x - 960, 540 - y, depth}; }

    void OnShowObstaclePopupEvent(const core::EventDataPtr& ob);
    void OnHideObstaclePopupEvent(const core::EventDataPtr& ob);
    void OnOpenFormNeededEvent(const core::EventDataPtr& ob);

    int obstacleId() const { return _obstacleId; }
    const std::string& itemName() const { return _itemName; }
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

    int _obstacleId = -1;
    std::string _itemName;
    profile::ItemType _itemType = profile::ItemType::None;
    eng::Handle<eng::UiImage> _iconItem;
    eng::Handle<eng::Text> _labelItem;
    eng::Vec3 _iconItemPos = ICON_ITEM_POS;
    eng::Vec3 _iconLabelPos = ICON_LABEL_POS;
    eng::Handle<eng::GameObject> _buttonOk;
    bool _shown = false;
    bool _subscribed = false;
};

} // namespace rw::hud
