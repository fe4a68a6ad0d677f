#pragma once
// Template component types of the battle overlay, its widgets, the sequence docks and the
// battle's intro window (the cave-and-battle window), and where their runtime templates find
// their component types.

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterBattleHudComponents(eng::ComponentTypeRegistry& registry);
// The cave-and-battle window's form class (a registration replaces the id's previous one, so
// this may run again).
void RegisterBattleHudWindows();

// The registry the battle HUD builds its runtime templates with (pop-ups, slots, projectiles);
// the global one unless a test set its own (null puts the global one back).
void SetBattleHudTemplateRegistry(const eng::ComponentTypeRegistry* registry);
const eng::ComponentTypeRegistry& BattleHudTemplateRegistry();
// The template at path under parent, or nullptr (logged by the template loader) when missing.
eng::GameObject* InstantiateBattleHud(std::string_view path, eng::GameObject* parent);

} // namespace rw::hud
