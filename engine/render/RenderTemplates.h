#pragma once
// Makes the world's render components (SpriteRenderer, Camera, SpriteMask, ParticleSystem) available to
// templates. The app calls it once at start-up on ComponentTypeRegistry::Global().
//
// A "sprite" property is a texture's asset path ("Sprites/UI/panel"); a missing texture
// draws as a placeholder, as everywhere else. An empty text clears the sprite.

#include "engine/core/Templates.h"

namespace eng {

void RegisterRenderComponents(ComponentTypeRegistry& registry);

} // namespace eng
