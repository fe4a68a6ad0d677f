/*
 * Ties the HUD's classes to the names and ids they are created by. One function fills a component
 * registry with type names and bindable fields, the other links window classes to form and pop-up
 * ids.
 */
#include "hud/ObstaclesHudTemplates.h"

#include "core/UIConsts.h"
#include "hud/InventoryUIController.h"
#include "hud/ObstacleMoveButton.h"
#include "hud/ObstaclePopUpUIController.h"
#include "hud/ObstacleUnlockingItemsDock.h"
#include "hud/TreasureChestPopUpUIController.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"
#include "ui/PopUpComponents.h"

namespace rw::hud {

// The strings are lookup keys, so renaming a class or field here means changing the templates that
// use the name. The dock's slot template relies on the ObstacleItemSlotController entry.
void RegisterObstaclesHudComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<ObstacleUnlockingItemsDock>("ObstacleUnlockingItemsDock");
    registry.Register<ObstacleItemSlotController>("ObstacleItemSlotController")
        .Property("Icon", &ObstacleItemSlotController::Icon)
        .Property("CounterText", &ObstacleItemSlotController::CounterText)
        .Property("Counter", &ObstacleItemSlotController::Counter);
    registry.Register<ObstacleMoveButton>("ObstacleMoveButton");
    registry.Register<InventorySlot>("InventorySlot")
        .Property("Text", &InventorySlot::Text)
        .Property("PriceText", &InventorySlot::PriceText)
        .Property("Icon", &InventorySlot::Icon)
        .Property("ImageGold", &InventorySlot::ImageGold)
        .Property("TooltipTemplate", &InventorySlot::TooltipTemplate);
    // The registration is kept so that WindowProperties can add the shared window fields to it.
    auto inventory = registry.Register<InventoryUIController>("InventoryUIController");
    ui::WindowProperties(inventory);
}

// InventoryUIController needs both functions: its component entry above and its form id here.
void RegisterObstaclesHudWindows() {
    ui::FormComponents::Register<InventoryUIController>(core::UIConsts::FORM_ID::INVENTORY);
    ui::PopUpComponents::Register<ObstaclePopUpUIController>(core::UIConsts::POP_UP_ID::OBSTACLE_POP_UP);
    ui::PopUpComponents::Register<TreasureChestPopUpUIController>(core::UIConsts::POP_UP_ID::TREASURE_CHEST_POP_UP);
}

} // namespace rw::hud
