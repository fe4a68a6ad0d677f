#pragma once
// Makes the power-up pieces of the level HUD available to templates: "PowerUpsDock" (its slot
// parts as object and Text references, "_arrows" once per arrow, "PlusOneEffect" a template
// path), "PowerupMetter", "CursorController", "BouncingArrow" and
// "MinigameInfoShower" (Text and Group references). The HUD module calls it once
// on the global registry; tests call it on their own.

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterPowerUpsComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
