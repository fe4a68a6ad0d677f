#pragma once
// Makes the currency and resource docks and the bag available to templates: "GoldDock" (no
// properties: its text is the child "CountText"), "GemDock" (_countText, a Text reference),
// "ResourcesDock" (IsInMatch3) and "BagOpener" (Speed; ButtonsGroup and Group, CanvasGroup
// references). The HUD module calls it once on the global registry; tests call it on their own.

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterDocksComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
