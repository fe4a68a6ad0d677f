#pragma once
// Template component types of the item dock, its slots, the obstacle move button, the obstacle
// pop-up and the inventory window with its slots.

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterObstaclesHudComponents(eng::ComponentTypeRegistry& registry);
// The inventory window's form class and the obstacle pop-up's class (a registration replaces
// the id's previous one, so this may run again).
void RegisterObstaclesHudWindows();

} // namespace rw::hud
