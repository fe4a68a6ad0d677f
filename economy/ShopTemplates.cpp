/*
 * Makes the shop's components known to the template registry by name, and its window class known
 * to the form factory. The names are the strings templates are matched by, so renaming one here
 * means renaming it in the templates too.
 */
#include "economy/ShopTemplates.h"

#include "economy/CurrencyPanels.h"
#include "economy/ItemSlotUIController.h"
#include "economy/ShopRewardScript.h"
#include "economy/ShopTab.h"
#include "economy/ShopUIController.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"

namespace rw::economy {

void RegisterShopComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<ShopScrollRect>("ShopScrollRect").Property("ItemsMaskObject", &ShopScrollRect::ItemsMaskObject);
    registry.Register<ItemSlotUIController>("ItemSlotUIController")
        .Property("DescrIconsFolder", &ItemSlotUIController::DescrIconsFolder)
        .Property("GoldIconSprite", &ItemSlotUIController::GoldIconSprite)
        .Property("minDragDistance", &ItemSlotUIController::minDragDistance);
    // Kept in a variable because WindowProperties adds the properties shared by windows to this
    // registration.
    auto reward = registry.Register<ShopRewardScript>("ShopRewardScript");
    ui::WindowProperties(reward);
    registry.Register<ShopTab>("ShopTab").Property("BackImage", &ShopTab::BackImage);
    // The property is a member of the base CurrencyPanel, so the gem and gold panels take the same
    // setting under the same name.
    registry.Register<GemPanel>("GemPanel").Property("heartDockPlusPopupTemplate",
                                                     &CurrencyPanel::heartDockPlusPopupTemplate);
    registry.Register<GoldPanel>("GoldPanel").Property("heartDockPlusPopupTemplate",
                                                       &CurrencyPanel::heartDockPlusPopupTemplate);
}

void RegisterShopWindow() {
    ui::FormComponents::Register<ShopUIController>(core::UIConsts::FORM_ID::SHOP);
}

} // namespace rw::economy
