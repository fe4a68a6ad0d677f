#pragma once
// The shop's template component types: "ShopScrollRect" (ItemsMaskObject by reference),
// "ItemSlotUIController" (DescrIconsFolder, GoldIconSprite, minDragDistance), the
// "ShopRewardScript" pop-up (window properties), "GemPanel" and "GoldPanel"
// (heartDockPlusPopupTemplate), and the shop's window class for form SHOP.

#include "engine/core/Templates.h"

namespace rw::economy {

void RegisterShopComponents(eng::ComponentTypeRegistry& registry);
// The shop's class for the window factory (form SHOP); repeated calls replace it with itself.
void RegisterShopWindow();

} // namespace rw::economy
