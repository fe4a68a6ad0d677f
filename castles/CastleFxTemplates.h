#pragma once
// Makes the castle scene's show effects available to templates: FireworksController, Firework,
// RestoreNightToDayEffect, DerelictController and the window EventCastleRewardPopupScript. The
// app calls it once at start-up.
//
// Text forms:
//   FireworksController  explodeSounds="a,b,c" (sound names); RestoreNightToDayTemplate="path";
//                        its `fireworks` are the Firework components of the children of its child
//                        "Fireworks", in order.
//   Firework             distances="7,8,9" (rocket start speeds, world units per second);
//                        gradients="<gradient>|<gradient>|..." (each "time:r,g,b,a;...").
//   DerelictController   no properties: `allParticles` is every particle system of its tree.

#include "engine/core/Templates.h"

namespace rw::castles {

void RegisterCastleFxComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
