#pragma once
// Makes the castle scene's effects (SpriteOutlineManager, UIParticlesSwitcher) and the pointer
// arrow (ArrowScript) available to templates. The app calls it once at start-up.
//
// References are object paths ("@Embers", "@Picture"): SpriteOutlineManager.embers takes the
// ParticleSystem of that object, ArrowScript.ArrowObj the object, ArrowScript.Group its
// CanvasGroup.

#include "engine/core/Templates.h"

namespace rw::castles {

void RegisterCastleEffectsComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
