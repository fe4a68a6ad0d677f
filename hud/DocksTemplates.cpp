/*
 * Ties the dock and bag component types to the names templates use for them and their properties;
 * a member can be renamed freely here, but its string must keep matching the templates.
 */
#include "hud/DocksTemplates.h"

#include "hud/BagOpener.h"
#include "hud/GemDock.h"
#include "hud/GoldDock.h"
#include "hud/ResourcesDock.h"

namespace rw::hud {

void RegisterDocksComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<GoldDock>("GoldDock");
    registry.Register<GemDock>("GemDock").Property("_countText", &GemDock::_countText);
    registry.Register<ResourcesDock>("ResourcesDock").Property("IsInMatch3", &ResourcesDock::IsInMatch3);
    registry.Register<BagOpener>("BagOpener")
        .Property("Speed", &BagOpener::Speed)
        .Property("ButtonsGroup", &BagOpener::ButtonsGroup)
        .Property("Group", &BagOpener::Group);
}

} // namespace rw::hud
