#pragma once
// The main menu's component types that templates name: the element-set changer, the dialogue
// window and its speech bubble.

#include "engine/core/Templates.h"

namespace rw::meta {

void RegisterMetaComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::meta
