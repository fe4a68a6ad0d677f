#pragma once
// Registration of the HUD's window classes (by form id) and of its template component types,
// every area's included (each area adds its call to RegisterHudModule).
// The board scene calls it before its window factory builds the HUD; it may run again (every
// registration replaces the previous one for that name or id, and a registry that already
// knows the HUD's types is left alone).

#include "engine/core/Templates.h"

namespace rw::hud {

void RegisterHudComponents(eng::ComponentTypeRegistry& registry);
// The window classes plus the component types on the global registry.
void RegisterHudModule();

} // namespace rw::hud
