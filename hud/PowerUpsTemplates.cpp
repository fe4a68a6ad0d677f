/*
 * Ties the names that HUD templates use to the component classes and members behind them. One call
 * fills the registry it is given and keeps nothing between calls, so each registry has to pass
 * through here before these names mean anything to it. Most members are bound by member pointer,
 * while the dock's arrows go through a function because several of them collect in one list.
 */
#include "hud/PowerUpsTemplates.h"

#include "engine/ui/Canvas.h"
#include "hud/BoardCursor.h"
#include "hud/MinigameInfoShower.h"
#include "hud/PowerUpsDock.h"
#include "hud/PowerupBuyWindowUIController.h"
#include "hud/PowerupMetter.h"
#include "ui/FrameworkTemplates.h"

namespace rw::hud {

void RegisterPowerUpsComponents(eng::ComponentTypeRegistry& registry) {
    auto dock = registry.Register<PowerUpsDock>("PowerUpsDock");
    // The strings are what a template refers to, so they have to match it letter for letter. Both
    // spellings, Lightning and Lighting, occur among them and are not interchangeable.
    dock.Property("PlusOneEffect", &PowerUpsDock::PlusOneEffect)
        .Property("_PowerUpBombEmpty", &PowerUpsDock::_PowerUpBombEmpty)
        .Property("_PowerUpBomb", &PowerUpsDock::_PowerUpBomb)
        .Property("_PowerUpBombCounter", &PowerUpsDock::_PowerUpBombCounter)
        .Property("_PowerUpBombCounterLabelCount", &PowerUpsDock::_PowerUpBombCounterLabelCount)
        .Property("_PowerUpBombAdd", &PowerUpsDock::_PowerUpBombAdd)
        .Property("_PowerUpBombLock", &PowerUpsDock::_PowerUpBombLock)
        .Property("_PowerUpJumpEmpty", &PowerUpsDock::_PowerUpJumpEmpty)
        .Property("_PowerUpJump", &PowerUpsDock::_PowerUpJump)
        .Property("_PowerUpJumpCounter", &PowerUpsDock::_PowerUpJumpCounter)
        .Property("_PowerUpJumpCounterLabelCount", &PowerUpsDock::_PowerUpJumpCounterLabelCount)
        .Property("_PowerUpJumpAdd", &PowerUpsDock::_PowerUpJumpAdd)
        .Property("_PowerUpJumpLock", &PowerUpsDock::_PowerUpJumpLock)
        .Property("_PowerUpLightningEmpty", &PowerUpsDock::_PowerUpLightningEmpty)
        .Property("_PowerUpLightning", &PowerUpsDock::_PowerUpLightning)
        .Property("_PowerUpLightingCounter", &PowerUpsDock::_PowerUpLightingCounter)
        .Property("_PowerUpLightingCounterLabelCount", &PowerUpsDock::_PowerUpLightingCounterLabelCount)
        .Property("_PowerUpLightingAdd", &PowerUpsDock::_PowerUpLightingAdd)
        .Property("_PowerUpLightingLock", &PowerUpsDock::_PowerUpLightingLock)
        .Reference("_arrows", [](PowerUpsDock& d, eng::GameObject& target) {
            // Appends one entry per call, so three references leave three arrows in call order. A
            // target without a CanvasGroup is not stored, and false reports that it did not bind.
            auto* group = target.GetComponent<eng::CanvasGroup>();
            if (group) {
                d._arrows.emplace_back(group);
            }
            return group != nullptr;
        });
    registry.Register<PowerupMetter>("PowerupMetter")
        .Property("Line", &PowerupMetter::Line)
        .Property("Mask", &PowerupMetter::Mask)
        .Property("Meter", &PowerupMetter::Meter)
        .Property("Button", &PowerupMetter::Button)
        .Property("GreyHeight", &PowerupMetter::GreyHeight);
    registry.Register<CursorController>("CursorController");
    registry.Register<BouncingArrow>("BouncingArrow");
    registry.Register<MinigameInfoShower>("MinigameInfoShower")
        .Property("Text", &MinigameInfoShower::Text)
        .Property("Group", &MinigameInfoShower::Group);
    auto buy = registry.Register<PowerupBuyWindowUIController>("PowerupBuyWindowUIController");
    // Only the shared window properties are bound; the window finds its own parts by name in
    // FindParts.
    ui::WindowProperties(buy);
}

} // namespace rw::hud
