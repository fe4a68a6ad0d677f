/*
 * Binds string names to component types and their member pointers, so that template data can
 * create these components and fill their fields.
 */
#include "castles/effects/EffectsTemplates.h"

#include "castles/effects/SpriteOutlineManager.h"
#include "castles/effects/UIParticlesSwitcher.h"
#include "tutorials/ArrowScript.h"

namespace rw::castles {

void RegisterCastleEffectsComponents(eng::ComponentTypeRegistry& registry) {
    // Only settings are bound. Working state such as spritesRenderer, particleSystems and animate
    // is left out, since the outline methods fill it at run time.
    registry.Register<SpriteOutlineManager>("SpriteOutlineManager")
        .Property("mainColor", &SpriteOutlineManager::mainColor)
        .Property("color1", &SpriteOutlineManager::color1)
        .Property("color2", &SpriteOutlineManager::color2)
        .Property("fadeTime", &SpriteOutlineManager::fadeTime)
        .Property("_outlineSize", &SpriteOutlineManager::_outlineSize)
        .Property("embers", &SpriteOutlineManager::embers);

    // When a template sets both UseObjectActiveSelf and UseStopPlay, the first wins, because the
    // window handlers test it first.
    registry.Register<UIParticlesSwitcher>("UIParticlesSwitcher")
        .Property("UseStopPlay", &UIParticlesSwitcher::UseStopPlay)
        .Property("UseObjectActiveSelf", &UIParticlesSwitcher::UseObjectActiveSelf)
        .Property("ShowTime", &UIParticlesSwitcher::ShowTime)
        .Property("HideTime", &UIParticlesSwitcher::HideTime)
        .Property("HidedAlphaCoeficient", &UIParticlesSwitcher::HidedAlphaCoeficient);

    using tutorials::ArrowScript;
    // This type comes from the tutorials namespace but is registered along with the castle
    // effects.
    registry.Register<ArrowScript>("ArrowScript")
        .Property("BounceDistance", &ArrowScript::BounceDistance)
        .Property("ArrowObj", &ArrowScript::ArrowObj)
        .Property("IsUI", &ArrowScript::IsUI)
        .Property("MovingOnStart", &ArrowScript::MovingOnStart)
        .Property("Group", &ArrowScript::Group);
}

} // namespace rw::castles
