#pragma once
// The economy's template component types (the level summary and its donkey panel, the reward
// pop-up, the double-reward offers, the shop's slots, pop-up and currency panels), registered
// once per registry.

#include "engine/core/Templates.h"

namespace rw::economy {

void RegisterEconomyComponents(eng::ComponentTypeRegistry& registry);
// The global registry, as the board scene needs it; repeated calls do nothing.
void RegisterEconomyModule();

} // namespace rw::economy
