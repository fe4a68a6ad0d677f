#pragma once
// Template component types of the level end windows: the finish window and its statistic
// block, the lose window, the star row and the pop-up trigger with its pop-up.

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterEndWindowsComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::hud
